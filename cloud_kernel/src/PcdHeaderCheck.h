#ifndef PCDHEADERCHECK_H
#define PCDHEADERCHECK_H

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// Checks a PCD file before PCL sees it. PCL's reader trusts its header: it sizes its
// buffers from POINTS, reads compressed blocks by the sizes stored in the file and
// indexes the first field without checking there is one, so a bad header makes it
// allocate without bound or read past the file. A file passes only when its header is
// complete and consistent and the file really holds the data the header announces.
class PcdHeaderCheck
{
public:
    struct Field
    {
        std::string name;
        int size = 4;
        char type = 'F';
        std::uint64_t count = 1;
    };

    // True when fileName is a readable PCD file whose data matches its header; otherwise
    // false with reason set.
    bool check(const std::string& fileName);

    const std::string& getReason() const { return reason; }
    const std::vector<Field>& getFields() const { return fields; }
    std::uint64_t getPoints() const { return points; }

private:
    bool fail(const std::string& why);
    bool parseHeader(const std::string& text, std::size_t& dataOffset, std::string& dataKind);
    bool checkAsciiBody(std::istream& body);

    std::string reason;
    std::vector<Field> fields;
    std::uint64_t points = 0;
    std::uint64_t pointStep = 0;
    std::uint64_t valuesPerPoint = 0;
};

#endif
