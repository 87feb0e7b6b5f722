/*
 * Screens VTK legacy data before the reader sees it. Only printable header lines are looked at, so
 * binary value blocks are skipped. Each recognised keyword has its declared count multiplied by
 * the values per tuple and by the width of the named type, and that total must fit in eight times
 * the member's size, counted in eighths of a byte. The tuple count of the last POINT_DATA or
 * CELL_DATA line is carried on to the attribute lines that follow it.
 */
#include "TVszLegacyDataCheck.h"

#include <QByteArrayList>
#include <QHash>

namespace
{
// Bytes per value of a legacy type name, in eighths so that bit arrays fit.
qint64 eighthsPerValue(const QByteArray& type)
{
    // Widths are given in eighths of a byte: "bit" is 1 and "double" is 64.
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
        {"vtkIdType", 64},
        {"vtktypeint64", 64},
        {"vtktypeuint64", 64},
        {"string", 8},
        {"utf8_string", 8},
        {"variant", 8},
    };
    // Any other name gives 0, which isTypeName treats as not a type.
    return sizes.value(type, 0);
}

bool isTypeName(const QByteArray& type)
{
    return eighthsPerValue(type) > 0;
}

// A count token; -1 when it is no non-negative number of a sane size.
qint64 count(const QByteArray& token)
{
    // A missing or non-numeric token, such as the empty one returned by at(), gives -1; with the
    // product still negative, fits rejects the line.
    bool ok = false;
    const qint64 n = token.toLongLong(&ok);
    return ok && n >= 0 && n < (qint64(1) << 40) ? n : -1;
}

bool isHeaderLine(const QByteArray& line)
{
    // Binary data rarely forms a short printable line, so lines longer than 512 bytes or holding
    // control bytes are skipped rather than parsed.
    if (line.isEmpty() || line.size() > 512)
        return false;
    for (char c : line)
        if ((c < 0x20 || c > 0x7e) && c != '\r' && c != '\t')
            return false;
    return true;
}

class Budget
{
public:
    // A 100-byte member gives 800 eighths; "POINTS 100 float" needs 300 × 32 = 9600 and is
    // rejected.
    explicit Budget(qint64 memberSize) : eighths(memberSize * 8) {}

    // values of the given type must fit in the member.
    bool fits(qint64 values, const QByteArray& type) const
    {
        if (values < 0)
            return false;
        // A type VTK would refuse anyway counts as a byte per value.
        const qint64 perValue = isTypeName(type) ? eighthsPerValue(type) : 8;
        // long double keeps a product near 2^40 × 64 from overflowing qint64.
        const long double needed = static_cast<long double>(values) * perValue;
        return needed <= static_cast<long double>(eighths);
    }

private:
    qint64 eighths;
};
} // namespace

bool TVszLegacyDataCheck::plausible(const QByteArray& member)
{
    const Budget budget(member.size());
    qint64 tuples = 0; // of the current POINT_DATA or CELL_DATA section
    for (const QByteArray& rawLine : member.split('\n'))
    {
        if (!isHeaderLine(rawLine))
            continue;
        // simplified collapses runs of whitespace, so tokens split on single spaces.
        const QByteArrayList t = rawLine.simplified().split(' ');
        const QByteArray& key = t[0];
        const auto at = [&t](int i) { return i < t.size() ? t[i] : QByteArray(); };
        bool fits = true;
        // Cell lines declare a cell count and a total index count, each checked as ints and also
        // checked together.
        if (key == "POINTS")
            fits = budget.fits(count(at(1)) * 3, at(2));
        else if (key == "VERTICES" || key == "LINES" || key == "POLYGONS" ||
                 key == "TRIANGLE_STRIPS")
            fits = budget.fits(count(at(1)), "int") && budget.fits(count(at(2)), "int") &&
                   budget.fits(count(at(1)) + count(at(2)), "int");
        else if (key == "POINT_DATA" || key == "CELL_DATA")
            fits = budget.fits(tuples = count(at(1)), "char");
        else if (key == "SCALARS")
            fits = budget.fits(tuples * (t.size() > 3 ? count(at(3)) : 1), at(2));
        else if (key == "VECTORS" || key == "NORMALS")
            fits = budget.fits(tuples * 3, at(2));
        else if (key == "TENSORS")
            fits = budget.fits(tuples * 9, at(2));
        else if (key == "TENSORS6")
            fits = budget.fits(tuples * 6, at(2));
        else if (key == "TEXTURE_COORDINATES")
            fits = budget.fits(tuples * count(at(2)), at(3));
        else if (key == "COLOR_SCALARS")
            fits = budget.fits(tuples * count(at(2)), "unsigned_char");
        else if (key == "GLOBAL_IDS" || key == "PEDIGREE_IDS")
            fits = budget.fits(tuples, at(2));
        else if (key == "LOOKUP_TABLE" && t.size() > 2)
            fits = budget.fits(count(at(2)) * 4, "unsigned_char");
        else if (key == "FIELD")
            fits = budget.fits(count(at(2)), "char");
        else if (key == "INFORMATION")
            fits = budget.fits(count(at(1)), "char");
        else if (t.size() == 4 && count(at(1)) >= 0 && count(at(2)) >= 0 && isTypeName(at(3)))
            // An array of a field: name, components, tuples, type.
            fits = count(at(1)) <= (qint64(1) << 20) &&
                   budget.fits(count(at(1)) * count(at(2)), at(3));
        if (!fits)
            return false;
    }
    return true;
}
