// TObjWriter, created through the real storage toolkit. It renders through VTK's
// OBJ exporter, so this program needs an X server (xvfb-run).
#include "StorageTestSupport.h"

#include "StdStreamCapture.h"
#include "TVelaReader.h"
#include "TVelaWriter.h"
#include "VTKUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkOBJImporter.h>
#include <vtkOBJReader.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <map>

namespace
{
// The material statements of a .mtl file: keyword to the number after it.
std::map<QString, double> materialValues(const QString& path)
{
    std::map<QString, double> values;
    QFile file(path);
    // A file that cannot be opened gives an empty map, so the callers' count checks fail instead
    // of reading missing keys.
    if (!file.open(QIODevice::ReadOnly))
        return values;
    for (const QByteArray& line : file.readAll().split('\n'))
    {
        // simplified() trims the line and folds every run of whitespace, a trailing carriage
        // return included, into one space, so splitting on a single space gives clean words.
        const QList<QByteArray> words = line.simplified().split(' ');
        bool number = false;
        // Only lines of exactly two words count: "d 0.35" gives 0.35, while "Kd 1 0.5 0.25" has
        // four words and is skipped; a later line with the same keyword overwrites the earlier
        // value.
        const double value = words.size() == 2 ? words[1].toDouble(&number) : 0.0;
        if (number)
            values[QString(words[0])] = value;
    }
    return values;
}

// The opacity VTK's OBJ importer, a reader of the MTL convention, gives the model.
double importedOpacity(const QString& objPath, const QString& mtlPath)
{
    vtkNew<vtkOBJImporter> importer;
    const QByteArray obj = objPath.toLocal8Bit();
    const QByteArray mtl = mtlPath.toLocal8Bit();
    importer->SetFileName(obj.constData());
    importer->SetFileNameMTL(mtl.constData());
    vtkNew<vtkRenderWindow> window;
    // Off-screen rendering keeps the window hidden; the importer needs this window's renderer to
    // add the actors it builds from the files on Update.
    window->SetOffScreenRendering(1);
    vtkNew<vtkRenderer> renderer;
    window->AddRenderer(renderer);
    importer->SetRenderWindow(window);
    importer->Update();
    // The last actor is taken as the model's; with none, -1 lies outside every opacity, so the
    // caller's comparison fails.
    vtkActor* actor = renderer->GetActors()->GetLastActor();
    return actor ? actor->GetProperty()->GetOpacity() : -1.0;
}

class ObjWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both come from the loaded toolkit by class id; a null from either means it was not
        // loaded, and the assertion ends the test there.
        writer = createByClassId<TVelaWriter>("TObjWriter");
        reader = createByClassId<TVelaReader>("TObjReader");
        ASSERT_TRUE(writer && reader) << "the storage toolkit was not loaded";
        mesh = sphereMesh();
        // This colour is the one the material checks later expect as "Kd 1 0.5 0.25".
        property->SetColor(1.0, 0.5, 0.25);
        TVDPolyDataGroupElement model;
        model.name = "cup";
        model.modelPolyData = mesh;
        model.modelProperty = property;
        // The model is added and made active before any test writes doc.
        doc.setActivePdge(doc.addPdge(model));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Each test gets its own temporary folder, removed with the fixture, so files written by one
    // test never reach another.
    QTemporaryDir dir;
    std::unique_ptr<TVelaWriter> writer;
    std::unique_ptr<TVelaReader> reader;
    vtkSmartPointer<vtkPolyData> mesh;
    // The same property is shared by doc's model and the models built in tests, so an opacity set
    // in a test changes what doc writes.
    vtkNew<vtkProperty> property;
    TVelaDocument doc;
};
} // namespace

TEST_F(ObjWriter, OffersWavefrontFiles)
{
    EXPECT_EQ(writer->getFileFilters(), QStringList("*.obj"));
    EXPECT_EQ(writer->getFileDescriptions(), QStringList("Wavefront File"));
    // The ending matches in any case and folders in front do not matter; "cup.obj.bak" fails
    // because only the last ending counts.
    for (const char* name : {"cup.obj", "cup.OBJ", "/out/cup.Obj"})
        EXPECT_TRUE(writer->canWrite(name)) << name;
    for (const char* name : {"cup.mtl", "cup", "cup.obj.bak"})
        EXPECT_FALSE(writer->canWrite(name)) << name;
}

TEST_F(ObjWriter, WritesGeometryAndMaterialThatOtherToolsRead)
{
    // The upper-case ending given here still yields files checked under lower-case endings.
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

// Every model the writer writes reads back with its points and normals: a mesh and
// a point cloud, which the exporter writes as point elements after a group line.
TEST_F(ObjWriter, ItsFilesReadBackWithTheSamePointsAndNormals)
{
    // The cloud shares the mesh's points and normals and gets one single-point vertex cell per
    // point, so it has no faces.
    vtkNew<vtkPolyData> cloud;
    cloud->SetPoints(mesh->GetPoints());
    cloud->GetPointData()->SetNormals(mesh->GetPointData()->GetNormals());
    vtkNew<vtkCellArray> vertices;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
        vertices->InsertNextCell(1, &i);
    cloud->SetVerts(vertices);
    const std::pair<const char*, vtkPolyData*> models[] = {{"mesh", mesh}, {"cloud", cloud}};
    for (const auto& m : models)
    {
        SCOPED_TRACE(m.first);
        TVelaDocument source;
        TVDPolyDataGroupElement model;
        model.name = m.first;
        model.modelPolyData = m.second;
        model.modelProperty = property;
        source.setActivePdge(source.addPdge(model));
        const QString file = path(QString(m.first) + ".obj");
        ASSERT_TRUE(writer->write(file, &source));

        std::unique_ptr<TVelaDocument> back(reader->read(file));
        ASSERT_TRUE(back);
        vtkPolyData* pd = back->getPdgeModelPolyData(back->getPdgeObjId(0));
        ASSERT_EQ(pd->GetNumberOfPoints(), m.second->GetNumberOfPoints());
        vtkDataArray* normals = pd->GetPointData()->GetNormals();
        ASSERT_TRUE(normals);
        for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
            for (int c = 0; c < 3; ++c)
            {
                // The tolerance allows for the rounding of coordinates written as text.
                EXPECT_NEAR(pd->GetPoint(i)[c], m.second->GetPoint(i)[c], 1e-6);
                EXPECT_NEAR(normals->GetComponent(i, c),
                            m.second->GetPointData()->GetNormals()->GetComponent(i, c), 1e-6);
            }
    }
}

TEST_F(ObjWriter, FailuresReturnFalse)
{
    {
        // Standard error, stream 2, is captured so the VTK error about the missing folder stays
        // out of the output; finish() ends the capture before the scope closes.
        StdStreamCapture vtkErrors(2);
        EXPECT_FALSE(writer->write(path("no/such/folder/cup.obj"), &doc));
        vtkErrors.finish();
    }
    EXPECT_FALSE(QFileInfo::exists(path("no/such/folder/cup.obj")));

    // A path without the .obj ending is refused and leaves no file behind.
    EXPECT_FALSE(writer->write(path("cup.ply"), &doc));
    EXPECT_FALSE(QFileInfo::exists(path("cup.ply")));

    // A document with no model and a null document both give false.
    TVelaDocument empty;
    EXPECT_FALSE(writer->write(path("empty.obj"), &empty));
    EXPECT_FALSE(writer->write(path("null.obj"), nullptr));
    EXPECT_FALSE(QFileInfo::exists(path("empty.obj")));
}

// Other programs read "d" as the opacity and "Tr" as the transparency.
TEST_F(ObjWriter, TheMaterialGivesTheOpacityAsOtherProgramsReadIt)
{
    // The values include both ends; 0.35 checks a Tr that is not exact in binary: 1.0 - 0.35 is
    // just below 0.65, and QByteArray::number, at six significant digits, prints it as 0.65.
    for (double opacity : {1.0, 0.35, 0.5, 0.0})
    {
        SCOPED_TRACE(opacity);
        property->SetOpacity(opacity);
        ASSERT_TRUE(writer->write(path("cup.obj"), &doc));
        QFile material(path("cup.mtl"));
        ASSERT_TRUE(material.open(QIODevice::ReadOnly));
        const QByteArray text = material.readAll();
        EXPECT_TRUE(text.contains("\nKd 1 0.5 0.25\n")) << text.toStdString();
        // d and Tr must sit on consecutive lines, d first.
        EXPECT_TRUE(text.contains("\nd " + QByteArray::number(opacity) + "\nTr " +
                                  QByteArray::number(1.0 - opacity) + "\n"))
            << text.toStdString();
        // Each keyword appears once, so a reader taking either the first or the last occurrence
        // gets the same value.
        EXPECT_EQ(text.count("\nd "), 1);
        EXPECT_EQ(text.count("\nTr "), 1);
        const std::map<QString, double> values = materialValues(path("cup.mtl"));
        ASSERT_EQ(values.count("d"), 1u);
        ASSERT_EQ(values.count("Tr"), 1u);
        EXPECT_DOUBLE_EQ(values.at("d"), opacity);
        // Near rather than equal, since the parsed decimal and 1.0 - opacity can differ in the
        // last bits.
        EXPECT_NEAR(values.at("Tr"), 1.0 - opacity, 1e-9);
        // VTK's importer, reading the files as other programs do, must arrive at the same opacity.
        EXPECT_NEAR(importedOpacity(path("cup.obj"), path("cup.mtl")), opacity, 1e-6);
    }
}

// VTKUtil's OBJ files draw with a default property: opaque.
TEST_F(ObjWriter, VtkUtilsOwnObjFilesAreOpaqueToOtherPrograms)
{
    // The utility writes plain.mtl beside plain.obj, which the lines below read.
    ASSERT_TRUE(
        VTKUtil::writeGeneralDataObjectFile(mesh, path("plain.obj").toLocal8Bit().constData()));
    const std::map<QString, double> values = materialValues(path("plain.mtl"));
    ASSERT_EQ(values.count("d"), 1u);
    // Exact comparison is possible because 1 and 0 are exact in binary.
    EXPECT_EQ(values.at("d"), 1.0);
    EXPECT_EQ(values.at("Tr"), 0.0);
    EXPECT_NEAR(importedOpacity(path("plain.obj"), path("plain.mtl")), 1.0, 1e-6);
}
