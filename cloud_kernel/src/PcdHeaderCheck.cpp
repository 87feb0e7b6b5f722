#include "PcdHeaderCheck.h"

#include "TextLexer.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace
{
// PCL keeps sizes and offsets in 32-bit unsigned integers.
constexpr std::uint64_t maxDataBytes = std::numeric_limits<std::uint32_t>::max();
// PCL sums the bytes of a point's fields in an int.
constexpr std::uint64_t maxPointBytes = std::numeric_limits<int>::max();
// The most a PCD file's data can expand to: LZF, which PCL compresses with, turns a
// back reference of 3 bytes into at most 264 bytes; ASCII values take at least two
// characters for at most eight bytes.
constexpr std::uint64_t maxExpansion = 264 / 3 + 1;
// The two sizes, compressed and uncompressed, before a compressed block.
constexpr std::uint64_t blockSizeBytes = 8;
// After a binary or compressed body PCL tests every value of every field of every
// point, padding included, one value at a time. A file's own values never outnumber
// its data bytes; a walk beyond them and beyond this many values (a negative COUNT
// counts as four billion values a point) keeps the host busy for seconds a point.
constexpr std::uint64_t maxTestedValues = std::uint64_t(1) << 27;

// PCL compares a keyword with the first letters of a line's first word only.
bool startsWith(std::string_view word, const char* keyword)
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

// PCL reads a line's numbers one after another from one stream: a value that is no
// number reads as 0 (one beyond an int's range as its nearest limit), and the values
// after it are left unset, so that what PCL makes of them is unknown. False for those.
bool readValue(std::istream& values, int& value)
{
    if (values.fail())
        return false;
    values >> value;
    return true;
}

bool exceeds(std::uint64_t a, std::uint64_t b, std::uint64_t limit)
{
    return a != 0 && b > limit / a;
}

// The bytes of one value of the type PCL makes of a SIZE and a TYPE letter, or 0 for
// a pair it has no type for.
int typeBytes(int size, char type)
{
    switch (type)
    {
    case 'B':
        return size == 1 ? 1 : 0;
    case 'F':
        return size == 4 || size == 8 ? size : 0;
    case 'I':
    case 'U':
        return size == 1 || size == 2 || size == 4 || size == 8 ? size : 0;
    default:
        return 0;
    }
}

std::uint64_t pageBytes()
{
    const long bytes = sysconf(_SC_PAGESIZE);
    return bytes > 0 ? static_cast<std::uint64_t>(bytes) : 4096;
}

// PCL skips fields of this name when it copies values.
bool isPadding(const PcdHeaderCheck::Field& field)
{
    return field.name == "_";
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
    if (exceeds(points, pointStep, maxDataBytes))
        return fail("the header announces more data than a PCD file can hold");

    const std::uint64_t available = fileSize > dataOffset ? fileSize - dataOffset : 0;
    switch (dataKind)
    {
    case DataKind::Binary:
        // PCL copies the whole buffer from the file, then tests the floating-point
        // values of each point, taking the buffer's share per point as its size.
        if (available < allocated)
            return fail("the file is shorter than its POINTS and fields announce");
        return (points == 0 || valuesFit(allocated, allocated / points, true)) && testedValuesFit();
    case DataKind::Compressed:
        file.clear();
        file.seekg(static_cast<std::streamoff>(dataOffset), std::ios::beg);
        return checkCompressedBody(file, available) && testedValuesFit();
    case DataKind::Ascii:
        break;
    }
    // PCL reserves a word for each value a line must have before it reads any line.
    std::uint32_t lineValues = 0;
    for (const Field& field : fields)
        lineValues += static_cast<std::uint32_t>(field.count);
    if (exceeds(lineValues, sizeof(std::string), maxExpansion * fileSize))
        return fail("the fields' counts announce more values a line than the file can hold");
    // PCL writes each value of a line at its point's place in the buffer of the last
    // POINTS line, the points a point step apart. The last point is assumed present:
    // a file whose last point does not fit lacks the bytes its own header announces,
    // and is not read either way.
    return points == 0 || valuesFit(allocated, pointStep, false);
}

bool PcdHeaderCheck::testedValuesFit()
{
    std::uint64_t pointValues = 0;
    for (const Field& field : fields)
        pointValues += field.count;
    if (exceeds(points, pointValues, std::max(allocated, maxTestedValues)))
        return fail("the fields' counts make PCL test more values than the file holds");
    return true;
}

// True when every value PCL touches in the last of the points, stride bytes apart,
// lies inside a buffer of the given bytes: the values of every typed field but the
// padding ones when it copies, those of the floating-point fields when it tests them.
bool PcdHeaderCheck::valuesFit(std::uint64_t bytes, std::uint64_t stride, bool floatsOnly)
{
    const std::uint64_t last = (points - 1) * stride;
    for (const Field& field : fields)
    {
        if (field.typeSize == 0 || (floatsOnly ? field.type != 'F' : isPadding(field)))
            continue;
        const std::uint64_t end = field.offset + field.count * std::uint64_t(field.typeSize);
        if (last <= bytes && end <= bytes - last)
            continue;
        return fail(field.count > maxPointBytes
                        ? "a field PCL copies or tests has a negative COUNT"
                        : "the fields reach past the data that POINTS makes room for");
    }
    return true;
}

bool PcdHeaderCheck::readHeader(std::istream& file, std::uint64_t fileSize)
{
    std::string line;
    bool ended = false;
    while (!ended && std::getline(file, line))
        if (!headerLine(line, file, fileSize, ended))
            return false;
    // PCL drops the fields it was given a COUNT of 0 for.
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const Field& field) { return field.count == 0; }),
                 fields.end());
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
        if (startsWith(word, "WIDTH"))
        {
            width = value;
            widthGiven = true;
        }
        else
        {
            height = value;
            heightGiven = true;
        }
        return true;
    }
    // PCL reads the seven numbers of VIEWPOINT as far as they go.
    if (startsWith(word, "VIEWPOINT"))
        return true;
    if (startsWith(word, "POINTS"))
        return pointsLine(values, fileSize);
    if (startsWith(word, "DATA"))
        return dataLine(line, file, fileSize);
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
        field.offset = 4 * (i - 1);
        fields.push_back(field);
    }
    pointStep = 4 * fields.size();
    return true;
}

// PCL places the fields by these sizes alone, whatever counts they had; a size it has
// no type for leaves a field untyped.
bool PcdHeaderCheck::sizeLine(std::istream& values, std::size_t given)
{
    if (given != fields.size())
        return fail("SIZE does not match FIELDS");
    sizes.assign(given, 0);
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < given; ++i)
    {
        if (!readValue(values, sizes[i]))
            return fail("SIZE has a value after one that is no number");
        fields[i].size = sizes[i];
        fields[i].offset = static_cast<std::uint32_t>(offset);
        offset += sizes[i];
        if (offset > std::int64_t(maxPointBytes) || offset < -std::int64_t(maxPointBytes))
            return fail("the fields of one point are too large");
    }
    pointStep = static_cast<std::uint32_t>(offset);
    return true;
}

// PCL takes the first letter of each word, in either case; a letter and size it has
// no type for leave the field untyped, and PCL then neither copies nor tests it.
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
        const char type = std::toupper(words[i + 1][0], std::locale::classic());
        fields[i].type = type;
        fields[i].typeSize = typeBytes(sizes[i], type);
    }
    haveTypes = given > 0;
    return true;
}

bool PcdHeaderCheck::countLine(std::istream& values, std::size_t given)
{
    if (sizes.empty() || !haveTypes)
        return fail("the header has no SIZE or TYPE before COUNT");
    if (given != fields.size() || given > sizes.size())
        return fail("COUNT does not match FIELDS");
    std::int64_t offset = 0;
    for (std::size_t i = 0; i < given; ++i)
    {
        int count = 0;
        if (!readValue(values, count))
            return fail("COUNT has a value after one that is no number");
        // PCL keeps a negative count as its 32-bit unsigned value and moves the fields
        // after it back by it; its own writer gives padding fields such counts.
        fields[i].count = static_cast<std::uint32_t>(count);
        fields[i].offset = static_cast<std::uint32_t>(offset);
        offset += std::int64_t(count) * sizes[i];
        if (offset > std::int64_t(maxPointBytes) || offset < -std::int64_t(maxPointBytes))
            return fail("the fields of one point are too large");
    }
    pointStep = static_cast<std::uint32_t>(offset);
    return true;
}

bool PcdHeaderCheck::pointsLine(std::istream& values, std::uint64_t fileSize)
{
    if (pointStep == 0)
        return fail("the header has no FIELDS before POINTS");
    // PCL reads a count that is no number as 0, one beyond range as the largest.
    std::size_t value = 0;
    values >> value;
    // PCL makes its buffer for every POINTS line as it meets it.
    if (exceeds(value, pointStep, maxExpansion * fileSize))
        return fail("a POINTS line announces more data than the file can hold");
    points = value;
    allocated = points * pointStep;
    return true;
}

// PCL goes on reading header lines after DATA; the last DATA line gives the data's
// place, and the last one naming a binary kind its kind: a line naming neither keeps
// the kind before it.
bool PcdHeaderCheck::dataLine(const std::string& line, std::istream& file, std::uint64_t fileSize)
{
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.size() < 2)
        return fail("DATA names no data kind");
    if (startsWith(words[1], "binary_compressed"))
        dataKind = DataKind::Compressed;
    else if (startsWith(words[1], "binary"))
        dataKind = DataKind::Binary;
    const std::streamoff at = file.tellg();
    dataOffset = at < 0 ? fileSize : static_cast<std::uint64_t>(at);
    return true;
}

bool PcdHeaderCheck::organisation()
{
    if (points > 0 && fields.empty())
        return fail("the header has no FIELDS");
    // PCL counts the points from WIDTH and HEIGHT in 32 bits.
    if (!widthGiven && !heightGiven)
        width = points & maxDataBytes;
    if (!heightGiven)
    {
        height = 1;
        if (width == 0)
            width = points & maxDataBytes;
    }
    else if (width == 0 && points != 0)
        return fail("the header gives HEIGHT but no WIDTH");
    if (((width * height) & maxDataBytes) != points)
        return fail("WIDTH x HEIGHT differs from POINTS");
    return true;
}

// PCL reads the block's two sizes, maps the block by the compressed one and
// decompresses into a buffer of the uncompressed one, which becomes the cloud's data
// when it differs from the header's. It then copies each field's values of all the
// points, stored one field after another, into the points, which it lays out by the
// sizes of the fields' types, and tests the floating-point values as for binary data.
bool PcdHeaderCheck::checkCompressedBody(std::istream& file, std::uint64_t available)
{
    std::uint32_t blockSizes[2] = {0, 0};
    if (available < blockSizeBytes)
        return fail("the compressed block has no size fields");
    file.read(reinterpret_cast<char*>(blockSizes), sizeof blockSizes);
    if (file.gcount() != static_cast<std::streamsize>(sizeof blockSizes))
        return fail("the compressed block has no size fields");
    const std::uint64_t compressed = blockSizes[0];
    const std::uint64_t uncompressed = blockSizes[1];
    if (compressed > available - blockSizeBytes)
        return fail("the compressed block is larger than the file");
    // PCL maps the file up to the block's end, and its decompressor reads one byte of
    // an empty block: a byte past the mapping when the block ends a memory page.
    if (compressed == 0 && (dataOffset + blockSizeBytes) % pageBytes() == 0)
        return fail("the compressed block is empty and ends a memory page");
    if (uncompressed > maxExpansion * compressed)
        return fail("the compressed block's uncompressed size is more than its bytes can hold");
    if (points == 0)
        return true;

    std::uint64_t typedStep = 0;
    for (const Field& field : fields)
        if (!isPadding(field))
            typedStep += field.count * std::uint64_t(field.typeSize);
    if (typedStep > maxPointBytes)
        return fail("the fields of one point are too large");
    if (exceeds(points, typedStep, uncompressed))
        return fail("the compressed block's uncompressed size is smaller than its points need");
    return valuesFit(uncompressed, typedStep, false) &&
           valuesFit(uncompressed, uncompressed / points, true);
}
