#ifndef PCDHEADERCHECK_H
#define PCDHEADERCHECK_H

#include <cstdint>
#include <string>
#include <vector>

// Checks a PCD file before PCL sees it. PCL's reader trusts its header: it sizes its
// buffers from every POINTS line it meets, reads compressed blocks by the sizes stored
// in the file and indexes the fields by the sizes of an earlier line. The header is
// read here line by line exactly as PCL reads it (keywords by their first letters,
// repeated lines applied in order, lines after DATA still read as header until one is
// no keyword), into the same field layout PCL builds; a file passes only when no line
// makes PCL allocate more than the file can hold and every byte PCL's body reader then
// copies, decompresses or tests lies inside the buffers it made.
class PcdHeaderCheck
{
public:
    struct Field
    {
        std::string name;
        int size = 4;
        char type = 'F';
        std::uint64_t count = 1;
        // Where PCL places the field in a point, and the size of one value of the
        // type PCL gave it (which follows the SIZE line in force at the TYPE line).
        std::uint64_t offset = 0;
        int typeSize = 4;
    };

    // True when fileName is a PCD file that PCL reads safely; otherwise false with
    // reason set.
    bool check(const std::string& fileName);

    const std::string& getReason() const { return reason; }
    const std::vector<Field>& getFields() const { return fields; }
    std::uint64_t getPoints() const { return points; }

private:
    enum class DataKind
    {
        Ascii,
        Binary,
        Compressed
    };

    bool fail(const std::string& why);
    bool readHeader(std::istream& file, std::uint64_t fileSize);
    bool headerLine(const std::string& line, std::istream& file, std::uint64_t fileSize,
                    bool& ended);
    bool fieldsLine(const std::string& line);
    bool sizeLine(std::istream& values, std::size_t given);
    bool typeLine(const std::string& line);
    bool countLine(std::istream& values, std::size_t given);
    bool pointsLine(std::istream& values, std::uint64_t fileSize);
    bool dataLine(const std::string& line, std::istream& file, std::uint64_t fileSize);
    bool organisation();
    bool checkCompressedBody(std::istream& file, std::uint64_t available);
    bool testedValuesFit();
    bool valuesFit(std::uint64_t bytes, std::uint64_t stride, bool floatsOnly);

    std::string reason;
    std::vector<Field> fields;
    // The sizes of the last SIZE line, which PCL keeps apart from the fields.
    std::vector<int> sizes;
    bool haveTypes = false;
    std::uint64_t points = 0;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool widthGiven = false;
    bool heightGiven = false;
    std::uint64_t pointStep = 0;
    // The bytes of the buffer the last POINTS line made.
    std::uint64_t allocated = 0;
    DataKind dataKind = DataKind::Ascii;
    std::uint64_t dataOffset = 0;
};

#endif
