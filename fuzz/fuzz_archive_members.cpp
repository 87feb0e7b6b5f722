// The document archive reader of the storage toolkit on archives packed from the
// input: each piece is a member, its name up to the first line end, its bytes after.
#include "FuzzSupport.h"

#include <quazip.h>
#include <quazipfile.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::scratchFolder() + "/document.vsz";
    {
        QuaZip zip(path);
        if (!zip.open(QuaZip::mdCreate))
            return 0;
        for (const QByteArray& piece : FuzzSupport::pieces(data, size))
        {
            const int end = piece.indexOf('\n');
            const QString name = QString::fromUtf8(piece.left(end < 0 ? piece.size() : end));
            if (name.isEmpty())
                continue;
            QuaZipFile member(&zip);
            if (!member.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
                continue;
            member.write(end < 0 ? QByteArray() : piece.mid(end + 1));
            member.close();
        }
        zip.close();
    }
    FuzzSupport::readAndCheck("TVszReader", path);
    return 0;
}
