// TBasicFileWriter, created through the real storage toolkit: what it accepts,
// files written and read back (also by VTK's own readers), and its failures.
#include "ModelComparison.h"
#include "StorageTestSupport.h"

#include "StdStreamCapture.h"
#include "TVelaReader.h"
#include "TVelaWriter.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPLYReader.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

namespace
{
// Points with one vertex cell each.
vtkSmartPointer<vtkPolyData> cloud(vtkPoints* points)
{
    // Builds a poly data that shares the given points and adds one vertex cell per point id, so
    // writers and readers that walk cells see every point; with no cells the counts below would
    // come back as zero.
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(points);
    vtkNew<vtkCellArray> verts;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
        verts->InsertNextCell(1, &i);
    pd->SetVerts(verts);
    return pd;
}

// A document whose active model is pd.
std::unique_ptr<TVelaDocument> documentOf(vtkPolyData* pd, bool visible = true)
{
    // The element gets a fresh property and is made active through the id addPdge returns; the
    // tests below address this first element as id 1.
    auto doc = std::make_unique<TVelaDocument>();
    vtkNew<vtkProperty> property;
    TVDPolyDataGroupElement model;
    model.name = "model";
    model.modelPolyData = pd;
    model.modelProperty = property;
    model.visibility = visible;
    doc->setActivePdge(doc->addPdge(model));
    return doc;
}

// Every number of an x y z file, read in the classic notation.
std::vector<double> numbersOf(const QString& path)
{
    QFile f(path);
    // An unreadable file yields an empty vector, so the caller's size check fails rather than
    // indexing past the end.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    std::istringstream in(f.readAll().toStdString());
    // The classic locale makes '.' the decimal point whatever the process locale is, so a
    // comma-decimal locale cannot split or stop the numbers.
    in.imbue(std::locale::classic());
    std::vector<double> values;
    double v;
    // Extraction stops at the first token that is not a number, so any header or text in the file
    // would shorten the result.
    while (in >> v)
        values.push_back(v);
    return values;
}

// Each test gets its own temporary directory, which QTemporaryDir removes by default when the
// fixture is destroyed, so file names can repeat across tests.
class BasicFileWriter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writer = createByClassId<TVelaWriter>("TBasicFileWriter");
        reader = createByClassId<TVelaReader>("TBasicFileReader");
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // writer and reader without checks.
        ASSERT_TRUE(writer && reader) << "the storage toolkit was not loaded";
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::unique_ptr<TVelaWriter> writer;
    std::unique_ptr<TVelaReader> reader;
};
} // namespace

TEST_F(BasicFileWriter, OffersTheFiveWritableFormats)
{
    // Filters and descriptions are compared in order, so the two lists must stay paired index by
    // index.
    EXPECT_EQ(writer->getFileFilters(), QStringList({"*.vtk", "*.vtp", "*.stl", "*.ply", "*.xyz"}));
    EXPECT_EQ(
        writer->getFileDescriptions(),
        QStringList({"Legacy PolyData VTK File", "PolyData VTK File", "Stereo Lithography File",
                     "Stanford Polygon File", "Simple Points File"}));
    // The cases show that matching ignores case and looks only at the last suffix: "a.ply.tmp" is
    // refused although it contains ".ply".
    const std::pair<const char*, bool> cases[] = {
        {"a.vtk", true},  {"a.VTP", true},  {"a.Stl", true},  {"a.ply", true},      {"a.XYZ", true},
        {"a.vtm", false}, {"a.vsf", false}, {"a.obj", false}, {"a.ply.tmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writer->canWrite(c.first), c.second) << c.first;
}

TEST(StorageWriters, CheckDocumentWantsAVisibleActiveModel)
{
    auto mesh = sphereMesh();
    // Both writers must give the same answers and the same reason texts.
    for (const char* classId : {"TBasicFileWriter", "TObjWriter"})
    {
        SCOPED_TRACE(classId);
        auto writer = createByClassId<TVelaWriter>(classId);
        ASSERT_TRUE(writer);

        // The reason starts with a marker so the test can tell whether checkDocument wrote it.
        QString reason = "untouched";
        TVelaDocument empty;
        EXPECT_FALSE(writer->checkDocument(nullptr, &empty, reason));
        EXPECT_EQ(reason, "There is no active model.");

        auto doc = documentOf(mesh);
        // An active id that names no element counts the same as having no active model.
        doc->setActivePdge(42); // an id that names no model
        reason.clear();
        EXPECT_FALSE(writer->checkDocument(nullptr, doc.get(), reason));
        EXPECT_EQ(reason, "There is no active model.");

        auto hidden = documentOf(mesh, false);
        // reason still holds the previous message here, so the expectation also proves it is
        // overwritten, not appended to.
        EXPECT_FALSE(writer->checkDocument(nullptr, hidden.get(), reason));
        EXPECT_EQ(reason, "The active model should be visible.");

        // Only the element's own flag counts, not the geometry's.
        auto geometryHidden = documentOf(mesh);
        // This hides the model geometry of element 1 while the element's own visibility flag stays
        // true.
        geometryHidden->setPdgeModelVisibility(1, false);
        reason = "untouched";
        EXPECT_TRUE(writer->checkDocument(nullptr, geometryHidden.get(), reason));
        // A passing check leaves the reason untouched.
        EXPECT_EQ(reason, "untouched");
    }
}

TEST_F(BasicFileWriter, WrittenFilesReadBackWithTheSameCounts)
{
    const auto mesh = sphereMesh();
    vtkNew<vtkPoints> cloudPoints;
    for (int i = 0; i < 6; ++i)
        cloudPoints->InsertNextPoint(0.25 * i, -1.5 * i, 3.0);
    const auto points = cloud(cloudPoints);

    struct Case
    {
        const char* file;
        vtkPolyData* model;
        vtkIdType polys;
        vtkIdType verts;
    };
    // Mesh cases expect all triangles back; cloud cases expect six vertex cells, one per point.
    const vtkIdType triangles = mesh->GetNumberOfPolys();
    // The upper-case names check that suffix matching ignores case; "mesh.xyz" shows that x y z
    // keeps points alone, so a mesh returns as a cloud with one vertex per point and no polygons.
    const Case cases[] = {
        {"mesh.vtk", mesh, triangles, 0}, {"MESH.VTK", mesh, triangles, 0},
        {"mesh.vtp", mesh, triangles, 0}, {"mesh.stl", mesh, triangles, 0},
        {"Mesh.STL", mesh, triangles, 0}, {"mesh.ply", mesh, triangles, 0},
        {"MESH.PLY", mesh, triangles, 0}, {"cloud.ply", points, 0, 6},
        {"cloud.vtp", points, 0, 6},      {"cloud.xyz", points, 0, 6},
        {"cloud.XYZ", points, 0, 6},      {"mesh.xyz", mesh, 0, mesh->GetNumberOfPoints()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        auto doc = documentOf(c.model);
        ASSERT_TRUE(writer->write(path(c.file), doc.get()));
        // The writer must not change or add a suffix, so "MESH.VTK" exists under that exact
        // spelling.
        ASSERT_TRUE(QFileInfo(path(c.file)).isFile()); // under the very name asked for

        std::unique_ptr<TVelaDocument> back(reader->read(path(c.file)));
        ASSERT_TRUE(back);
        // Each file must come back as exactly one element.
        ASSERT_EQ(back->getNumOfPdges(), 1);
        vtkPolyData* pd = back->getPdgeModelPolyData(1);
        EXPECT_EQ(pd->GetNumberOfPoints(), c.model->GetNumberOfPoints());
        EXPECT_EQ(pd->GetNumberOfPolys(), c.polys);
        EXPECT_EQ(pd->GetNumberOfVerts(), c.verts);
    }

    // Legacy VTK files are written binary.
    QFile legacy(path("mesh.vtk"));
    ASSERT_TRUE(legacy.open(QIODevice::ReadOnly));
    // A legacy VTK header names ASCII or BINARY on its third line, well within the first 256
    // bytes.
    EXPECT_TRUE(legacy.read(256).contains("BINARY"));
}

TEST_F(BasicFileWriter, OtherToolsReadTheStlAndPlyFiles)
{
    const auto mesh = sphereMesh();
    auto doc = documentOf(mesh);
    ASSERT_TRUE(writer->write(path("out.stl"), doc.get()));
    ASSERT_TRUE(writer->write(path("out.ply"), doc.get()));

    vtkNew<vtkSTLReader> stl;
    // toLocal8Bit turns the Qt path into the byte string VTK's readers take.
    stl->SetFileName(path("out.stl").toLocal8Bit().constData());
    stl->Update();
    EXPECT_EQ(stl->GetOutput()->GetNumberOfPoints(), mesh->GetNumberOfPoints());
    // The readers here are VTK's own, so these counts show the files follow the formats, not only
    // what TBasicFileReader accepts.
    EXPECT_EQ(stl->GetOutput()->GetNumberOfCells(), mesh->GetNumberOfCells());

    vtkNew<vtkPLYReader> ply;
    ply->SetFileName(path("out.ply").toLocal8Bit().constData());
    ply->Update();
    EXPECT_EQ(ply->GetOutput()->GetNumberOfPoints(), mesh->GetNumberOfPoints());
    EXPECT_EQ(ply->GetOutput()->GetNumberOfCells(), mesh->GetNumberOfCells());
}

TEST_F(BasicFileWriter, XyzKeepsFullPrecision)
{
    // The values need up to 17 significant digits or carry large and small exponents, so any
    // shortened decimal output would change them.
    const double values[][3] = {{0.1, 1.0 / 3.0, -2.0 / 7.0},
                                {12345.678901234567, 1e-7, 6.02214076e23},
                                {-0.0001234567890123, 98765.4321, 3.141592653589793}};
    for (int dataType : {VTK_FLOAT, VTK_DOUBLE})
    {
        SCOPED_TRACE(dataType == VTK_FLOAT ? "float points" : "double points");
        vtkNew<vtkPoints> points;
        // The data type is set before insertion so the points are stored as float or double from
        // the start.
        points->SetDataType(dataType);
        for (const auto& p : values)
            points->InsertNextPoint(p);
        auto doc = documentOf(cloud(points));
        const QString file = path(dataType == VTK_FLOAT ? "float.xyz" : "double.xyz");
        ASSERT_TRUE(writer->write(file, doc.get()));

        const std::vector<double> read = numbersOf(file);
        // Three points of three coordinates give nine numbers.
        ASSERT_EQ(read.size(), 9u);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                // written is the value as stored; for float points it has already been rounded to
                // float, so both sides are compared as floats, while double points must round-trip
                // exactly.
                const double written = points->GetPoint(i)[j];
                if (dataType == VTK_FLOAT)
                    EXPECT_EQ(static_cast<float>(read[3 * i + j]), static_cast<float>(written));
                else
                    EXPECT_EQ(read[3 * i + j], written);
            }
    }
}

TEST_F(BasicFileWriter, StlOfAModelWithoutPolygonsWritesNothing)
{
    vtkNew<vtkPoints> points;
    // Two points with vertex cells only give STL no triangles to write.
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 1, 1);
    auto doc = documentOf(cloud(points));
    // The log is created before the write so it sees the warning the writer emits.
    MessageLog log;
    EXPECT_FALSE(writer->write(path("cloud.stl"), doc.get()));
    // The failed write leaves no empty or partial file behind.
    EXPECT_FALSE(QFileInfo::exists(path("cloud.stl")));
    // Exactly one warning naming the file's path is expected.
    EXPECT_EQ(log.count(QtWarningMsg, {path("cloud.stl")}), 1);
}

TEST_F(BasicFileWriter, FailuresReturnFalse)
{
    auto doc = documentOf(sphereMesh());
    for (const char* suffix : {".vtk", ".vtp", ".stl", ".ply", ".xyz"})
    {
        SCOPED_TRACE(suffix);
        // The missing parent folders make opening the file fail for every format.
        const QString unwritable = path("no/such/folder/mesh") + suffix;
        // Captures what the failing VTK writer prints to descriptor 2 until finish() is called.
        StdStreamCapture vtkErrors(2);
        EXPECT_FALSE(writer->write(unwritable, doc.get()));
        vtkErrors.finish();
        EXPECT_FALSE(QFileInfo::exists(unwritable));
    }
    // Unknown suffixes and a name without any suffix are refused before any file is created.
    for (const char* name : {"mesh.vtm", "mesh.vsf", "mesh.obj", "mesh"})
    {
        EXPECT_FALSE(writer->write(path(name), doc.get())) << name;
        EXPECT_FALSE(QFileInfo::exists(path(name))) << name;
    }
    TVelaDocument empty;
    EXPECT_FALSE(writer->write(path("empty.vtk"), &empty));
    // A null document is refused as well as one with no active model.
    EXPECT_FALSE(writer->write(path("null.vtk"), nullptr));
    EXPECT_FALSE(QFileInfo::exists(path("empty.vtk")));
}

namespace
{
// A mesh and a point cloud carrying the arrays the formats can hold: float
// "Normals", unsigned char "RGB" colours, float "TCoords" and a double scalar.
vtkSmartPointer<vtkPolyData> withArrays(vtkPolyData* pd)
{
    // The deep copy leaves the caller's poly data untouched, including the temporary sphere passed
    // in below.
    auto out = vtkSmartPointer<vtkPolyData>::New();
    out->DeepCopy(pd);
    const vtkIdType n = out->GetNumberOfPoints();
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("RGB");
    rgb->SetNumberOfComponents(3);
    vtkNew<vtkFloatArray> uv;
    uv->SetName("TCoords");
    uv->SetNumberOfComponents(2);
    vtkNew<vtkDoubleArray> weight;
    weight->SetName("weight");
    for (vtkIdType i = 0; i < n; ++i)
    {
        double p[3];
        out->GetPoint(i, p);
        // The length is clamped at 1e-9 so a point at the origin gets a zero normal instead of
        // dividing by zero.
        const double length = std::max(1e-9, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
        normals->InsertNextTuple3(p[0] / length, p[1] / length, p[2] / length);
        // Taking i modulo 256 keeps colours in the unsigned char range; for example i = 40 gives
        // red 40 and green 280 % 256 = 24.
        rgb->InsertNextTuple3(double(i % 256), double(7 * i % 256), 200);
        // The u coordinate runs from 0 up to just below 1, i / n, with v fixed at 0.5.
        uv->InsertNextTuple2(double(i) / double(n), 0.5);
        weight->InsertNextValue(0.125 * double(i));
    }
    // Reset drops whatever arrays the copy brought along, so only these four arrays are present.
    out->GetPointData()->Reset();
    out->GetPointData()->SetNormals(normals);
    out->GetPointData()->SetScalars(rgb);
    out->GetPointData()->SetTCoords(uv);
    // weight is a plain array, not an attribute, so only formats that keep arbitrary arrays carry
    // it.
    out->GetPointData()->AddArray(weight);
    return out;
}

} // namespace

TEST_F(BasicFileWriter, WrittenFilesReadBackWithTheSamePointsAndArrays)
{
    const auto mesh = withArrays(sphereMesh());
    vtkNew<vtkPoints> cloudPoints;
    // Nine points with a varying z make a misplaced coordinate visible in the point comparison.
    for (int i = 0; i < 9; ++i)
        cloudPoints->InsertNextPoint(0.25 * i, -1.5 * i, 3.0 + i);
    const auto points = withArrays(cloud(cloudPoints));

    // Each format keeps the arrays it can hold: VTK's PLY writer with its default
    // settings writes texture coordinates alone, STL and x y z files points alone.
    struct Case
    {
        const char* file;
        vtkPolyData* model;
        QStringList arrays;
    };
    const QStringList all = {"Normals", "RGB", "TCoords", "weight"};
    const Case cases[] = {
        {"mesh.vtk", mesh, all},         {"cloud.vtk", points, all},
        {"mesh.vtp", mesh, all},         {"cloud.vtp", points, all},
        {"mesh.ply", mesh, {"TCoords"}}, {"cloud.ply", points, {"TCoords"}},
        {"mesh.stl", mesh, {}},          {"cloud.xyz", points, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        auto doc = documentOf(c.model);
        ASSERT_TRUE(writer->write(path(c.file), doc.get()));
        std::unique_ptr<TVelaDocument> back(reader->read(path(c.file)));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->getNumOfPdges(), 1);
        vtkPolyData* pd = back->getPdgeModelPolyData(1);
        // STL stores three corners per triangle, so only the merged point count can be compared,
        // not positions or arrays.
        if (QString(c.file).endsWith(".stl"))
        {
            // STL keeps each triangle's corners: the points come back merged, as
            // many as there were.
            EXPECT_EQ(pd->GetNumberOfPoints(), c.model->GetNumberOfPoints());
            continue;
        }
        // Points are compared first, so a mismatch in the arrays is not caused by reordered
        // points.
        expectSamePoints(c.model, pd);
        // An empty list, as for STL and x y z, means only the points are checked.
        for (const QString& name : c.arrays)
            expectSameArray(c.model->GetPointData()->GetAbstractArray(qPrintable(name)),
                            pd->GetPointData()->GetAbstractArray(qPrintable(name)));
    }
}
