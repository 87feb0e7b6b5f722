#ifndef TLEGACYDATACHECK_H
#define TLEGACYDATACHECK_H

#include <QByteArray>
#include <QString>

class QIODevice;

// VTK's legacy reader allocates whatever its header lines declare before it finds
// out that the data is not there: a damaged file of a few bytes that claims two
// billion points takes tens of gigabytes. This checks the declared counts against
// the size of the data first.
class TLegacyDataCheck
{
public:
    TLegacyDataCheck() = delete;

    // False when some header line of the legacy data declares more values than
    // the data can hold.
    static bool plausible(const QByteArray& data);
    // The same for a file, read line by line; false when it cannot be opened.
    static bool plausibleFile(const QString& path);

private:
    static bool plausible(QIODevice* device, qint64 size);
};

#endif
