#ifndef TLEGACYDATACHECK_H
#define TLEGACYDATACHECK_H

#include <QByteArray>
#include <QString>

// Whether VTK's legacy reader may read legacy poly data safely: the data is walked
// in the format's grammar first (see TLegacyGrammar), because VTK's reader
// allocates whatever its header lines declare and trusts its cell lists.
class TLegacyDataCheck
{
public:
    TLegacyDataCheck() = delete;

    // True when VTK's legacy reader may read the data; otherwise false, with the
    // rule that failed in reason when given.
    static bool plausible(const QByteArray& data, QString* reason = nullptr);
    // The same for a file, mapped rather than read; false when it cannot be opened.
    static bool plausibleFile(const QString& path, QString* reason = nullptr);
};

#endif
