#ifndef TXMLBLOCKCHECK_H
#define TXMLBLOCKCHECK_H

#include <QString>

// VTK's XML reader trusts the binary block headers of a file: compressed sizes
// beyond the data make it read outside its buffers, and declared sizes make it
// reserve memory the file cannot fill. This streams a ".vtp" or ".vtm" file of any
// size once and verifies every inline and appended block header against the bytes
// present before VTK reads it: block counts, compressed sizes within the section,
// uncompressed sizes within what zlib, LZ4 and LZMA can expand them to, and counts
// within what the file can hold. A multiblock file's member files are checked too.
class TXmlBlockCheck
{
public:
    TXmlBlockCheck() = delete;

    // False with `reason` set when the file is refused.
    static bool check(const QString& path, QString* reason);
};

#endif
