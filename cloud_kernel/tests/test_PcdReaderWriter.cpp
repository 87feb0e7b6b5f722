// PCD reading and writing: round trips, files read back by PCL's own reader, and a
// table of malformed files that must give a VTK error and an empty output, never a crash.
#include "ErrorObserver.h"
#include "vtkVelaPCDReader.h"
#include "vtkVelaPCDWriter.h"

#include <pcl/common/io.h>
#include <pcl/conversions.h>
#include <pcl/io/lzf.h>
#include <pcl/io/pcd_io.h>
#include <pcl/point_types.h>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>
#include <unistd.h>

namespace
{
std::string testPath(const std::string& name)
{
    return std::string(CLOUD_KERNEL_TEST_DIR) + "/pcd_" + name;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// n points on a small irregular grid, optional "Normals" (float) and "RGB" arrays.
vtkSmartPointer<vtkPolyData> makeCloud(int n, bool normals, bool colours, int colourComponents = 3)
{
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normalArray;
    normalArray->SetName("Normals");
    normalArray->SetNumberOfComponents(3);
    vtkNew<vtkUnsignedCharArray> colourArray;
    colourArray->SetName("RGB");
    colourArray->SetNumberOfComponents(colourComponents);
    for (int i = 0; i < n; ++i)
    {
        points->InsertNextPoint(0.5 * i, 0.25 * (i % 3), -1.0 + 0.125 * i);
        const double len = std::sqrt(1.0 + i * i + 4.0);
        normalArray->InsertNextTuple3(1.0 / len, i / len, 2.0 / len);
        unsigned char c[4] = {static_cast<unsigned char>(10 * i),
                              static_cast<unsigned char>(200 - i),
                              static_cast<unsigned char>(7 + 3 * i), 128};
        colourArray->InsertNextTypedTuple(c);
    }
    poly->SetPoints(points);
    if (normals)
        poly->GetPointData()->SetNormals(normalArray);
    if (colours)
        poly->GetPointData()->SetScalars(colourArray);
    return poly;
}

struct ReadResult
{
    vtkSmartPointer<vtkPolyData> output;
    bool error = false;
    std::string firstError;
};

ReadResult readPcd(const std::string& path)
{
    vtkNew<vtkVelaPCDReader> reader;
    vtkNew<ErrorObserver> errors;
    errors->observe(reader);
    reader->SetFileName(path.c_str());
    reader->Update();
    ReadResult r;
    r.output = reader->GetOutput();
    r.error = errors->hasError();
    if (r.error)
        r.firstError = errors->getErrors().front();
    return r;
}

bool writePcd(vtkPolyData* poly, const std::string& path)
{
    vtkNew<vtkVelaPCDWriter> writer;
    vtkNew<ErrorObserver> errors;
    errors->observe(writer);
    writer->SetInputData(poly);
    writer->SetFileName(path.c_str());
    writer->Update();
    return !errors->hasError();
}

// The one point-set shape: points, one vertex each, and only the expected arrays.
void expectPointSetShape(vtkPolyData* poly, bool normals, bool colours)
{
    const vtkIdType n = poly->GetNumberOfPoints();
    EXPECT_EQ(poly->GetNumberOfVerts(), n);
    EXPECT_EQ(poly->GetNumberOfCells(), n);
    vtkPointData* pd = poly->GetPointData();
    EXPECT_EQ(pd->GetNumberOfArrays(), int(normals) + int(colours));
    if (normals)
    {
        vtkDataArray* a = pd->GetNormals();
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->GetName(), "Normals");
        EXPECT_EQ(a->GetDataType(), VTK_FLOAT);
        EXPECT_EQ(a->GetNumberOfComponents(), 3);
        EXPECT_EQ(a->GetNumberOfTuples(), n);
    }
    if (colours)
    {
        vtkDataArray* a = pd->GetScalars();
        ASSERT_NE(a, nullptr);
        EXPECT_STREQ(a->GetName(), "RGB");
        EXPECT_EQ(a->GetDataType(), VTK_UNSIGNED_CHAR);
        EXPECT_EQ(a->GetNumberOfComponents(), 3);
        EXPECT_EQ(a->GetNumberOfTuples(), n);
    }
}

std::string pcdHeader(const std::string& fields, const std::string& sizes, const std::string& types,
                      const std::string& counts, unsigned long long points, const std::string& data)
{
    return "# .PCD v0.7\nVERSION 0.7\nFIELDS " + fields + "\nSIZE " + sizes + "\nTYPE " + types +
           "\nCOUNT " + counts + "\nWIDTH " + std::to_string(points) +
           "\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS " + std::to_string(points) + "\nDATA " +
           data + "\n";
}
} // namespace

TEST(PcdReaderWriter, RoundTripKeepsPointsNormalsAndColours)
{
    auto cloud = makeCloud(7, true, true);
    const std::string path = testPath("roundtrip.pcd");
    ASSERT_TRUE(writePcd(cloud, path));
    const std::string bytes = readFile(path);
    EXPECT_NE(bytes.find("DATA binary_compressed"), std::string::npos);
    EXPECT_NE(bytes.find("FIELDS x y z rgb normal_x normal_y normal_z curvature"),
              std::string::npos);

    ReadResult r = readPcd(path);
    ASSERT_FALSE(r.error) << r.firstError;
    ASSERT_EQ(r.output->GetNumberOfPoints(), 7);
    expectPointSetShape(r.output, true, true);
    for (vtkIdType i = 0; i < 7; ++i)
    {
        double a[3], b[3];
        cloud->GetPoint(i, a);
        r.output->GetPoint(i, b);
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_FLOAT_EQ(float(a[c]), float(b[c]));
            EXPECT_FLOAT_EQ(float(cloud->GetPointData()->GetNormals()->GetComponent(i, c)),
                            float(r.output->GetPointData()->GetNormals()->GetComponent(i, c)));
            EXPECT_EQ(cloud->GetPointData()->GetScalars()->GetComponent(i, c),
                      r.output->GetPointData()->GetScalars()->GetComponent(i, c));
        }
    }
}

TEST(PcdReaderWriter, WrittenFilesAreReadByPclItself)
{
    auto cloud = makeCloud(5, true, true);
    const std::string path = testPath("forpcl.pcd");
    ASSERT_TRUE(writePcd(cloud, path));
    pcl::PointCloud<pcl::PointXYZRGBNormal> back;
    ASSERT_EQ(pcl::io::loadPCDFile(path, back), 0);
    ASSERT_EQ(back.size(), 5u);
    for (std::size_t i = 0; i < back.size(); ++i)
    {
        double p[3];
        cloud->GetPoint(static_cast<vtkIdType>(i), p);
        EXPECT_FLOAT_EQ(back[i].x, float(p[0]));
        EXPECT_FLOAT_EQ(back[i].z, float(p[2]));
        EXPECT_FLOAT_EQ(back[i].normal_y,
                        float(cloud->GetPointData()->GetNormals()->GetComponent(vtkIdType(i), 1)));
        EXPECT_EQ(back[i].r, cloud->GetPointData()->GetScalars()->GetComponent(vtkIdType(i), 0));
        EXPECT_EQ(back[i].b, cloud->GetPointData()->GetScalars()->GetComponent(vtkIdType(i), 2));
    }
}

TEST(PcdReaderWriter, EmptyModelIsWrittenAsValidZeroPointFile)
{
    vtkNew<vtkPolyData> empty;
    const std::string path = testPath("empty_model.pcd");
    ASSERT_TRUE(writePcd(empty, path));
    pcl::PCLPointCloud2 blob;
    pcl::PCDReader pclReader;
    EXPECT_GE(pclReader.read(path, blob), 0);
    EXPECT_EQ(blob.width * blob.height, 0u);
    ReadResult r = readPcd(path);
    EXPECT_FALSE(r.error) << r.firstError;
    EXPECT_EQ(r.output->GetNumberOfPoints(), 0);
}

// Which arrays decide the point type, and where the values come from.
struct WriteCase
{
    const char* name;
    bool normals;
    bool colours;
    int colourComponents;
    const char* colourName;
    bool doubleNormals;
    const char* fields;
};

class PcdWriterTypes : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(PcdWriterTypes, FieldsAndValuesFollowTheArrays)
{
    const WriteCase& c = GetParam();
    auto cloud = makeCloud(4, false, false, c.colourComponents);
    vtkPointData* pd = cloud->GetPointData();
    auto reference = makeCloud(4, true, true, c.colourComponents);
    if (c.normals)
    {
        vtkSmartPointer<vtkDataArray> n = reference->GetPointData()->GetNormals();
        if (c.doubleNormals)
        {
            auto d = vtkSmartPointer<vtkDoubleArray>::New();
            d->DeepCopy(n);
            d->SetName("Normals");
            n = d;
        }
        pd->AddArray(n); // present but not the active normals
    }
    if (c.colours)
    {
        vtkNew<vtkUnsignedCharArray> rgb;
        rgb->DeepCopy(reference->GetPointData()->GetScalars());
        rgb->SetName(c.colourName);
        pd->AddArray(rgb);
    }
    const std::string path = testPath(std::string("types_") + c.name + ".pcd");
    ASSERT_TRUE(writePcd(cloud, path));
    EXPECT_NE(readFile(path).find(std::string("FIELDS ") + c.fields + "\n"), std::string::npos)
        << readFile(path).substr(0, 200);
    // PCL's own reader takes every variant.
    pcl::PCLPointCloud2 blob;
    ASSERT_GE(pcl::PCDReader().read(path, blob), 0);
    EXPECT_EQ(blob.width * blob.height, 4u);

    ReadResult r = readPcd(path);
    ASSERT_FALSE(r.error) << r.firstError;
    ASSERT_EQ(r.output->GetNumberOfPoints(), 4);
    expectPointSetShape(r.output, c.normals, c.colours);
    for (vtkIdType i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
        {
            if (c.normals)
                EXPECT_FLOAT_EQ(float(r.output->GetPointData()->GetNormals()->GetComponent(i, k)),
                                float(reference->GetPointData()->GetNormals()->GetComponent(i, k)));
            if (c.colours)
                EXPECT_EQ(r.output->GetPointData()->GetScalars()->GetComponent(i, k),
                          reference->GetPointData()->GetScalars()->GetComponent(i, k));
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PcdWriterTypes,
    ::testing::Values(WriteCase{"xyz", false, false, 3, "RGB", false, "x y z"},
                      WriteCase{"normals", true, false, 3, "RGB", false,
                                "x y z normal_x normal_y normal_z curvature"},
                      WriteCase{"double_normals", true, false, 3, "RGB", true,
                                "x y z normal_x normal_y normal_z curvature"},
                      WriteCase{"colors_array", false, true, 3, "Colors", false, "x y z rgb"},
                      WriteCase{"rgba", false, true, 4, "RGB", false, "x y z rgb"},
                      WriteCase{"both_rgba", true, true, 4, "RGB", false,
                                "x y z rgb normal_x normal_y normal_z curvature"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(PcdReaderWriter, FieldNamesChooseThePointType)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool normals;
        bool colours;
    };
    // rgba packs 0xAARRGGBB: 4278190335 = ff0000ff (blue 255), 4294901760 = ffff0000 (red).
    const Case cases[] = {
        {"rgba",
         pcdHeader("x y z rgba", "4 4 4 4", "F F F U", "1 1 1 1", 2, "ascii") +
             "0 0 0 4278190335\n1 1 1 4294901760\n",
         false, true},
        {"curvature",
         pcdHeader("x y z normal_x normal_y normal_z curvature", "4 4 4 4 4 4 4", "F F F F F F F",
                   "1 1 1 1 1 1 1", 2, "ascii") +
             "0 0 0 0 0 1 0.5\n1 1 1 1 0 0 0.25\n",
         true, false},
        {"intensity",
         pcdHeader("x y z intensity", "4 4 4 4", "F F F F", "1 1 1 1", 2, "ascii") +
             "0 0 0 3\n1 1 1 4\n",
         false, false},
        {"double_normals",
         pcdHeader("x y z normal_x normal_y normal_z", "4 4 4 8 8 8", "F F F F F F", "1 1 1 1 1 1",
                   2, "ascii") +
             "0 0 0 0 0 1\n1 1 1 1 0 0\n",
         true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = testPath(std::string("fields_") + c.name + ".pcd");
        writeFile(path, c.text);
        ReadResult r = readPcd(path);
        ASSERT_FALSE(r.error) << r.firstError;
        ASSERT_EQ(r.output->GetNumberOfPoints(), 2);
        expectPointSetShape(r.output, c.normals, c.colours);
        if (c.colours)
        {
            vtkDataArray* rgb = r.output->GetPointData()->GetScalars();
            EXPECT_EQ(rgb->GetComponent(0, 2), 255);
            EXPECT_EQ(rgb->GetComponent(0, 0), 0);
            EXPECT_EQ(rgb->GetComponent(1, 0), 255);
        }
        if (c.normals)
        {
            EXPECT_FLOAT_EQ(float(r.output->GetPointData()->GetNormals()->GetComponent(0, 2)),
                            1.0f);
            EXPECT_FLOAT_EQ(float(r.output->GetPointData()->GetNormals()->GetComponent(1, 0)),
                            1.0f);
        }
    }
}

TEST(PcdReaderWriter, NonFinitePointsAreDroppedWithTheirNormals)
{
    const std::string text = pcdHeader("x y z normal_x normal_y normal_z", "4 4 4 4 4 4",
                                       "F F F F F F", "1 1 1 1 1 1", 4, "ascii") +
                             "0 0 0 1 0 0\nnan 1 1 0 1 0\n2 2 2 0 0 1\n3 inf 3 0.6 0.8 0\n";
    const std::string asciiPath = testPath("nan_ascii.pcd");
    writeFile(asciiPath, text);

    // The same points through PCL's own binary compressed writer.
    pcl::PointCloud<pcl::PointNormal> cloud;
    pcl::io::loadPCDFile(asciiPath, cloud);
    ASSERT_EQ(cloud.size(), 4u);
    cloud.is_dense = false;
    const std::string binaryPath = testPath("nan_binary.pcd");
    pcl::PCDWriter().writeBinaryCompressed(binaryPath, cloud);

    for (const std::string& path : {asciiPath, binaryPath})
    {
        SCOPED_TRACE(path);
        ReadResult r = readPcd(path);
        ASSERT_FALSE(r.error) << r.firstError;
        ASSERT_EQ(r.output->GetNumberOfPoints(), 2);
        expectPointSetShape(r.output, true, false);
        vtkDataArray* n = r.output->GetPointData()->GetNormals();
        EXPECT_DOUBLE_EQ(r.output->GetPoint(0)[0], 0.0);
        EXPECT_DOUBLE_EQ(n->GetComponent(0, 0), 1.0);
        EXPECT_DOUBLE_EQ(r.output->GetPoint(1)[0], 2.0);
        EXPECT_DOUBLE_EQ(n->GetComponent(1, 2), 1.0);
    }
}

TEST(PcdReaderWriter, MalformedFilesAreRefusedWithAnError)
{
    // A valid binary compressed file to damage.
    const std::string goodPath = testPath("good_compressed.pcd");
    ASSERT_TRUE(writePcd(makeCloud(20, true, false), goodPath));
    const std::string good = readFile(goodPath);
    const std::size_t dataAt =
        good.find("DATA binary_compressed\n") + std::strlen("DATA binary_compressed\n");
    ASSERT_LT(dataAt, good.size());
    auto patched = [&](std::size_t at, std::uint32_t value)
    {
        std::string s = good;
        std::memcpy(&s[dataAt + at], &value, 4);
        return s;
    };
    std::uint32_t compressed = 0;
    std::memcpy(&compressed, &good[dataAt], 4);

    const std::string xyzBinaryHeader = pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 10, "binary");
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"zero_bytes", ""},
        {"text", "this is not a point cloud\njust some text\n"},
        {"no_fields", "VERSION 0.7\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\nWIDTH 1\nHEIGHT 1\nPOINTS "
                      "1\nDATA ascii\n1 2 3\n"},
        {"empty_fields", "VERSION 0.7\nFIELDS\nWIDTH 1\nHEIGHT 1\nPOINTS 1\nDATA ascii\n1 2 3\n"},
        {"huge_points_binary",
         pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 300000000ull, "binary") +
             std::string(24, '\0')},
        {"huge_points_overflow",
         pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 4000000000ull, "binary") +
             std::string(24, '\0')},
        {"huge_points_ascii",
         pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 100000000ull, "ascii") + "1 2 3\n4 5 6\n"},
        {"huge_points_compressed",
         pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 300000000ull, "binary_compressed") +
             std::string(16, '\0')},
        {"compressed_uncompressed_size_wrong", patched(4, 12)},
        {"compressed_size_beyond_file", patched(0, compressed + 100000)},
        {"compressed_size_zero", patched(0, 0)},
        {"compressed_truncated", good.substr(0, dataAt + 8 + compressed / 2)},
        {"compressed_no_sizes", good.substr(0, dataAt + 3)},
        {"binary_truncated", xyzBinaryHeader + std::string(12 * 9 + 5, '\0')},
        {"ascii_truncated",
         pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 3, "ascii") + "1 2 3\n4 5 6\n"},
        {"size_count_mismatch",
         "FIELDS x y z\nSIZE 4 4\nTYPE F F F\nWIDTH 1\nPOINTS 1\nDATA ascii\n1 2 3\n"},
        {"bad_size",
         "FIELDS x y z\nSIZE 4 4 3\nTYPE F F F\nWIDTH 1\nPOINTS 1\nDATA ascii\n1 2 3\n"},
        {"width_height_mismatch", "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nWIDTH 2\nHEIGHT 2\nPOINTS "
                                  "3\nDATA ascii\n1 2 3\n1 2 3\n1 2 3\n"},
        {"second_points_line_huge",
         "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nWIDTH 1\nPOINTS 1\nPOINTS 2222222222222222222\n"
         "POINTS 1\nDATA ascii\n1 2 3\n"},
        {"points_after_data_huge",
         "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nWIDTH 1\nPOINTS 1\nDATA ascii\n"
         "POINTS 2222222222222222222\n1 2 3\n"},
        {"fields_grown_after_points",
         "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nWIDTH 1\nPOINTS 1\nFIELDS x y z a b c\n"
         "DATA ascii\n1 2 3 4 5 6\n"},
        {"negative_points",
         "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nWIDTH 1\nPOINTS -1\nDATA ascii\n1 2 3\n"},
        {"no_xyz", pcdHeader("a b c", "4 4 4", "F F F", "1 1 1", 1, "ascii") + "1 2 3\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = testPath(std::string("bad_") + c.name + ".pcd");
        writeFile(path, c.bytes);
        ReadResult r = readPcd(path);
        EXPECT_TRUE(r.error);
        EXPECT_EQ(r.output->GetNumberOfPoints(), 0);
        EXPECT_EQ(r.output->GetNumberOfCells(), 0);
    }

    // The undamaged file still reads.
    ReadResult ok = readPcd(goodPath);
    EXPECT_FALSE(ok.error) << ok.firstError;
    EXPECT_EQ(ok.output->GetNumberOfPoints(), 20);
}

namespace
{
// A file PCL's own writer made, and the clouds to make them from.
enum class PclForm
{
    Ascii,
    Binary,
    Compressed
};

const char* formName(PclForm form)
{
    return form == PclForm::Ascii ? "ascii" : form == PclForm::Binary ? "binary" : "compressed";
}

template <typename Point> pcl::PCLPointCloud2 pclBlob(std::uint32_t width, std::uint32_t height)
{
    pcl::PointCloud<Point> cloud;
    cloud.width = width;
    cloud.height = height;
    cloud.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < cloud.size(); ++i)
    {
        float* xyz = cloud[i].data;
        xyz[0] = 0.5f * float(i);
        xyz[1] = -0.25f * float(i % 3);
        xyz[2] = 1.0f + 0.125f * float(i);
    }
    pcl::PCLPointCloud2 blob;
    pcl::toPCLPointCloud2(cloud, blob);
    return blob;
}

void writeWithPcl(const std::string& path, const pcl::PCLPointCloud2& blob, PclForm form)
{
    pcl::PCDWriter writer;
    const int result = form == PclForm::Ascii    ? writer.writeASCII(path, blob)
                       : form == PclForm::Binary ? writer.writeBinary(path, blob)
                                                 : writer.writeBinaryCompressed(path, blob);
    ASSERT_EQ(result, 0) << path;
}

// The file reads through the kernel as PCL reads it: the same points, finite ones only.
void expectReadsAsPcl(const std::string& path)
{
    pcl::PCLPointCloud2 blob;
    ASSERT_EQ(pcl::PCDReader().read(path, blob), 0) << "PCL itself does not read " << path;
    pcl::PointCloud<pcl::PointXYZ> direct;
    // PCL's conversion takes the address of the first byte, which no data lacks.
    if (!blob.data.empty())
        pcl::fromPCLPointCloud2(blob, direct);
    ReadResult r = readPcd(path);
    ASSERT_FALSE(r.error) << r.firstError;
    vtkIdType k = 0;
    for (const pcl::PointXYZ& p : direct)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            continue;
        ASSERT_LT(k, r.output->GetNumberOfPoints());
        const double* q = r.output->GetPoint(k++);
        EXPECT_EQ(float(q[0]), p.x);
        EXPECT_EQ(float(q[1]), p.y);
        EXPECT_EQ(float(q[2]), p.z);
    }
    EXPECT_EQ(r.output->GetNumberOfPoints(), k);
}

// Refused by the check with its reason, before PCL reads a byte of the body.
void expectRefused(const std::string& path, const std::string& reason)
{
    ReadResult r = readPcd(path);
    ASSERT_TRUE(r.error);
    EXPECT_NE(r.firstError.find(reason), std::string::npos) << r.firstError;
    EXPECT_EQ(r.output->GetNumberOfPoints(), 0);
}

// A binary compressed file taken apart: the text before the block, the block's two
// sizes, the block and what follows it.
struct CompressedFile
{
    explicit CompressedFile(const std::string& bytes)
    {
        const std::string data = "DATA binary_compressed\n";
        const std::size_t at = bytes.find(data) + data.size();
        header = bytes.substr(0, at);
        std::memcpy(&compressed, &bytes[at], 4);
        std::memcpy(&uncompressed, &bytes[at + 4], 4);
        block = bytes.substr(at + 8, compressed);
        rest = bytes.substr(at + 8 + compressed);
    }

    std::string bytes() const
    {
        std::string sizes(8, '\0');
        std::memcpy(&sizes[0], &compressed, 4);
        std::memcpy(&sizes[4], &uncompressed, 4);
        return header + sizes + block + rest;
    }

    std::vector<char> decompressed() const
    {
        std::vector<char> out(uncompressed);
        const unsigned int got =
            pcl::lzfDecompress(block.data(), compressed, out.data(), uncompressed);
        EXPECT_EQ(got, uncompressed);
        return out;
    }

    // The block made anew from other uncompressed bytes, both sizes with it.
    void recompress(const std::vector<char>& data)
    {
        std::vector<char> out(data.size() * 2 + 16);
        compressed = pcl::lzfCompress(data.data(), static_cast<unsigned int>(data.size()),
                                      out.data(), static_cast<unsigned int>(out.size()));
        ASSERT_GT(compressed, 0u);
        uncompressed = static_cast<std::uint32_t>(data.size());
        block.assign(out.data(), compressed);
    }

    std::string header;
    std::uint32_t compressed = 0;
    std::uint32_t uncompressed = 0;
    std::string block;
    std::string rest;
};

// What the kernel must do with an edited file.
enum class Outcome
{
    ReadsAsPcl, // PCL reads it safely: the same points come out
    PclRefuses, // PCL reads it safely and refuses it: an error, no points
    Refused     // PCL would read or write outside its buffers: the check's reason
};

constexpr unsigned binaryForm = 1u << unsigned(PclForm::Binary);
constexpr unsigned compressedForm = 1u << unsigned(PclForm::Compressed);
constexpr unsigned everyForm = binaryForm | compressedForm | 1u << unsigned(PclForm::Ascii);

struct Edit
{
    const char* name;
    unsigned forms;
    bool needsPoints;
    Outcome outcome;
    const char* reason;
    // Edits the file PCL wrote, given where its data ends in a binary file (PCL's
    // writer pads binary files).
    void (*apply)(std::string& bytes, std::size_t dataEnd);
};

constexpr const char* smallerThanPoints =
    "the compressed block's uncompressed size is smaller than its points need";

const Edit edits[] = {
    {"as_written", everyForm, false, Outcome::ReadsAsPcl, "", [](std::string&, std::size_t) {}},
    // A binary body against the bytes POINTS and the fields announce.
    {"binary_one_byte_short", binaryForm, true, Outcome::Refused,
     "the file is shorter than its POINTS and fields announce",
     [](std::string& bytes, std::size_t dataEnd) { bytes.resize(dataEnd - 1); }},
    {"binary_exact", binaryForm, false, Outcome::ReadsAsPcl, "",
     [](std::string& bytes, std::size_t dataEnd) { bytes.resize(dataEnd); }},
    {"binary_one_byte_more", binaryForm, false, Outcome::ReadsAsPcl, "",
     [](std::string& bytes, std::size_t dataEnd) { bytes.resize(dataEnd + 1, '\x7f'); }},
    // The uncompressed size against the bytes the points' fields take, the block
    // made anew so that it really holds that many bytes.
    {"uncompressed_one_byte_short", compressedForm, true, Outcome::Refused, smallerThanPoints,
     [](std::string& bytes, std::size_t)
     {
         CompressedFile file(bytes);
         std::vector<char> data = file.decompressed();
         data.pop_back();
         file.recompress(data);
         bytes = file.bytes();
     }},
    {"uncompressed_one_byte_more", compressedForm, true, Outcome::ReadsAsPcl, "",
     [](std::string& bytes, std::size_t)
     {
         CompressedFile file(bytes);
         std::vector<char> data = file.decompressed();
         data.push_back('\x7f');
         file.recompress(data);
         bytes = file.bytes();
     }},
    // An uncompressed size of 0 behind a block that is not empty: PCL's decompressor
    // gives 0 bytes, which agrees.
    {"uncompressed_zero", compressedForm, true, Outcome::Refused, smallerThanPoints,
     [](std::string& bytes, std::size_t)
     {
         CompressedFile file(bytes);
         file.uncompressed = 0;
         bytes = file.bytes();
     }},
    // The compressed size against the file's end: up to it PCL maps the block and
    // refuses what does not decompress to the uncompressed size.
    {"compressed_one_byte_past_the_file", compressedForm, false, Outcome::Refused,
     "the compressed block is larger than the file",
     [](std::string& bytes, std::size_t)
     {
         CompressedFile file(bytes);
         file.compressed = std::uint32_t(file.block.size() + file.rest.size() + 1);
         bytes = file.bytes();
     }},
    {"compressed_up_to_the_file_end", compressedForm, true, Outcome::PclRefuses, "",
     [](std::string& bytes, std::size_t)
     {
         CompressedFile file(bytes);
         if (file.rest.empty())
             file.rest = "\x01";
         file.compressed = std::uint32_t(file.block.size() + file.rest.size());
         bytes = file.bytes();
     }},
    // PCL goes on reading header lines after DATA, and a DATA line naming no binary
    // kind keeps the kind before it.
    {"later_data_line_keeps_the_kind", binaryForm | compressedForm, false, Outcome::ReadsAsPcl, "",
     [](std::string& bytes, std::size_t)
     {
         const std::size_t end = bytes.find("\n", bytes.find("DATA ")) + 1;
         bytes.insert(end, "DATA ascii\n");
     }},
    {"later_data_line_keeps_compressed_behind_uncompressed_zero", compressedForm, true,
     Outcome::Refused, smallerThanPoints,
     [](std::string& bytes, std::size_t)
     {
         CompressedFile file(bytes);
         file.header += "DATA brmat\n";
         file.uncompressed = 0;
         bytes = file.bytes();
     }},
};

struct PclFileCase
{
    const char* name;
    pcl::PCLPointCloud2 (*blob)(std::uint32_t, std::uint32_t);
    std::uint32_t width;
    std::uint32_t height;
    unsigned forms = everyForm;
};

// PointXYZRGBNormal's blob has its fields out of place order, so PCL's binary writer
// gives it padding fields with negative counts, which PCL's reader walks through value
// by value, seconds a point: that binary file is refused (NegativePaddingCounts).
const PclFileCase pclFiles[] = {
    {"xyz_0", pclBlob<pcl::PointXYZ>, 0, 1},
    {"xyz_1", pclBlob<pcl::PointXYZ>, 1, 1},
    {"xyz_7", pclBlob<pcl::PointXYZ>, 7, 1},
    {"xyz_organised_3x2", pclBlob<pcl::PointXYZ>, 3, 2},
    {"xyzrgb_1", pclBlob<pcl::PointXYZRGB>, 1, 1},
    {"xyzrgb_7", pclBlob<pcl::PointXYZRGB>, 7, 1},
    {"pointnormal_7", pclBlob<pcl::PointNormal>, 7, 1},
    {"pointnormal_organised_4x3", pclBlob<pcl::PointNormal>, 4, 3},
    {"xyzrgbnormal_1", pclBlob<pcl::PointXYZRGBNormal>, 1, 1,
     1u << unsigned(PclForm::Ascii) | compressedForm},
};

using PclEditCase = std::tuple<PclFileCase, PclForm, Edit>;

std::vector<PclEditCase> pclEditCases()
{
    std::vector<PclEditCase> cases;
    for (const PclFileCase& file : pclFiles)
        for (PclForm form : {PclForm::Ascii, PclForm::Binary, PclForm::Compressed})
            for (const Edit& edit : edits)
                if ((edit.forms & file.forms & 1u << unsigned(form)) &&
                    (!edit.needsPoints || file.width > 0))
                    cases.emplace_back(file, form, edit);
    return cases;
}

class PclFilesAndEdits : public ::testing::TestWithParam<PclEditCase>
{
};
} // namespace

// Files PCL's writers make read as PCL reads them, and so do copies edited up to each
// bound of PCL's reader; copies one byte past a bound are refused with the rule they
// break, before PCL touches their data.
TEST_P(PclFilesAndEdits, ReadAsPclReadsThemOrAreRefusedBeforePclOverruns)
{
    const auto& [file, form, edit] = GetParam();
    const pcl::PCLPointCloud2 blob = file.blob(file.width, file.height);
    const std::string written =
        testPath(std::string("pcl_") + file.name + "_" + formName(form) + ".pcd");
    writeWithPcl(written, blob, form);
    std::string bytes = readFile(written);
    const std::string data = "DATA binary\n";
    const std::size_t dataEnd = bytes.find(data) + data.size() + blob.data.size();
    edit.apply(bytes, dataEnd);
    const std::string path = testPath(std::string("edit_") + file.name + "_" + formName(form) +
                                      "_" + edit.name + ".pcd");
    writeFile(path, bytes);
    switch (edit.outcome)
    {
    case Outcome::ReadsAsPcl:
        expectReadsAsPcl(path);
        break;
    case Outcome::PclRefuses:
    {
        pcl::PCLPointCloud2 direct;
        EXPECT_LT(pcl::PCDReader().read(path, direct), 0);
        ReadResult r = readPcd(path);
        EXPECT_TRUE(r.error);
        EXPECT_EQ(r.output->GetNumberOfPoints(), 0);
        break;
    }
    case Outcome::Refused:
        expectRefused(path, edit.reason);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, PclFilesAndEdits, ::testing::ValuesIn(pclEditCases()),
                         [](const auto& info)
                         {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    formName(std::get<1>(info.param)) + "_" +
                                    std::get<2>(info.param).name;
                         });

// PCL's binary writer gives PointXYZRGBNormal padding fields of negative counts; its
// reader then tests four thousand million values a point, seconds of work for each:
// such a file would keep the host busy for hours, and is refused at once.
TEST(PcdReaderWriter, NegativePaddingCountsThatPclWouldWalkForHoursAreRefused)
{
    for (const std::uint32_t width : {1u, 1000u})
    {
        SCOPED_TRACE(width);
        const std::string path =
            testPath("pcl_xyzrgbnormal_negative_padding_" + std::to_string(width) + ".pcd");
        writeWithPcl(path, pclBlob<pcl::PointXYZRGBNormal>(width, 1), PclForm::Binary);
        const std::string bytes = readFile(path);
        const std::size_t count = bytes.find("\nCOUNT ");
        ASSERT_NE(count, std::string::npos);
        ASSERT_NE(bytes.substr(count, bytes.find('\n', count + 1) - count).find(" -"),
                  std::string::npos)
            << "PCL's writer no longer writes a negative padding count";
        expectRefused(path, "the fields' counts make PCL test more values than the file holds");
    }
}

// Header lines that move PCL's buffers or its fields' places, each one byte either
// side of the bound: the reader gives what PCL gives, or refuses with the rule.
TEST(PcdReaderWriter, HeaderLayoutsAgainstPclsBuffers)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason; // null: reads as PCL reads it
    };
    const std::string xyzw = "FIELDS x y z w\nSIZE 4 4 4 4\nTYPE F F F F\nWIDTH 2\nPOINTS 2\n";
    std::string binaryNegativeCount =
        "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 -1 1\nPOINTS 2\nDATA binary\n";
    binaryNegativeCount += std::string(64, '\0');
    // The smallest empty compressed file, as PCL's writer makes it for no points,
    // placed by a comment so that its block ends a memory page.
    const std::string emptyCompressed =
        pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 0, "binary_compressed") +
        std::string(8, '\0');
    const long page = sysconf(_SC_PAGESIZE);
    const std::string pageComment =
        "# " + std::string(std::size_t(page) - emptyCompressed.size() - 3, 'x') + "\n";
    const Case cases[] = {
        // The fields after POINTS against the buffer POINTS made: 2 points of 16 bytes.
        {"fields_after_points_fit_exactly",
         xyzw + "FIELDS x y z w\nSIZE 4 4 4 2\nTYPE F F F U\nCOUNT 1 1 1 2\nDATA ascii\n"
                "1 2 3 7 8\n4 5 6 7 8\n",
         nullptr},
        {"fields_after_points_one_value_too_many",
         xyzw + "FIELDS x y z w\nSIZE 4 4 4 2\nTYPE F F F U\nCOUNT 1 1 1 3\nDATA ascii\n"
                "1 2 3 7 8 9\n4 5 6 7 8 9\n",
         "the fields reach past the data that POINTS makes room for"},
        {"fields_after_points_one_byte_longer",
         xyzw + "FIELDS x y z w v\nSIZE 4 4 4 4 1\nTYPE F F F F U\nDATA ascii\n1 2 3 4 5\n"
                "1 2 3 4 5\n",
         "the fields reach past the data that POINTS makes room for"},
        // Without TYPE the fields stay 4-byte floats, placed by SIZE alone.
        {"sizes_without_types_overlap_the_end",
         "FIELDS x y z\nSIZE 1 1 1\nPOINTS 1\nDATA ascii\n1 2 3\n",
         "the fields reach past the data that POINTS makes room for"},
        // A field PCL is told has no values is dropped; a negative count PCL keeps as
        // about four thousand million values.
        {"count_zero_drops_the_field",
         "FIELDS x y w z\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 0 1\nPOINTS 1\nDATA ascii\n1 2 3\n",
         nullptr},
        {"negative_count_binary", binaryNegativeCount,
         "a field PCL copies or tests has a negative COUNT"},
        // PCL takes a type letter in either case and B (one byte) for a boolean; a
        // size and letter it has no type for leave a field it neither copies nor tests.
        {"lower_case_types_and_a_boolean",
         "FIELDS x y z ok\nSIZE 4 4 4 1\nTYPE f F f b\nPOINTS 1\nDATA ascii\n1 2 3 1\n", nullptr},
        {"untyped_fields",
         "FIELDS x y z a b\nSIZE 4 4 4 3 2\nTYPE F F F F Q\nPOINTS 1\nDATA ascii\n1 2 3 4 5\n",
         nullptr},
        // A size PCL has no type for, a negative one included, leaves the field
        // untyped; after a value that is no number PCL leaves the next ones unset.
        {"negative_size_leaves_an_untyped_field",
         "FIELDS x y z w v\nSIZE 4 4 4 -4 4\nTYPE F F F F F\nPOINTS 1\nDATA ascii\n1 2 3 4 5\n",
         nullptr},
        {"negative_size_shrinks_the_point_under_its_fields",
         "FIELDS x y z w\nSIZE 4 4 4 -4\nTYPE F F F F\nPOINTS 1\nDATA ascii\n1 2 3 4\n",
         "the fields reach past the data that POINTS makes room for"},
        {"size_after_one_that_is_no_number",
         "FIELDS x y z\nSIZE 4 four 4\nTYPE F F F\nPOINTS 1\nDATA ascii\n1 2 3\n",
         "SIZE has a value after one that is no number"},
        // An empty compressed block, which PCL's decompressor reads one byte of.
        {"empty_compressed_block", emptyCompressed, nullptr},
        {"empty_compressed_block_ending_a_page", pageComment + emptyCompressed,
         "the compressed block is empty and ends a memory page"},
        // PCL reserves a word for each value of an ASCII line, points or not.
        {"counts_of_more_values_a_line_than_the_file_holds",
         "FIELDS x y z c\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 199999999\nPOINTS 0\n"
         "DATA ascii\n",
         "the fields' counts announce more values a line than the file can hold"},
        {"data_without_a_kind", pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 1, "") + "1 2 3\n",
         "DATA names no data kind"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = testPath(std::string("layout_") + c.name + ".pcd");
        writeFile(path, c.bytes);
        if (c.reason)
            expectRefused(path, c.reason);
        else
            expectReadsAsPcl(path);
    }
}

// PCL reads these without fault, however odd they look: a short ASCII line gives a
// point of zeros, an unknown DATA kind reads as ASCII and without DATA the body is
// read from the file's first line. The reader gives what PCL gives.
TEST(PcdReaderWriter, FilesPclReadsLenientlyReadAsPclReadsThem)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"ascii_short_line",
         pcdHeader("x y z", "4 4 4", "F F F", "1 1 1", 2, "ascii") + "1 2 3\n4 5\n"},
        {"unknown_data",
         "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nWIDTH 1\nPOINTS 1\nDATA zipped\n1 2 3\n"},
        {"no_data_line", "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nWIDTH 1\nPOINTS 1\n"},
        {"repeated_points_last_wins",
         "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nPOINTS 5\nPOINTS 2\nDATA ascii\n1 2 3\n4 5 6\n"},
        // PCL splits header lines at spaces, tabs and carriage returns only, and takes
        // the first letter of a type.
        {"type_by_first_letter_and_sizes_split_at_tabs",
         "FIELDS x y z\nSIZE 4\t4 4\v\nTYPE Float F F\nWIDTH 1\nPOINTS 1\nDATA ascii\n1 2 3\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = testPath(std::string("lenient_") + c.name + ".pcd");
        writeFile(path, c.bytes);
        pcl::PointCloud<pcl::PointXYZ> direct;
        ASSERT_EQ(pcl::io::loadPCDFile(path, direct), 0);
        ReadResult r = readPcd(path);
        EXPECT_FALSE(r.error) << r.firstError;
        ASSERT_EQ(std::size_t(r.output->GetNumberOfPoints()), direct.size());
        for (vtkIdType i = 0; i < r.output->GetNumberOfPoints(); ++i)
        {
            double p[3];
            r.output->GetPoint(i, p);
            EXPECT_EQ(float(p[0]), direct[std::size_t(i)].x);
            EXPECT_EQ(float(p[1]), direct[std::size_t(i)].y);
            EXPECT_EQ(float(p[2]), direct[std::size_t(i)].z);
        }
    }
}

// Number forms in the header's counts and viewpoint, read by the check as PCL's
// stream reads them: the reader gives what PCL gives, or fails where PCL fails.
TEST(PcdReaderWriter, HeaderNumberFormsReadAsPclReadsThem)
{
    const char* const forms[] = {
        "3",   "+3", "03", "3.", "3e0", "0x3", "-3", ".5", "1e400", "-0", "99999999999999999999",
        "3abc"};
    for (const char* form : forms)
    {
        SCOPED_TRACE(form);
        for (const std::string& header :
             {std::string("WIDTH ") + form + "\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\n",
              std::string("WIDTH 3\nHEIGHT 1\nVIEWPOINT 0 0 ") + form + " 1 0 0 0\n"})
        {
            const std::string path = testPath("number_form.pcd");
            writeFile(path, "VERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\n" +
                                header + "POINTS 3\nDATA ascii\n1 2 3\n4 5 6\n7 8 9\n");
            pcl::PointCloud<pcl::PointXYZ> direct;
            const bool pclRead = pcl::io::loadPCDFile(path, direct) == 0;
            ReadResult r = readPcd(path);
            EXPECT_EQ(!r.error, pclRead) << header << r.firstError;
            if (pclRead && !r.error)
                EXPECT_EQ(std::size_t(r.output->GetNumberOfPoints()), direct.size());
        }
    }
}

TEST(PcdReaderWriter, MissingFileAndFileNameAreErrors)
{
    ReadResult missing = readPcd(testPath("does_not_exist.pcd"));
    EXPECT_TRUE(missing.error);
    EXPECT_EQ(missing.output->GetNumberOfPoints(), 0);

    vtkNew<vtkVelaPCDReader> reader;
    vtkNew<ErrorObserver> readerErrors;
    readerErrors->observe(reader);
    reader->Update();
    EXPECT_TRUE(readerErrors->errorContains("A File Name must be specified."));

    vtkNew<vtkVelaPCDWriter> writer;
    vtkNew<ErrorObserver> writerErrors;
    writerErrors->observe(writer);
    writer->SetInputData(makeCloud(3, false, false));
    writer->Update();
    EXPECT_TRUE(writerErrors->errorContains("A File Name must be specified."));
}

TEST(PcdReaderWriter, WriteFailureIsReportedThroughVtk)
{
    EXPECT_FALSE(writePcd(makeCloud(3, true, true), testPath("no_such_dir/out.pcd")));
    vtkNew<vtkPolyData> empty;
    EXPECT_FALSE(writePcd(empty, testPath("no_such_dir/empty.pcd")));
}

TEST(PcdReaderWriter, FileNameSetterAndPrintSelf)
{
    vtkNew<vtkVelaPCDReader> reader;
    EXPECT_EQ(reader->GetFileName(), nullptr);
    reader->SetFileName("a.pcd");
    const vtkMTimeType t = reader->GetMTime();
    reader->SetFileName("a.pcd");
    EXPECT_EQ(reader->GetMTime(), t);
    std::ostringstream os;
    reader->Print(os);
    EXPECT_NE(os.str().find("FileName: a.pcd"), std::string::npos);
}
