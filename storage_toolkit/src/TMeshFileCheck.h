#ifndef TMESHFILECHECK_H
#define TMESHFILECHECK_H

#include <QString>

// VTK's OBJ and STL readers trust the files they read: a damaged file of a few
// bytes can claim billions of triangles, and malformed lines or indices beyond the
// data crash them. These check a file before VTK reads it.
class TMeshFileCheck
{
public:
    TMeshFileCheck() = delete;

    // False for an OBJ file that VTK's reader could not parse safely: a statement
    // it does not know, a vertex, texture coordinate or normal without its numbers,
    // a face, line or point referring to one not yet given (negative indices count
    // back), a face mixing reference forms, continued or overlong lines.
    static bool wellFormedObj(const QString& path);
    // False when a binary STL file declares more triangles than it holds. ASCII
    // files declare no count.
    static bool plausibleStl(const QString& path);
};

#endif
