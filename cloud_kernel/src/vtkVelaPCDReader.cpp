/*
 * Reads a PCD file into a polydata point set with optional per-point normals and colours.
 * PcdHeaderCheck first checks the file. PCL then reads its header and the whole file into a
 * PCLPointCloud2 blob. The blob's size is checked against width, height and point_step before any
 * record is read. blobToPointSet then converts each record field by field, whatever each field's
 * stored numeric type. Every PCL step runs inside CloudPclBridge::run, and failures are reported
 * through vtkErrorMacro while RequestData still returns 1.
 */
#include "vtkVelaPCDReader.h"

#include "ClassicNumericScope.h"
#include "CloudPclBridge.h"
#include "PcdHeaderCheck.h"

#include <pcl/PCLPointCloud2.h>
#include <pcl/io/pcd_io.h>

#include <vtkFloatArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

vtkStandardNewMacro(vtkVelaPCDReader);

namespace
{
// memcpy reads the value from a byte position that need not be aligned for T.
template <typename T> double load(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return static_cast<double>(value);
}

// One scalar of a blob field as double, whatever its stored type.
double fieldValue(const std::uint8_t* at, std::uint8_t datatype)
{
    // An unknown datatype reads as 0.0, since it names no size to read.
    switch (datatype)
    {
    case pcl::PCLPointField::INT8:
        return load<std::int8_t>(at);
    case pcl::PCLPointField::UINT8:
        return load<std::uint8_t>(at);
    case pcl::PCLPointField::INT16:
        return load<std::int16_t>(at);
    case pcl::PCLPointField::UINT16:
        return load<std::uint16_t>(at);
    case pcl::PCLPointField::INT32:
        return load<std::int32_t>(at);
    case pcl::PCLPointField::UINT32:
        return load<std::uint32_t>(at);
    case pcl::PCLPointField::INT64:
        return load<std::int64_t>(at);
    case pcl::PCLPointField::UINT64:
        return load<std::uint64_t>(at);
    case pcl::PCLPointField::FLOAT32:
        return load<float>(at);
    case pcl::PCLPointField::FLOAT64:
        return load<double>(at);
    default:
        return 0.0;
    }
}

// A field the blob really holds for every point, or null.
const pcl::PCLPointField* findField(const pcl::PCLPointCloud2& blob, const char* name)
{
    // Only the first field with this name and a count of at least 1 counts. If its first element
    // would reach past point_step, the result is null and no later field is tried. Example:
    // point_step 12 with an FLOAT64 at offset 8 needs 16 bytes, so null.
    for (const pcl::PCLPointField& f : blob.fields)
    {
        if (f.name != name || f.count < 1)
            continue;
        const int size = pcl::getFieldSize(f.datatype);
        if (size <= 0 || std::size_t(f.offset) + std::size_t(size) > blob.point_step)
            return nullptr;
        return &f;
    }
    return nullptr;
}

// Space-separated field names, for example "x y z rgb".
std::string fieldList(const pcl::PCLPointCloud2& blob)
{
    std::string list;
    for (const pcl::PCLPointField& f : blob.fields)
    {
        if (!list.empty())
            list += ' ';
        list += f.name;
    }
    return list;
}

// Converts the blob by field name (any numeric type) rather than through PCL's
// converter, which silently drops fields whose stored type differs from the point type.
bool blobToPointSet(const pcl::PCLPointCloud2& blob, bool colour, bool normals, vtkPolyData* output)
{
    // The caller has already checked that data holds n records of point_step bytes.
    const std::size_t n = std::size_t(blob.width) * blob.height;
    const pcl::PCLPointField* xyz[3] = {findField(blob, "x"), findField(blob, "y"),
                                        findField(blob, "z")};
    // Without all three coordinates nothing is added to output, and the caller reports the file.
    if (!xyz[0] || !xyz[1] || !xyz[2])
        return false;
    const pcl::PCLPointField* nxyz[3] = {findField(blob, "normal_x"), findField(blob, "normal_y"),
                                         findField(blob, "normal_z")};
    // Colour is taken from "rgb" or else "rgba", and only from a 4-byte field, since it is copied
    // as one packed 32-bit value.
    const pcl::PCLPointField* rgb = findField(blob, "rgb");
    if (!rgb)
        rgb = findField(blob, "rgba");
    if (rgb && pcl::getFieldSize(rgb->datatype) != 4)
        rgb = nullptr;

    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    vtkSmartPointer<vtkFloatArray> normalArray;
    vtkSmartPointer<vtkUnsignedCharArray> colourArray;
    // Arrays are made only when asked for; a null array reaches makePointSet when its kind was not
    // asked for.
    if (normals)
    {
        normalArray = vtkSmartPointer<vtkFloatArray>::New();
        normalArray->SetNumberOfComponents(3);
    }
    if (colour)
    {
        colourArray = vtkSmartPointer<vtkUnsignedCharArray>::New();
        colourArray->SetNumberOfComponents(3);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::uint8_t* record = blob.data.data() + i * blob.point_step;
        float p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<float>(fieldValue(record + xyz[c]->offset, xyz[c]->datatype));
        // A point with any non-finite coordinate is skipped with its normal and colour, so both
        // arrays stay one tuple per kept point.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            continue;
        points->InsertNextPoint(p);
        if (normalArray)
        {
            float nv[3];
            for (int c = 0; c < 3; ++c)
                nv[c] = nxyz[c] ? static_cast<float>(
                                      fieldValue(record + nxyz[c]->offset, nxyz[c]->datatype))
                                : 0.0f;
            normalArray->InsertNextTypedTuple(nv);
        }
        if (colourArray)
        {
            // Stays 0, giving black, when colour was asked for but no usable colour field exists.
            // Bits 16 to 23 are red, 8 to 15 green and 0 to 7 blue; for example 0x00FF8000 gives
            // (255, 128, 0).
            std::uint32_t packed = 0;
            if (rgb)
                std::memcpy(&packed, record + rgb->offset, 4);
            const unsigned char c[3] = {static_cast<unsigned char>((packed >> 16) & 0xff),
                                        static_cast<unsigned char>((packed >> 8) & 0xff),
                                        static_cast<unsigned char>(packed & 0xff)};
            colourArray->InsertNextTypedTuple(c);
        }
    }
    CloudPclBridge::makePointSet(output, points, normalArray, colourArray);
    return true;
}
} // namespace

vtkVelaPCDReader::vtkVelaPCDReader()
{
    // No input ports: the reader is a pipeline source.
    this->SetNumberOfInputPorts(0);
}

vtkVelaPCDReader::~vtkVelaPCDReader()
{
    // Frees the stored file name through its setter.
    this->SetFileName(nullptr);
}

int vtkVelaPCDReader::RequestData(vtkInformation*, vtkInformationVector**,
                                  vtkInformationVector* outputVector)
{
    const ClassicNumericScope classic; // PCL reads ASCII values with atof
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // A missing file name is the only case that returns 0.
    if (!this->FileName)
    {
        vtkErrorMacro(<< "A File Name must be specified.");
        return 0;
    }

    PcdHeaderCheck header;
    bool headerValid = false;
    // If the check itself fails inside run, RequestData returns without reading the file.
    if (!CloudPclBridge::run(this, "Checking the PCD file",
                             [&] { headerValid = header.check(this->FileName); }))
        return 1;
    if (!headerValid)
    {
        // The reason from the header check is reported with the file name.
        vtkErrorMacro(<< "Cannot read the PCD file '" << this->FileName
                      << "': " << header.getReason() << ".");
        return 1;
    }

    pcl::PCLPointCloud2 blob;
    int result = -1;
    const bool ran = CloudPclBridge::run(
        this, "Reading the PCD file",
        [&]
        {
            pcl::PCDReader reader;
            pcl::PCLPointCloud2 headerOnly;
            // No fields in the header leaves result at -1, which is reported as an unreadable file
            // below.
            if (reader.readHeader(this->FileName, headerOnly) < 0 || headerOnly.fields.empty())
                return;
            result = reader.read(this->FileName, blob, 0);
        });
    if (!ran)
        return 1;
    const std::size_t n = std::size_t(blob.width) * blob.height;
    // Example: width 100, height 1 and point_step 16 need at least 1600 bytes of data; fewer stops
    // here, before any record is read.
    if (result < 0 || blob.data.size() < n * blob.point_step)
    {
        vtkErrorMacro(<< "Cannot read the PCD file '" << this->FileName << "'.");
        return 1;
    }

    const std::string fields = fieldList(blob);
    // These are substring tests: "rgba" also contains "rgb", and "normal_x" contains "normal".
    const bool colour = fields.find("rgb") != std::string::npos;
    const bool normals = fields.find("normal") != std::string::npos;
    if (!blobToPointSet(blob, colour, normals, output))
        vtkErrorMacro(<< "The PCD file '" << this->FileName << "' has no x, y and z fields.");
    // Errors are reported, yet 1 is returned in every case past the file name check.
    return 1;
}

void vtkVelaPCDReader::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "FileName: " << (this->FileName ? this->FileName : "(none)") << "\n";
}
