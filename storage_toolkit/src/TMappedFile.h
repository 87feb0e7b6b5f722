#ifndef TMAPPEDFILE_H
#define TMAPPEDFILE_H

#include <QByteArray>
#include <QFile>
#include <QString>

// A whole file's bytes for a single pass: mapped where the system can map it, so a
// large file is not copied into memory, read otherwise.
class TMappedFile
{
public:
    explicit TMappedFile(const QString& path);

    // False when the file cannot be opened for reading.
    bool isOpen() const { return opened; }
    // Never null; the bytes stay valid while this object lives.
    const char* data() const { return bytes; }
    qint64 size() const { return length; }

private:
    QFile file;
    QByteArray copy;
    const char* bytes = "";
    qint64 length = 0;
    bool opened = false;
};

#endif
