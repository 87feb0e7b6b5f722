#ifndef POINTLISTFILE_H
#define POINTLISTFILE_H

// The plain point list of a ".xyz" file: one point a line, the line's first three
// numbers. Scanners and cloud tools write further values after them (colours,
// normals, intensity), which are ignored; blank lines are skipped. A line that does not
// start with three numbers finite as floats refuses the whole file: reading on past it
// would give a cloud shorter than the file or with points made of other values.
//
// The numbers are those a C++ stream reads in the classic locale (VTK's simple points
// reader reads the format that way), so a file of three numbers a line gives the
// points that reader gives, stored as floats as it stores them, with one vertex cell
// each. Lines end in "\n", "\r\n" or a lone "\r".

#include "TextLexer.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace PointListFile
{
// Space, tab, vertical tab and form feed separate a line's numbers.
inline constexpr TextLexer::Blanks blanks(" \t\v\f");

enum class LineKind
{
    Point,
    Blank,
    NoThreeNumbers,
    NotFinite
};

namespace detail
{
// Whether word is one whole number as a stream reads it: an optional sign, digits
// with at most one point, an optional exponent. Hexadecimal forms, "inf" and "nan"
// are no numbers to a stream.
inline bool streamNumber(std::string_view word)
{
    const std::size_t reach = TextLexer::streamFloatReach(word);
    return reach == word.size() && word.find_first_of("0123456789") < reach;
}

// The coordinate a word gives, as a double rounded to float as vtkPoints stores it.
inline LineKind coordinate(std::string_view word, float* value)
{
    if (!streamNumber(word))
    {
        // "nan" and "inf" are named as what they are.
        const TextLexer::Number<double> spelled = TextLexer::toDouble(word);
        return spelled.length == word.size() && !std::isfinite(spelled.value)
                   ? LineKind::NotFinite
                   : LineKind::NoThreeNumbers;
    }
    const char* first = word.data();
    const char* last = first + word.size();
    if (*first == '+')
        ++first;
    double wide = 0.0;
    const std::from_chars_result parsed = std::from_chars(first, last, wide);
    if (parsed.ec == std::errc::result_out_of_range)
        wide = TextLexer::toDouble(word).value; // Overflow gives inf, underflow a tiny value.
    else if (parsed.ec != std::errc() || parsed.ptr != last)
        return LineKind::NoThreeNumbers;
    *value = static_cast<float>(wide);
    return std::isfinite(*value) ? LineKind::Point : LineKind::NotFinite;
}
} // namespace detail

// What one line (without its end) holds; xyz is set for a point.
inline LineKind readLine(std::string_view line, float xyz[3])
{
    std::size_t at = 0;
    TextLexer::skipBlanks(line, &at, blanks);
    if (at == line.size())
        return LineKind::Blank;
    for (int i = 0; i < 3; ++i)
    {
        const std::string_view word = TextLexer::nextWord(line, &at, blanks);
        if (word.empty())
            return LineKind::NoThreeNumbers;
        const LineKind kind = detail::coordinate(word, &xyz[i]);
        if (kind != LineKind::Point)
            return kind;
    }
    return LineKind::Point;
}

// Reads a text fed in pieces of any size, line by line.
class Parser
{
public:
    // Takes the next piece of the text; false once a line has been refused.
    bool feed(std::string_view piece)
    {
        if (refused())
            return false;
        if (piece.empty())
            return true;
        std::size_t at = 0;
        // The "\n" of a "\r\n" split between two pieces.
        if (afterCarriageReturn && piece[0] == '\n')
            at = 1;
        afterCarriageReturn = false;
        while (at < piece.size())
        {
            std::size_t end = at;
            while (end < piece.size() && piece[end] != '\n' && piece[end] != '\r')
                ++end;
            if (end == piece.size())
            {
                carry.append(piece.data() + at, end - at);
                return true;
            }
            std::string_view line = piece.substr(at, end - at);
            if (!carry.empty())
            {
                carry.append(line.data(), line.size());
                line = carry;
            }
            if (!takeLine(line))
                return false;
            carry.clear();
            if (piece[end] == '\r')
            {
                if (end + 1 == piece.size())
                    afterCarriageReturn = true;
                else if (piece[end + 1] == '\n')
                    ++end;
            }
            at = end + 1;
        }
        return true;
    }

    // Ends the text (its last line needs no end); false when a line was refused.
    bool finish()
    {
        if (refused())
            return false;
        if (carry.empty())
            return true;
        const bool taken = takeLine(carry);
        carry.clear();
        return taken;
    }

    bool refused() const { return refusedLine > 0; }

    // The reason a line was refused, naming the line ("line 3 ...").
    std::string refusal() const
    {
        if (!refused())
            return std::string();
        const std::string where = "line " + std::to_string(refusedLine);
        return refusedKind == LineKind::NotFinite
                   ? where + " holds a coordinate that is no finite float"
                   : where + " does not start with three numbers";
    }

    // x, y and z of each point in turn.
    const std::vector<float>& coordinates() const { return xyz; }

private:
    bool takeLine(std::string_view line)
    {
        ++lineNumber;
        float point[3];
        const LineKind kind = readLine(line, point);
        if (kind == LineKind::Blank)
            return true;
        if (kind != LineKind::Point)
        {
            refusedLine = lineNumber;
            refusedKind = kind;
            return false;
        }
        xyz.insert(xyz.end(), point, point + 3);
        return true;
    }

    std::vector<float> xyz;
    // The start of a line that the next piece goes on with.
    std::string carry;
    bool afterCarriageReturn = false;
    long long lineNumber = 0;
    long long refusedLine = 0;
    LineKind refusedKind = LineKind::Point;
};

// The points as VTK's simple points reader hands them out: float points and one
// vertex cell a point.
inline vtkSmartPointer<vtkPolyData> polyDataOf(const std::vector<float>& xyz)
{
    const vtkIdType count = static_cast<vtkIdType>(xyz.size() / 3);
    vtkNew<vtkFloatArray> coordinates;
    coordinates->SetNumberOfComponents(3);
    coordinates->SetNumberOfTuples(count);
    if (count > 0)
        std::memcpy(coordinates->GetPointer(0), xyz.data(), xyz.size() * sizeof(float));
    vtkNew<vtkPoints> points;
    points->SetData(coordinates);
    vtkNew<vtkIdTypeArray> offsets;
    offsets->SetNumberOfValues(count + 1);
    vtkNew<vtkIdTypeArray> connectivity;
    connectivity->SetNumberOfValues(count);
    for (vtkIdType i = 0; i < count; ++i)
    {
        offsets->SetValue(i, i);
        connectivity->SetValue(i, i);
    }
    offsets->SetValue(count, count);
    vtkNew<vtkCellArray> verts;
    verts->SetData(offsets, connectivity);
    auto polyData = vtkSmartPointer<vtkPolyData>::New();
    polyData->SetPoints(points);
    polyData->SetVerts(verts);
    return polyData;
}

// The points of the file at path (a local 8-bit name); null with *reason set when the
// file cannot be read or a line is refused. A file without points gives an empty
// data set.
inline vtkSmartPointer<vtkPolyData> read(const char* path, std::string* reason)
{
    struct Closer
    {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(path ? std::fopen(path, "rb") : nullptr);
    if (!file)
    {
        *reason = "it cannot be opened";
        return nullptr;
    }
    try
    {
        Parser parser;
        std::vector<char> block(1 << 20);
        for (;;)
        {
            const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
            if (got == 0)
                break;
            if (!parser.feed(std::string_view(block.data(), got)))
                break;
        }
        if (std::ferror(file.get()))
        {
            *reason = "it cannot be read";
            return nullptr;
        }
        if (!parser.finish())
        {
            *reason = parser.refusal();
            return nullptr;
        }
        return polyDataOf(parser.coordinates());
    }
    catch (const std::bad_alloc&)
    {
        *reason = "it holds more points than memory";
        return nullptr;
    }
}
} // namespace PointListFile

#endif
