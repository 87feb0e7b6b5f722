/*
 * Tests VTKUtil's OBJ export, its general write and read round trip, and its rectangle prop
 * picking, using small plane meshes and an off-screen sphere. The export tests check which files
 * appear next to the target path and count vertex lines in the OBJ. The picking fixture renders
 * once in SetUp, so every pick test queries a renderer that has already drawn its frame.
 */
#include "VTKUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

namespace
{
// A plane at 2 by 2 resolution has 3 by 3 = 9 points and 4 quads; the deep copy keeps the mesh
// independent of the source.
vtkSmartPointer<vtkPolyData> makeMesh(double shift)
{
    vtkNew<vtkPlaneSource> plane;
    plane->SetResolution(2, 2);
    plane->SetCenter(shift, 0, 0);
    plane->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(plane->GetOutput());
    return mesh;
}

// Returns -1 when the file cannot be opened, so a failed open cannot pass as zero matches; the
// prefix "v " counts only vertex lines.
int countLinesStartingWith(const QString& path, const QByteArray& prefix)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int n = 0;
    while (!f.atEnd())
        if (f.readLine().startsWith(prefix))
            ++n;
    return n;
}

bool writeObj(vtkDataObject* obj, const QString& path)
{
    // The path is passed in local 8-bit encoding.
    return VTKUtil::writeOBJFile(obj, path.toLocal8Bit().constData());
}
} // namespace

TEST(VTKUtilObjExport, WritesObjAndMaterialBesideIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mesh.obj");
    ASSERT_TRUE(writeObj(makeMesh(0), path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("mesh.mtl")));
    // One vertex line for each point of the 9-point mesh.
    EXPECT_EQ(countLinesStartingWith(path, "v "), 9);

    // The general writer takes the same road for ".obj", and the OBJ reader reads it back.
    const QString general = dir.filePath("general.obj");
    ASSERT_TRUE(
        VTKUtil::writeGeneralDataObjectFile(makeMesh(0), general.toLocal8Bit().constData()));
    vtkSmartPointer<vtkDataObject> obj;
    // TakeReference adopts the returned object without adding a reference, so the smart pointer
    // frees it.
    obj.TakeReference(VTKUtil::readGeneralDataObjectFile(general.toLocal8Bit().constData()));
    auto* pd = vtkPolyData::SafeDownCast(obj);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->GetNumberOfPoints(), 9);
    EXPECT_EQ(pd->GetNumberOfPolys(), 4);
}

TEST(VTKUtilObjExport, MultiBlockWritesEveryPolyDataBlock)
{
    QTemporaryDir dir;
    vtkNew<vtkMultiBlockDataSet> blocks;
    blocks->SetBlock(0, makeMesh(0));
    vtkNew<vtkImageData> image;
    image->SetDimensions(2, 2, 1);
    blocks->SetBlock(1, image);
    blocks->SetBlock(2, makeMesh(5));
    const QString path = dir.filePath("scene.obj");
    ASSERT_TRUE(writeObj(blocks, path));
    // Two 9-point meshes give 18 vertex lines; the image block between them adds none.
    EXPECT_EQ(countLinesStartingWith(path, "v "), 18);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("scene.mtl")));
}

TEST(VTKUtilObjExport, RefusesOtherDataAndUnwritablePaths)
{
    QTemporaryDir dir;
    vtkNew<vtkImageData> image;
    image->SetDimensions(2, 2, 1);
    // Image data is refused, and neither the OBJ nor the MTL file is left behind.
    EXPECT_FALSE(writeObj(image, dir.filePath("image.obj")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("image.obj")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("image.mtl")));

    // A plain file named blocker means the path blocker/ cannot be used as a directory, so the
    // write must fail.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(writeObj(makeMesh(0), dir.filePath("blocker/mesh.obj")));
}

// A sphere of radius 1 at the origin seen at 10 pixels per unit: its centre is at
// pixel (100, 100) and its silhouette reaches about 10 pixels around it.
class VTKUtilPicking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vtkNew<vtkSphereSource> sphere;
        sphere->SetThetaResolution(24);
        sphere->SetPhiResolution(24);
        vtkNew<vtkPolyDataMapper> mapper;
        mapper->SetInputConnection(sphere->GetOutputPort());
        actor->SetMapper(mapper);
        renderer->AddActor(actor);
        vtkCamera* camera = renderer->GetActiveCamera();
        camera->ParallelProjectionOn();
        camera->SetPosition(0, 0, 10);
        camera->SetFocalPoint(0, 0, 0);
        camera->SetViewUp(0, 1, 0);
        camera->SetParallelScale(10);
        renderer->ResetCameraClippingRange();
        window->SetOffScreenRendering(1);
        window->SetSize(200, 200);
        window->AddRenderer(renderer);
        window->Render();
    }

    vtkNew<vtkActor> actor;
    vtkNew<vtkRenderer> renderer;
    vtkNew<vtkRenderWindow> window;
};

TEST_F(VTKUtilPicking, RectangleAroundThePropHitsIt)
{
    // A 10-pixel square around the centre pixel lies on the sphere.
    EXPECT_EQ(VTKUtil::pickPropWithinRect(95, 95, 105, 105, renderer), actor.GetPointer());
}

TEST_F(VTKUtilPicking, OnlyACornerSampleOnThePropStillFindsIt)
{
    // Centre (145, 145) and the inner samples miss; the corner (100, 100) hits. The
    // corners are given in reverse order.
    EXPECT_EQ(VTKUtil::pickPropWithinRect(190, 190, 100, 100, renderer), actor.GetPointer());
}

TEST_F(VTKUtilPicking, EmptyRectangleHitsNothing)
{
    // This square lies well outside the silhouette, which reaches about 10 pixels around (100,
    // 100); a null renderer also gives null.
    EXPECT_EQ(VTKUtil::pickPropWithinRect(150, 150, 190, 190, renderer), nullptr);
    EXPECT_EQ(VTKUtil::pickPropWithinRect(0, 0, 10, 10, nullptr), nullptr);
}
