#ifndef TVSZLEGACYDATACHECK_H
#define TVSZLEGACYDATACHECK_H

#include <QByteArray>

// VTK's legacy reader allocates whatever its header lines declare before it finds
// out that the data is not there: a damaged member of a few bytes that claims two
// billion points takes tens of gigabytes. This checks the declared counts against
// the member's size first.
class TVszLegacyDataCheck
{
public:
    TVszLegacyDataCheck() = delete;

    // False when some header line of the legacy data declares more values than
    // the member can hold.
    static bool plausible(const QByteArray& member);
};

#endif
