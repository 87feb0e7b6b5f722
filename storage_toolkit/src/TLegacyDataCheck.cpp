#include "TLegacyDataCheck.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QFile>
#include <QHash>

namespace
{
// Bytes per value of a legacy type name, in eighths so that bit arrays fit.
qint64 eighthsPerValue(const QByteArray& type)
{
    static const QHash<QByteArray, qint64> sizes = {
        {"bit", 1},
        {"char", 8},
        {"signed_char", 8},
        {"unsigned_char", 8},
        {"short", 16},
        {"unsigned_short", 16},
        {"int", 32},
        {"unsigned_int", 32},
        {"float", 32},
        {"vtktypeint32", 32},
        {"vtktypeuint32", 32},
        {"long", 64},
        {"unsigned_long", 64},
        {"double", 64},
        {"vtkidtype", 64},
        {"vtktypeint64", 64},
        {"vtktypeuint64", 64},
        {"string", 8},
        {"utf8_string", 8},
        {"variant", 8},
    };
    // VTK reads type names in lower case.
    return sizes.value(type.toLower(), 0);
}

bool isTypeName(const QByteArray& type)
{
    return eighthsPerValue(type) > 0;
}

// A count token; -1 when it is no non-negative number of a sane size.
qint64 count(const QByteArray& token)
{
    bool ok = false;
    const qint64 n = token.toLongLong(&ok);
    return ok && n >= 0 && n < (qint64(1) << 40) ? n : -1;
}

bool isHeaderLine(const QByteArray& line)
{
    if (line.isEmpty() || line.size() > 512)
        return false;
    for (char c : line)
        // VTK reads words separated by any white space, vertical tabs included.
        if ((c < 0x20 || c > 0x7e) && c != '\r' && c != '\t' && c != '\v' && c != '\f')
            return false;
    return true;
}

class Budget
{
public:
    explicit Budget(qint64 dataSize) : eighths(dataSize * 8) {}

    // An ASCII file spends at least a digit and a separator on every number and a
    // line on every string.
    void setAscii(bool isAscii) { ascii = isAscii; }

    // values of the given type must fit in the data.
    bool fits(qint64 values, const QByteArray& type) const
    {
        if (values < 0)
            return false;
        qint64 perValue = 0;
        if (ascii)
            perValue = type.toLower() == "string" || type.toLower() == "utf8_string" ? 8 : 16;
        else
            // A type VTK would refuse anyway counts as a byte per value.
            perValue = isTypeName(type) ? eighthsPerValue(type) : 8;
        const long double needed = static_cast<long double>(values) * perValue;
        // The last ASCII number needs no separator after it.
        return needed <= static_cast<long double>(eighths) + (ascii ? 8 : 0);
    }

private:
    qint64 eighths;
    bool ascii = false;
};

// Checks the header lines of legacy data one at a time.
class HeaderCheck
{
public:
    explicit HeaderCheck(qint64 dataSize) : budget(dataSize) {}

    // False as soon as a line declares more than the data can hold.
    bool line(const char* data, int size)
    {
        const int index = lineIndex++;
        // Most lines of an ASCII file are numbers from end to end; header lines
        // start with a keyword, and a field's array lines end with a type name.
        if (numberAt(data, size, true) && numberAt(data, size, false))
            return true;
        const QByteArray rawLine(data, size);
        if (!isHeaderLine(rawLine))
            return true;
        const QByteArrayList t = rawLine.simplified().split(' ');
        if (index == 0 && rawLine.startsWith("# vtk DataFile Version"))
            oldCellFormat = majorVersion(t.value(4)) < 5;
        if (index == 2)
            budget.setAscii(ascii = t[0].toUpper() == "ASCII");
        return fits(t);
    }

    // The number of values of a cell list in the layout before version 5 whose
    // header was the last line checked, or -1. Its values follow that line.
    qint64 takeCellList()
    {
        const qint64 values = pendingCellValues;
        pendingCellValues = -1;
        return values;
    }
    bool isAscii() const { return ascii; }

private:
    // The major version as VTK reads it: the digits before the first other character.
    static int majorVersion(const QByteArray& token)
    {
        int major = 0;
        int digits = 0;
        for (char c : token)
        {
            if (c < '0' || c > '9' || digits > 6)
                break;
            major = major * 10 + (c - '0');
            ++digits;
        }
        return digits > 0 ? major : 0;
    }

    // Whether the first (or last) character other than white space belongs to a number.
    static bool numberAt(const char* data, int size, bool first)
    {
        for (int i = 0; i < size; ++i)
        {
            const char c = data[first ? i : size - 1 - i];
            if (c == ' ' || c == '\t' || c == '\r')
                continue;
            return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
        }
        return false;
    }

    bool fits(const QByteArrayList& t)
    {
        // VTK compares its keywords in lower case.
        const QByteArray key = t[0].toUpper();
        const auto at = [&t](int i) { return i < t.size() ? t[i] : QByteArray(); };
        if (key == "POINTS")
            return budget.fits(count(at(1)) * 3, at(2));
        if (key == "VERTICES" || key == "LINES" || key == "POLYGONS" || key == "TRIANGLE_STRIPS")
        {
            // Before version 5 the second number counts every value of the cells;
            // from version 5 on, offsets and connectivity follow separately.
            const qint64 cells = count(at(1));
            const qint64 size = count(at(2));
            if (oldCellFormat)
            {
                pendingCellValues = size;
                return cells >= 0 && budget.fits(size, "int");
            }
            return budget.fits(cells, "int") && budget.fits(size, "int") &&
                   budget.fits(cells + size, "int");
        }
        if (key == "POINT_DATA" || key == "CELL_DATA")
            return budget.fits(tuples = count(at(1)), "char");
        if (key == "SCALARS")
            return budget.fits(tuples * (t.size() > 3 ? count(at(3)) : 1), at(2));
        if (key == "VECTORS" || key == "NORMALS")
            return budget.fits(tuples * 3, at(2));
        if (key == "TENSORS")
            return budget.fits(tuples * 9, at(2));
        if (key == "TENSORS6")
            return budget.fits(tuples * 6, at(2));
        if (key == "TEXTURE_COORDINATES")
            return budget.fits(tuples * count(at(2)), at(3));
        if (key == "COLOR_SCALARS")
            return budget.fits(tuples * count(at(2)), "unsigned_char");
        if (key == "GLOBAL_IDS" || key == "PEDIGREE_IDS")
            return budget.fits(tuples, at(2));
        if (key == "LOOKUP_TABLE" && t.size() > 2)
            return budget.fits(count(at(2)) * 4, "unsigned_char");
        if (key == "FIELD")
            return budget.fits(count(at(2)), "char");
        if (key == "INFORMATION")
            return budget.fits(count(at(1)), "char");
        if (t.size() == 4 && count(at(1)) >= 0 && count(at(2)) >= 0 && isTypeName(at(3)))
            // An array of a field: name, components, tuples, type.
            return count(at(1)) <= (qint64(1) << 20) &&
                   budget.fits(count(at(1)) * count(at(2)), at(3));
        return true;
    }

    Budget budget;
    int lineIndex = 0;
    bool ascii = false;
    bool oldCellFormat = true;
    qint64 pendingCellValues = -1;
    qint64 tuples = 0; // of the current POINT_DATA or CELL_DATA section
};
} // namespace

namespace
{
// The next integer of an ASCII cell list; false at the end of the data or on
// anything that is no integer.
bool asciiInteger(QIODevice* device, qint64* value)
{
    char c = 0;
    do
    {
        if (!device->getChar(&c))
            return false;
    } while (c == ' ' || c == '\n' || c == '\r' || c == '\t');
    bool negative = false;
    if (c == '-' || c == '+')
    {
        negative = c == '-';
        if (!device->getChar(&c))
            return false;
    }
    qint64 n = 0;
    int digits = 0;
    for (;;)
    {
        if (c < '0' || c > '9')
        {
            device->ungetChar(c);
            break;
        }
        if (++digits > 18)
            return false;
        n = n * 10 + (c - '0');
        if (!device->getChar(&c))
            break;
    }
    *value = negative ? -n : n;
    return digits > 0;
}

bool binaryInteger(QIODevice* device, qint64* value)
{
    unsigned char bytes[4];
    if (device->read(reinterpret_cast<char*>(bytes), 4) != 4)
        return false;
    // Legacy binary data is big-endian.
    *value = static_cast<qint32>(quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 |
                                 quint32(bytes[2]) << 8 | quint32(bytes[3]));
    return true;
}

// Before version 5 a cell list is one run of values, each cell its size and then
// its point ids. VTK walks the run by those sizes without looking at its end: a
// size that runs past it makes VTK read beyond its buffer.
bool cellSizesFit(QIODevice* device, qint64 values, bool ascii)
{
    qint64 value = 0;
    for (qint64 at = 0; at < values;)
    {
        if (!(ascii ? asciiInteger(device, &value) : binaryInteger(device, &value)))
            return false;
        const qint64 size = value;
        if (size < 0 || size >= values - at)
            return false;
        at += 1 + size;
        for (qint64 i = 0; i < size; ++i)
            if (!(ascii ? asciiInteger(device, &value) : binaryInteger(device, &value)))
                return false;
    }
    return true;
}
} // namespace

bool TLegacyDataCheck::plausible(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    return buffer.open(QIODevice::ReadOnly) && plausible(&buffer, data.size());
}

bool TLegacyDataCheck::plausibleFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && plausible(&file, file.size());
}

bool TLegacyDataCheck::plausible(QIODevice* device, qint64 size)
{
    HeaderCheck check(size);
    // Header lines are short; longer lines are data and are read past in pieces.
    constexpr qint64 maxHeaderLine = 512;
    char piece[maxHeaderLine + 2];
    bool inLongLine = false;
    for (qint64 n; (n = device->readLine(piece, sizeof piece)) > 0;)
    {
        const bool ended = piece[n - 1] == '\n';
        const bool wasLong = inLongLine;
        inLongLine = !ended;
        if (wasLong || (!ended && !device->atEnd()))
            continue;
        if (!check.line(piece, static_cast<int>(ended ? n - 1 : n)))
            return false;
        const qint64 cellValues = check.takeCellList();
        if (cellValues >= 0 && !cellSizesFit(device, cellValues, check.isAscii()))
            return false;
    }
    return true;
}
