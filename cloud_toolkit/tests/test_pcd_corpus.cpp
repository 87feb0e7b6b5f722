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

#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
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
    const std::uint8_t* at = blob.data.data() + point * blob.point_step + field.offset;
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

bool sameFloat(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || float(a) == float(b);
}

// The packed colour of a point, as PCL keeps it in its rgb field.
void expectColour(const pcl::PCLPointCloud2& blob, const pcl::PCLPointField& rgb, std::size_t point,
                  std::size_t at, vtkDataArray* colours)
{
    std::uint32_t packed = 0;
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
        if (finite || blob.is_dense)
            kept.push_back(i);
    }
    return kept;
}

class PcdCorpus : public testing::TestWithParam<std::string>
{
};

TEST_P(PcdCorpus, ReadsAsPclReadsIt)
{
    const QString file = QString::fromStdString(GetParam());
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
    ASSERT_EQ(std::size_t(pd->GetNumberOfPoints()), kept.size());

    const char* const axes[] = {"x", "y", "z"};
    const char* const normalAxes[] = {"normal_x", "normal_y", "normal_z"};
    vtkDataArray* normals = pd->GetPointData()->GetArray("Normals");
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

std::vector<std::string> corpusFiles()
{
    std::vector<std::string> files;
    const QDir folder(PCD_CORPUS_DIR);
    for (const QString& name : folder.entryList({"*.pcd"}, QDir::Files, QDir::Name))
        files.push_back(folder.filePath(name).toStdString());
    return files;
}

INSTANTIATE_TEST_SUITE_P(Files, PcdCorpus, testing::ValuesIn(corpusFiles()),
                         [](const testing::TestParamInfo<std::string>& info)
                         {
                             return QFileInfo(QString::fromStdString(info.param))
                                 .completeBaseName()
                                 .replace(QRegExp("[^A-Za-z0-9]"), "_")
                                 .toStdString();
                         });

// A cloud of n points with the arrays asked for.
vtkSmartPointer<vtkPolyData> cloudWith(bool normals, bool colours)
{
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
    EXPECT_LT(CloudTest::maxPointDistance(pd, cloud), 1e-6);
    for (const char* name : {"Normals", "RGB"})
    {
        SCOPED_TRACE(name);
        vtkDataArray* written = cloud->GetPointData()->GetArray(name);
        vtkDataArray* back = pd->GetPointData()->GetArray(name);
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
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    auto reader = pcdReader();
    ASSERT_TRUE(reader) << "the cloud toolkit was not loaded from bin/plugins";
    const QString file = dir.filePath("locked.pcd");
    ASSERT_TRUE(QFile::copy(QDir(PCD_CORPUS_DIR).filePath("pcl_xyz_ascii.pcd"), file));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    WarningLog log;
    EXPECT_EQ(reader->read(file), nullptr);
    EXPECT_TRUE(log.contains(
        QString("TPcdReader::read(): can't read %1: it cannot be opened for reading").arg(file)));
}
} // namespace
