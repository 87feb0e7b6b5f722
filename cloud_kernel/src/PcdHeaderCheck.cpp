#include "PcdHeaderCheck.h"

#include "TextLexer.h"

#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>

namespace
{
// PCL keeps sizes and offsets in 32-bit unsigned integers.
constexpr std::uint64_t maxDataBytes = std::numeric_limits<std::uint32_t>::max();
// The most a PCD file's data can expand to: LZF, which PCL compresses with, turns a
// back reference of 3 bytes into at most 264 bytes; ASCII values take at least two
// characters for at most eight bytes.
constexpr std::uint64_t maxExpansion = 264 / 3 + 1;

// PCL compares a keyword with the first letters of a line's first word only.
bool startsWith(const std::string& word, const char* keyword)
{
    return word.compare(0, std::char_traits<char>::length(keyword), keyword) == 0;
}

// PCL trims a header line of white space and splits it at spaces, tabs and carriage
// returns; the words after the keyword are its values.
constexpr TextLexer::Blanks pcdBlanks(" \t\r");

std::vector<std::string_view> wordsOf(const std::string& line)
{
    std::string_view trimmed(line);
    while (!trimmed.empty() && TextLexer::cSpace.has(trimmed.front()))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && TextLexer::cSpace.has(trimmed.back()))
        trimmed.remove_suffix(1);
    std::vector<std::string_view> words;
    TextLexer::splitWords(trimmed, pcdBlanks, &words);
    return words;
}

std::size_t wordsAfter(const std::string& line)
{
    const std::size_t words = wordsOf(line).size();
    return words > 0 ? words - 1 : 0;
}

// The values of a line after its keyword, read in the C locale as PCL reads them.
std::istringstream valuesOf(const std::string& line)
{
    std::istringstream values(line);
    values.imbue(std::locale::classic());
    std::string keyword;
    values >> keyword;
    return values;
}

bool exceeds(std::uint64_t a, std::uint64_t b, std::uint64_t limit)
{
    return a != 0 && b > limit / a;
}
} // namespace

bool PcdHeaderCheck::fail(const std::string& why)
{
    reason = why;
    return false;
}

bool PcdHeaderCheck::check(const std::string& fileName)
{
    *this = PcdHeaderCheck();
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return fail("the file cannot be opened");
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    if (end <= 0)
        return fail("the file is empty");
    const std::uint64_t fileSize = static_cast<std::uint64_t>(end);
    file.seekg(0, std::ios::beg);
    if (!readHeader(file, fileSize) || !organisation())
        return false;
    if (points == 0)
        // PCL reads no data for a header without points.
        return true;
    if (allocatedStep != pointStep)
        return fail("the fields change after POINTS, so the points do not fit PCL's buffer");
    if (exceeds(points, pointStep, maxDataBytes))
        return fail("the header announces more data than a PCD file can hold");

    const std::uint64_t available = fileSize > dataOffset ? fileSize - dataOffset : 0;
    switch (dataKind)
    {
    case DataKind::Binary:
        if (available < points * pointStep)
            return fail("the file is shorter than its POINTS and fields announce");
        return true;
    case DataKind::Compressed:
        file.clear();
        file.seekg(static_cast<std::streamoff>(dataOffset), std::ios::beg);
        return checkCompressedBody(file, available);
    case DataKind::Ascii:
        break;
    }
    // PCL reads ASCII lines leniently and refuses too few of them by itself; its
    // buffer is already bounded by the POINTS lines.
    return true;
}

bool PcdHeaderCheck::readHeader(std::istream& file, std::uint64_t fileSize)
{
    std::string line;
    bool ended = false;
    while (!ended && std::getline(file, line))
        if (!headerLine(line, file, fileSize, ended))
            return false;
    return true;
}

bool PcdHeaderCheck::headerLine(const std::string& line, std::istream& file, std::uint64_t fileSize,
                                bool& ended)
{
    if (line.empty())
        return true;
    std::istringstream values = valuesOf(line);
    std::istringstream first(line);
    std::string word;
    first >> word;
    if (startsWith(word, "#") && !word.empty())
        return true;
    if (startsWith(word, "VERSION"))
        return true;
    if (startsWith(word, "FIELDS") || startsWith(word, "COLUMNS"))
        return fieldsLine(line);
    if (startsWith(word, "SIZE"))
        return sizeLine(values, wordsAfter(line));
    if (startsWith(word, "TYPE"))
        return typeLine(line);
    if (startsWith(word, "COUNT"))
        return countLine(values, wordsAfter(line));
    if (startsWith(word, "WIDTH") || startsWith(word, "HEIGHT"))
    {
        unsigned int value = 0;
        values >> value;
        if (values.fail())
            return fail(word + " is not a valid count");
        (startsWith(word, "WIDTH") ? width : height) = value;
        return true;
    }
    // PCL reads the seven numbers of VIEWPOINT as far as they go.
    if (startsWith(word, "VIEWPOINT"))
        return true;
    if (startsWith(word, "POINTS"))
        return pointsLine(values, fileSize);
    if (startsWith(word, "DATA"))
    {
        // PCL goes on reading header lines after DATA; the last DATA line counts.
        std::string kind;
        values >> kind;
        dataKind = startsWith(kind, "binary_compressed") ? DataKind::Compressed
                   : startsWith(kind, "binary")          ? DataKind::Binary
                                                         : DataKind::Ascii;
        const std::streamoff at = file.tellg();
        dataOffset = at < 0 ? fileSize : static_cast<std::uint64_t>(at);
        return true;
    }
    // The first line that is no keyword (a blank one included) ends the header.
    ended = true;
    return true;
}

bool PcdHeaderCheck::fieldsLine(const std::string& line)
{
    fields.clear();
    const std::vector<std::string_view> words = wordsOf(line);
    for (std::size_t i = 1; i < words.size(); ++i)
    {
        Field field;
        field.name = std::string(words[i]);
        fields.push_back(field);
    }
    pointStep = 4 * fields.size();
    return true;
}

bool PcdHeaderCheck::sizeLine(std::istream& values, std::size_t given)
{
    if (given != fields.size())
        return fail("SIZE does not match FIELDS");
    sizes.assign(given, 0);
    pointStep = 0;
    for (std::size_t i = 0; i < given; ++i)
    {
        values >> sizes[i];
        if (sizes[i] != 1 && sizes[i] != 2 && sizes[i] != 4 && sizes[i] != 8)
            return fail("a field has an invalid SIZE");
        fields[i].size = sizes[i];
        pointStep += static_cast<std::uint64_t>(sizes[i]);
    }
    return true;
}

// PCL takes the first letter of each word.
bool PcdHeaderCheck::typeLine(const std::string& line)
{
    const std::vector<std::string_view> words = wordsOf(line);
    const std::size_t given = words.empty() ? 0 : words.size() - 1;
    if (sizes.empty())
        return fail("the header has no SIZE before TYPE");
    if (given != fields.size() || given > sizes.size())
        return fail("TYPE does not match FIELDS and SIZE");
    for (std::size_t i = 0; i < given; ++i)
    {
        const char type = words[i + 1][0];
        if (type != 'F' && type != 'I' && type != 'U')
            return fail("a field has an invalid TYPE");
        if (type == 'F' && sizes[i] != 4 && sizes[i] != 8)
            return fail("a floating-point field has an invalid SIZE");
        fields[i].type = type;
    }
    haveTypes = true;
    return true;
}

bool PcdHeaderCheck::countLine(std::istream& values, std::size_t given)
{
    if (sizes.empty() || !haveTypes)
        return fail("the header has no SIZE or TYPE before COUNT");
    if (given != fields.size() || given > sizes.size())
        return fail("COUNT does not match FIELDS");
    pointStep = 0;
    for (std::size_t i = 0; i < given; ++i)
    {
        int count = 0;
        values >> count;
        if (count < 1)
            return fail("a field has an invalid COUNT");
        fields[i].count = static_cast<std::uint64_t>(count);
        pointStep += fields[i].count * static_cast<std::uint64_t>(sizes[i]);
    }
    if (pointStep > maxDataBytes)
        return fail("the fields of one point are too large");
    return true;
}

bool PcdHeaderCheck::pointsLine(std::istream& values, std::uint64_t fileSize)
{
    if (pointStep == 0)
        return fail("the header has no FIELDS before POINTS");
    std::size_t value = 0;
    values >> value;
    if (values.fail())
        return fail("POINTS is not a valid count");
    // PCL makes its buffer for every POINTS line as it meets it.
    if (exceeds(value, pointStep, maxExpansion * fileSize))
        return fail("a POINTS line announces more data than the file can hold");
    points = value;
    allocatedStep = pointStep;
    return true;
}

bool PcdHeaderCheck::organisation()
{
    if (points == 0)
        return true;
    if (fields.empty())
        return fail("the header has no FIELDS");
    if (width == 0 && height == 0)
        width = points;
    if (height == 0)
    {
        height = 1;
        if (width == 0)
            width = points;
    }
    else if (width == 0)
        return fail("the header gives HEIGHT but no WIDTH");
    if (width * height != points)
        return fail("WIDTH x HEIGHT differs from POINTS");
    return true;
}

bool PcdHeaderCheck::checkCompressedBody(std::istream& file, std::uint64_t available)
{
    const std::uint64_t dataBytes = points * pointStep;
    std::uint32_t blockSizes[2] = {0, 0};
    if (available < sizeof blockSizes)
        return fail("the compressed block has no size fields");
    file.read(reinterpret_cast<char*>(blockSizes), sizeof blockSizes);
    if (file.gcount() != static_cast<std::streamsize>(sizeof blockSizes))
        return fail("the compressed block has no size fields");
    const std::uint64_t compressed = blockSizes[0];
    const std::uint64_t uncompressed = blockSizes[1];
    if (uncompressed != dataBytes)
        return fail("the compressed block's uncompressed size disagrees with the header");
    if (compressed > available - sizeof blockSizes)
        return fail("the compressed block is larger than the file");
    if (compressed == 0)
        return fail("the compressed block is empty");
    return true;
}
