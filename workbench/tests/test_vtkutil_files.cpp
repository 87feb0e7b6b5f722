/*
 * Round-trips data through VTKUtil's general file reader and writer, each test in its own
 * temporary folder. Each case writes a 3 x 3-point plane mesh or other data under a file name,
 * reads it back and checks the type, point and cell counts. readBack adopts the reference the
 * reader returns, so every result is released when its smart pointer leaves scope. Other tests
 * cover format choice by extension or by content, multi-block and image data, missing, corrupt and
 * truncated files, unwritable paths, data a format refuses, and point text files checked against
 * the PointFileCases table together with the warnings they log.
 */
#include "PointFileCases.h"
#include "VTKUtil.h"
#include "WarningLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <string>

namespace
{
// Gives the plane as independent poly data: deep-copied, so it outlives the source that made it.
vtkSmartPointer<vtkPolyData> makeMesh()
{
    vtkNew<vtkPlaneSource> plane;
    // Resolution 2 x 2 gives 3 x 3 = 9 points and 4 quads, which are the 9 and 4 the tests expect.
    plane->SetResolution(2, 2);
    plane->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(plane->GetOutput());
    return mesh;
}

// The caller's reference of a read object, released at scope end.
vtkSmartPointer<vtkDataObject> readBack(const QString& path)
{
    vtkSmartPointer<vtkDataObject> obj;
    // TakeReference adopts the reference the reader hands back instead of adding one, so the
    // round-trip test can expect a count of 1; a null result stays a null pointer.
    obj.TakeReference(VTKUtil::readGeneralDataObjectFile(path.toLocal8Bit().constData()));
    return obj;
}

bool write(vtkDataObject* obj, const QString& path)
{
    // Paths go to VTKUtil in the local 8-bit encoding, the same conversion readBack uses.
    return VTKUtil::writeGeneralDataObjectFile(obj, path.toLocal8Bit().constData());
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from this helper on failure, and the calling test
    // goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray head(const QString& path, int n)
{
    QFile f(path);
    // A missing file gives an empty array, so a following contains() check fails instead of
    // crashing.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(n);
}

class VTKUtilFiles : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // A new folder for each test, removed with the fixture, so names can repeat across tests.
    QTemporaryDir dir;
};
} // namespace

TEST_F(VTKUtilFiles, WritesAndReadsBackByExtension)
{
    struct Case
    {
        const char* name;
        vtkIdType polys; // -1: the format stores no cells
    };
    // Upper-case names check that the extension match ignores case; STL gives 8 polygons because
    // each quad is stored as two triangles.
    const Case cases[] = {{"mesh.ply", 4}, {"MODEL.PLY", 4}, {"mesh.stl", 8}, // STL: triangles
                          {"mesh.vtk", 4}, {"mesh.vtp", 4},  {"Mesh.VTP", 4}, {"points.xyz", -1}};
    auto mesh = makeMesh();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(write(mesh, path(c.name)));
        auto obj = readBack(path(c.name));
        auto* pd = vtkPolyData::SafeDownCast(obj);
        ASSERT_NE(pd, nullptr);
        EXPECT_EQ(obj->GetReferenceCount(), 1) << "the caller holds the only reference";
        EXPECT_EQ(pd->GetNumberOfPoints(), 9);
        // Cases marked -1 have no cells to count, so only their 9 points are checked.
        if (c.polys >= 0)
            EXPECT_EQ(pd->GetNumberOfPolys(), c.polys);
        EXPECT_TRUE(QFileInfo::exists(path(c.name)));
    }
}

TEST_F(VTKUtilFiles, VsfAndUnknownNamesUseBinaryLegacyAndAreReadByContent)
{
    auto mesh = makeMesh();
    for (const char* name : {"scan.vsf", "scan.dat"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(write(mesh, path(name)));
        // The header of a binary legacy VTK file carries the word BINARY, which the first 200
        // bytes must contain.
        EXPECT_TRUE(head(path(name), 200).contains("BINARY"));
        auto obj = readBack(path(name));
        auto* pd = vtkPolyData::SafeDownCast(obj);
        ASSERT_NE(pd, nullptr);
        EXPECT_EQ(pd->GetNumberOfPolys(), 4);
    }
    // XML content under a foreign name is recognised as XML first.
    ASSERT_TRUE(write(mesh, path("mesh.vtp")));
    // The rename keeps the XML content under an extension no writer claims, so reading must go by
    // content.
    ASSERT_TRUE(QFile::rename(path("mesh.vtp"), path("mesh.bin")));
    auto obj = readBack(path("mesh.bin"));
    auto* pd = vtkPolyData::SafeDownCast(obj);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->GetNumberOfPolys(), 4);
}

TEST_F(VTKUtilFiles, MultiBlockRoundTripThroughVtm)
{
    vtkNew<vtkMultiBlockDataSet> blocks;
    blocks->SetBlock(0, makeMesh());
    blocks->SetBlock(1, makeMesh());
    ASSERT_TRUE(write(blocks, path("scene.vtm")));
    auto obj = readBack(path("scene.vtm"));
    auto* mb = vtkMultiBlockDataSet::SafeDownCast(obj);
    ASSERT_NE(mb, nullptr);
    EXPECT_EQ(mb->GetNumberOfBlocks(), 2u);
}

TEST_F(VTKUtilFiles, ImageDataKeepsItsTypeThroughLegacyFiles)
{
    vtkNew<vtkImageData> image;
    // Dimensions 3 x 2 x 1 give 6 points; an image data result with 6 points shows the type came
    // back from the legacy file.
    image->SetDimensions(3, 2, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    ASSERT_TRUE(write(image, path("image.vtk")));
    auto obj = readBack(path("image.vtk"));
    auto* img = vtkImageData::SafeDownCast(obj);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetNumberOfPoints(), 6);
}

TEST_F(VTKUtilFiles, MissingAndCorruptFilesGiveNull)
{
    // None of these names exist in the fresh folder; each must read back as null, not as an empty
    // object.
    const char* missing[] = {"none.ply", "none.stl", "none.vtk", "none.vtp",
                             "none.vtm", "none.obj", "none.xyz", "none.dat"};
    for (const char* name : missing)
        EXPECT_EQ(readBack(path(name)), nullptr) << name;

    const char* corrupt[] = {"bad.ply", "bad.stl", "bad.vtk", "bad.vtp", "bad.vtm", "bad.dat"};
    for (const char* name : corrupt)
    {
        // The same unreadable text is tried under every extension, so every reader path meets it.
        writeText(path(name), "this is not a data file\n\x01\x02\x03 garbage\n");
        EXPECT_EQ(readBack(path(name)), nullptr) << name;
    }
    // A truncated XML file of a known type.
    ASSERT_TRUE(write(makeMesh(), path("cut.vtp")));
    QFile cut(path("cut.vtp"));
    // Halving the size cuts the XML document before its end.
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    EXPECT_EQ(readBack(path("cut.vtp")), nullptr);
}

TEST_F(VTKUtilFiles, WritingToAnUnwritablePathFails)
{
    auto mesh = makeMesh();
    vtkNew<vtkMultiBlockDataSet> blocks;
    blocks->SetBlock(0, makeMesh());
    // A plain file where a folder should be: no writer can create anything below it
    // (tests may run as root, so permissions alone would not stop them).
    writeText(path("blocker"), "file");
    // The trailing slash places every target below a plain file, where no folder can be made.
    const QString below = path("blocker/");
    for (const char* name :
         {"a.ply", "A.PLY", "a.stl", "a.xyz", "a.vtk", "a.vsf", "a.vtp", "a.dat"})
        EXPECT_FALSE(write(mesh, below + name)) << name;
    EXPECT_FALSE(write(blocks, below + "a.vtm"));
}

TEST_F(VTKUtilFiles, WritersRefuseDataTheyCannotWrite)
{
    vtkNew<vtkImageData> image;
    image->SetDimensions(2, 2, 1);
    // Image data offered to PLY, STL and OBJ must be refused.
    EXPECT_FALSE(write(image, path("image.ply")));
    EXPECT_FALSE(write(image, path("image.stl")));
    EXPECT_FALSE(write(image, path("image.obj")));
    // The refused OBJ write must leave no file behind.
    EXPECT_FALSE(QFileInfo::exists(path("image.obj")));
    // Null data must also fail.
    EXPECT_FALSE(write(nullptr, path("none.vtk")));
}

TEST_F(VTKUtilFiles, PointFilesGiveOnePointALineOrNameTheRefusedLine)
{
    for (const PointFileCases::Case& c : PointFileCases::cases())
    {
        SCOPED_TRACE(c.name);
        const QString file = path(QString(c.name) + ".xyz");
        writeText(file, QByteArray::fromStdString(c.text));
        WarningLog log;
        const vtkSmartPointer<vtkDataObject> data = readBack(file);
        auto* points = vtkPolyData::SafeDownCast(data);
        // A negative count marks a refused case: null data and exactly one warning naming the file
        // and the reason.
        if (c.points < 0)
        {
            EXPECT_EQ(data, nullptr);
            ASSERT_EQ(log.messages().size(), 1);
            EXPECT_TRUE(log.messages()[0].contains(file)) << log.messages()[0].toStdString();
            EXPECT_TRUE(log.messages()[0].contains(c.refusal)) << log.messages()[0].toStdString();
            continue;
        }
        ASSERT_NE(points, nullptr);
        EXPECT_TRUE(log.messages().isEmpty());
        ASSERT_EQ(points->GetNumberOfPoints(), c.points);
        // One vertex cell per point read, so the count of vertices equals the count of points.
        EXPECT_EQ(points->GetNumberOfVerts(), c.points);
        double p[3];
        // The last point read, index points - 1, must equal the case's expected coordinates.
        points->GetPoint(c.points - 1, p);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p[k], c.last[k]);
    }
}
