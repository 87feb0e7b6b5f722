#include "TObjGrammar.h"

#include "TextLexer.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// VTK's reader reads a line into a buffer of this many bytes and refuses a file with
// a line that does not fit, its line feed included.
constexpr std::size_t lineBuffer = 256 * 1024;
// VTK's reader keeps every texture coordinate once for every material, and once more
// for every corner when corners get points of their own: a small file naming many
// materials and many coordinates would take far more memory than it holds.
constexpr double maxTextureSetBytes = double(1 << 30);
// VTK's reader splits words where isspace does.
constexpr const TextLexer::Blanks& blanks = TextLexer::cSpace;
const char byteOrderMark[] = "\xef\xbb\xbf";
// The material VTK's reader gives polygons from the first corner without a texture
// coordinate on, until the next material is named.
const char* const noMaterial = "NO_MATERIAL";
// What VTK's reader names the texture coordinates of a file that names no material.
const char* const defaultTextureSet = "TCoords";

enum Kind
{
    Vertex,
    TextureCoordinate,
    Normal
};

// How many numbers sscanf fills from text with a form of "d" (an int, after white
// space) and "/" (that character): "d/d/d" is "%d/%d/%d". An int is strtol's value
// cut to an int, as the C library stores it.
int scan(std::string_view text, std::string_view form, int values[3])
{
    std::size_t at = 0;
    int filled = 0;
    for (const char c : form)
    {
        if (c == '/')
        {
            if (at >= text.size() || text[at] != '/')
                return filled;
            ++at;
            continue;
        }
        const TextLexer::Number<long> number = TextLexer::toLong(text.substr(at));
        if (!number)
            return filled;
        values[filled++] = static_cast<int>(number.value);
        at += number.length;
    }
    return filled;
}

// A float as a C++ stream reads it in the classic locale: on failure the value is 0,
// or the largest float of the sign for a number beyond the floats.
struct StreamValue
{
    bool read;
    float value;
    std::size_t length;
};

StreamValue streamValue(std::string_view text)
{
    const TextLexer::Number<float> number = TextLexer::streamFloat<float>(text);
    if (number)
        return {true, number.value, number.length};
    const std::size_t reach = TextLexer::streamFloatReach(text);
    const TextLexer::Number<float> taken = TextLexer::toFloat(text.substr(0, reach));
    if (reach > 0 && taken.length == reach && std::isinf(taken.value))
        return {false, std::copysign(std::numeric_limits<float>::max(), taken.value), 0};
    return {false, 0, 0};
}

// An index as VTK's reader resolves it: from 1 in the whole file, or back from the
// last item read so far when negative.
vtkIdType resolved(int index, std::size_t readSoFar)
{
    return index < 0 ? vtkIdType(readSoFar) + index : vtkIdType(index) - 1;
}

bool within(const std::vector<vtkIdType>& ids, std::size_t count)
{
    return std::all_of(ids.begin(), ids.end(),
                       [count](vtkIdType id) { return id >= 0 && std::size_t(id) < count; });
}

vtkSmartPointer<vtkFloatArray> tuples(const char* name, int components,
                                      const std::vector<float>& values)
{
    auto array = vtkSmartPointer<vtkFloatArray>::New();
    array->SetName(name);
    array->SetNumberOfComponents(components);
    array->SetNumberOfTuples(vtkIdType(values.size() / std::size_t(components)));
    std::copy(values.begin(), values.end(), array->GetPointer(0));
    return array;
}

vtkSmartPointer<vtkCellArray> cells(const std::vector<vtkIdType>& ids,
                                    const std::vector<int>& sizes)
{
    vtkNew<vtkIdTypeArray> offsets;
    offsets->SetNumberOfValues(vtkIdType(sizes.size()) + 1);
    vtkIdType offset = 0;
    offsets->SetValue(0, 0);
    for (std::size_t i = 0; i < sizes.size(); ++i)
        offsets->SetValue(vtkIdType(i) + 1, offset += sizes[i]);
    vtkNew<vtkIdTypeArray> connectivity;
    connectivity->SetNumberOfValues(vtkIdType(ids.size()));
    std::copy(ids.begin(), ids.end(), connectivity->GetPointer(0));
    auto result = vtkSmartPointer<vtkCellArray>::New();
    result->SetData(offsets, connectivity);
    return result;
}
} // namespace

TObjGrammar::TObjGrammar(const char* data, qint64 size)
    : text(data, size > 0 ? std::size_t(size) : 0)
{
}

bool TObjGrammar::fail(const QString& reason)
{
    if (why.isEmpty())
        why = reason;
    return false;
}

bool TObjGrammar::nextLine(std::string_view* line)
{
    if (!TextLexer::nextLine(text, &at, line))
        return false;
    lineEnded = std::size_t(line->data() + line->size() - text.data()) < text.size();
    if (line->size() + 1 >= lineBuffer)
        return fail("a line is longer than VTK's reader reads");
    return true;
}

vtkSmartPointer<vtkPolyData> TObjGrammar::read()
{
    // VTK's reader would end its lines there.
    if (!text.empty() && std::memchr(text.data(), '\0', text.size()))
    {
        fail("it holds a null byte");
        return nullptr;
    }
    std::string_view line;
    bool first = true;
    while (nextLine(&line))
    {
        if (first && line.substr(0, 3) == byteOrderMark)
            line.remove_prefix(3);
        first = false;
        if (!statement(line))
            return nullptr;
    }
    if (!why.isEmpty())
        return nullptr;
    for (const Leftover& leftover : leftovers)
    {
        const Slot& left = textureState[leftover.textureSlot];
        if (left.source == Slot::Unset)
        {
            fail("a vertex or normal takes a value VTK's reader never set");
            return nullptr;
        }
        valuesOf(leftover.kind)[leftover.index] = left.value;
    }
    if (!within(cornerVertex, vertices.size() / 3))
    {
        fail("a polygon names a vertex the file does not have");
        return nullptr;
    }
    if (!within(cornerTexture, textureCoordinates.size() / 2))
    {
        fail("a corner names a texture coordinate the file does not have");
        return nullptr;
    }
    auto model = vtkSmartPointer<vtkPolyData>::New();
    // VTK's reader gives every polygon corner a point of its own when a corner names
    // another texture coordinate or normal than its vertex.
    const bool perCorner = (hasTexture && !textureAsVertex) || (hasNormals && !normalAsVertex);
    const double setValues =
        double(textureCoordinates.size()) + (perCorner ? 2.0 * double(cornerVertex.size()) : 0.0);
    if (hasTexture &&
        double(std::max<std::size_t>(textureSets.size(), 1)) * setValues * sizeof(float) >
            maxTextureSetBytes)
    {
        fail("its texture coordinates for every material would take more than 1 GiB");
        return nullptr;
    }
    if (perCorner ? !geometryPerCorner(model) : !flatGeometry(model))
        return nullptr;
    return model;
}

bool TObjGrammar::statement(std::string_view line)
{
    std::size_t at = 0;
    const std::string_view command = TextLexer::nextWord(line, &at, blanks);
    if (command == "v")
        return vertexData(line, at, Vertex);
    if (command == "vt")
        return vertexData(line, at, TextureCoordinate);
    if (command == "vn")
        return vertexData(line, at, Normal);
    if (command == "f")
        return face(line, at);
    if (command == "l")
        return element(line, at, false);
    if (command == "p")
        return element(line, at, true);
    if (command == "g")
        ++group;
    else if (command == "usemtl")
        return material(line, at);
    else if (command == "mtllib")
        libraries.emplace_back(TextLexer::nextWord(line, &at, blanks));
    // Smoothing groups, objects, parameter-space vertices, comments and whatever else a
    // file holds are read past, as VTK's reader reads past them.
    return true;
}

// The numbers of a vertex (three), texture coordinate (two) or normal (three). VTK's
// reader reads them with a C++ stream into three floats it keeps from line to line:
// a value the stream fails on is 0, the values after it and those missing at the end
// of the line keep what the last line left. That is what is read here too, except
// for whole words the stream cannot read but the C library can (non-finite,
// hexadecimal and out-of-range numbers), which keep their own value, and for a
// missing second texture value, which is 0. What follows the values is read past.
bool TObjGrammar::vertexData(std::string_view line, std::size_t at, int kind)
{
    const int wanted = kind == TextureCoordinate ? 2 : 3;
    Slot* state = kind == TextureCoordinate ? textureState : vertexState;
    const Slot before[3] = {state[0], state[1], kind == TextureCoordinate ? Slot() : state[2]};
    // VTK's own reading, which the next lines' values depend on.
    const std::size_t start = at;
    for (int i = 0; i < wanted; ++i)
    {
        TextLexer::skipBlanks(line, &at, blanks);
        if (at == line.size())
            break;
        const StreamValue value = streamValue(line.substr(at));
        state[i] = Slot{value.value, Slot::Known};
        if (!value.read)
            break;
        at += value.length;
    }
    // The values as the file means them.
    Slot values[3] = {before[0], before[1], before[2]};
    at = start;
    for (int i = 0; i < wanted; ++i)
    {
        TextLexer::skipBlanks(line, &at, blanks);
        if (at == line.size())
        {
            if (kind == TextureCoordinate && i == 1)
                values[1] = Slot{0, Slot::Known};
            break;
        }
        std::size_t end = at;
        while (end < line.size() && !blanks.has(line[end]))
            ++end;
        const TextLexer::Number<float> word = TextLexer::toFloat(line.substr(at, end - at));
        const bool wordStart = at == 0 || blanks.has(line[at - 1]);
        if (wordStart && word.length == end - at)
        {
            values[i] = Slot{word.value, Slot::Known};
            at = end;
            continue;
        }
        const StreamValue value = streamValue(line.substr(at));
        values[i] = Slot{value.value, Slot::Known};
        if (!value.read)
            break;
        at += value.length;
    }
    std::vector<float>& list = valuesOf(kind);
    for (int i = 0; i < wanted; ++i)
    {
        if (values[i].source == Slot::Unset)
            return fail("a vertex, texture coordinate or normal takes a value VTK's reader never "
                        "set");
        if (values[i].source != Slot::Known)
            leftovers.push_back({kind, list.size(), values[i].source});
        list.push_back(values[i].value);
    }
    if (kind == Normal)
        hasNormals = true;
    return true;
}

std::vector<float>& TObjGrammar::valuesOf(int kind)
{
    return kind == Vertex ? vertices : kind == Normal ? normals : textureCoordinates;
}

// The next line of a statement continued with a backslash at the end of its line.
bool TObjGrammar::continuation(std::string_view* line, std::size_t* at)
{
    if (!lineEnded || line->substr(*at) != "\\")
        return fail("an element holds something other than corners");
    if (!nextLine(line))
        return fail("an element is continued past the end of the file");
    *at = 0;
    return true;
}

// A point or line element: at least one or two vertex numbers.
bool TObjGrammar::element(std::string_view line, std::size_t at, bool points)
{
    Element& cells = points ? pointElements : lineElements;
    int count = 0;
    for (;;)
    {
        TextLexer::skipBlanks(line, &at, blanks);
        if (at == line.size())
            break;
        int values[3];
        // A line's corner may name a texture coordinate, which VTK's reader reads past.
        if (scan(line.substr(at), "d", values) == 1)
        {
            cells.ids.push_back(resolved(values[0], vertices.size() / 3));
            ++count;
        }
        else
        {
            if (!continuation(&line, &at))
                return false;
            continue;
        }
        while (at < line.size() && !blanks.has(line[at]))
            ++at;
    }
    if (count < (points ? 1 : 2))
        return fail("a point or line element has too few corners");
    cells.sizes.push_back(count);
    return true;
}

// A polygon: at least three corners, all with or all without texture coordinates and
// normals, read in the forms VTK's reader tries: v/vt/vn, v//vn, v/vt and v.
bool TObjGrammar::face(std::string_view line, std::size_t at)
{
    Face polygon{cornerVertex.size(), cornerTexture.size(), cornerNormal.size(), 0, false, false, 0,
                 currentTextureSet};
    int textured = 0;
    int withNormals = 0;
    for (;;)
    {
        TextLexer::skipBlanks(line, &at, blanks);
        if (at == line.size())
            break;
        const std::string_view corner = line.substr(at);
        int v[3];
        int vertex = 0;
        int texture = 0;
        int normal = 0;
        bool hasTextureIndex = false;
        bool hasNormalIndex = false;
        if (scan(corner, "d/d/d", v) == 3)
        {
            vertex = v[0];
            texture = v[1];
            normal = v[2];
            hasTextureIndex = hasNormalIndex = true;
        }
        else if (scan(corner, "d//d", v) == 2)
        {
            vertex = v[0];
            normal = v[1];
            hasNormalIndex = true;
        }
        else if (scan(corner, "d/d", v) == 2)
        {
            vertex = v[0];
            texture = v[1];
            hasTextureIndex = true;
        }
        else if (scan(corner, "d", v) == 1)
        {
            vertex = v[0];
            if (!untexturedCornerSeen)
            {
                untexturedCornerSeen = true;
                materialStartsAt(faces.size(), materialId(noMaterial));
            }
        }
        else
        {
            if (!continuation(&line, &at))
                return false;
            continue;
        }
        cornerVertex.push_back(resolved(vertex, vertices.size() / 3));
        ++polygon.corners;
        if (hasTextureIndex)
        {
            cornerTexture.push_back(resolved(texture, textureCoordinates.size() / 2));
            textureAsVertex = textureAsVertex && texture == vertex;
            ++textured;
        }
        if (hasNormalIndex)
        {
            cornerNormal.push_back(resolved(normal, normals.size() / 3));
            normalAsVertex = normalAsVertex && normal == vertex;
            ++withNormals;
        }
        while (at < line.size() && !blanks.has(line[at]))
            ++at;
    }
    if (polygon.corners < 3 || (textured > 0 && textured != polygon.corners) ||
        (withNormals > 0 && withNormals != polygon.corners))
        return fail("a polygon has fewer than three corners or mixes corner forms");
    polygon.textured = textured > 0;
    polygon.withNormals = withNormals > 0;
    hasTexture = hasTexture || polygon.textured;
    hasNormals = hasNormals || polygon.withNormals;
    if (group < 0)
        group = 0;
    polygon.group = float(group);
    faces.push_back(polygon);
    return true;
}

// usemtl: the material of the polygons from here on, and the texture-coordinate set
// their corners fill.
bool TObjGrammar::material(std::string_view line, std::size_t at)
{
    const std::string name(TextLexer::nextWord(line, &at, blanks));
    if (name.empty())
        return fail("a material is used without a name");
    const auto set = textureSetOf.emplace(name, int(textureSets.size()));
    if (set.second)
        textureSets.push_back(name);
    currentTextureSet = set.first->second;
    materialStartsAt(faces.size(), materialId(name));
    return true;
}

int TObjGrammar::materialId(const std::string& name)
{
    const auto found = materialIdOf.emplace(name, int(materials.size()));
    if (found.second)
        materials.push_back(name);
    return found.first->second;
}

void TObjGrammar::materialStartsAt(std::size_t polygon, int id)
{
    if (!materialFrom.empty() && materialFrom.back().first == polygon)
        materialFrom.back().second = id;
    else
        materialFrom.emplace_back(polygon, id);
}

// The texture-coordinate sets in the order VTK's reader hands them out; each holds
// every texture coordinate of the file, (-1, -1) where no polygon of its material
// names it.
std::vector<vtkSmartPointer<vtkFloatArray>> TObjGrammar::textureSetArrays() const
{
    std::vector<std::string> names = textureSets;
    if (names.empty())
        names.push_back(defaultTextureSet);
    // Polygons before the first material fill the set of the last one, the name VTK's
    // reader still holds from its first look through the file.
    const int leftover = textureSets.empty() ? 0 : currentTextureSet;
    std::vector<std::vector<float>> values(names.size(),
                                           std::vector<float>(textureCoordinates.size(), -1.0f));
    for (const Face& polygon : faces)
    {
        if (!polygon.textured)
            continue;
        std::vector<float>& set =
            values[std::size_t(polygon.textureSet < 0 ? leftover : polygon.textureSet)];
        for (int i = 0; i < polygon.corners; ++i)
        {
            const std::size_t t = std::size_t(cornerTexture[polygon.firstTexture + std::size_t(i)]);
            set[2 * t] = textureCoordinates[2 * t];
            set[2 * t + 1] = textureCoordinates[2 * t + 1];
        }
    }
    // VTK's reader iterates its own table of the sets, a std::unordered_map keyed by
    // name and filled in order of first use, and makes the first the active texture
    // coordinates. That order is the standard library's hash order (the reverse of
    // first use for a few names, shuffled by each rehash), not one the file states, so
    // it is taken from the same map of the same standard library, filled the same way.
    std::unordered_map<std::string, int> order;
    for (std::size_t i = 0; i < names.size(); ++i)
        order.emplace(names[i], int(i));
    std::vector<vtkSmartPointer<vtkFloatArray>> arrays;
    for (const auto& entry : order)
        arrays.push_back(tuples(entry.first.c_str(), 2, values[std::size_t(entry.second)]));
    return arrays;
}

namespace
{
void addTextureSets(vtkPolyData* model, const std::vector<vtkSmartPointer<vtkFloatArray>>& sets)
{
    for (std::size_t i = 0; i < sets.size(); ++i)
    {
        model->GetPointData()->AddArray(sets[i]);
        if (i == 0)
            model->GetPointData()->SetActiveTCoords(sets[i]->GetName());
    }
}

void setPoints(vtkPolyData* model, const std::vector<float>& coordinates)
{
    vtkNew<vtkPoints> points;
    points->SetData(tuples("Points", 3, coordinates));
    model->SetPoints(points);
}
} // namespace

// One point a vertex, the elements as the file gives them, and texture coordinates and
// normals as lists beside the points.
bool TObjGrammar::flatGeometry(vtkPolyData* model)
{
    const std::size_t points = vertices.size() / 3;
    if (!within(pointElements.ids, points) || !within(lineElements.ids, points))
        return fail("a point or line element names a vertex the file does not have");
    setPoints(model, vertices);
    if (!pointElements.sizes.empty())
        model->SetVerts(cells(pointElements.ids, pointElements.sizes));
    if (!lineElements.sizes.empty())
        model->SetLines(cells(lineElements.ids, lineElements.sizes));
    if (!faces.empty())
    {
        std::vector<int> sizes;
        sizes.reserve(faces.size());
        for (const Face& polygon : faces)
            sizes.push_back(polygon.corners);
        model->SetPolys(cells(cornerVertex, sizes));
    }
    if (hasTexture)
        addTextureSets(model, textureSetArrays());
    if (hasNormals)
        model->GetPointData()->SetNormals(tuples("Normals", 3, normals));
    addMaterialsAndGroups(model, std::vector<bool>(faces.size(), true));
    return true;
}

// A point for every polygon corner, with the corner's texture coordinate and normal.
// VTK's reader leaves out the point and line elements here, and the polygons without
// normals when the file has normals.
bool TObjGrammar::geometryPerCorner(vtkPolyData* model)
{
    const std::size_t normalCount = normals.size() / 3;
    std::vector<bool> kept(faces.size());
    std::size_t corners = 0;
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        const Face& polygon = faces[i];
        kept[i] = polygon.withNormals || !hasNormals;
        if (!kept[i])
            continue;
        corners += std::size_t(polygon.corners);
        for (int c = 0; polygon.withNormals && c < polygon.corners; ++c)
        {
            const vtkIdType n = cornerNormal[polygon.firstNormal + std::size_t(c)];
            if (n < 0 || std::size_t(n) >= normalCount)
                return fail("a corner names a normal the file does not have");
        }
    }
    const std::vector<vtkSmartPointer<vtkFloatArray>> sets =
        hasTexture ? textureSetArrays() : std::vector<vtkSmartPointer<vtkFloatArray>>();
    std::vector<float> points;
    std::vector<float> cornerNormals;
    std::vector<std::vector<float>> cornerTextures(sets.size());
    std::vector<vtkIdType> ids;
    std::vector<int> sizes;
    points.reserve(3 * corners);
    ids.reserve(corners);
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        if (!kept[i])
            continue;
        const Face& polygon = faces[i];
        for (int c = 0; c < polygon.corners; ++c)
        {
            const float* vertex = &vertices[3 * std::size_t(cornerVertex[polygon.firstCorner + c])];
            points.insert(points.end(), vertex, vertex + 3);
            for (std::size_t k = 0; k < sets.size(); ++k)
            {
                const vtkIdType t =
                    polygon.textured ? cornerTexture[polygon.firstTexture + std::size_t(c)] : -1;
                const float* value = t >= 0 ? sets[k]->GetPointer(2 * t) : nullptr;
                cornerTextures[k].push_back(value ? value[0] : -1.0f);
                cornerTextures[k].push_back(value ? value[1] : -1.0f);
            }
            if (polygon.withNormals)
            {
                const float* normal =
                    &normals[3 * std::size_t(cornerNormal[polygon.firstNormal + std::size_t(c)])];
                cornerNormals.insert(cornerNormals.end(), normal, normal + 3);
            }
            ids.push_back(vtkIdType(ids.size()));
        }
        sizes.push_back(polygon.corners);
    }
    setPoints(model, points);
    model->SetPolys(cells(ids, sizes));
    std::vector<vtkSmartPointer<vtkFloatArray>> perCorner;
    for (std::size_t k = 0; k < sets.size(); ++k)
        perCorner.push_back(tuples(sets[k]->GetName(), 2, cornerTextures[k]));
    addTextureSets(model, perCorner);
    if (hasNormals)
        model->GetPointData()->SetNormals(tuples("Normals", 3, cornerNormals));
    addMaterialsAndGroups(model, kept);
    return true;
}

// "MaterialIds" for the kept polygons with the material names and libraries beside
// them, once the file names a material; "GroupIds" for every polygon once it has a
// group or a polygon.
void TObjGrammar::addMaterialsAndGroups(vtkPolyData* model, const std::vector<bool>& kept) const
{
    const bool hasMaterials =
        materials.size() > 1 || (materials.size() == 1 && materials[0] != noMaterial);
    if (hasMaterials)
    {
        vtkNew<vtkIntArray> ids;
        ids->SetName("MaterialIds");
        int id = 0;
        std::size_t next = 0;
        for (std::size_t i = 0; i < faces.size(); ++i)
        {
            for (; next < materialFrom.size() && materialFrom[next].first <= i; ++next)
                id = materialFrom[next].second;
            if (kept[i])
                ids->InsertNextValue(id);
        }
        model->GetCellData()->AddArray(ids);
        const auto strings = [](const char* name, const std::vector<std::string>& values)
        {
            vtkNew<vtkStringArray> array;
            array->SetName(name);
            for (const std::string& value : values)
                array->InsertNextValue(value);
            return vtkSmartPointer<vtkStringArray>(array.GetPointer());
        };
        model->GetFieldData()->AddArray(strings("MaterialNames", materials));
        if (!libraries.empty())
            model->GetFieldData()->AddArray(strings("MaterialLibraries", libraries));
    }
    if (group >= 0)
    {
        vtkNew<vtkFloatArray> groups;
        groups->SetName("GroupIds");
        groups->SetNumberOfTuples(vtkIdType(faces.size()));
        for (std::size_t i = 0; i < faces.size(); ++i)
            groups->SetValue(vtkIdType(i), faces[i].group);
        model->GetCellData()->AddArray(groups);
    }
}
