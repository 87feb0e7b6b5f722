#ifndef TMESHFILECHECK_H
#define TMESHFILECHECK_H

#include <QString>

// VTK's PLY and STL readers reserve memory for the counts a file's header
// declares before reading the data: a damaged file of a few bytes can claim
// billions of vertices or triangles. These check the declared counts against the
// file's size first.
class TMeshFileCheck
{
public:
    TMeshFileCheck() = delete;

    // False when the PLY header's elements need more bytes than follow the header.
    static bool plausiblePly(const QString& path);
    // False when a binary STL file declares more triangles than it holds. ASCII
    // files declare no count.
    static bool plausibleStl(const QString& path);
};

#endif
