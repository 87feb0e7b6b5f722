#include "TLegacyDataCheck.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QFile>
#include <QHash>

#include <algorithm>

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
            budget.setAscii(t[0].toUpper() == "ASCII");
        return fits(t);
    }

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
                return cells >= 0 && budget.fits(size, "int");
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
    bool oldCellFormat = true;
    qint64 tuples = 0; // of the current POINT_DATA or CELL_DATA section
};
} // namespace

namespace
{
bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\v' || c == '\f';
}

// Reads the raw bytes of legacy data the way VTK's stream does: words after any
// white space, integers as far as their digits go.
class RawScan
{
public:
    RawScan(const char* data, qint64 size) : data(data), size(size) {}

    bool integer(qint64 at, qint64* value, qint64* end) const
    {
        while (at < size && isSpace(data[at]))
            ++at;
        bool negative = false;
        if (at < size && (data[at] == '-' || data[at] == '+'))
            negative = data[at++] == '-';
        qint64 n = 0;
        int digits = 0;
        for (; at < size && data[at] >= '0' && data[at] <= '9'; ++at)
        {
            if (++digits > 18)
                return false;
            n = n * 10 + (data[at] - '0');
        }
        *value = negative ? -n : n;
        *end = at;
        return digits > 0;
    }

    bool binaryInteger(qint64 at, qint64* value) const
    {
        if (at + 4 > size)
            return false;
        const auto byte = [this, at](int i)
        { return quint32(static_cast<unsigned char>(data[at + i])); };
        // Legacy binary data is big-endian.
        *value = static_cast<qint32>(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
        return true;
    }

    // Whether a word starts at `at` with the keyword, in any case (VTK compares
    // only the keyword's length of the word); end is where the word ends.
    bool wordAt(qint64 at, const char* keyword, qint64* end) const
    {
        if (at > 0 && !isSpace(data[at - 1]))
            return false;
        qint64 i = 0;
        for (; keyword[i]; ++i)
            if (at + i >= size || (data[at + i] | 0x20) != (keyword[i] | 0x20))
                return false;
        for (i += at; i < size && !isSpace(data[i]); ++i)
        {
        }
        *end = i;
        return true;
    }

    const char* data;
    qint64 size;
};

// The major version of the version line as VTK reads it; 0 when there is none.
int majorVersion(const RawScan& scan)
{
    const QByteArray head =
        QByteArray::fromRawData(scan.data, int(std::min<qint64>(scan.size, 256)));
    const QByteArray marker = "# vtk DataFile Version";
    if (!head.startsWith(marker))
        return 0;
    // VTK takes the version only when both numbers read ("%d.%d"); else it reads
    // the layout before version 5.
    qint64 major = 0;
    qint64 minor = 0;
    qint64 end = 0;
    if (!scan.integer(marker.size(), &major, &end) || end >= scan.size || scan.data[end] != '.' ||
        !scan.integer(end + 1, &minor, &end))
        return 0;
    return int(std::min<qint64>(major, 1000));
}

// Whether the file says BINARY on its third line (VTK reads the word case-blind).
bool isBinary(const RawScan& scan)
{
    qint64 at = 0;
    for (int lines = 0; lines < 2 && at < scan.size; ++at)
        lines += scan.data[at] == '\n';
    while (at < scan.size && isSpace(scan.data[at]))
        ++at;
    qint64 end = 0;
    return scan.wordAt(at, "binary", &end);
}

// Before version 5 a cell list is one run of values, each cell its size and then
// its point ids. VTK walks the run by those sizes without looking at its end: a
// size that runs past it makes VTK read beyond its buffer. Every cell list of the
// data is found as VTK's stream would find it (a keyword as a word of its own in
// any case, numbers after any white space) and walked.
bool cellSizesFit(const RawScan& scan, qint64 at, bool binary)
{
    qint64 cells = 0;
    qint64 values = 0;
    if (!scan.integer(at, &cells, &at) || !scan.integer(at, &values, &at) || cells < 0 ||
        values < 0)
        return false;
    if (binary)
    {
        // VTK swallows the rest of the line (up to 256 bytes) before the data.
        const qint64 limit = std::min(scan.size, at + 256);
        while (at < limit && scan.data[at] != '\n')
            ++at;
        if (at >= limit)
            return false;
        ++at;
        if (values > (scan.size - at) / 4)
            return false;
    }
    qint64 value = 0;
    const auto next = [&]
    {
        if (binary)
        {
            const bool ok = scan.binaryInteger(at, &value);
            at += 4;
            return ok;
        }
        return scan.integer(at, &value, &at);
    };
    // VTK's reader does not survive a cell list it fails to read (a word that is
    // no number, data that ends early) any more than one that runs past its end.
    for (qint64 walked = 0; walked < values;)
    {
        if (!next())
            return false;
        const qint64 cellSize = value;
        if (cellSize < 0 || cellSize >= values - walked)
            return false;
        walked += 1 + cellSize;
        if (binary)
            at += 4 * cellSize;
        else
            for (qint64 i = 0; i < cellSize; ++i)
                if (!next())
                    return false;
    }
    return true;
}

bool oldCellListsFit(const char* data, qint64 size)
{
    const RawScan scan(data, size);
    if (majorVersion(scan) >= 5)
        return true;
    const bool binary = isBinary(scan);
    static const char* const keywords[] = {"vertices", "lines", "polygons", "triangle_strips"};
    for (qint64 at = 0; at < size; ++at)
    {
        const char c = data[at] | 0x20;
        if (c != 'v' && c != 'l' && c != 'p' && c != 't')
            continue;
        for (const char* keyword : keywords)
        {
            qint64 end = 0;
            if (scan.wordAt(at, keyword, &end) && !cellSizesFit(scan, end, binary))
                return false;
        }
    }
    return true;
}
} // namespace

bool TLegacyDataCheck::plausible(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    return buffer.open(QIODevice::ReadOnly) && plausible(&buffer, data.size()) &&
           oldCellListsFit(data.constData(), data.size());
}

bool TLegacyDataCheck::plausibleFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !plausible(&file, file.size()))
        return false;
    if (file.size() == 0)
        return true;
    // Mapped, not read: the data may be large.
    const uchar* data = file.map(0, file.size());
    if (!data)
    {
        file.seek(0);
        const QByteArray all = file.readAll();
        return oldCellListsFit(all.constData(), all.size());
    }
    const bool fit = oldCellListsFit(reinterpret_cast<const char*>(data), file.size());
    file.unmap(const_cast<uchar*>(data));
    return fit;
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
    }
    return true;
}
