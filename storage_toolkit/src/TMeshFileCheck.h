#ifndef TMESHFILECHECK_H
#define TMESHFILECHECK_H

#include <QString>

// VTK's PLY, OBJ and STL readers trust the files they read: a damaged file of a
// few bytes can claim billions of vertices or triangles, and malformed lines or
// indices beyond the data crash them. These check a file before VTK reads it.
class TMeshFileCheck
{
public:
    TMeshFileCheck() = delete;

    enum Verdict
    {
        Sound,
        // Declares more than the file holds.
        Oversized,
        // Anything else VTK's PLY reader could not parse safely: a header that never
        // ends, elements or properties without name or type, lines short of their
        // values, list counts below zero, face indices beyond the vertices.
        Malformed
    };
    // The whole PLY file checked against the grammar VTK's reader relies on.
    static Verdict checkPly(const QString& path);
    // False for an OBJ file that VTK's reader could not parse safely: a statement
    // it does not know, a vertex, texture coordinate or normal without its numbers,
    // a face, line or point referring to one not yet given (negative indices count
    // back), a face mixing reference forms, continued or overlong lines.
    static bool wellFormedObj(const QString& path);
    // False when a VTK XML file declares counts beyond what the file can hold once
    // expanded (zlib gives at most about 1032 bytes a byte), or a binary array's
    // header declares more data or blocks than follow it. A multiblock file's member
    // files are checked as well.
    static bool plausibleXml(const QString& path, int depth = 0);
    // False when a binary STL file declares more triangles than it holds. ASCII
    // files declare no count.
    static bool plausibleStl(const QString& path);
};

#endif
