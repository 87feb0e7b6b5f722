#ifndef TPLYPARSER_H
#define TPLYPARSER_H

#include <QString>

#include <vtkSmartPointer.h>

class vtkPolyData;

// Reads a PLY file (ASCII, binary little- or big-endian) in one pass over the mapped
// file into the poly data VTK's PLY reader makes of it: float points, the faces as
// polygons in file order (a face keeps as many indices as the low byte of its count
// says, as in VTK), point arrays "RGB" or "RGBA", "Normals" and "TCoords", cell
// arrays "intensity" and "RGB" or "RGBA". Unknown header lines and properties are
// read past. A file whose faces carry texture coordinates is checked the same way
// and then handed to VTK's reader, which splits points by texture coordinate.
class TPlyParser
{
public:
    TPlyParser() = delete;

    // Null with `reason` set when the file is refused: counts beyond the bytes
    // present, truncated data, a header VTK's reader could not use, lines short of
    // their values, face indices beyond the vertices.
    static vtkSmartPointer<vtkPolyData> read(const QString& path, QString* reason);
};

#endif
