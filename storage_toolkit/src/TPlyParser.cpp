/*
 * Reads a PLY file from its mapped bytes the way VTK's vtkPLYReader would read it. Parser::run
 * calls header, which records the format and the element and property declarations. It then calls
 * plan, which checks the declared counts against the bytes and maps vertex and face properties to
 * slots. body walks every element and fills plain vectors, and run then checks every face index
 * against the vertex count. Files with a face "texcoord" list are then read again by vtkPLYReader
 * itself; all other files become a vtkPolyData built by model.
 */
#include "TPlyParser.h"

#include "ProcessWideState.h"
#include "TMappedFile.h"
#include "TVtkErrorWatch.h"
#include "TextLexer.h"

#include <QByteArray>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPLYReader.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTypeInt64Array.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace
{
// Reason given when counts or lists need more bytes or lines than follow the header.
const char* const oversized = "it declares more data than it holds";
const char* const malformed = "malformed file";

enum class Type
{
    None,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Float32,
    Float64
};

// Both the classic and the sized type names are accepted; any other name gives None, which header
// refuses.
Type typeNamed(std::string_view name)
{
    struct Entry
    {
        const char* name;
        Type type;
    };
    static const Entry entries[] = {
        {"char", Type::Int8},      {"int8", Type::Int8},       {"uchar", Type::UInt8},
        {"uint8", Type::UInt8},    {"short", Type::Int16},     {"int16", Type::Int16},
        {"ushort", Type::UInt16},  {"uint16", Type::UInt16},   {"int", Type::Int32},
        {"int32", Type::Int32},    {"uint", Type::UInt32},     {"uint32", Type::UInt32},
        {"float", Type::Float32},  {"float32", Type::Float32}, {"double", Type::Float64},
        {"float64", Type::Float64}};
    for (const Entry& e : entries)
        if (name == e.name)
            return e.type;
    return Type::None;
}

int sizeOf(Type type)
{
    switch (type)
    {
    case Type::Int8:
    case Type::UInt8:
        return 1;
    case Type::Int16:
    case Type::UInt16:
        return 2;
    case Type::Int32:
    case Type::UInt32:
    case Type::Float32:
        return 4;
    case Type::Float64:
        return 8;
    case Type::None:
        break;
    }
    return 0;
}

bool isFloat(Type type)
{
    return type == Type::Float32 || type == Type::Float64;
}

// One value as VTK's PLY library keeps it: the number, and the whole number its
// integer targets take (colours keep its low byte, indices its 32 bits).
struct Value
{
    double number = 0;
    std::int64_t whole = 0;
};

// An Int32 -1 becomes 0xFFFFFFFF and back to -1, while a UInt32 with those bits stays 4294967295;
// a UInt8 200 stays 200.
Value fromWhole(std::int64_t v, Type type)
{
    // Every integer goes through 32 bits on its way in.
    const auto wide = static_cast<std::uint32_t>(v);
    Value value;
    value.whole = type == Type::UInt32 ? std::int64_t(wide) : std::int64_t(std::int32_t(wide));
    value.number = double(value.whole);
    return value;
}

// The 9.0e18 bound keeps the cast below the int64 limit of about 9.22e18; NaN, infinities and
// larger values become INT64_MIN, which listCount also refuses as a count.
Value fromNumber(double d)
{
    Value value;
    value.number = d;
    // Out of range, a cast would be undefined: such a value maps to no index and
    // colour 0.
    value.whole = std::isfinite(d) && std::fabs(d) < 9.0e18 ? std::int64_t(d) : INT64_MIN;
    return value;
}

// What a whole value gives a colour or intensity: its low byte; negative floats 0.
unsigned char byteOf(const Value& v, Type type)
{
    // An integer -1 gives 255, a float 300.7 has whole 300 and gives 44, and a float -1.0 gives 0.
    if (isFloat(type) && (v.whole < 0))
        return 0;
    return static_cast<unsigned char>(v.whole & 0xff);
}

// memcpy reads bytes that need not be aligned; swap reverses them when the file's byte order is
// not the host's.
template <typename T> T loadRaw(const char* p, bool swap)
{
    char bytes[sizeof(T)];
    memcpy(bytes, p, sizeof(T));
    if (swap)
        std::reverse(bytes, bytes + sizeof(T));
    T v;
    memcpy(&v, bytes, sizeof(T));
    return v;
}

Value binaryValue(const char* p, Type type, bool swap)
{
    switch (type)
    {
    case Type::Int8:
        // Single bytes have no byte order, so they are never swapped.
        return fromWhole(loadRaw<std::int8_t>(p, false), type);
    case Type::UInt8:
        return fromWhole(loadRaw<std::uint8_t>(p, false), type);
    case Type::Int16:
        return fromWhole(loadRaw<std::int16_t>(p, swap), type);
    case Type::UInt16:
        return fromWhole(loadRaw<std::uint16_t>(p, swap), type);
    case Type::Int32:
        return fromWhole(loadRaw<std::int32_t>(p, swap), type);
    case Type::UInt32:
        return fromWhole(loadRaw<std::uint32_t>(p, swap), type);
    case Type::Float32:
        return fromNumber(loadRaw<float>(p, swap));
    case Type::Float64:
        return fromNumber(loadRaw<double>(p, swap));
    case Type::None:
        break;
    }
    return {};
}

// VTK's PLY library turns tabs and carriage returns into spaces and splits a line at
// spaces; a line ends at a line feed.
constexpr TextLexer::Blanks plyBlanks(" \t\r");

// A word as VTK's PLY library reads it: atof for floating-point types, strtoul for
// uint and atoi for the other integers, each cut to 32 bits.
Value asciiValue(std::string_view word, Type type)
{
    if (isFloat(type))
        return fromNumber(TextLexer::leadingDouble(word));
    if (type == Type::UInt32)
        return fromWhole(std::int64_t(TextLexer::toUnsignedLong(word).value), type);
    return fromWhole(TextLexer::toLong(word).value, type);
}

// A list property reads its count with countType and each item with type.
struct Property
{
    std::string_view name;
    Type type = Type::None;
    Type countType = Type::None; // None for a single value
    bool isList() const { return countType != Type::None; }
};

struct Element
{
    std::string_view name;
    std::int64_t count = 0;
    std::vector<Property> properties;

    // When several properties share a name, the first one wins; -1 when there is none.
    int find(std::string_view property) const
    {
        for (size_t i = 0; i < properties.size(); ++i)
            if (properties[i].name == property)
                return int(i);
        return -1;
    }
    // Fewest bytes one element takes in the file.
    std::int64_t leastBytes(bool ascii) const
    {
        // In ASCII a property takes at least one character and a separator, and a list at least
        // its count word. In binary a single value takes its size, and a list its count's size,
        // since the list may be empty. An x, y, z float vertex needs 12 bytes in binary or 6 in
        // ASCII.
        std::int64_t bytes = 0;
        for (const Property& p : properties)
            bytes += ascii ? 2 : sizeOf(p.isList() ? p.countType : p.type);
        return std::max<std::int64_t>(bytes, ascii ? 1 : 0);
    }
};

// Where a vertex value goes.
enum Slot
{
    // The 12 per-vertex values are position 0-2, normal 3-5, colour 6-8, alpha 9 and texture
    // 10-11; storeVertex relies on this order.
    SkipSlot = -1,
    X = 0,
    NX = 3,
    Red = 6,
    Alpha = 9,
    U = 10,
    SlotCount = 12
};

// Where a face value goes.
enum FaceSlot
{
    FaceSkip,
    FaceIndices,
    FaceIntensity,
    // FaceRed to FaceAlpha are consecutive, so slot - FaceRed indexes faceColour.
    FaceRed,
    FaceGreen,
    FaceBlue,
    FaceAlpha,
    FaceTexcoord
};

class Words
{
public:
    // The words of the line from `from`; false at the end of the data.
    bool next(const char*& from, const char* end)
    {
        const std::string_view text(from, size_t(end - from));
        std::size_t at = 0;
        std::string_view line;
        if (!TextLexer::nextLine(text, &at, &line))
            return false;
        TextLexer::splitWords(line, plyBlanks, &words);
        length = line.size();
        // from advances by what nextLine consumed, so the next call starts at the following line.
        from += at;
        return true;
    }
    std::vector<std::string_view> words;
    size_t length = 0;
};

class Parser
{
public:
    // The parser keeps pointers into data, which must stay valid until run returns.
    Parser(const char* data, std::int64_t size) : begin(data), end(data + size) {}

    vtkSmartPointer<vtkPolyData> run(const QString& path, const char** reason)
    {
        *reason = malformed;
        // The reason starts as malformed; plan and the element readers change it to the oversized
        // message where sizes fail.
        if (!header() || !plan(reason))
            return nullptr;
        if (!body(reason))
            return nullptr;
        // addIndex stores -1 for indices beyond 32 bits, so this check rejects those too; with 5
        // points, index 5 fails.
        for (std::int64_t index : connectivity)
            if (index < 0 || index >= pointCount)
            {
                *reason = malformed;
                return nullptr;
            }
        // With face texture coordinates the file is read again from path by vtkPLYReader; the
        // parse above only vetted it.
        if (faceTexture)
            return readByVtk(path, reason);
        return model();
    }

private:
    bool header()
    {
        const char* at = begin;
        Words line;
        if (!line.next(at, end) || line.words.empty() || line.words[0] != "ply")
            return false;
        bool formatSeen = false;
        for (;;)
        {
            if (!line.next(at, end))
                return false;
            const std::vector<std::string_view>& w = line.words;
            if (w.empty())
                continue;
            if (w[0] == "end_header")
                break;
            if (w[0] == "format")
            {
                if (w.size() < 3)
                    return false;
                ascii = w[1] == "ascii";
                // swap is true when the file's byte order differs from the host's; ASCII files
                // never read it.
                swap = (w[1] == "binary_big_endian") != (Q_BYTE_ORDER == Q_BIG_ENDIAN);
                if (!ascii && w[1] != "binary_big_endian" && w[1] != "binary_little_endian")
                    return false;
                formatSeen = true;
            }
            else if (w[0] == "element")
            {
                if (w.size() < 3)
                    return false;
                Element e;
                e.name = w[1];
                e.count = TextLexer::leadingInt(w[2]);
                if (e.count < 0)
                    return false;
                // Duplicate element names are refused, so plan finds one vertex element and at
                // most one face element.
                for (const Element& other : elements)
                    if (other.name == e.name)
                        return false;
                elements.push_back(e);
            }
            else if (w[0] == "property")
            {
                // A property must follow an element line.
                if (elements.empty())
                    return false;
                Property p;
                if (w.size() >= 2 && w[1] == "list")
                {
                    if (w.size() < 5)
                        return false;
                    p.countType = typeNamed(w[2]);
                    p.type = typeNamed(w[3]);
                    p.name = w[4];
                    if (p.countType == Type::None)
                        return false;
                }
                else
                {
                    if (w.size() < 3)
                        return false;
                    p.type = typeNamed(w[1]);
                    p.name = w[2];
                }
                if (p.type == Type::None)
                    return false;
                elements.back().properties.push_back(p);
            }
            // "comment", "obj_info" and any other line are notes VTK's reader skips.
        }
        dataStart = at;
        // A header without a format line is refused even when it ends properly.
        return formatSeen;
    }

    // Maps the properties VTK's reader reads to where they go.
    bool plan(const char** reason)
    {
        std::int64_t least = 0;
        const std::int64_t bytes = end - dataStart;
        for (const Element& e : elements)
        {
            const std::int64_t each = e.leastBytes(ascii);
            // Counts are checked by division before any multiplication. With 100 binary bytes left
            // and 12 bytes per vertex, 100 / 12 is 8, so 9 vertices are oversized. least carries
            // the bytes used by earlier elements.
            if (each > 0 && e.count > (bytes - least) / each + (ascii ? 1 : 0))
            {
                *reason = oversized;
                return false;
            }
            least += e.count * each;
        }
        if (least > bytes + (ascii ? 1 : 0))
        {
            *reason = oversized;
            return false;
        }

        const Element* vertex = nullptr;
        const Element* face = nullptr;
        for (const Element& e : elements)
        {
            if (e.name == "vertex")
                vertex = &e;
            else if (e.name == "face")
                face = &e;
        }
        if (!vertex)
            return false;
        // map sets a slot only for a property not yet mapped, and reports true only for a single
        // value that is present.
        vertexSlots.assign(vertex->properties.size(), SkipSlot);
        const auto map = [&](const char* name, int slot)
        {
            const int i = vertex->find(name);
            if (i >= 0 && vertexSlots[size_t(i)] == SkipSlot)
                vertexSlots[size_t(i)] = slot;
            return i >= 0 && !vertex->properties[size_t(i)].isList();
        };
        const auto has = [&](const char* name) { return vertex->find(name) >= 0; };
        // x, y and z are required; if any is missing or is a list, the file is refused.
        if (!map("x", X) || !map("y", X + 1) || !map("z", X + 2))
            return false;
        // Colours come from red/green/blue, or else from diffuse_red/green/blue; alpha counts only
        // when there are colours.
        if (has("red") && has("green") && has("blue"))
            colours = map("red", Red) && map("green", Red + 1) && map("blue", Red + 2);
        else if (has("diffuse_red") && has("diffuse_green") && has("diffuse_blue"))
            colours = map("diffuse_red", Red) && map("diffuse_green", Red + 1) &&
                      map("diffuse_blue", Red + 2);
        if (colours && has("alpha"))
            alpha = map("alpha", Alpha);
        if (has("u") && has("v"))
            textures = map("u", U) && map("v", U + 1);
        else if (has("texture_u") && has("texture_v"))
            textures = map("texture_u", U) && map("texture_v", U + 1);
        if (has("nx") && has("ny") && has("nz"))
            normals = map("nx", NX) && map("ny", NX + 1) && map("nz", NX + 2);
        // A list where VTK's reader takes one value is no file it can read.
        if (!validSingles(*vertex))
            return false;
        // pointCount bounds the face indices in run.
        pointCount = vertex->count;

        if (!face)
            return true;
        // A non-empty faceSlots is what makes body read the face element.
        faceSlots.assign(face->properties.size(), FaceSkip);
        int indices = face->find("vertex_indices");
        if (indices < 0)
            indices = face->find("vertex_index");
        // Faces need a list named vertex_indices, or failing that vertex_index; a face count of
        // zero needs neither.
        if (face->count > 0 && (indices < 0 || !face->properties[size_t(indices)].isList()))
            return false;
        if (indices < 0)
            return true;
        faceSlots[size_t(indices)] = FaceIndices;
        // faceMap refuses a missing property, a list, or one already mapped, so each face flag is
        // true only for a single value it owns.
        const auto faceMap = [&](const char* name, FaceSlot slot)
        {
            const int i = face->find(name);
            if (i < 0 || faceSlots[size_t(i)] != FaceSkip || face->properties[size_t(i)].isList())
                return false;
            faceSlots[size_t(i)] = slot;
            return true;
        };
        faceIntensity = faceMap("intensity", FaceIntensity);
        if (face->find("red") >= 0 && face->find("green") >= 0 && face->find("blue") >= 0)
        {
            faceColours =
                faceMap("red", FaceRed) && faceMap("green", FaceGreen) && faceMap("blue", FaceBlue);
            if (faceColours && face->find("alpha") >= 0)
                faceAlpha = faceMap("alpha", FaceAlpha);
        }
        const int texcoord = face->find("texcoord");
        // Only a list named texcoord counts, and it sends the file to vtkPLYReader.
        faceTexture = texcoord >= 0 && face->properties[size_t(texcoord)].isList();
        if (faceTexture)
        {
            faceSlots[size_t(texcoord)] = FaceTexcoord;
            return plainForVtk(*vertex, *face);
        }
        return true;
    }

    // A file with face texture coordinates goes to VTK's reader, which reads its
    // elements in order without reading past others, and reads lists it does not
    // map into storage it never sets: only the plain form is handed to it, in lines it
    // does not split.
    bool plainForVtk(const Element& vertex, const Element& face) const
    {
        // The vertex element must come first and the face element second; the only lists allowed
        // are the face indices and texcoord.
        if (elements.size() < 2 || &elements[0] != &vertex || &elements[1] != &face)
            return false;
        for (const Property& p : vertex.properties)
            if (p.isList())
                return false;
        for (size_t i = 0; i < face.properties.size(); ++i)
            if (face.properties[i].isList() && faceSlots[i] != FaceIndices &&
                faceSlots[i] != FaceTexcoord)
                return false;
        return true;
    }

    // The single values VTK's reader maps must be single values in the file.
    bool validSingles(const Element& vertex) const
    {
        for (size_t i = 0; i < vertexSlots.size(); ++i)
            if (vertexSlots[i] != SkipSlot && vertex.properties[i].isList())
                return false;
        return true;
    }

    bool body(const char** reason)
    {
        const char* at = dataStart;
        for (const Element& e : elements)
        {
            const bool isVertex = e.name == "vertex";
            // Elements other than vertex and face are still walked, so at reaches each following
            // element.
            const bool isFace = e.name == "face" && !faceSlots.empty();
            if (isVertex)
                startVertices(e.count);
            if (isFace)
                startFaces(e.count);
            const bool ok = ascii ? asciiElements(e, isVertex, isFace, at, reason)
                                  : binaryElements(e, isVertex, isFace, at, reason);
            if (!ok)
                return false;
        }
        return true;
    }

    void startVertices(std::int64_t count)
    {
        // plan has bounded count by the bytes after the header, so these sizes stay within the
        // file's scale.
        points.resize(size_t(count) * 3);
        if (colours)
            rgba.resize(size_t(count) * (alpha ? 4 : 3));
        if (normals)
            normalValues.resize(size_t(count) * 3);
        if (textures)
            uv.resize(size_t(count) * 2);
    }

    void startFaces(std::int64_t count)
    {
        offsets.reserve(size_t(count) + 1);
        offsets.push_back(0);
        // Three indices a face is the common case; the file's bytes bound it.
        const std::int64_t room = (end - dataStart) / (ascii ? 2 : 1);
        connectivity.reserve(size_t(std::min<std::int64_t>(count * 3, room)));
        if (faceIntensity)
            intensity.reserve(size_t(count));
        if (faceColours)
            faceRgba.reserve(size_t(count) * (faceAlpha ? 4 : 3));
    }

    void storeVertex(std::int64_t i, int slot, const Value& v, Type type)
    {
        // Slots below NX are position and below Red are normal; up to Alpha they are colour, with
        // component 3 being alpha only when alpha is set; the rest are texture.
        if (slot < NX)
            points[size_t(i) * 3 + size_t(slot - X)] = float(v.number);
        else if (slot < Red)
            normalValues[size_t(i) * 3 + size_t(slot - NX)] = float(v.number);
        else if (slot <= Alpha)
            rgba[size_t(i) * (alpha ? 4 : 3) + size_t(slot - Red)] = byteOf(v, type);
        else
            uv[size_t(i) * 2 + size_t(slot - U)] = float(v.number);
    }

    void storeFace(int slot, const Value& v, Type type)
    {
        // Only single values arrive here; FaceRed to FaceAlpha wait in faceColour until endFace
        // appends them.
        if (slot == FaceIntensity)
            intensity.push_back(byteOf(v, type));
        else if (slot >= FaceRed)
            faceColour[slot - FaceRed] = byteOf(v, type);
    }

    void endFace()
    {
        // Offsets are running totals, so three triangles give 0, 3, 6 and 9.
        offsets.push_back(std::int64_t(connectivity.size()));
        if (faceColours)
            faceRgba.insert(faceRgba.end(), faceColour, faceColour + (faceAlpha ? 4 : 3));
    }

    // A list's count as VTK's reader takes it; false for one below zero.
    static bool listCount(const Value& v, std::int64_t* count)
    {
        *count = v.whole;
        // Counts above the int32 maximum are refused as well.
        return v.whole >= 0 && v.whole <= std::numeric_limits<std::int32_t>::max();
    }

    // A face keeps the indices the low byte of its count says; every index is read.
    void addIndex(std::int64_t k, std::int64_t count, const Value& v)
    {
        // A count of 259 has low byte 3, so three indices are kept and 256 are read past; a count
        // of 256 keeps none and gives an empty face.
        if (k < (count & 0xff))
            connectivity.push_back(v.whole >= INT32_MIN && v.whole <= INT32_MAX ? v.whole : -1);
    }

    bool asciiElements(const Element& e, bool isVertex, bool isFace, const char*& at,
                       const char** reason)
    {
        Words line;
        for (std::int64_t i = 0; i < e.count; ++i)
        {
            // Each element is one line; running out of lines means the counts claimed more than
            // the file holds.
            if (!line.next(at, end))
            {
                *reason = oversized;
                return false;
            }
            const std::vector<std::string_view>& w = line.words;
            size_t next = 0;
            for (size_t p = 0; p < e.properties.size(); ++p)
            {
                const Property& prop = e.properties[p];
                // Too few words keeps the malformed reason; extra words on a line are ignored.
                if (next >= w.size())
                    return false;
                if (!prop.isList())
                {
                    const std::string_view word = w[next++];
                    if (isVertex && vertexSlots[p] != SkipSlot)
                        storeVertex(i, vertexSlots[p], asciiValue(word, prop.type), prop.type);
                    else if (isFace && faceSlots[p] != FaceSkip)
                        storeFace(faceSlots[p], asciiValue(word, prop.type), prop.type);
                    continue;
                }
                std::int64_t count = 0;
                // The count word must be a valid count, and the line must hold that many more
                // words.
                if (!listCount(asciiValue(w[next++], prop.countType), &count) ||
                    std::int64_t(w.size() - next) < count)
                    return false;
                if (isFace && faceSlots[p] == FaceIndices)
                    for (std::int64_t k = 0; k < count; ++k)
                        addIndex(k, count, asciiValue(w[next + size_t(k)], prop.type));
                next += size_t(count);
            }
            // VTK's reader splits lines of 4,096 characters or more.
            if (faceTexture && line.length >= 4095)
                return false;
            // endFace runs after every property, so colours declared after the index list still
            // belong to this face.
            if (isFace)
                endFace();
        }
        return true;
    }

    bool binaryElements(const Element& e, bool isVertex, bool isFace, const char*& at,
                        const char** reason)
    {
        *reason = oversized;
        const int count = int(e.properties.size());
        // Running past the end of the data reports oversized; only a bad list count reports
        // malformed.
        for (std::int64_t i = 0; i < e.count; ++i)
        {
            for (int p = 0; p < count; ++p)
            {
                const Property& prop = e.properties[size_t(p)];
                if (!prop.isList())
                {
                    const int size = sizeOf(prop.type);
                    if (end - at < size)
                        return false;
                    if (isVertex && vertexSlots[size_t(p)] != SkipSlot)
                        storeVertex(i, vertexSlots[size_t(p)], binaryValue(at, prop.type, swap),
                                    prop.type);
                    else if (isFace && faceSlots[size_t(p)] != FaceSkip)
                        storeFace(faceSlots[size_t(p)], binaryValue(at, prop.type, swap),
                                  prop.type);
                    at += size;
                    continue;
                }
                const int countSize = sizeOf(prop.countType);
                if (end - at < countSize)
                    return false;
                std::int64_t items = 0;
                if (!listCount(binaryValue(at, prop.countType, swap), &items))
                {
                    *reason = malformed;
                    return false;
                }
                at += countSize;
                const int size = sizeOf(prop.type);
                // Dividing avoids overflow in items * size; size is at least 1 because header
                // refused None types.
                if ((end - at) / size < items)
                    return false;
                if (isFace && faceSlots[size_t(p)] == FaceIndices)
                    for (std::int64_t k = 0; k < items; ++k)
                        addIndex(k, items, binaryValue(at + k * size, prop.type, swap));
                // Unmapped lists are stepped over whole, so a texcoord list of 6 floats skips 24
                // bytes.
                at += items * size;
            }
            if (isFace)
                endFace();
        }
        return true;
    }

    template <typename Array, typename T>
    static vtkSmartPointer<Array> arrayOf(const char* name, int components,
                                          const std::vector<T>& values)
    {
        // The array gets values.size() / components tuples; memcpy relies on T being the array's
        // value type, which is float, unsigned char or int64.
        auto array = vtkSmartPointer<Array>::New();
        array->SetName(name);
        array->SetNumberOfComponents(components);
        array->SetNumberOfTuples(vtkIdType(values.size() / size_t(components)));
        if (!values.empty())
            memcpy(array->GetPointer(0), values.data(), values.size() * sizeof(T));
        return array;
    }

    vtkSmartPointer<vtkPolyData> model() const
    {
        auto polyData = vtkSmartPointer<vtkPolyData>::New();
        vtkNew<vtkPoints> pts;
        pts->SetData(arrayOf<vtkFloatArray>(nullptr, 3, points));
        polyData->SetPoints(pts);
        vtkPointData* pointData = polyData->GetPointData();
        if (colours)
            pointData->SetScalars(
                arrayOf<vtkUnsignedCharArray>(alpha ? "RGBA" : "RGB", alpha ? 4 : 3, rgba));
        if (normals)
            pointData->SetNormals(arrayOf<vtkFloatArray>("Normals", 3, normalValues));
        if (textures)
            pointData->SetTCoords(arrayOf<vtkFloatArray>("TCoords", 2, uv));
        // offsets is empty only when no face element was read.
        if (!offsets.empty())
        {
            vtkNew<vtkCellArray> polys;
            polys->SetData(arrayOf<vtkTypeInt64Array>(nullptr, 1, offsets),
                           arrayOf<vtkTypeInt64Array>(nullptr, 1, connectivity));
            polyData->SetPolys(polys);
            vtkCellData* cellData = polyData->GetCellData();
            // VTK's reader makes the intensity the scalars unless there are colours;
            // colours with alpha are no scalars at all.
            if (faceIntensity)
            {
                auto values = arrayOf<vtkUnsignedCharArray>("intensity", 1, intensity);
                if (faceColours)
                    cellData->AddArray(values);
                else
                    cellData->SetScalars(values);
            }
            if (faceColours)
            {
                auto values = arrayOf<vtkUnsignedCharArray>(faceAlpha ? "RGBA" : "RGB",
                                                            faceAlpha ? 4 : 3, faceRgba);
                if (faceAlpha)
                    cellData->AddArray(values);
                else
                    cellData->SetScalars(values);
            }
        }
        return polyData;
    }

    // Any error the reader reports while updating gives the malformed reason and null.
    static vtkSmartPointer<vtkPolyData> readByVtk(const QString& path, const char** reason)
    {
        // VTK's PLY library allocates through one heap for the whole process.
        return ProcessWideState::run<vtkPLYReader>(
            [&](vtkPLYReader* reader) -> vtkSmartPointer<vtkPolyData>
            {
                TVtkErrorWatch errors;
                errors.watchAlgorithm(reader);
                reader->SetFileName(path.toLocal8Bit().constData());
                reader->Update();
                if (errors.failed())
                {
                    *reason = malformed;
                    return nullptr;
                }
                return reader->GetOutput();
            });
    }

    const char* begin;
    const char* end;
    // First byte after the end_header line.
    const char* dataStart = nullptr;
    bool ascii = false;
    bool swap = false;
    std::vector<Element> elements;

    // One slot per vertex property, in file order.
    std::vector<int> vertexSlots;
    bool colours = false;
    bool alpha = false;
    bool normals = false;
    bool textures = false;
    // Vertex count, the exclusive upper bound for face indices.
    std::int64_t pointCount = 0;

    // One slot per face property; empty when the face element is not read.
    std::vector<int> faceSlots;
    bool faceIntensity = false;
    bool faceColours = false;
    bool faceAlpha = false;
    bool faceTexture = false;
    // Colour of the face being read; storeFace fills it and endFace appends it.
    unsigned char faceColour[4] = {0, 0, 0, 0};

    std::vector<float> points;
    std::vector<float> normalValues;
    std::vector<float> uv;
    std::vector<unsigned char> rgba;
    // count + 1 running positions into connectivity.
    std::vector<std::int64_t> offsets;
    std::vector<std::int64_t> connectivity;
    std::vector<unsigned char> intensity;
    std::vector<unsigned char> faceRgba;
};
} // namespace

vtkSmartPointer<vtkPolyData> TPlyParser::read(const QString& path, QString* reason)
{
    const TMappedFile file(path);
    const char* why = malformed;
    vtkSmartPointer<vtkPolyData> result;
    // An unopened or empty file is never parsed and reports the malformed reason.
    if (file.isOpen() && file.size() > 0)
        result = Parser(file.data(), file.size()).run(path, &why);
    // reason may be null, and it is written only on failure.
    if (!result && reason)
        *reason = QString::fromLatin1(why);
    return result;
}
