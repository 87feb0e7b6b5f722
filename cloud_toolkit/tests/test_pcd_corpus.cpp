// The PCD reader beside PCL's own reader over the corpus of PCD files kept with the
// tests: every file PCL reads gives the same points, normals and colours through the
// plug-in; the writer's files read back unchanged; a file that cannot be opened is
// reported as such.
#include "CloudToolkitTestSupport.h"
#include "TVelaDocument.h"
#include "TVelaReader.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"
#include "WarningLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pcl/PCLPointCloud2.h>
#include <pcl/io/pcd_io.h>
#include <pcl/point_types.h>

#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <unistd.h>

namespace
{
// Created with no parent and owned by the unique_ptr. It is null when the toolkit is not loaded,
// which callers assert on.
std::unique_ptr<TVelaReader> pcdReader()
{
    return std::unique_ptr<TVelaReader>(qobject_cast<TVelaReader*>(
        TVelaToolkitMananger::getInst()->createObject("TPcdReader", nullptr)));
}

std::unique_ptr<TVelaWriter> pcdWriter()
{
    return std::unique_ptr<TVelaWriter>(qobject_cast<TVelaWriter*>(
        TVelaToolkitMananger::getInst()->createObject("TPcdWriter", nullptr)));
}

// The value of a field of a point of PCL's blob as a double.
double fieldValue(const pcl::PCLPointCloud2& blob, const pcl::PCLPointField& field,
                  std::size_t point)
{
    // Points lie row by row, point_step bytes apart, with the field at a fixed offset inside each
    // point. For example point 2 with a step of 16 and an offset of 8 starts at byte 40.
    const std::uint8_t* at = blob.data.data() + point * blob.point_step + field.offset;
    // Multi-byte values are copied out with memcpy because the blob's bytes need not be aligned
    // for the type; single bytes are read in place.
    switch (field.datatype)
    {
    case pcl::PCLPointField::INT8:
        return *reinterpret_cast<const std::int8_t*>(at);
    case pcl::PCLPointField::UINT8:
        return *at;
    case pcl::PCLPointField::INT16:
    {
        std::int16_t v;
        std::memcpy(&v, at, 2);
        return v;
    }
    case pcl::PCLPointField::UINT16:
    {
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return v;
    }
    case pcl::PCLPointField::INT32:
    {
        std::int32_t v;
        std::memcpy(&v, at, 4);
        return v;
    }
    case pcl::PCLPointField::UINT32:
    {
        std::uint32_t v;
        std::memcpy(&v, at, 4);
        return v;
    }
    case pcl::PCLPointField::FLOAT64:
    {
        double v;
        std::memcpy(&v, at, 8);
        return v;
    }
    // FLOAT32, and any type not listed above, is read as a 4-byte float.
    default:
    {
        float v;
        std::memcpy(&v, at, 4);
        return v;
    }
    }
}

const pcl::PCLPointField* findField(const pcl::PCLPointCloud2& blob, const char* name)
{
    for (const pcl::PCLPointField& field : blob.fields)
        if (field.name == name)
            return &field;
    return nullptr;
}

// Both sides are narrowed to float, because the file holds floats while VTK may hand back doubles.
// A NaN on both sides counts as equal.
bool sameFloat(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || float(a) == float(b);
}

// The packed colour of a point, as PCL keeps it in its rgb field.
void expectColour(const pcl::PCLPointCloud2& blob, const pcl::PCLPointField& rgb, std::size_t point,
                  std::size_t at, vtkDataArray* colours)
{
    // PCL packs red, green and blue into the low three bytes of the 32-bit rgb field. For example
    // 0x00FF8040 gives 255, 128 and 64.
    std::uint32_t packed = 0;
    // The bytes are copied as an unsigned integer whatever datatype the field declares, so the
    // packed bits are read unchanged.
    std::memcpy(&packed, blob.data.data() + point * blob.point_step + rgb.offset, 4);
    const auto id = vtkIdType(at);
    EXPECT_EQ(colours->GetComponent(id, 0), (packed >> 16) & 0xff);
    EXPECT_EQ(colours->GetComponent(id, 1), (packed >> 8) & 0xff);
    EXPECT_EQ(colours->GetComponent(id, 2), packed & 0xff);
}

// The points PCL hands on: a cloud not marked dense loses its points with a
// non-finite coordinate.
std::vector<std::size_t> keptPoints(const pcl::PCLPointCloud2& blob)
{
    std::vector<std::size_t> kept;
    const std::size_t n = std::size_t(blob.width) * blob.height;
    for (std::size_t i = 0; i < n; ++i)
    {
        bool finite = true;
        for (const char* axis : {"x", "y", "z"})
            finite = finite && std::isfinite(fieldValue(blob, *findField(blob, axis), i));
        // A dense cloud keeps every point, finite or not. In a non-dense cloud of three points
        // whose point 1 has a NaN z, the kept list is {0, 2}.
        if (finite || blob.is_dense)
            kept.push_back(i);
    }
    return kept;
}

class PcdCorpus : public testing::TestWithParam<std::string>
{
};

// The file reads through the plug-in with the points, normals and colours PCL reads.
void expectReadsAsPcl(const QString& file)
{
    // PCL's own read is the reference. A corpus file PCL cannot read fails here instead of being
    // compared.
    pcl::PCLPointCloud2 blob;
    ASSERT_EQ(pcl::PCDReader().read(QFile::encodeName(file).toStdString(), blob), 0)
        << "PCL itself does not read the corpus file";
    auto reader = pcdReader();
    ASSERT_TRUE(reader) << "the cloud toolkit was not loaded from bin/plugins";
    std::unique_ptr<TVelaDocument> doc(reader->read(file));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->getNumOfPdges(), 1);
    vtkPolyData* pd = doc->getPdgeModelPolyData(doc->getPdgeObjId(0));
    const std::vector<std::size_t> kept = keptPoints(blob);
    // The plug-in's k-th point is compared with blob point kept[k], so the counts must match
    // first.
    ASSERT_EQ(std::size_t(pd->GetNumberOfPoints()), kept.size());

    const char* const axes[] = {"x", "y", "z"};
    const char* const normalAxes[] = {"normal_x", "normal_y", "normal_z"};
    vtkDataArray* normals = pd->GetPointData()->GetArray("Normals");
    // The plug-in must add a normals array exactly when the file has normal_x, and a colour array
    // exactly when it has rgb.
    EXPECT_EQ(normals != nullptr, findField(blob, "normal_x") != nullptr);
    const pcl::PCLPointField* rgb = findField(blob, "rgb");
    vtkDataArray* colours = pd->GetPointData()->GetArray("RGB");
    EXPECT_EQ(colours != nullptr, rgb != nullptr);
    if (colours)
        EXPECT_EQ(colours->GetDataType(), VTK_UNSIGNED_CHAR);
    if (normals)
        EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    for (std::size_t k = 0; k < kept.size(); ++k)
    {
        SCOPED_TRACE(k);
        const std::size_t i = kept[k];
        double p[3];
        pd->GetPoint(vtkIdType(k), p);
        for (int a = 0; a < 3; ++a)
            EXPECT_PRED2(sameFloat, p[a], fieldValue(blob, *findField(blob, axes[a]), i));
        if (normals)
            for (int a = 0; a < 3; ++a)
                EXPECT_PRED2(sameFloat, normals->GetComponent(vtkIdType(k), a),
                             fieldValue(blob, *findField(blob, normalAxes[a]), i));
        if (colours)
            expectColour(blob, *rgb, i, k, colours);
    }
}

TEST_P(PcdCorpus, ReadsAsPclReadsIt)
{
    expectReadsAsPcl(QString::fromStdString(GetParam()));
}

// Only regular files matching *.pcd in PCD_CORPUS_DIR are used, sorted by name. An empty folder
// gives no test instances.
std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    const QDir folder(PCD_CORPUS_DIR);
    for (const QString& name : folder.entryList({"*.pcd"}, QDir::Files, QDir::Name))
        files.push_back(folder.filePath(name).toStdString());
    return files;
}

// Test names may hold only letters, digits and underscores, so every other character of the base
// name becomes an underscore. For example pcl_xyz_ascii.pcd gives pcl_xyz_ascii.
INSTANTIATE_TEST_SUITE_P(Files, PcdCorpus, testing::ValuesIn(corpusFiles()),
                         [](const testing::TestParamInfo<std::string>& info)
                         {
                             return QFileInfo(QString::fromStdString(info.param))
                                 .completeBaseName()
                                 .replace(QRegExp("[^A-Za-z0-9]"), "_")
                                 .toStdString();
                         });

// PCL's own writers' files, of each form, point type and size, read as PCL reads them.
enum class PclForm
{
    Ascii,
    Binary,
    Compressed
};

// Coordinates are derived from the index: point 4 gets x 2, y −0.25 and z 1.5. Normals are the
// unit vector (0, 0.6, 0.8), and colour 4 is (40, 196, 19).
template <typename Point>
void savePcl(const std::string& path, PclForm form, std::uint32_t width, std::uint32_t height)
{
    pcl::PointCloud<Point> cloud;
    cloud.width = width;
    cloud.height = height;
    // The 0 x 1 size gives an empty cloud, so the readers also meet a file with no points.
    cloud.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < cloud.size(); ++i)
    {
        cloud[i].x = 0.5f * float(i);
        cloud[i].y = -0.25f * float(i % 3);
        cloud[i].z = 1.0f + 0.125f * float(i);
        // if constexpr writes normal and colour fields only for point types that have them, so a
        // single template serves all four types.
        if constexpr (pcl::traits::has_normal_v<Point>)
        {
            cloud[i].normal_x = 0.0f;
            cloud[i].normal_y = 0.6f;
            cloud[i].normal_z = 0.8f;
        }
        if constexpr (pcl::traits::has_color_v<Point>)
        {
            cloud[i].r = std::uint8_t(10 * i);
            cloud[i].g = std::uint8_t(200 - i);
            cloud[i].b = std::uint8_t(7 + 3 * i);
        }
    }
    const int result = form == PclForm::Ascii ? pcl::io::savePCDFileASCII(path, cloud)
                       : form == PclForm::Binary
                           ? pcl::io::savePCDFileBinary(path, cloud)
                           : pcl::io::savePCDFileBinaryCompressed(path, cloud);
    ASSERT_EQ(result, 0) << path;
}

// Pairs a name for the test title with savePcl instantiated for one point type.
struct PclWritten
{
    const char* name;
    void (*save)(const std::string&, PclForm, std::uint32_t, std::uint32_t);
};

const PclWritten pclTypes[] = {{"xyz", savePcl<pcl::PointXYZ>},
                               {"xyzrgb", savePcl<pcl::PointXYZRGB>},
                               {"pointnormal", savePcl<pcl::PointNormal>},
                               {"xyzrgbnormal", savePcl<pcl::PointXYZRGBNormal>}};

class PclWrittenFiles
    : public testing::TestWithParam<std::tuple<PclWritten, PclForm, std::pair<int, int>>>
{
};

TEST_P(PclWrittenFiles, ReadAsPclReadsThem)
{
    // The temporary folder and the file in it are removed when dir leaves scope.
    const auto& [type, form, size] = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath("cloud.pcd");
    type.save(QFile::encodeName(file).toStdString(), form, size.first, size.second);
    expectReadsAsPcl(file);
}

// Four point types, three forms and four sizes combine into 48 cases, named like
// xyzrgb_binary_3x2.
INSTANTIATE_TEST_SUITE_P(
    Writers, PclWrittenFiles,
    testing::Combine(testing::ValuesIn(pclTypes),
                     testing::Values(PclForm::Ascii, PclForm::Binary, PclForm::Compressed),
                     testing::Values(std::make_pair(0, 1), std::make_pair(1, 1),
                                     std::make_pair(7, 1), std::make_pair(3, 2))),
    [](const auto& info)
    {
        const PclForm form = std::get<1>(info.param);
        const auto size = std::get<2>(info.param);
        return std::string(std::get<0>(info.param).name) + "_" +
               (form == PclForm::Ascii    ? "ascii"
                : form == PclForm::Binary ? "binary"
                                          : "compressed") +
               "_" + std::to_string(size.first) + "x" + std::to_string(size.second);
    });

// Files on which PCL's reader would read or write outside its buffers: the plug-in
// gives no document and says the file is malformed, and nothing crashes.
TEST(PcdDamaged, FilesPclWouldOverrunItsBuffersOnAreRefused)
{
    QTemporaryDir dir;
    auto reader = pcdReader();
    ASSERT_TRUE(reader) << "the cloud toolkit was not loaded from bin/plugins";
    const QString compressedPath = dir.filePath("good.pcd");
    // A valid compressed file of seven points is the base that two of the damaged cases are cut
    // from.
    savePcl<pcl::PointXYZ>(QFile::encodeName(compressedPath).toStdString(), PclForm::Compressed, 7,
                           1);
    QFile good(compressedPath);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray compressed = good.readAll();
    const QByteArray data = "DATA binary_compressed\n";
    // In a binary_compressed PCD the block right after the DATA line starts with two 4-byte sizes,
    // compressed then uncompressed. block + 4 is therefore the uncompressed size, which the next
    // copy sets to zero.
    const int block = compressed.indexOf(data) + data.size();

    QByteArray uncompressedZero = compressed;
    uncompressedZero.replace(block + 4, 4, QByteArray(4, '\0'));
    QByteArray keptByALaterDataLine = uncompressedZero;
    // Puts a second DATA line with an unknown kind straight after the real one, ahead of the
    // block.
    keptByALaterDataLine.insert(block, "DATA brmat\n");
    // The shared x, y, z float header for the two cases written by hand.
    const QByteArray header = "FIELDS x y z\nSIZE 4 4 4\nTYPE F F F\n";
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        // A repeated header after DATA, whose last DATA line keeps the compressed kind
        // of an earlier one, and a block that decompresses to nothing.
        {"repeated_header_and_empty_block",
         QByteArray::fromBase64(
             "I2ZvZAs4AApGSUVMRFP/T1VOU3Q2bG9jYWxlNSAwClBPSU5UUyA3CkRBVEEgYnJtYXQKVkVSU0lP"
             "TiAwLjcKRklFTERT/09VTlN0NmxvY2FsZTUgMApQT0lOVFMgNwpEQVRBIGJpbmFyeV9jb21wcmVz"
             "c2VkCzgAAABUAAAAAQAAQI4AgYA/IAUDAAAAQANAIIAgAwCg4vz/AAAAAAAwLjcKRklFTERT/09V"
             "TlN0NmxvY2FsZTUgMCNmb2QLOAAKRklFTERT/09VTlN0NmxvY2FsZTUgMApQT0lOVFMgNwpEQVRB"
             "IGJybWF0ChAAAAAAAAAAVkVSU0lPTiAKAAAwLgC4VFM3")},
        {"uncompressed_size_zero", uncompressedZero},
        {"compressed_kind_kept_by_a_later_data_line", keptByALaterDataLine},
        {"negative_count_of_a_float_field",
         header + "COUNT 1 -1 1\nPOINTS 2\nDATA binary\n" + QByteArray(64, '\0')},
        {"fields_grown_after_points",
         header + "POINTS 1\nFIELDS x y z w\nSIZE 4 4 4 4\nTYPE F F F F\nDATA ascii\n1 2 3 4\n"},
    };
    // Each case goes to its own file. The reader must return no document and log that exact
    // malformed-file message.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString(c.name) + ".pcd");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        // Collects the warnings issued while it is in scope, so each case sees only its own
        // messages.
        WarningLog log;
        EXPECT_EQ(reader->read(file), nullptr);
        EXPECT_TRUE(
            log.contains(QString("TPcdReader::read(): can't read %1: malformed file").arg(file)))
            << log.messages().join("\n").toStdString();
    }
}

// A cloud of n points with the arrays asked for.
vtkSmartPointer<vtkPolyData> cloudWith(bool normals, bool colours)
{
    // Forty points on a sphere of radius 2, with float "Normals" only when asked.
    auto cloud = CloudTest::spherePoints(40, 2.0, normals);
    if (colours)
    {
        vtkNew<vtkUnsignedCharArray> rgb;
        rgb->SetName("RGB");
        rgb->SetNumberOfComponents(3);
        rgb->SetNumberOfTuples(cloud->GetNumberOfPoints());
        for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i)
            for (int c = 0; c < 3; ++c)
                rgb->SetComponent(i, c, (i * 37 + c * 91) % 256);
        // Set as the point scalars under the name "RGB", the name the writer's round trip is
        // checked by.
        cloud->GetPointData()->SetScalars(rgb);
    }
    return cloud;
}

struct RoundTrip
{
    const char* name;
    bool normals;
    bool colours;
};

class PcdRoundTrip : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(PcdRoundTrip, TheWritersFileReadsBackUnchanged)
{
    QTemporaryDir dir;
    auto reader = pcdReader();
    auto writer = pcdWriter();
    ASSERT_TRUE(reader && writer) << "the cloud toolkit was not loaded from bin/plugins";
    const auto cloud = cloudWith(GetParam().normals, GetParam().colours);
    TVelaDocument doc;
    doc.setActivePdge(doc.addPdge(CloudTest::model("cloud", cloud)));
    const QString file = dir.filePath("cloud.pcd");
    ASSERT_TRUE(writer->write(file, &doc));

    std::unique_ptr<TVelaDocument> read(reader->read(file));
    ASSERT_TRUE(read);
    vtkPolyData* pd = read->getPdgeModelPolyData(read->getPdgeObjId(0));
    ASSERT_EQ(pd->GetNumberOfPoints(), cloud->GetNumberOfPoints());
    // Coordinates pass through the file, so the test asks only for a tiny distance rather than
    // exact equality.
    EXPECT_LT(CloudTest::maxPointDistance(pd, cloud), 1e-6);
    for (const char* name : {"Normals", "RGB"})
    {
        SCOPED_TRACE(name);
        vtkDataArray* written = cloud->GetPointData()->GetArray(name);
        vtkDataArray* back = pd->GetPointData()->GetArray(name);
        // An array must come back exactly when it was written. The loop then checks three
        // components per point, with colours as unsigned char and normals as float.
        ASSERT_EQ(back != nullptr, written != nullptr);
        if (!written)
            continue;
        EXPECT_EQ(back->GetNumberOfComponents(), 3);
        EXPECT_EQ(back->GetDataType(), std::string(name) == "RGB" ? VTK_UNSIGNED_CHAR : VTK_FLOAT);
        for (vtkIdType i = 0; i < cloud->GetNumberOfPoints(); ++i)
            for (int c = 0; c < 3; ++c)
                ASSERT_FLOAT_EQ(float(back->GetComponent(i, c)),
                                float(written->GetComponent(i, c)));
    }
}

// The four cases cover every combination of normals and colours.
INSTANTIATE_TEST_SUITE_P(
    Clouds, PcdRoundTrip,
    testing::Values(RoundTrip{"points", false, false}, RoundTrip{"normals", true, false},
                    RoundTrip{"colours", false, true}, RoundTrip{"normalsAndColours", true, true}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(PcdUnreadable, AFileThatCannotBeOpenedIsReportedSo)
{
    QTemporaryDir dir;
    auto reader = pcdReader();
    ASSERT_TRUE(reader) << "the cloud toolkit was not loaded from bin/plugins";
    const QString folder = dir.filePath("folder.pcd");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both a missing path and a folder named like a PCD file must fail at opening, not at parsing.
    for (const QString& file : {dir.filePath("missing.pcd"), folder})
    {
        WarningLog log;
        EXPECT_EQ(reader->read(file), nullptr);
        EXPECT_TRUE(log.contains(QString("TPcdReader::read(): can't read %1: it cannot be "
                                         "opened for reading")
                                     .arg(file)))
            << log.messages().join("\n").toStdString();
    }
}

TEST(PcdUnreadable, AFileWithoutReadPermissionIsReportedSo)
{
    // The effective user is checked because removed permissions do not stop root from reading.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    auto reader = pcdReader();
    ASSERT_TRUE(reader) << "the cloud toolkit was not loaded from bin/plugins";
    const QString file = dir.filePath("locked.pcd");
    ASSERT_TRUE(QFile::copy(QDir(PCD_CORPUS_DIR).filePath("pcl_xyz_ascii.pcd"), file));
    // An empty permission set removes every read bit, so opening fails even though the copied
    // content is a valid file.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    WarningLog log;
    EXPECT_EQ(reader->read(file), nullptr);
    EXPECT_TRUE(log.contains(
        QString("TPcdReader::read(): can't read %1: it cannot be opened for reading").arg(file)));
}
} // namespace
