#ifndef TMESHFILECHECK_H
#define TMESHFILECHECK_H

#include <QString>

// VTK's STL reader trusts the triangle count of a binary file: a damaged file of a
// few bytes can claim billions of triangles. This checks it before VTK reads it.
class TMeshFileCheck
{
public:
    TMeshFileCheck() = delete;

    // False when a binary STL file declares more triangles than it holds. ASCII
    // files declare no count.
    static bool plausibleStl(const QString& path);
};

#endif
