#include "PcdHeaderCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace
{
// Headers are a few hundred bytes; anything longer before DATA is not a PCD file.
constexpr std::size_t maxHeaderBytes = 1 << 20;
// PCL keeps sizes and offsets in 32-bit unsigned integers.
constexpr std::uint64_t maxDataBytes = std::numeric_limits<std::uint32_t>::max();

std::vector<std::string> tokens(const std::string& line)
{
    std::vector<std::string> result;
    std::string current;
    for (char c : line)
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        {
            if (!current.empty())
                result.push_back(current);
            current.clear();
        }
        else
            current.push_back(c);
    }
    if (!current.empty())
        result.push_back(current);
    return result;
}

std::size_t countTokens(const std::string& line)
{
    std::size_t count = 0;
    bool inToken = false;
    for (char c : line)
    {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!blank && !inToken)
            ++count;
        inToken = !blank;
    }
    return count;
}

bool parseUnsigned(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0')
        return false;
    value = v;
    return true;
}
} // namespace

bool PcdHeaderCheck::fail(const std::string& why)
{
    reason = why;
    return false;
}

bool PcdHeaderCheck::check(const std::string& fileName)
{
    reason.clear();
    fields.clear();
    points = pointStep = valuesPerPoint = 0;

    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return fail("the file cannot be opened");
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    if (end <= 0)
        return fail("the file is empty");
    const std::uint64_t fileSize = static_cast<std::uint64_t>(end);
    file.seekg(0, std::ios::beg);

    std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, maxHeaderBytes)),
                     '\0');
    file.read(&head[0], static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));

    std::size_t dataOffset = 0;
    std::string dataKind;
    if (!parseHeader(head, dataOffset, dataKind))
        return false;

    const std::uint64_t available = fileSize - dataOffset;
    if (points != 0 && pointStep > maxDataBytes / points)
        return fail("the header announces more data than a PCD file can hold");
    const std::uint64_t dataBytes = points * pointStep;

    if (dataKind == "binary")
    {
        if (available < dataBytes)
            return fail("the file is shorter than its POINTS and fields announce");
        return true;
    }
    if (dataKind == "binary_compressed")
    {
        if (points == 0 && available == 0)
            return true;
        if (available < 8)
            return fail("the compressed block has no size fields");
        std::uint32_t sizes[2] = {0, 0};
        file.clear();
        file.seekg(static_cast<std::streamoff>(dataOffset), std::ios::beg);
        file.read(reinterpret_cast<char*>(sizes), sizeof sizes);
        if (file.gcount() != static_cast<std::streamsize>(sizeof sizes))
            return fail("the compressed block has no size fields");
        const std::uint64_t compressed = sizes[0];
        const std::uint64_t uncompressed = sizes[1];
        if (uncompressed != dataBytes)
            return fail("the compressed block's uncompressed size disagrees with the header");
        if (compressed > available - 8)
            return fail("the compressed block is larger than the file");
        if (dataBytes > 0 && compressed == 0)
            return fail("the compressed block is empty");
        return true;
    }

    // ASCII: every point is one line with one token per value. Read line by line: the
    // body of a scan can be hundreds of megabytes.
    file.clear();
    file.seekg(static_cast<std::streamoff>(dataOffset), std::ios::beg);
    return checkAsciiBody(file);
}

bool PcdHeaderCheck::parseHeader(const std::string& text, std::size_t& dataOffset,
                                 std::string& dataKind)
{
    bool haveFields = false, haveSize = false, haveType = false, havePoints = false;
    std::uint64_t width = 0, height = 0;
    bool haveWidth = false, haveHeight = false;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            return fail("the header has no DATA line");
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        const std::vector<std::string> tok = tokens(line);
        if (tok.empty() || tok[0][0] == '#')
            continue;
        const std::string& key = tok[0];
        const std::size_t nvalues = tok.size() - 1;
        if (key == "VERSION")
            continue;
        if (key == "FIELDS" || key == "COLUMNS")
        {
            if (nvalues == 0)
                return fail("the header has no FIELDS");
            fields.assign(nvalues, Field());
            for (std::size_t i = 0; i < nvalues; ++i)
                fields[i].name = tok[i + 1];
            haveFields = true;
        }
        else if (key == "SIZE")
        {
            if (!haveFields)
                return fail("the header has no FIELDS before SIZE");
            if (nvalues != fields.size())
                return fail("SIZE does not match FIELDS");
            for (std::size_t i = 0; i < nvalues; ++i)
            {
                std::uint64_t v = 0;
                if (!parseUnsigned(tok[i + 1], v) || (v != 1 && v != 2 && v != 4 && v != 8))
                    return fail("a field has an invalid SIZE");
                fields[i].size = static_cast<int>(v);
            }
            haveSize = true;
        }
        else if (key == "TYPE")
        {
            if (!haveSize || nvalues != fields.size())
                return fail("TYPE does not match FIELDS and SIZE");
            for (std::size_t i = 0; i < nvalues; ++i)
            {
                const std::string& t = tok[i + 1];
                if (t.size() != 1 || (t[0] != 'F' && t[0] != 'I' && t[0] != 'U'))
                    return fail("a field has an invalid TYPE");
                if (t[0] == 'F' && fields[i].size != 4 && fields[i].size != 8)
                    return fail("a floating-point field has an invalid SIZE");
                fields[i].type = t[0];
            }
            haveType = true;
        }
        else if (key == "COUNT")
        {
            if (!haveType || nvalues != fields.size())
                return fail("COUNT does not match FIELDS");
            for (std::size_t i = 0; i < nvalues; ++i)
            {
                std::uint64_t v = 0;
                if (!parseUnsigned(tok[i + 1], v) || v == 0 || v > maxDataBytes)
                    return fail("a field has an invalid COUNT");
                fields[i].count = v;
            }
        }
        else if (key == "WIDTH" || key == "HEIGHT" || key == "POINTS")
        {
            std::uint64_t v = 0;
            if (nvalues != 1 || !parseUnsigned(tok[1], v) || v > maxDataBytes)
                return fail(key + " is not a valid count");
            if (key == "WIDTH")
            {
                width = v;
                haveWidth = true;
            }
            else if (key == "HEIGHT")
            {
                height = v;
                haveHeight = true;
            }
            else
            {
                points = v;
                havePoints = true;
            }
        }
        else if (key == "VIEWPOINT")
        {
            if (nvalues != 7)
                return fail("VIEWPOINT needs 7 values");
        }
        else if (key == "DATA")
        {
            if (nvalues != 1 ||
                (tok[1] != "ascii" && tok[1] != "binary" && tok[1] != "binary_compressed"))
                return fail("DATA names no known encoding");
            dataKind = tok[1];
            dataOffset = pos;
            break;
        }
        else
            return fail("the header has an unknown line '" + key + "'");
    }
    if (dataKind.empty())
        return fail("the header has no DATA line");
    if (!haveFields)
        return fail("the header has no FIELDS");
    if (!havePoints)
        return fail("the header has no POINTS");
    if (!haveWidth && !haveHeight)
        width = points;
    if (!haveHeight || height == 0)
        height = 1;
    if (width * height != points)
        return fail("WIDTH x HEIGHT differs from POINTS");

    for (const Field& f : fields)
    {
        valuesPerPoint += f.count;
        pointStep += f.count * static_cast<std::uint64_t>(f.size);
        if (pointStep > maxDataBytes)
            return fail("the fields of one point are too large");
    }
    return true;
}

bool PcdHeaderCheck::checkAsciiBody(std::istream& body)
{
    std::uint64_t lines = 0;
    std::string line;
    while (lines < points && std::getline(body, line))
    {
        const std::size_t values = countTokens(line);
        if (values == 0)
            continue;
        if (values != valuesPerPoint)
        {
            std::ostringstream why;
            why << "data line " << lines + 1 << " has " << values << " values instead of "
                << valuesPerPoint;
            return fail(why.str());
        }
        ++lines;
    }
    if (lines < points)
        return fail("the file holds fewer points than its header announces");
    return true;
}
