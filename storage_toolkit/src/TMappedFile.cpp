/*
 * Opens a file read-only and exposes its bytes, mapping the whole file when possible and otherwise
 * reading it into a held copy.
 */
#include "TMappedFile.h"

TMappedFile::TMappedFile(const QString& path) : file(path)
{
    opened = file.open(QIODevice::ReadOnly);
    // An empty or unopened file keeps the empty default bytes and zero length.
    if (!opened || file.size() == 0)
        return;
    if (const uchar* mapped = file.map(0, file.size()))
    {
        bytes = reinterpret_cast<const char*>(mapped);
        length = file.size();
        return;
    }
    // When mapping fails, the copy member keeps the read bytes alive.
    copy = file.readAll();
    bytes = copy.constData();
    length = copy.size();
}
