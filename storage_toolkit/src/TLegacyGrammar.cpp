#include "TLegacyGrammar.h"

#include "TextLexer.h"

#include <vtkInformationDoubleKey.h>
#include <vtkInformationDoubleVectorKey.h>
#include <vtkInformationIdTypeKey.h>
#include <vtkInformationIntegerKey.h>
#include <vtkInformationIntegerVectorKey.h>
#include <vtkInformationKeyLookup.h>
#include <vtkInformationStringKey.h>
#include <vtkInformationStringVectorKey.h>
#include <vtkInformationUnsignedLongKey.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// VTK reads lines and words into buffers of 256 characters: a longer line is cut
// and its rest skipped, a longer word is split.
constexpr qint64 maxLine = 255;
constexpr qint64 maxWord = 255;
// VTK peeks this many bytes at a time for the white space after an array.
constexpr qint64 peekSize = 256;
// Sections a file may hold in turn (POINT_DATA and CELL_DATA call each other in
// VTK's reader); more is no file VTK's writer makes and would only deepen the walk.
constexpr int maxSections = 64;
// A structured data set's points are made, not read: the canonical form of one that
// declares more than this many points beyond sixteen per byte of the file is a
// damaged header, not a scan.
constexpr qint64 maxStructuredPoints = qint64(1) << 24;

// VTK reads words and numbers with a C++ stream, which skips what isspace takes in
// the classic locale.
constexpr const TextLexer::Blanks& blanks = TextLexer::cSpace;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// VTK compares a keyword with the first letters of a word in lower case.
bool startsWith(const QByteArray& word, const char* keyword)
{
    return word.toLower().startsWith(keyword);
}
} // namespace

// The value types of VTK's legacy arrays, in the order VTK's reader tries their names.
struct TLegacyGrammar::Type
{
    const char* name;
    int bytes;
    bool floating;
    bool isSigned;
    bool bit;
    bool text;
};

namespace
{
const TLegacyGrammar::Type* typeNamed(const QByteArray& name);
}

TLegacyGrammar::TLegacyGrammar(const char* data, qint64 size) : data(data), size(size) {}

bool TLegacyGrammar::fail(const QString& reason)
{
    if (why.isEmpty())
        why = reason;
    return false;
}

bool TLegacyGrammar::fits(qint64 count, qint64 bytesEach) const
{
    // An ASCII value takes at least a character and a separator, the last one
    // no separator.
    if (count < 0)
        return false;
    if (!binary)
        return count <= (left() + 1) / 2;
    return bytesEach == 0 || count <= left() / bytesEach;
}

std::string_view TLegacyGrammar::rest() const
{
    return std::string_view(data + at, size_t(size - at));
}

void TLegacyGrammar::skipSpace()
{
    while (at < size && blanks.has(data[at]))
        ++at;
}

bool TLegacyGrammar::word(QByteArray* result)
{
    std::size_t position = size_t(at);
    const std::string_view text(data, size_t(size));
    const std::string_view found = TextLexer::nextWord(text, &position, blanks, maxWord);
    at = qint64(position);
    if (found.empty())
        return false;
    *result = QByteArray(found.data(), int(found.size()));
    return true;
}

bool TLegacyGrammar::line(QByteArray* result)
{
    std::size_t position = size_t(at);
    std::string_view found;
    if (!TextLexer::nextLine(std::string_view(data, size_t(size)), &position, &found))
        return false;
    at = qint64(position);
    // VTK takes the line as a C string.
    found = found.substr(0, std::min<size_t>(found.find('\0'), maxLine));
    *result = QByteArray(found.data(), int(found.size()));
    if (result->endsWith('\r'))
        result->chop(1);
    return true;
}

bool TLegacyGrammar::integer(qint64* result)
{
    skipSpace();
    const TextLexer::Number<long long> number = TextLexer::streamInteger(rest());
    if (!number)
        return false;
    at += qint64(number.length);
    *result = number.value;
    return true;
}

// One number as the C++ stream reads it into the array's type: decimal only, a
// floating-point value without "nan" or "inf", and any value the type cannot hold
// fails the stream. Types narrower than int are read as int.
bool TLegacyGrammar::asciiValue(const Type& type, qint64* result)
{
    skipSpace();
    size_t length = 0;
    *result = 0;
    if (type.floating)
    {
        length = type.bytes == 4 ? TextLexer::streamFloat<float>(rest()).length
                                 : TextLexer::streamFloat<double>(rest()).length;
    }
    else if (!type.isSigned && type.bytes == 8)
    {
        const TextLexer::Number<unsigned long long> number = TextLexer::streamUnsigned(rest());
        length = number.length;
        *result = qint64(number.value);
    }
    else
    {
        const TextLexer::Number<long long> number = TextLexer::streamInteger(rest());
        length = number.length;
        *result = number.value;
        // Bits are read as 64-bit ids, bytes as int.
        const bool asInt = type.bytes == 1 && !type.bit;
        if (number && (asInt || (type.bytes < 8 && !type.bit)))
        {
            const bool isSigned = asInt || type.isSigned;
            const int bits = asInt ? 32 : type.bytes * 8;
            const qint64 high = isSigned ? (qint64(1) << (bits - 1)) - 1 : (qint64(1) << bits) - 1;
            // An unsigned type takes a minus sign, negated in its own arithmetic.
            const qint64 low = isSigned ? -high - 1 : -high;
            if (*result < low || *result > high)
                return false;
        }
    }
    if (length == 0)
        return false;
    at += qint64(length);
    return true;
}

bool TLegacyGrammar::binaryValue(const Type& type, qint64* result)
{
    if (left() < type.bytes)
        return false;
    // Legacy binary data is big-endian.
    quint64 bits = 0;
    for (int b = 0; b < type.bytes; ++b)
        bits = bits << 8 | static_cast<unsigned char>(data[at + b]);
    at += type.bytes;
    if (type.floating)
        *result = 0;
    else if (type.isSigned && type.bytes < 8 && (bits >> (type.bytes * 8 - 1)) != 0)
        *result = qint64(bits) - (qint64(1) << (type.bytes * 8));
    else
        *result = qint64(bits);
    return true;
}

// Before binary values VTK reads the rest of their header line into its buffer.
bool TLegacyGrammar::restOfLineBeforeBinary()
{
    const qint64 limit = std::min(size, at + maxLine + 1);
    while (at < limit && data[at] != '\n')
        ++at;
    if (at >= limit)
        return fail("a binary block's header line does not end");
    ++at;
    return true;
}

bool TLegacyGrammar::walk()
{
    if (!header() || !dataset())
        return false;
    if (highestId >= pointCount || lowestId < 0)
        return fail("a cell names a point the data does not have");
    return true;
}

bool TLegacyGrammar::header()
{
    // The version line, then a title of free text, then the data form.
    QByteArray version;
    if (!line(&version) || !version.startsWith("# vtk DataFile Version"))
        return fail("it has no legacy VTK version line");
    // VTK takes the version only when both numbers read; else it reads the data as
    // the forms before version 5.
    const QByteArray numbers = version.mid(22).trimmed();
    const int dot = numbers.indexOf('.');
    bool majorOk = false;
    bool minorOk = false;
    const int major = numbers.left(dot).toInt(&majorOk);
    QByteArray minorText = numbers.mid(dot + 1);
    int digits = 0;
    while (digits < minorText.size() && isDigit(minorText[digits]))
        ++digits;
    minorText.truncate(digits);
    minorText.toInt(&minorOk);
    offsetForm = dot > 0 && majorOk && minorOk && major >= 5;

    QByteArray title;
    if (!line(&title))
        return fail("it ends before its title");
    QByteArray form;
    if (!word(&form))
        return fail("it ends before ASCII or BINARY");
    if (startsWith(form, "ascii"))
        binary = false;
    else if (startsWith(form, "binary"))
        binary = true;
    else
        return fail("it is neither ASCII nor BINARY");
    return true;
}

bool TLegacyGrammar::dataset()
{
    QByteArray keyword;
    if (!word(&keyword))
        return fail("it ends before DATASET");
    if (startsWith(keyword, "point_data") || startsWith(keyword, "cell_data"))
        return fail("it holds attributes without geometry");
    // Arrays alone, which VTK's generic reader reads into no data set.
    if (startsWith(keyword, "field"))
        return fail("its FIELD data is not a point set or mesh");
    if (!startsWith(keyword, "dataset"))
        return fail("it has no DATASET line");
    QByteArray kind;
    if (!word(&kind))
        return fail("its DATASET has no kind");
    // The five kinds VTK's data set writer writes, their geometry sections walked
    // alike. The canonical form is made from the point sets among them; images and
    // rectilinear grids are refused by their kind once read.
    static const char* const kinds[] = {"polydata", "unstructured_grid", "structured_points",
                                        "structured_grid", "rectilinear_grid"};
    if (std::none_of(std::begin(kinds), std::end(kinds),
                     [&kind](const char* k) { return startsWith(kind, k); }))
        return fail("its data set is of an unknown kind");
    while (word(&keyword))
    {
        if (startsWith(keyword, "field"))
        {
            if (!field())
                return false;
        }
        else if (startsWith(keyword, "points"))
        {
            if (!points())
                return false;
        }
        else if (startsWith(keyword, "vertices") || startsWith(keyword, "lines") ||
                 startsWith(keyword, "polygons") || startsWith(keyword, "triangle_strips"))
        {
            if (!cells(keyword.constData()))
                return false;
        }
        else if (startsWith(keyword, "cells"))
        {
            cellSizes.clear();
            collectSizes = true;
            const bool ok = cells("CELLS");
            collectSizes = false;
            haveCells = true;
            if (!ok)
                return false;
        }
        else if (startsWith(keyword, "cell_types"))
        {
            if (!cellTypes())
                return false;
        }
        else if (startsWith(keyword, "dimensions"))
        {
            if (!dimensions())
                return false;
        }
        else if (startsWith(keyword, "spacing") || startsWith(keyword, "aspect_ratio") ||
                 startsWith(keyword, "origin"))
        {
            static const Type real = {"double", 8, true, true, false, false};
            qint64 ignored = 0;
            for (int i = 0; i < 3; ++i)
                // Written as text in binary files too.
                if (!asciiValue(real, &ignored))
                    return fail("SPACING or ORIGIN has no three numbers");
        }
        else if (startsWith(keyword, "x_coordinates") || startsWith(keyword, "y_coordinates") ||
                 startsWith(keyword, "z_coordinates"))
        {
            qint64 count = 0;
            QByteArray type;
            if (!integer(&count) || !word(&type) || !array(type, count, 1))
                return fail("a coordinate list has no count, type or values");
        }
        else if (startsWith(keyword, "cell_data"))
        {
            qint64 tuples = 0;
            return integer(&tuples) ? attributes("cell_data", tuples)
                                    : fail("CELL_DATA has no count");
        }
        else if (startsWith(keyword, "point_data"))
        {
            qint64 tuples = 0;
            return integer(&tuples) ? attributes("point_data", tuples)
                                    : fail("POINT_DATA has no count");
        }
        else
            return fail("it has an unknown section " + QString::fromLatin1(keyword.left(40)));
    }
    return true;
}

bool TLegacyGrammar::points()
{
    qint64 count = 0;
    QByteArray type;
    if (!integer(&count) || !word(&type))
        return fail("POINTS has no count or type");
    if (!array(type, count, 3))
        return false;
    pointCount = count;
    return true;
}

bool TLegacyGrammar::cells(const char* kind)
{
    return offsetForm ? offsetCells(kind) : legacyCells(kind);
}

// Before version 5 a cell list is one run of values, each cell its size and then its
// point ids; VTK walks the run by those sizes without looking at its end.
bool TLegacyGrammar::legacyCells(const char* kind)
{
    qint64 cellCount = 0;
    qint64 values = 0;
    if (!integer(&cellCount) || !integer(&values) || cellCount < 0 || values < 0)
        return fail(QString("%1 has no cell count and size").arg(kind));
    if (!fits(values, 4))
        return fail(QString("%1 declares more values than the data holds").arg(kind));
    if (binary && !restOfLineBeforeBinary())
        return false;
    static const Type intType = {"int", 4, false, true, false, false};
    qint64 remaining = 0;
    const auto walkCell = [&](qint64 value)
    {
        if (remaining > 0)
        {
            --remaining;
            lowestId = std::min(lowestId, value);
            highestId = std::max(highestId, value);
            return true;
        }
        remaining = value;
        if (collectSizes && value >= 0)
            cellSizes.push_back(value);
        return value >= 0;
    };
    for (qint64 i = 0; i < values; ++i)
    {
        qint64 value = 0;
        if (!(binary ? binaryValue(intType, &value) : asciiValue(intType, &value)))
            return fail(QString("%1 ends before its values").arg(kind));
        if (!walkCell(value) || remaining > values - 1 - i)
            return fail(QString("a cell of %1 runs past the end of its list").arg(kind));
    }
    // An unstructured grid's cells are counted by the header, poly data's by the list.
    if (collectSizes && qint64(cellSizes.size()) != cellCount)
        return fail(QString("%1 holds another number of cells than it declares").arg(kind));
    return true;
}

// From version 5 on a cell list is an array of offsets and one of point ids.
bool TLegacyGrammar::offsetCells(const char* kind)
{
    qint64 offsetCount = 0;
    qint64 idCount = 0;
    if (!integer(&offsetCount) || !integer(&idCount))
        return fail(QString("%1 has no offset and id counts").arg(kind));
    // VTK reads an empty list for fewer than one offset.
    if (offsetCount < 1)
        return true;
    if (idCount < 0)
        return fail(QString("%1 has a negative id count").arg(kind));
    QByteArray keyword;
    QByteArray type;
    if (!word(&keyword) || !startsWith(keyword, "offsets") || !word(&type))
        return fail(QString("%1 has no OFFSETS").arg(kind));
    qint64 previous = 0;
    bool first = true;
    const auto offset = [&](qint64 value)
    {
        const bool rising = first ? value >= 0 : value >= previous;
        if (collectSizes && !first && rising)
            cellSizes.push_back(value - previous);
        first = false;
        previous = value;
        return rising && value <= idCount;
    };
    if (!array(type, offsetCount, 1, offset))
        return fail(QString("the offsets of %1 fall or run past its ids").arg(kind));
    if (!word(&keyword) || !startsWith(keyword, "connectivity") || !word(&type))
        return fail(QString("%1 has no CONNECTIVITY").arg(kind));
    const auto id = [&](qint64 value)
    {
        lowestId = std::min(lowestId, value);
        highestId = std::max(highestId, value);
        return true;
    };
    return array(type, idCount, 1, id);
}

namespace
{
// The VTK cell types the canonical form is made from, with the number of points a
// cell of the type has (0: any number from the given least).
struct CellKind
{
    int type;
    qint64 points;
    qint64 least;
};

const CellKind cellKinds[] = {
    {0, 0, 0},    {1, 1, 1},    {2, 0, 1},    {3, 2, 2},  {4, 0, 2},    {5, 3, 3},   {6, 0, 3},
    {7, 0, 3},    {8, 4, 4},    {9, 4, 4},    {10, 4, 4}, {11, 8, 8},   {12, 8, 8},  {13, 6, 6},
    {14, 5, 5},   {15, 10, 10}, {16, 12, 12}, {21, 3, 3}, {22, 6, 6},   {23, 8, 8},  {24, 10, 10},
    {25, 20, 20}, {26, 15, 15}, {27, 13, 13}, {28, 9, 9}, {29, 27, 27}, {30, 6, 6},  {31, 12, 12},
    {32, 18, 18}, {33, 24, 24}, {34, 7, 7},   {35, 4, 4}, {36, 0, 6},   {37, 19, 19}};
} // namespace

bool TLegacyGrammar::cellTypes()
{
    qint64 count = 0;
    if (!integer(&count) || count < 0)
        return fail("CELL_TYPES has no count");
    if (!haveCells || count != qint64(cellSizes.size()))
        return fail("CELL_TYPES does not match CELLS");
    static const Type intType = {"int", 4, false, true, false, false};
    if (!(binary ? count <= left() / 4 : count <= (left() + 1) / 2))
        return fail("CELL_TYPES declares more values than the data holds");
    if (binary && !restOfLineBeforeBinary())
        return false;
    for (qint64 i = 0; i < count; ++i)
    {
        qint64 type = 0;
        if (!(binary ? binaryValue(intType, &type) : asciiValue(intType, &type)))
            return fail("CELL_TYPES ends before its values");
        const CellKind* kind = std::find_if(std::begin(cellKinds), std::end(cellKinds),
                                            [type](const CellKind& k) { return k.type == type; });
        if (kind == std::end(cellKinds))
            return fail("a cell has a type the canonical form is not made from");
        const qint64 points = cellSizes[std::size_t(i)];
        if (kind->points ? points != kind->points : points < kind->least)
            return fail("a cell has a number of points its type does not have");
    }
    return true;
}

bool TLegacyGrammar::dimensions()
{
    qint64 product = 1;
    for (int i = 0; i < 3; ++i)
    {
        qint64 d = 0;
        if (!integer(&d) || d < 0 || d > maxStructuredPoints)
            return fail("DIMENSIONS has no three sizes");
        product = std::min(product * d, maxStructuredPoints + 1);
    }
    if (product > maxStructuredPoints + 16 * size)
        return fail("DIMENSIONS declares more points than the canonical form can hold");
    pointCount = product;
    return true;
}

bool TLegacyGrammar::attributes(const char* section, qint64 tuples)
{
    if (++sections > maxSections)
        return fail("it holds too many POINT_DATA and CELL_DATA sections");
    if (tuples < 0)
        return fail(QString("%1 has a negative count").arg(QString(section).toUpper()));
    QByteArray keyword;
    while (word(&keyword))
    {
        const bool toCells = startsWith(keyword, "cell_data");
        const bool toPoints = startsWith(keyword, "point_data");
        if ((toCells && strcmp(section, "point_data") == 0) ||
            (toPoints && strcmp(section, "cell_data") == 0))
        {
            qint64 next = 0;
            if (!integer(&next))
                return fail("a data section has no count");
            return attributes(toCells ? "cell_data" : "point_data", next);
        }
        bool known = false;
        if (!attribute(keyword, tuples, &known))
            return false;
        if (!known)
            return fail("it has an unknown attribute " + QString::fromLatin1(keyword.left(40)));
    }
    return true;
}

bool TLegacyGrammar::attribute(const QByteArray& keyword, qint64 tuples, bool* known)
{
    *known = true;
    if (startsWith(keyword, "scalars"))
        return scalars(tuples);
    if (startsWith(keyword, "vectors") || startsWith(keyword, "normals"))
        return namedArray(tuples, 3);
    if (startsWith(keyword, "tensors6"))
        return namedArray(tuples, 6);
    if (startsWith(keyword, "tensors"))
        return namedArray(tuples, 9);
    if (startsWith(keyword, "texture_coordinates"))
        return textureCoordinates(tuples);
    if (startsWith(keyword, "global_ids") || startsWith(keyword, "pedigree_ids") ||
        startsWith(keyword, "edge_flags"))
        return namedArray(tuples, 1);
    if (startsWith(keyword, "color_scalars"))
        return colourScalars(tuples);
    if (startsWith(keyword, "lookup_table"))
        return lookupTable();
    if (startsWith(keyword, "field"))
        return field();
    *known = false;
    return true;
}

bool TLegacyGrammar::scalars(qint64 tuples)
{
    // SCALARS name type [components], then LOOKUP_TABLE name, which VTK requires.
    QByteArray name;
    QByteArray type;
    QByteArray next;
    if (!word(&name) || !word(&type) || !word(&next))
        return fail("SCALARS has no name or type");
    qint64 components = 1;
    if (!startsWith(next, "lookup_table"))
    {
        components = TextLexer::leadingInt(std::string_view(next.constData(), size_t(next.size())));
        if (components < 1 || !word(&next))
            return fail("SCALARS has no valid component count");
    }
    QByteArray table;
    if (!startsWith(next, "lookup_table") || !word(&table))
        return fail("SCALARS has no LOOKUP_TABLE line");
    return array(type, tuples, components);
}

bool TLegacyGrammar::colourScalars(qint64 tuples)
{
    QByteArray name;
    qint64 components = 0;
    if (!word(&name) || !integer(&components) || components < 1)
        return fail("COLOR_SCALARS has no name or component count");
    // Bytes in binary data, numbers from 0 to 1 in ASCII.
    return array(binary ? "unsigned_char" : "float", tuples, components);
}

bool TLegacyGrammar::lookupTable()
{
    QByteArray name;
    qint64 entries = 0;
    if (!word(&name) || !integer(&entries) || entries < 0)
        return fail("LOOKUP_TABLE has no name or size");
    const Type& type = *typeNamed(binary ? "unsigned_char" : "float");
    if (entries > (qint64(1) << 40) || !fits(entries * 4, 1))
        return fail("LOOKUP_TABLE declares more values than the data holds");
    if (binary && !restOfLineBeforeBinary())
        return false;
    return values(type, entries * 4, ValueCheck());
}

bool TLegacyGrammar::namedArray(qint64 tuples, int components)
{
    QByteArray name;
    QByteArray type;
    if (!word(&name) || !word(&type))
        return fail("an attribute has no name or type");
    return array(type, tuples, components);
}

bool TLegacyGrammar::textureCoordinates(qint64 tuples)
{
    QByteArray name;
    QByteArray type;
    qint64 dimension = 0;
    if (!word(&name) || !integer(&dimension) || !word(&type) || dimension < 1 || dimension > 3)
        return fail("TEXTURE_COORDINATES has no name, dimension from 1 to 3 or type");
    return array(type, tuples, dimension);
}

bool TLegacyGrammar::field()
{
    // FIELD name count, then per array: name components tuples type, values.
    QByteArray name;
    qint64 arrays = 0;
    if (!word(&name) || !integer(&arrays) || arrays < 0)
        return fail("FIELD has no name or array count");
    if (!fits(arrays, 1))
        return fail("FIELD declares more arrays than the data holds");
    for (qint64 i = 0; i < arrays; ++i)
    {
        QByteArray arrayName;
        if (!word(&arrayName))
            return fail("FIELD ends before its arrays");
        if (arrayName == "NULL_ARRAY")
            continue;
        qint64 components = 0;
        qint64 tuples = 0;
        QByteArray type;
        if (!integer(&components) || !integer(&tuples) || !word(&type) || components < 0)
            return fail("a FIELD array has no components, tuples or type");
        if (!array(type, tuples, components))
            return false;
    }
    return true;
}

bool TLegacyGrammar::array(const QByteArray& typeName, qint64 tuples, qint64 components,
                           const ValueCheck& check)
{
    const Type* type = typeNamed(typeName);
    if (!type)
        return fail("an array has an unknown type " + QString::fromLatin1(typeName.left(40)));
    if (tuples < 0 || components < 0 || (components > 0 && tuples > (qint64(1) << 40) / components))
        return fail("an array has a negative or impossible size");
    const qint64 count = tuples * components;
    if (type->text)
    {
        // A value is a line of its own, an empty one at least its line end; in binary
        // data at least its length byte.
        if (count > left() + 1)
            return fail("an array declares more values than the data holds");
        return strings(count) && metadata(components);
    }
    const bool held = !binary     ? count <= (left() + 1) / 2
                      : type->bit ? (count + 7) / 8 <= left()
                                  : count <= left() / type->bytes;
    if (!held)
        return fail("an array declares more values than the data holds");
    if (binary && !restOfLineBeforeBinary())
        return false;
    if (binary && type->bit)
    {
        if ((count + 7) / 8 > left())
            return fail("the data ends inside an array");
        at += (count + 7) / 8;
        return metadata(components);
    }
    return values(*type, count, check) && metadata(components);
}

bool TLegacyGrammar::values(const Type& type, qint64 count, const ValueCheck& check)
{
    if (binary && !check)
    {
        // Values nobody looks at are stepped over whole.
        if (count > left() / type.bytes)
            return fail("the data ends inside an array");
        at += count * type.bytes;
        return true;
    }
    for (qint64 i = 0; i < count; ++i)
    {
        qint64 value = 0;
        if (!(binary ? binaryValue(type, &value) : asciiValue(type, &value)))
            return fail(binary ? "the data ends inside an array"
                               : "an array value is no number VTK reads");
        if (check && !check(value))
            return false;
    }
    return true;
}

// ASCII text arrays hold one value a line, after the rest of the header line;
// binary ones a length of 1, 2, 4 or 8 big-endian bytes (its first two bits tell
// which) before each value.
bool TLegacyGrammar::strings(qint64 count)
{
    QByteArray text;
    if (binary)
    {
        if (!restOfLineBeforeBinary())
            return false;
        for (qint64 i = 0; i < count; ++i)
        {
            if (left() < 1)
                return fail("the data ends inside a text array");
            const int tag = static_cast<unsigned char>(data[at]) >> 6;
            const int lengthBytes = tag == 3 ? 1 : tag == 2 ? 2 : tag == 1 ? 4 : 8;
            if (left() < lengthBytes)
                return fail("the data ends inside a text array");
            quint64 length = static_cast<unsigned char>(data[at]) & 0x3f;
            for (int b = 1; b < lengthBytes; ++b)
                length = length << 8 | static_cast<unsigned char>(data[at + b]);
            at += lengthBytes;
            if (length > quint64(left()))
                return fail("a text value runs past the end of the data");
            at += qint64(length);
        }
        return true;
    }
    line(&text);
    for (qint64 i = 0; i < count; ++i)
        if (!line(&text))
            return fail("the data ends inside a text array");
    return true;
}

// After an array VTK's reader passes the lines its writer leaves blank (spaces and
// carriage returns only) and looks for METADATA at the start of the next line.
bool TLegacyGrammar::blankLinesAfterArray()
{
    for (;;)
    {
        const qint64 window = std::min(peekSize, left());
        qint64 i = 0;
        while (i < window && (data[at + i] == ' ' || data[at + i] == '\r'))
            ++i;
        if (i < window && data[at + i] == '\n')
        {
            at += i + 1;
            continue;
        }
        // A full window of such white space without a line end VTK peeks at forever.
        if (i == peekSize)
            return fail("an array is followed by more white space than VTK's reader gets past");
        return true;
    }
}

// METADATA, as VTK's writer writes it and its reader reads it: after the METADATA
// line, until a blank line, COMPONENT_NAMES followed by one line a component, and
// INFORMATION with its count of keys; other lines are passed over.
bool TLegacyGrammar::metadata(qint64 components)
{
    if (!blankLinesAfterArray())
        return false;
    if (left() < 8 || !startsWith(QByteArray(data + at, 8), "metadata"))
        return true;
    QByteArray text;
    line(&text);
    while (line(&text) && !text.isEmpty())
    {
        const QByteArray lower = text.toLower();
        if (lower.startsWith("component_names"))
        {
            for (qint64 i = 0; i < components; ++i)
                if (!line(&text))
                    return fail("the data ends inside METADATA");
        }
        else if (lower.startsWith("information"))
        {
            // Read as sscanf's "information %d" reads it.
            const TextLexer::Number<long> keys = TextLexer::toLong(
                std::string_view(lower.constData(), size_t(lower.size())).substr(11));
            if (keys && !information(int(keys.value)))
                return false;
        }
    }
    return true;
}

// The entries of an INFORMATION block: a NAME line naming a key VTK knows, and the
// key's value in the form its kind takes. VTK reads a key it does not know or a
// line that is no NAME line as one entry, with a warning.
bool TLegacyGrammar::information(qint64 keys)
{
    for (qint64 k = 0; k < keys; ++k)
    {
        QByteArray text;
        do
        {
            if (!line(&text))
                return fail("the data ends inside METADATA");
        } while (text.isEmpty());
        std::string name;
        std::string location;
        if (keyLine(text, &name, &location))
            if (vtkInformationKey* key = vtkInformationKeyLookup::Find(name, location))
                if (!informationValue(key))
                    return false;
    }
    return true;
}

// "NAME %s LOCATION %s" as sscanf reads it.
bool TLegacyGrammar::keyLine(const QByteArray& text, std::string* name, std::string* location)
{
    if (!text.startsWith("NAME "))
        return false;
    const std::string_view view(text.constData(), size_t(text.size()));
    std::size_t position = 4;
    const std::string_view first = TextLexer::nextWord(view, &position, blanks);
    TextLexer::skipBlanks(view, &position, blanks);
    if (first.empty() || view.substr(position, 8) != "LOCATION")
        return false;
    position += 8;
    const std::string_view second = TextLexer::nextWord(view, &position, blanks);
    if (second.empty())
        return false;
    name->assign(first);
    location->assign(second);
    return true;
}

// A key's value after its NAME line. Each kind but the string starts with the word
// DATA; a value VTK cannot read leaves its stream failed, which it does not recover
// from, so such a value is refused.
bool TLegacyGrammar::informationValue(vtkInformationKey* key)
{
    QByteArray text;
    if (vtkInformationStringKey::SafeDownCast(key))
    {
        // The next line, "DATA" and a word.
        line(&text);
        return true;
    }
    const bool vector = vtkInformationDoubleVectorKey::SafeDownCast(key) ||
                        vtkInformationIntegerVectorKey::SafeDownCast(key);
    const bool strings = vtkInformationStringVectorKey::SafeDownCast(key);
    const bool single = vtkInformationDoubleKey::SafeDownCast(key) ||
                        vtkInformationIdTypeKey::SafeDownCast(key) ||
                        vtkInformationIntegerKey::SafeDownCast(key) ||
                        vtkInformationUnsignedLongKey::SafeDownCast(key);
    if (!vector && !strings && !single)
        // VTK cannot read the kind and reads nothing for it.
        return true;
    // At the end of the data VTK warns and goes on to the next key.
    if (!word(&text) || !text.startsWith("DATA"))
        return true;
    static const Type doubleType = {"double", 8, true, true, false, false};
    static const Type intType = {"int", 4, false, true, false, false};
    static const Type longType = {"vtktypeint64", 8, false, true, false, false};
    static const Type unsignedLongType = {"vtktypeuint64", 8, false, false, false, false};
    qint64 value = 0;
    if (single)
    {
        const Type& type = vtkInformationDoubleKey::SafeDownCast(key)    ? doubleType
                           : vtkInformationIntegerKey::SafeDownCast(key) ? intType
                           : vtkInformationIdTypeKey::SafeDownCast(key)  ? longType
                                                                         : unsignedLongType;
        if (!asciiValue(type, &value))
            return fail("a METADATA value is no number VTK reads");
        line(&text);
        return true;
    }
    qint64 length = 0;
    if (!asciiValue(intType, &length))
        return fail("a METADATA value is no number VTK reads");
    if (strings)
    {
        line(&text);
        // VTK stops at the end of the data without an error.
        for (qint64 i = 0; i < length; ++i)
            if (!line(&text))
                break;
        return true;
    }
    if (length == 0)
        return true;
    // VTK reserves room for the values before it reads them.
    if (length < 0 || length > (left() + 1) / 2)
        return fail("METADATA declares more values than the data holds");
    const Type& type = vtkInformationDoubleVectorKey::SafeDownCast(key) ? doubleType : intType;
    for (qint64 i = 0; i < length; ++i)
        if (!asciiValue(type, &value))
            return fail("a METADATA value is no number VTK reads");
    line(&text);
    return true;
}

namespace
{
const TLegacyGrammar::Type* typeNamed(const QByteArray& name)
{
    using Type = TLegacyGrammar::Type;
    // VTK's reader compares the names by their length, in this order; VTK writes
    // and reads binary vtkIdType values as 32-bit integers.
    static const Type types[] = {
        {"bit", 1, false, false, true, false},
        {"char", 1, false, true, false, false},
        {"signed_char", 1, false, true, false, false},
        {"unsigned_char", 1, false, false, false, false},
        {"short", 2, false, true, false, false},
        {"unsigned_short", 2, false, false, false, false},
        {"vtkidtype", 4, false, true, false, false},
        {"int", 4, false, true, false, false},
        {"unsigned_int", 4, false, false, false, false},
        {"long", 8, false, true, false, false},
        {"unsigned_long", 8, false, false, false, false},
        {"vtktypeint64", 8, false, true, false, false},
        {"vtktypeuint64", 8, false, false, false, false},
        {"float", 4, true, true, false, false},
        {"double", 8, true, true, false, false},
        {"string", 1, false, false, false, true},
        {"utf8_string", 1, false, false, false, true},
    };
    const QByteArray lower = name.toLower();
    for (const Type& type : types)
        if (lower.startsWith(type.name))
            return &type;
    return nullptr;
}
} // namespace
