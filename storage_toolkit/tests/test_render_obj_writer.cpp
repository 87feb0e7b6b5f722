// TObjWriter, created through the real storage toolkit. It renders through VTK's
// OBJ exporter, so this program needs an X server (xvfb-run).
#include "StorageTestSupport.h"

#include "StdStreamCapture.h"
#include "TVelaReader.h"
#include "TVelaWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>

#include <cmath>

namespace
{
class ObjWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writer = createByClassId<TVelaWriter>("TObjWriter");
        reader = createByClassId<TVelaReader>("TObjReader");
        ASSERT_TRUE(writer && reader) << "the storage toolkit was not loaded";
        mesh = sphereMesh();
        property->SetColor(1.0, 0.5, 0.25);
        TVDPolyDataGroupElement model;
        model.name = "cup";
        model.modelPolyData = mesh;
        model.modelProperty = property;
        doc.setActivePdge(doc.addPdge(model));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<TVelaWriter> writer;
    std::unique_ptr<TVelaReader> reader;
    vtkSmartPointer<vtkPolyData> mesh;
    vtkNew<vtkProperty> property;
    TVelaDocument doc;
};
} // namespace

TEST_F(ObjWriter, OffersWavefrontFiles)
{
    EXPECT_EQ(writer->getFileFilters(), QStringList("*.obj"));
    EXPECT_EQ(writer->getFileDescriptions(), QStringList("Wavefront File"));
    for (const char* name : {"cup.obj", "cup.OBJ", "/out/cup.Obj"})
        EXPECT_TRUE(writer->canWrite(name)) << name;
    for (const char* name : {"cup.mtl", "cup", "cup.obj.bak"})
        EXPECT_FALSE(writer->canWrite(name)) << name;
}

TEST_F(ObjWriter, WritesGeometryAndMaterialThatOtherToolsRead)
{
    ASSERT_TRUE(writer->write(path("cup.OBJ"), &doc));
    // The exporter adds its own lower-case endings to the prefix.
    EXPECT_TRUE(QFileInfo(path("cup.obj")).isFile());
    EXPECT_TRUE(QFileInfo(path("cup.mtl")).isFile());

    vtkNew<vtkOBJReader> vtkReader;
    vtkReader->SetFileName(path("cup.obj").toLocal8Bit().constData());
    vtkReader->Update();
    EXPECT_EQ(vtkReader->GetOutput()->GetNumberOfPoints(), mesh->GetNumberOfPoints());
    EXPECT_EQ(vtkReader->GetOutput()->GetNumberOfCells(), mesh->GetNumberOfCells());

    QFile material(path("cup.mtl"));
    ASSERT_TRUE(material.open(QIODevice::ReadOnly));
    EXPECT_TRUE(material.readAll().contains("Kd 1 0.5 0.25")); // the model's own colour

    std::unique_ptr<TVelaDocument> back(reader->read(path("cup.obj")));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->getNumOfPdges(), 1);
    EXPECT_EQ(back->getPdgeModelPolyData(1)->GetNumberOfPoints(), mesh->GetNumberOfPoints());
    EXPECT_EQ(back->getPdgeModelPolyData(1)->GetNumberOfPolys(), mesh->GetNumberOfPolys());
}

TEST_F(ObjWriter, FailuresReturnFalse)
{
    {
        StdStreamCapture vtkErrors(2);
        EXPECT_FALSE(writer->write(path("no/such/folder/cup.obj"), &doc));
        vtkErrors.finish();
    }
    EXPECT_FALSE(QFileInfo::exists(path("no/such/folder/cup.obj")));

    EXPECT_FALSE(writer->write(path("cup.ply"), &doc));
    EXPECT_FALSE(QFileInfo::exists(path("cup.ply")));

    TVelaDocument empty;
    EXPECT_FALSE(writer->write(path("empty.obj"), &empty));
    EXPECT_FALSE(writer->write(path("null.obj"), nullptr));
    EXPECT_FALSE(QFileInfo::exists(path("empty.obj")));
}

TEST_F(ObjWriter, WrittenFilesReadBackWithTheSamePointsAndArrays)
{
    const std::pair<const char*, vtkPolyData*> cases[] = {{"mesh", mesh}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        TVelaDocument one;
        TVDPolyDataGroupElement model;
        model.name = c.first;
        model.modelPolyData = c.second;
        model.modelProperty = property;
        one.setActivePdge(one.addPdge(model));
        const QString file = path(QString(c.first) + ".obj");
        ASSERT_TRUE(writer->write(file, &one));
        std::unique_ptr<TVelaDocument> back(reader->read(file));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->getNumOfPdges(), 1);
        vtkPolyData* pd = back->getPdgeModelPolyData(1);
        ASSERT_EQ(pd->GetNumberOfPoints(), c.second->GetNumberOfPoints());
        vtkIdType differing = 0;
        for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
        {
            double p[3];
            double q[3];
            c.second->GetPoint(i, p);
            pd->GetPoint(i, q);
            for (int k = 0; k < 3; ++k)
                differing += std::fabs(p[k] - q[k]) < 1e-6 ? 0 : 1;
        }
        EXPECT_EQ(differing, 0);
        // The mesh's normals come back under the name every reader gives them.
        vtkDataArray* expected = c.second->GetPointData()->GetNormals();
        if (!expected)
            continue;
        vtkDataArray* normals = pd->GetPointData()->GetArray("Normals");
        ASSERT_TRUE(normals);
        ASSERT_EQ(normals->GetNumberOfTuples(), expected->GetNumberOfTuples());
        ASSERT_EQ(normals->GetNumberOfComponents(), 3);
        differing = 0;
        for (vtkIdType t = 0; t < expected->GetNumberOfTuples(); ++t)
            for (int k = 0; k < 3; ++k)
                differing +=
                    std::fabs(expected->GetComponent(t, k) - normals->GetComponent(t, k)) < 1e-6
                        ? 0
                        : 1;
        EXPECT_EQ(differing, 0);
    }
}
