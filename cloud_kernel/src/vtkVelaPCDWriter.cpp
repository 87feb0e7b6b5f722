/*
 * Writes a polydata's points to a PCD file. The point type depends on whether the input has named
 * normal and colour arrays, and those same arrays give the values written. A non-empty cloud is
 * written binary compressed. An empty one gets a header with zero points followed by "DATA ascii".
 * The write runs inside CloudPclBridge::run with the classic numeric locale, and a failed write is
 * reported while RequestData still returns 1.
 */
#include "vtkVelaPCDWriter.h"

#include "ClassicNumericScope.h"
#include "CloudPclBridge.h"

#include <pcl/io/pcd_io.h>

#include <vtkDataArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

#include <fstream>

vtkStandardNewMacro(vtkVelaPCDWriter);

namespace
{
// PCL's writer refuses a cloud without points; an empty model still gets a valid file.
template <typename PointT>
bool writeEmpty(const char* fileName, const pcl::PointCloud<PointT>& cloud)
{
    pcl::PCDWriter writer;
    // trunc replaces any existing file rather than appending to it.
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file << writer.generateHeader(cloud, 0) << "DATA ascii\n";
    // The result is false if the header or the flush failed on the stream.
    return static_cast<bool>(file.flush());
}

// Returns 0 on success and a negative value on failure, including an empty file that could not be
// written.
template <typename PointT>
int write(const char* fileName, vtkPolyData* input, vtkDataArray* normals, vtkDataArray* colours)
{
    auto cloud = CloudPclBridge::toCloudForWriting<PointT>(input, normals, colours);
    if (cloud->empty())
        return writeEmpty(fileName, *cloud) ? 0 : -1;
    pcl::PCDWriter writer;
    return writer.writeBinaryCompressed(fileName, *cloud);
}
} // namespace

vtkVelaPCDWriter::vtkVelaPCDWriter()
{
    // A pipeline sink: one polydata input and no output.
    this->SetNumberOfInputPorts(1);
    this->SetNumberOfOutputPorts(0);
}

vtkVelaPCDWriter::~vtkVelaPCDWriter()
{
    this->SetFileName(nullptr);
}

int vtkVelaPCDWriter::FillInputPortInformation(int, vtkInformation* info)
{
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPolyData");
    return 1;
}

int vtkVelaPCDWriter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                  vtkInformationVector*)
{
    // The locale scope lasts until RequestData returns, so it covers the write.
    const ClassicNumericScope classic;
    if (!this->FileName)
    {
        // A missing file name is the only case that returns 0.
        vtkErrorMacro(<< "A File Name must be specified.");
        return 0;
    }
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    if (!input)
    {
        vtkErrorMacro(<< "No input to write.");
        return 1;
    }
    // The arrays that decide the point type also give the values: the active attributes
    // may be other arrays, and their values must not be written under these names.
    vtkDataArray* normals = CloudPclBridge::namedNormals(input);
    vtkDataArray* colours = CloudPclBridge::namedColours(input);

    int result = -1;
    const bool ran = CloudPclBridge::run(
        this, "Writing the PCD file",
        [&]
        {
            // Both arrays give PointXYZRGBNormal, colours alone PointXYZRGB, normals alone
            // PointNormal, and neither PointXYZ.
            if (colours && normals)
                result = write<pcl::PointXYZRGBNormal>(this->FileName, input, normals, colours);
            else if (colours)
                result = write<pcl::PointXYZRGB>(this->FileName, input, normals, colours);
            else if (normals)
                result = write<pcl::PointNormal>(this->FileName, input, normals, colours);
            else
                result = write<pcl::PointXYZ>(this->FileName, input, normals, colours);
        });
    // Only a write that ran and failed is reported here; a failure inside run is left to run.
    if (ran && result < 0)
        vtkErrorMacro(<< "Cannot write the PCD file '" << this->FileName << "'.");
    return 1;
}

void vtkVelaPCDWriter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "FileName: " << (this->FileName ? this->FileName : "(none)") << "\n";
}
