#ifndef TOBJGRAMMAR_H
#define TOBJGRAMMAR_H

#include <QString>
#include <QtGlobal>

#include <vtkSmartPointer.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class vtkFloatArray;
class vtkPolyData;

// Reads a Wavefront OBJ file in one pass into the poly data VTK's OBJ reader makes of
// it: its points (one a polygon corner wherever that reader gives corners points of
// their own), cells, "Normals", texture coordinates under the names it gives them,
// material and group ids. Files on which that reader reports an error, reads past its
// lists or values it never set, names points it does not have or takes more than a
// GiB for its texture coordinates are refused. Three things it misreads are read as
// the file means them: a byte-order mark is no part of the first line, "nan", "inf",
// hexadecimal and out-of-range numbers keep their value, and a texture coordinate of
// one value has 0 as its second.
class TObjGrammar
{
public:
    TObjGrammar(const char* data, qint64 size);

    // The model; null with reason() set when the file is refused.
    vtkSmartPointer<vtkPolyData> read();
    const QString& reason() const { return why; }

private:
    struct Face
    {
        // Where its corners start in the lists of corner vertices, texture coordinates
        // and normals.
        std::size_t firstCorner;
        std::size_t firstTexture;
        std::size_t firstNormal;
        int corners;
        bool textured;
        bool withNormals;
        float group;
        // The texture-coordinate set its corners fill; -1 for the set of the file's last
        // material, which VTK's reader fills before the first material is named.
        int textureSet;
    };
    struct Element
    {
        std::vector<vtkIdType> ids;
        std::vector<int> sizes;
    };

    bool statement(std::string_view line);
    bool vertexData(std::string_view line, std::size_t at, int kind);
    std::vector<float>& valuesOf(int kind);
    bool element(std::string_view line, std::size_t at, bool points);
    bool face(std::string_view line, std::size_t at);
    bool continuation(std::string_view* line, std::size_t* at);
    bool material(std::string_view line, std::size_t at);
    bool nextLine(std::string_view* line);
    bool fail(const QString& reason);

    int materialId(const std::string& name);
    void materialStartsAt(std::size_t polygon, int id);

    bool flatGeometry(vtkPolyData* model);
    bool geometryPerCorner(vtkPolyData* model);
    std::vector<vtkSmartPointer<vtkFloatArray>> textureSetArrays() const;
    void addMaterialsAndGroups(vtkPolyData* model, const std::vector<bool>& kept) const;

    // One of the three floats VTK's reader reads numbers into: a known value, what the
    // texture coordinates left in the first or second (the reader looks through the
    // file for them before it reads the rest), or never set.
    struct Slot
    {
        enum Source
        {
            FirstTextureValue = 0,
            SecondTextureValue = 1,
            Known = -1,
            Unset = -2
        };
        float value = 0;
        int source = Unset;
    };
    // A value taken from what the texture coordinates left, put in once they are read:
    // the list by its kind and the place in it, so a copy of the grammar fills its own.
    struct Leftover
    {
        int kind;
        std::size_t index;
        int textureSlot;
    };

    std::string_view text;
    std::size_t at = 0;
    bool lineEnded = false;

    std::vector<float> vertices;
    std::vector<float> textureCoordinates;
    std::vector<float> normals;

    std::vector<Face> faces;
    std::vector<vtkIdType> cornerVertex;
    std::vector<vtkIdType> cornerTexture;
    std::vector<vtkIdType> cornerNormal;
    // Whether every corner names the same number for its texture coordinate (its
    // normal) as for its vertex, as written: then VTK keeps one point a vertex.
    bool textureAsVertex = true;
    bool normalAsVertex = true;
    bool hasTexture = false;
    bool hasNormals = false;
    Element pointElements;
    Element lineElements;

    int group = -1;
    // Texture-coordinate sets by material name, in the order of first use.
    std::vector<std::string> textureSets;
    std::unordered_map<std::string, int> textureSetOf;
    int currentTextureSet = -1;
    // Materials as the cell ids name them, and the polygon from which each applies.
    std::vector<std::string> materials;
    std::unordered_map<std::string, int> materialIdOf;
    std::vector<std::pair<std::size_t, int>> materialFrom;
    bool untexturedCornerSeen = false;
    std::vector<std::string> libraries;
    Slot textureState[2];
    Slot vertexState[3] = {{0, Slot::FirstTextureValue}, {0, Slot::SecondTextureValue}, {}};
    std::vector<Leftover> leftovers;
    QString why;
};

#endif
