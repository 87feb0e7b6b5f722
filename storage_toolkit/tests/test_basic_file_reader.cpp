// TBasicFileReader, created through the real storage toolkit: its table of
// extensions, what each file gives, and files it must refuse.
#include "PointFileCases.h"
#include "StorageTestSupport.h"

#include "StdStreamCapture.h"
#include "TVelaReader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <unistd.h>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataObjectWriter.h>
#include <vtkDataSetWriter.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkMultiBlockDataSet.h>
#include <vtkNew.h>
#include <vtkPLYWriter.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataWriter.h>
#include <vtkProperty.h>
#include <vtkRectilinearGrid.h>
#include <vtkRectilinearGridWriter.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkStructuredGrid.h>
#include <vtkStructuredGridWriter.h>
#include <vtkStructuredPointsWriter.h>
#include <vtkUnsignedCharArray.h>
#include <vtkUnstructuredGrid.h>
#include <vtkUnstructuredGridWriter.h>
#include <vtkXMLMultiBlockDataWriter.h>
#include <vtkXMLPolyDataWriter.h>

namespace
{
// Points (i, 2i, 0.5) with no cells; for n = 3 they are (0,0,0.5), (1,2,0.5) and (2,4,0.5). The
// reader is expected to give such bare points one vertex each.
vtkSmartPointer<vtkPolyData> bareCloud(int n)
{
    vtkNew<vtkPoints> points;
    for (int i = 0; i < n; ++i)
        points->InsertNextPoint(i, 2.0 * i, 0.5);
    auto cloud = vtkSmartPointer<vtkPolyData>::New();
    cloud->SetPoints(points);
    return cloud;
}

// The ASSERT returns only from this helper, so the caller goes on and reads whatever file the
// failed write left behind.
template <typename Writer> void writeWith(vtkDataObject* data, const QString& path)
{
    vtkNew<Writer> writer;
    writer->SetInputData(data);
    writer->SetFileName(path.toLocal8Bit().constData());
    ASSERT_EQ(writer->Write(), 1) << path.toStdString();
}

class BasicFileReader : public StorageReaderTest
{
protected:
    // Each test gets a fresh reader created by this class id and its own temporary folder, which
    // path() resolves names against.
    BasicFileReader() : StorageReaderTest("TBasicFileReader") {}
};
} // namespace

TEST_F(BasicFileReader, OffersSevenFormats)
{
    // The two lists are paired by index: filter i is described by description i, e.g. "*.xyz" by
    // "Simple Points File".
    EXPECT_EQ(reader->getFileFilters(),
              QStringList({"*.vtk", "*.vtm", "*.vtp", "*.stl", "*.ply", "*.xyz", "*.vsf"}));
    EXPECT_EQ(reader->getFileDescriptions(),
              QStringList({"Legacy PolyData VTK File", "Multiblock VTK File", "PolyData VTK File",
                           "Stereo Lithography File", "Stanford Polygon File", "Simple Points File",
                           "Legacy Vela Scan File"}));
}

TEST_F(BasicFileReader, CanReadByEndingIgnoringCase)
{
    // Only the last ending counts, in any case and after any folder: "a.vtk.bak" ends in ".bak",
    // and "vtk" has no ending at all.
    const std::pair<const char*, bool> cases[] = {
        {"a.vtk", true},  {"a.VTK", true},      {"a.vtm", true}, {"a.vtp", true},
        {"a.stl", true},  {"a.Ply", true},      {"a.XYZ", true}, {"/d/a.VSF", true},
        {"a.obj", false}, {"a.vtk.bak", false}, {"vtk", false},  {"a.pcd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reader->canRead(c.first), c.second) << c.first;
}

TEST_F(BasicFileReader, ReadsEachFormatIntoOneCanonicalModel)
{
    const auto mesh = sphereMesh();
    const vtkIdType points = mesh->GetNumberOfPoints();
    const vtkIdType triangles = mesh->GetNumberOfPolys();
    const auto cloud = bareCloud(5);
    writeWith<vtkPolyDataWriter>(mesh, path("legacy.vtk"));
    writeWith<vtkPolyDataWriter>(mesh, path("UPPER.VTK"));
    writeWith<vtkPolyDataWriter>(cloud, path("scan.VSF"));
    writeWith<vtkXMLPolyDataWriter>(mesh, path("xml.vtp"));
    writeWith<vtkSTLWriter>(mesh, path("part.01.stl"));
    // VTK's PLY writer insists on a lower-case ".ply" of its own.
    writeWith<vtkPLYWriter>(mesh, path("mesh.ply"));
    // Renaming after the write is how a mixed-case ".Ply" ending gets tested.
    ASSERT_TRUE(QFile::rename(path("mesh.ply"), path("mesh.Ply")));
    // Four lines of three numbers give four points, including a negative value and exponent
    // notation.
    writeTextFile(path("points.XYZ"), "0 0 0\n1 0 0\n0 1 0.5\n-2.5 1e-3 4\n");

    struct Case
    {
        const char* file;
        const char* name;
        vtkIdType points;
        vtkIdType polys;
        vtkIdType verts;
    };
    // The expected name is the file name without its last ending, so "part.01.stl" gives
    // "part.01".
    const Case cases[] = {
        {"legacy.vtk", "legacy", points, triangles, 0},
        {"UPPER.VTK", "UPPER", points, triangles, 0},
        {"scan.VSF", "scan", 5, 0, 5}, // bare points get one vertex each
        {"xml.vtp", "xml", points, triangles, 0},
        {"part.01.stl", "part.01", points, triangles, 0},
        {"mesh.Ply", "mesh", points, triangles, 0},
        {"points.XYZ", "points", 4, 0, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        auto doc = read(c.file);
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->getNumOfPdges(), 1);
        // The lone model is looked up by object id 1, while the active id stays 0 below.
        const TVDPolyDataGroupElement* model = doc->getPdge(1);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name, QString(c.name));
        ASSERT_NE(model->modelPolyData, nullptr);
        ASSERT_NE(model->modelProperty, nullptr);
        EXPECT_EQ(model->modelPolyData->GetNumberOfPoints(), c.points);
        EXPECT_EQ(model->modelPolyData->GetNumberOfPolys(), c.polys);
        EXPECT_EQ(model->modelPolyData->GetNumberOfVerts(), c.verts);
        // These are the defaults of a freshly read model: point size 1, visible, no marker, no
        // texture (id 0) and no extra data arrays.
        EXPECT_EQ(model->modelProperty->GetPointSize(), 1.0);
        EXPECT_TRUE(model->visibility);
        EXPECT_EQ(model->markerPolyData, nullptr);
        EXPECT_EQ(model->modelTextureObjId, 0);
        EXPECT_TRUE(model->dataArrays.isEmpty());
        // A new document: not named after the file, marked modified by the model.
        EXPECT_TRUE(doc->isUntitledFileName());
        EXPECT_TRUE(doc->isModified());
        EXPECT_EQ(doc->getActivePdgeObjId(), 0);
    }
}

TEST_F(BasicFileReader, MultiblockGivesOneModelPerNonEmptyLeafInTreeOrder)
{
    vtkNew<vtkMultiBlockDataSet> inner;
    inner->SetNumberOfBlocks(1);
    inner->SetBlock(0, bareCloud(2));
    vtkNew<vtkMultiBlockDataSet> root;
    // Root blocks 0 to 3: a named mesh, an empty leaf, a named cloud of 3 points, and a nested
    // multiblock holding a cloud of 2. Depth-first order gives front, back, then the nested leaf,
    // and the empty leaf gives no model, so 3 models.
    root->SetNumberOfBlocks(4);
    root->SetBlock(0, sphereMesh());
    // The 0u literal selects the block-index overload; a plain 0 could also convert to the
    // iterator pointer overload.
    root->GetMetaData(0u)->Set(vtkCompositeDataSet::NAME(), "front");
    root->SetBlock(1, nullptr); // an empty leaf
    root->SetBlock(2, bareCloud(3));
    root->GetMetaData(2u)->Set(vtkCompositeDataSet::NAME(), "back");
    root->SetBlock(3, inner);
    writeWith<vtkXMLMultiBlockDataWriter>(root, path("group.vtm"));

    auto doc = read("group.vtm");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->getNumOfPdges(), 3);
    EXPECT_EQ(doc->getPdgeName(1), "front");
    EXPECT_EQ(doc->getPdgeName(2), "back");
    EXPECT_EQ(doc->getPdgeName(3), ""); // an unnamed leaf is not named after the file
    EXPECT_EQ(doc->getPdgeModelPolyData(1)->GetNumberOfPoints(), sphereMesh()->GetNumberOfPoints());
    EXPECT_EQ(doc->getPdgeModelPolyData(2)->GetNumberOfVerts(), 3);
    EXPECT_EQ(doc->getPdgeModelPolyData(3)->GetNumberOfVerts(), 2);
}

namespace
{
// Unlike writeWith, this returns the outcome, so the table below can ASSERT inside its own scoped
// trace; binary switches the legacy writer from ASCII to binary.
template <typename Writer> bool writeLegacy(vtkDataObject* data, const QString& path, bool binary)
{
    vtkNew<Writer> writer;
    writer->SetInputData(data);
    if (binary)
        writer->SetFileTypeToBinary();
    writer->SetFileName(path.toLocal8Bit().constData());
    return writer->Write() == 1;
}

// Three by two points in the plane z = 0, as a grid of each legacy kind.
vtkSmartPointer<vtkImageData> smallImage()
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    // A 3 × 2 × 1 image, 6 points, each with the float scalar 0.5.
    image->SetDimensions(3, 2, 1);
    image->AllocateScalars(VTK_FLOAT, 1);
    image->GetPointData()->GetScalars()->Fill(0.5);
    return image;
}

vtkSmartPointer<vtkRectilinearGrid> smallRectilinearGrid()
{
    auto grid = vtkSmartPointer<vtkRectilinearGrid>::New();
    // Its 6 points come only from the axis values x in {0, 1, 3}, y in {0, 2} and z = 0.
    grid->SetDimensions(3, 2, 1);
    vtkNew<vtkFloatArray> x, y, z;
    for (float v : {0.0f, 1.0f, 3.0f})
        x->InsertNextValue(v);
    for (float v : {0.0f, 2.0f})
        y->InsertNextValue(v);
    z->InsertNextValue(0);
    grid->SetXCoordinates(x);
    grid->SetYCoordinates(y);
    grid->SetZCoordinates(z);
    return grid;
}

vtkSmartPointer<vtkStructuredGrid> smallStructuredGrid()
{
    vtkNew<vtkPoints> points;
    // Points are inserted with i running fastest, which is the point order a structured grid of
    // dimensions 3, 2, 1 expects; y is sheared by 0.25 i.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            points->InsertNextPoint(i, j + 0.25 * i, 0);
    auto grid = vtkSmartPointer<vtkStructuredGrid>::New();
    grid->SetDimensions(3, 2, 1);
    grid->SetPoints(points);
    return grid;
}

// One tetrahedron.
vtkSmartPointer<vtkUnstructuredGrid> smallTetra()
{
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0, 1, 0);
    points->InsertNextPoint(0, 0, 1);
    auto grid = vtkSmartPointer<vtkUnstructuredGrid>::New();
    grid->SetPoints(points);
    const vtkIdType tetra[4] = {0, 1, 2, 3};
    grid->InsertNextCell(VTK_TETRA, 4, tetra);
    return grid;
}

// Arrays alone, as VTK's data object writer writes them under FIELD.
vtkSmartPointer<vtkDataObject> fieldOnly()
{
    // A bare data object carrying only a field array "values", so the legacy writer has no data
    // set to write.
    auto data = vtkSmartPointer<vtkDataObject>::New();
    vtkNew<vtkFloatArray> values;
    values->SetName("values");
    values->InsertNextValue(1.5);
    data->GetFieldData()->AddArray(values);
    return data;
}
} // namespace

TEST_F(BasicFileReader, UnstructuredGridBecomesCanonicalPolyData)
{
    writeWith<vtkUnstructuredGridWriter>(smallTetra(), path("grid.vtk"));

    auto doc = read("grid.vtk");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->getNumOfPdges(), 1);
    vtkPolyData* pd = doc->getPdgeModelPolyData(1);
    EXPECT_EQ(pd->GetNumberOfPoints(), 4);
    // The tetrahedron's outer faces, as VTK's geometry filter gives them.
    EXPECT_EQ(pd->GetNumberOfPolys(), 4);
    EXPECT_EQ(pd->GetNumberOfVerts(), 0);
    // Every face of the result must be a plain triangle.
    for (vtkIdType c = 0; c < pd->GetNumberOfCells(); ++c)
        EXPECT_EQ(pd->GetCellType(c), VTK_TRIANGLE);
}

// Other programs write every legacy mesh as an unstructured grid of triangles, in the
// older layout of cells: the triangles and the point data are kept.
TEST_F(BasicFileReader, TrianglesOfAnUnstructuredGridStayTriangles)
{
    // "CELLS 2 8" declares 2 cells with 8 values in all (a count and 3 ids for each triangle), and
    // cell type 5 is VTK's triangle.
    writeTextFile(path("mesh.vtk"), "# vtk DataFile Version 4.2\n"
                                    "written elsewhere\n"
                                    "ASCII\n"
                                    "DATASET UNSTRUCTURED_GRID\n"
                                    "POINTS 4 double\n"
                                    "0 0 0 1 0 0 1 1 0 0 1 0\n"
                                    "CELLS 2 8\n"
                                    "3 0 1 2\n"
                                    "3 0 2 3\n"
                                    "CELL_TYPES 2\n"
                                    "5\n"
                                    "5\n"
                                    "POINT_DATA 4\n"
                                    "SCALARS height float 1\n"
                                    "LOOKUP_TABLE default\n"
                                    "0 1 2 3\n");
    auto doc = read("mesh.vtk");
    ASSERT_TRUE(doc);
    vtkPolyData* pd = doc->getPdgeModelPolyData(doc->getPdgeObjId(0));
    EXPECT_EQ(pd->GetNumberOfPoints(), 4);
    EXPECT_EQ(pd->GetNumberOfPolys(), 2);
    EXPECT_EQ(pd->GetNumberOfVerts(), 0);
    ASSERT_NE(pd->GetPointData()->GetArray("height"), nullptr);
    // The point array survives with its values, e.g. point 3 keeps height 3.
    EXPECT_EQ(pd->GetPointData()->GetArray("height")->GetComponent(3, 0), 3.0);
}

TEST_F(BasicFileReader, LegacyDataOfAKindThatIsNoPointSetIsRefusedByItsKind)
{
    using Write = bool (*)(vtkDataObject*, const QString&, bool);
    struct Case
    {
        const char* title;
        vtkSmartPointer<vtkDataObject> data;
        Write write;
        // The refusal; null for a kind that is read, into `points` points.
        const char* refusal;
        vtkIdType points;
    };
    // The refusal names the legacy data set keyword; structured grids and unstructured grids are
    // point sets and are read, the 3 × 2 structured grid into 6 points.
    const char* const image = "its STRUCTURED_POINTS data set is not a point set or mesh";
    const char* const rectilinear = "its RECTILINEAR_GRID data set is not a point set or mesh";
    const Case cases[] = {
        {"image, data set writer", smallImage(), writeLegacy<vtkDataSetWriter>, image, 0},
        {"image, structured points writer", smallImage(), writeLegacy<vtkStructuredPointsWriter>,
         image, 0},
        {"rectilinear grid, data set writer", smallRectilinearGrid(), writeLegacy<vtkDataSetWriter>,
         rectilinear, 0},
        {"rectilinear grid, its own writer", smallRectilinearGrid(),
         writeLegacy<vtkRectilinearGridWriter>, rectilinear, 0},
        {"field data, data object writer", fieldOnly(), writeLegacy<vtkDataObjectWriter>,
         "its FIELD data is not a point set or mesh", 0},
        {"structured grid, data set writer", smallStructuredGrid(), writeLegacy<vtkDataSetWriter>,
         nullptr, 6},
        {"structured grid, its own writer", smallStructuredGrid(),
         writeLegacy<vtkStructuredGridWriter>, nullptr, 6},
        {"unstructured grid, data set writer", smallTetra(), writeLegacy<vtkDataSetWriter>, nullptr,
         4},
        {"poly data, data set writer", sphereMesh(), writeLegacy<vtkDataSetWriter>, nullptr,
         sphereMesh()->GetNumberOfPoints()},
    };
    // Each case is written under both endings and in both encodings, 4 files per case and 36 reads
    // in all; ".vsf" files are read as legacy VTK just like ".vtk".
    for (const Case& c : cases)
        for (const char* ending : {".vtk", ".vsf"})
            for (bool binary : {false, true})
            {
                const QString name = QString("data%1%2").arg(binary ? "_binary" : "").arg(ending);
                SCOPED_TRACE(std::string(c.title) + ", " + name.toStdString());
                ASSERT_TRUE(c.write(c.data, path(name), binary));
                // The log starts after the write, so it records only the read's messages. Joining
                // the list and comparing with one line demands exactly one warning with that exact
                // text.
                MessageLog log;
                auto doc = read(name);
                if (c.refusal)
                {
                    EXPECT_FALSE(doc);
                    EXPECT_EQ(
                        log.warnings().join("\n").toStdString(),
                        ("TBasicFileReader::read(): can't read " + path(name) + ": " + c.refusal)
                            .toStdString());
                    continue;
                }
                ASSERT_TRUE(doc);
                // An accepted file must not log any warning at all.
                EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join("\n").toStdString();
                ASSERT_EQ(doc->getNumOfPdges(), 1);
                EXPECT_EQ(doc->getPdgeModelPolyData(1)->GetNumberOfPoints(), c.points);
            }
}

TEST_F(BasicFileReader, MultiblockLeavesThatAreNoPointSetsRefuseTheFileByTheirKind)
{
    vtkNew<vtkMultiBlockDataSet> root;
    root->SetNumberOfBlocks(2);
    root->SetBlock(0, sphereMesh());
    root->SetBlock(1, smallImage());
    writeWith<vtkXMLMultiBlockDataWriter>(root, path("group.vtm"));
    MessageLog log;
    // One leaf that is not a point set refuses the whole file, even though block 0 is a valid
    // mesh.
    EXPECT_FALSE(read("group.vtm"));
    EXPECT_EQ(log.warnings().join("\n").toStdString(),
              ("TBasicFileReader::read(): can't read " + path("group.vtm") +
               ": its IMAGE_DATA data set is not a point set or mesh")
                  .toStdString());
}

TEST_F(BasicFileReader, MissingOrBrokenFilesGiveNullWithAWarningNamingTheFile)
{
    struct Case
    {
        const char* file;
        const char* content; // null: no file
    };
    // A null content leaves no file, so the read meets a missing path.
    const Case cases[] = {
        {"missing.stl", nullptr},
        {"missing.vtk", nullptr},
        {"missing.vtp", nullptr},
        {"missing.vtm", nullptr},
        {"missing.ply", nullptr},
        {"missing.xyz", nullptr},
        {"missing.vsf", nullptr},
        {"garbage.vtk", "this is no VTK file\n"},
        {"garbage.vsf", "# vtk DataFile Version 3.0\nbroken\nASCII\nDATASET NOPE\n"},
        // A scan file is legacy VTK under its own ending, never XML.
        {"xml.vsf", "<?xml version=\"1.0\"?>\n"
                    "<VTKFile type=\"PolyData\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
                    "<PolyData><Piece NumberOfPoints=\"1\">\n"
                    "<Points><DataArray type=\"Float32\" NumberOfComponents=\"3\" "
                    "format=\"ascii\">0 0 0</DataArray></Points>\n"
                    "</Piece></PolyData></VTKFile>\n"},
        {"garbage.vtp", "<VTKFile type=\"PolyData\""},
        {"garbage.ply", "ply\nformat nonsense 9\n"},
        {"garbage.stl", "solid s\n  facet nonsense\n"},
        {"empty.stl", ""},
        {"words.xyz", "a b c\nd e f\n"},
        {"notes.txt", "1 2 3\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        if (c.content)
            writeTextFile(path(c.file), c.content);
        MessageLog log;
        StdStreamCapture vtkErrors(2);
        auto doc = read(c.file);
        vtkErrors.finish();
        EXPECT_FALSE(doc);
        // Exactly one warning must name both the reader's read() and the file; other warnings may
        // appear besides it.
        EXPECT_EQ(log.count(QtWarningMsg, {"TBasicFileReader::read()", path(c.file)}), 1)
            << log.warnings().join("\n").toStdString();
    }
}

TEST_F(BasicFileReader, UnknownEndingIsRefusedWithItsOwnMessage)
{
    writeTextFile(path("mesh.obj"), "v 0 0 0\n");
    MessageLog log;
    EXPECT_FALSE(read("mesh.obj"));
    // The whole warning list must be this single line.
    EXPECT_EQ(log.warnings(), QStringList("TBasicFileReader::read(): can't read " +
                                          path("mesh.obj") + ": unsupported file format"));
}

TEST_F(BasicFileReader, CountsBeyondTheFileAreRefusedBeforeVtkReservesThem)
{
    // Each would make VTK reserve hundreds of megabytes for data that is not there.
    // The legacy grammar names the declaration that does not fit.
    const char* const tooMuch = "it declares more data than it holds";
    // Each case declares a count far beyond its bytes. "POINTS 20000000 float" asks for 60,000,000
    // floats, 240,000,000 bytes in binary, while the binary file holds 4 bytes. The binary STL is
    // an 80-byte header, a 4-byte triangle count and a single 50-byte triangle record. Legacy
    // refusals name the declaration, while PLY and STL get the general text.
    const struct
    {
        const char* file;
        QByteArray data;
        const char* reason;
    } cases[] = {
        {"points.vtk",
         "# vtk DataFile Version 5.1\nx\nASCII\nDATASET POLYDATA\n"
         "POINTS 20000000 float\n0 0 0\n",
         "an array declares more values than the data holds"},
        {"points.vsf",
         "# vtk DataFile Version 5.1\nx\nBINARY\nDATASET POLYDATA\n"
         "POINTS 20000000 float\n\x01\x02\x03\x04",
         "an array declares more values than the data holds"},
        {"cells.vtk",
         "# vtk DataFile Version 4.2\nx\nASCII\nDATASET POLYDATA\n"
         "POINTS 1 float\n0 0 0\nPOLYGONS 1 50000000\n3 0 0 0\n",
         "POLYGONS declares more values than the data holds"},
        {"scalars.VTK",
         "# vtk DataFile Version 5.1\nx\nASCII\nDATASET POLYDATA\n"
         "POINTS 1 float\n0 0 0\nPOINT_DATA 1\nSCALARS s double 30000000\n"
         "LOOKUP_TABLE default\n1\n",
         "an array declares more values than the data holds"},
        {"vertices.ply",
         "ply\nformat ascii 1.0\nelement vertex 20000000\nproperty float x\n"
         "property float y\nproperty float z\nend_header\n0 0 0\n",
         tooMuch},
        {"faces.Ply",
         QByteArray("ply\nformat binary_little_endian 1.0\nelement vertex 1\n"
                    "property float x\nproperty float y\nproperty float z\n"
                    "element face 20000000\nproperty list uchar int vertex_indices\n"
                    "end_header\n") +
             QByteArray(12, '\0'),
         tooMuch},
        {"triangles.stl",
         QByteArray(80, ' ') + QByteArray("\x00\x2d\x31\x01", 4) + QByteArray(50, '\0'), tooMuch},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        writeTextFile(path(c.file), c.data);
        MessageLog log;
        EXPECT_FALSE(read(c.file));
        EXPECT_EQ(log.warnings().join("\n").toStdString(),
                  ("TBasicFileReader::read(): can't read " + path(c.file) + ": " + c.reason)
                      .toStdString());
    }
}

TEST_F(BasicFileReader, FilesOfEveryVersionAndEncodingAreRead)
{
    // Many small cells over few points: the least data per declared value.
    vtkNew<vtkPoints> points;
    for (int i = 0; i < 3; ++i)
        points->InsertNextPoint(i, 0, 0);
    vtkNew<vtkCellArray> triangles;
    const vtkIdType triangle[3] = {0, 1, 2};
    // 2000 triangles over 3 points plus a one-byte flag per cell: a check that sized cells by the
    // point count alone would refuse this valid file.
    for (int i = 0; i < 2000; ++i)
        triangles->InsertNextCell(3, triangle);
    vtkNew<vtkPolyData> mesh;
    mesh->SetPoints(points);
    mesh->SetPolys(triangles);
    vtkNew<vtkUnsignedCharArray> flags;
    flags->SetName("flags");
    flags->SetNumberOfTuples(2000);
    flags->Fill(0);
    mesh->GetCellData()->AddArray(flags);

    // Legacy versions 4.2 and 5.1 lay out cells differently, the first as a count before each cell
    // and the second as offset and connectivity arrays; both are tried in ASCII and binary.
    for (int version : {42, 51})
        for (bool binary : {false, true})
        {
            const QString name =
                QString("v%1_%2.vtk").arg(version).arg(binary ? "binary" : "ascii");
            SCOPED_TRACE(name.toStdString());
            vtkNew<vtkPolyDataWriter> writer;
            writer->SetFileVersion(version);
            if (binary)
                writer->SetFileTypeToBinary();
            writer->SetInputData(mesh);
            writer->SetFileName(path(name).toLocal8Bit().constData());
            ASSERT_EQ(writer->Write(), 1);

            auto doc = read(name);
            ASSERT_TRUE(doc);
            EXPECT_EQ(doc->getPdgeModelPolyData(1)->GetNumberOfPolys(), 2000);
            EXPECT_NE(doc->getPdgeModelPolyData(1)->GetCellData()->GetArray("flags"), nullptr);
        }

    // PLY and STL in both encodings, STL also with a header that starts like text.
    const auto expectTriangles = [this](const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        auto doc = read(name);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->getPdgeModelPolyData(1)->GetNumberOfPolys(), 2000);
    };
    for (bool binary : {false, true})
    {
        const QString ply = binary ? "binary.ply" : "ascii.ply";
        vtkNew<vtkPLYWriter> plyWriter;
        if (binary)
            plyWriter->SetFileTypeToBinary();
        else
            plyWriter->SetFileTypeToASCII();
        plyWriter->SetInputData(mesh);
        plyWriter->SetFileName(path(ply).toLocal8Bit().constData());
        ASSERT_EQ(plyWriter->Write(), 1);
        expectTriangles(ply);

        const QString stl = binary ? "binary.stl" : "ascii.stl";
        // A binary header that starts with "solid" looks like the start of an ASCII STL, so the
        // reader has to tell the two encodings apart by more than the leading word.
        vtkNew<vtkSTLWriter> stlWriter;
        if (binary)
            stlWriter->SetFileTypeToBinary();
        // A binary header that reads like text, an ASCII solid with a Korean name.
        stlWriter->SetHeader(binary ? "solid looking header" : "\xeb\xb6\x80\xed\x92\x88");
        stlWriter->SetInputData(mesh);
        stlWriter->SetFileName(path(stl).toLocal8Bit().constData());
        ASSERT_EQ(stlWriter->Write(), 1);
        expectTriangles(stl);
    }
}

TEST_F(BasicFileReader, StrictChecksKeepEveryEncodingOfValidFilesReadable)
{
    vtkSmartPointer<vtkPolyData> mesh = sphereMesh();
    vtkNew<vtkUnsignedCharArray> colours;
    colours->SetName("RGB");
    colours->SetNumberOfComponents(3);
    // Per-point colours of three unsigned chars, written to PLY through SetArrayName, e.g. point
    // 100 gets (100, 200, 44).
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
        colours->InsertNextTuple3(i % 256, 2 * i % 256, 3 * i % 256);
    mesh->GetPointData()->SetScalars(colours);
    const vtkIdType triangles = mesh->GetNumberOfPolys();

    // Encoding 0 is ASCII, 1 binary in the writer's default byte order, and 2 big-endian binary.
    for (int encoding = 0; encoding < 3; ++encoding)
    {
        const QString name = QString("mesh%1.ply").arg(encoding);
        SCOPED_TRACE(name.toStdString());
        vtkNew<vtkPLYWriter> writer;
        if (encoding == 0)
            writer->SetFileTypeToASCII();
        else
            writer->SetFileTypeToBinary();
        if (encoding == 2)
            writer->SetDataByteOrderToBigEndian();
        writer->SetArrayName("RGB");
        writer->SetInputData(mesh);
        writer->SetFileName(path(name).toLocal8Bit().constData());
        ASSERT_EQ(writer->Write(), 1);
        auto doc = read(name);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->getPdgeModelPolyData(1)->GetNumberOfPolys(), triangles);
    }

    // Modes 0, 1 and 2 are VTK's ASCII, binary and appended; with and without zlib and with 32- or
    // 64-bit headers that gives 12 files, all of which must pass the block checks.
    for (int mode : {0, 1, 2})
        for (bool compressed : {false, true})
            for (bool wideHeader : {false, true})
            {
                const QString name =
                    QString("mesh%1_%2_%3.vtp").arg(mode).arg(compressed).arg(wideHeader);
                SCOPED_TRACE(name.toStdString());
                vtkNew<vtkXMLPolyDataWriter> writer;
                writer->SetDataMode(mode);
                if (!compressed)
                    writer->SetCompressorTypeToNone();
                if (wideHeader)
                    writer->SetHeaderTypeToUInt64();
                // Compressed appended data is written as raw bytes here rather than base64.
                if (mode == 2 && compressed)
                    writer->EncodeAppendedDataOff();
                writer->SetInputData(mesh);
                writer->SetFileName(path(name).toLocal8Bit().constData());
                ASSERT_EQ(writer->Write(), 1);
                auto doc = read(name);
                ASSERT_TRUE(doc);
                EXPECT_EQ(doc->getPdgeModelPolyData(1)->GetNumberOfPolys(), triangles);
            }
}

namespace
{
// The bytes of a small mesh written by VTK's XML writer in `mode`, appended data raw,
// compressed by zlib or not, with the writer's own header type when none is given.
QByteArray writtenVtp(const QString& path, int mode, bool compressed, int headerType = -1)
{
    vtkNew<vtkXMLPolyDataWriter> writer;
    writer->SetInputData(sphereMesh());
    writer->SetDataMode(mode);
    if (!compressed)
        writer->SetCompressorTypeToNone();
    writer->EncodeAppendedDataOff();
    if (headerType >= 0)
        writer->SetHeaderType(headerType);
    writer->SetFileName(path.toLocal8Bit().constData());
    if (writer->Write() != 1)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same with data appended and compressed, as VTK's writer does unless told
// otherwise.
QByteArray appendedRawVtp(const QString& path, int headerType = -1)
{
    // Appended mode with compression on.
    return writtenVtp(path, vtkXMLWriter::Appended, true, headerType);
}
} // namespace

TEST_F(BasicFileReader, XmlArraysDeclaringMoreThanTheFileCanHoldAreRefused)
{
    // Expects the read to fail with exactly one warning, the general oversize text.
    const auto refusedAsOversized = [&](const QByteArray& bad)
    {
        writeTextFile(path("bad.vtp"), bad);
        MessageLog log;
        EXPECT_FALSE(read("bad.vtp"));
        EXPECT_EQ(log.warnings(),
                  QStringList("TBasicFileReader::read(): can't read " + path("bad.vtp") +
                              ": it declares more data than it holds"));
    };
    const QByteArray good = appendedRawVtp(path("good.vtp"));
    // Raw appended data starts right after the '_' that follows the AppendedData tag, and each
    // array's offset attribute counts from there; with '_' at index 900, data is 901.
    const int data = good.indexOf('_', good.indexOf("<AppendedData")) + 1;
    ASSERT_GT(data, 0);

    // The first array's block count made huge by one byte: VTK would reserve
    // gigabytes for the blocks' sizes and their data.
    QByteArray blocks = good;
    // With the little-endian order the other patches assume, a fourth byte of 0x40 in the first
    // header word makes the block count at least 0x40 × 2^24 = 1,073,741,824.
    blocks[data + 3] = char(0x40);
    refusedAsOversized(blocks);

    // Uncompressed, a count word near the largest 64-bit value: the check's sums must
    // not overflow into a small length.
    QByteArray raw =
        writtenVtp(path("raw.vtp"), vtkXMLWriter::Appended, false, vtkXMLWriterBase::UInt64);
    const int rawData = raw.indexOf('_', raw.indexOf("<AppendedData")) + 1;
    ASSERT_GT(rawData, 0);
    // An uncompressed block has a single header word, its byte count, here
    // 9,223,372,036,854,775,807; adding any offset to that in signed 64-bit arithmetic would
    // overflow.
    qToLittleEndian<quint64>(quint64(INT64_MAX), raw.data() + rawData);
    refusedAsOversized(raw);

    QByteArray counted = good;
    // The digits are put in front of the real count, so a count of 12 becomes 9999999912; only the
    // refusal is checked, not its message.
    counted.replace("NumberOfPoints=\"", "NumberOfPoints=\"99999999");
    writeTextFile(path("counted.vtp"), counted);
    EXPECT_FALSE(read("counted.vtp"));
}

TEST_F(BasicFileReader, CompressedCellBlocksThatDoNotFitTheAppendedSectionAreRefused)
{
    // VTK's writer compresses with zlib unless told otherwise.
    const QByteArray good = appendedRawVtp(path("good.vtp"), vtkXMLWriterBase::UInt32);
    const int data = good.indexOf('_', good.indexOf("<AppendedData")) + 1;
    // The polygons' connectivity is the last connectivity array of the piece.
    const int tag = good.lastIndexOf("Name=\"connectivity\"");
    // Adding 8 skips `offset="` to the first digit of the array's offset.
    const int at = good.indexOf("offset=\"", tag) + 8;
    const int offset = good.mid(at, good.indexOf('"', at) - at).trimmed().toInt();
    ASSERT_GT(data, 0);
    ASSERT_GT(offset, 0);
    // Overwrites the first header words of the connectivity block in little-endian order and
    // leaves the rest of the file as written.
    const auto patched = [&](std::initializer_list<quint32> words)
    {
        QByteArray bad = good;
        int k = 0;
        for (const quint32 w : words)
            qToLittleEndian(w, bad.data() + data + offset + 4 * k++);
        return bad;
    };
    // A compressed header reads: block count, block size, last block size, then one compressed
    // size per block. The cases give a last block of 100 with 0 blocks, a last block of 1000 over
    // a block size of 256, a compressed size of 2^30 = 1,073,741,824 bytes, and 2^28 = 268,435,456
    // blocks whose size words alone would take 1 GiB.
    const std::pair<const char*, QByteArray> cases[] = {
        // No blocks but a last block of 100 bytes: VTK's reader decompresses into a
        // buffer it never allocated.
        {"no blocks but a last block", patched({0, 32768, 100})},
        {"last block beyond the block size", patched({1, 256, 1000})},
        {"compressed block beyond the section", patched({1, 32768, 1000, 1u << 30})},
        {"more blocks than the section holds", patched({1u << 28, 32768, 0})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        writeTextFile(path("bad.vtp"), c.second);
        MessageLog log;
        EXPECT_FALSE(read("bad.vtp"));
        EXPECT_EQ(log.warnings(),
                  QStringList("TBasicFileReader::read(): can't read " + path("bad.vtp") +
                              ": it declares more data than it holds"));
    }
}

TEST_F(BasicFileReader, FilesThatCannotBeOpenedAreReportedAsSuch)
{
    // A folder named like a PolyData file exists but cannot be opened as a file.
    QDir(dir.path()).mkdir("folder.vtp");
    for (const char* name : {"missing.ply", "missing.VTK", "folder.vtp"})
    {
        SCOPED_TRACE(name);
        MessageLog log;
        EXPECT_FALSE(read(name));
        EXPECT_EQ(log.warnings(), QStringList("TBasicFileReader::read(): can't read " + path(name) +
                                              ": it cannot be opened for reading"));
    }
}

TEST_F(BasicFileReader, FilesWithoutReadPermissionAreReportedAsUnopenable)
{
    // Root bypasses permission bits, so the read would not fail for the reason tested.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    for (const char* name : {"locked.ply", "locked.vtk", "locked.vtp", "locked.stl"})
    {
        SCOPED_TRACE(name);
        writeTextFile(path(name), "ply\nformat ascii 1.0\nend_header\n");
        // Clearing every permission bit makes the open fail before the content matters, so every
        // ending shares the same PLY text.
        QFile::setPermissions(path(name), QFileDevice::Permissions());
        MessageLog log;
        EXPECT_FALSE(read(name));
        EXPECT_EQ(log.warnings(), QStringList("TBasicFileReader::read(): can't read " + path(name) +
                                              ": it cannot be opened for reading"));
    }
}

TEST_F(BasicFileReader, XmlFilesOfTwoGibibytesAndMoreAreCheckedToo)
{
    // 180 million points declared, a thousand bytes short of them; the file is
    // sparse, so it takes no room on disk.
    const qint64 points = 180000000;
    // Three Float32 values are 12 bytes per point: 180,000,000 × 12 = 2,160,000,000 bytes, above
    // 2^31 = 2,147,483,648.
    const qint64 bytes = points * 12;
    QFile file(path("big.vtp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\" version=\"1.0\" "
               "byte_order=\"LittleEndian\" header_type=\"UInt64\">\n<PolyData>\n<Piece "
               "NumberOfPoints=\"" +
               QByteArray::number(points) +
               "\">\n<Points>\n<DataArray type=\"Float32\" Name=\"Points\" "
               "NumberOfComponents=\"3\" format=\"appended\" offset=\"0\"/>\n</Points>\n"
               "</Piece>\n</PolyData>\n<AppendedData encoding=\"raw\">\n_");
    char count[8];
    // The UInt64 header's single word declares the full byte count of the points.
    qToLittleEndian(quint64(bytes), count);
    file.write(count, 8);
    // Seeking past the end leaves a hole, so the section ends well short of the declared byte
    // count while the file still exceeds 2 GiB.
    ASSERT_TRUE(file.seek(file.pos() + bytes - 1000));
    file.write("\n</AppendedData>\n</VTKFile>\n");
    file.close();
    // Confirms that the file really is beyond 2 GiB, i.e. above 2 << 30 bytes.
    ASSERT_GT(file.size(), qint64(2) << 30);
    MessageLog log;
    EXPECT_FALSE(read("big.vtp"));
    EXPECT_EQ(log.warnings(),
              QStringList("TBasicFileReader::read(): can't read " + path("big.vtp") +
                          ": it declares more data than it holds"));
}

TEST_F(BasicFileReader, PlyFilesWithFaceTextureCoordinatesVtksReaderWouldMisreadAreRefused)
{
    // VTK's reader reads lists it does not map into storage it never sets.
    const QByteArray head = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                            "property float y\nproperty float z\nelement face 1\n"
                            "property list uchar int vertex_indices\n";
    const QByteArray texcoord = "property list uchar float texcoord\n";
    // The face line holds 3 indices, 6 texture coordinates and one extra list value, 7, that VTK's
    // reader does not map; it is refused as malformed.
    const std::pair<const char*, QByteArray> cases[] = {
        {"another list it does not map",
         head + texcoord +
             "property list uchar int extra\nend_header\n0 0 0\n1 0 0\n0 1 0\n"
             "3 0 1 2 6 0 0 1 0 0 1 1 7\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        writeTextFile(path("textured.ply"), c.second);
        MessageLog log;
        EXPECT_FALSE(read("textured.ply"));
        EXPECT_EQ(log.warnings(), QStringList("TBasicFileReader::read(): can't read " +
                                              path("textured.ply") + ": malformed file"));
    }
}

// VTK's reader sizes a cell list's connectivity by its last offset, and reads counts
// the way a stream does, up to the first character that is no digit.
TEST_F(BasicFileReader, XmlCellListsWhoseLastOffsetOrCountExceedsTheFileAreRefused)
{
    const QByteArray ascii =
        writtenVtp(path("ascii.vtp"), vtkXMLWriter::Ascii, false, vtkXMLWriter::UInt32);
    const QByteArray raw =
        writtenVtp(path("raw.vtp"), vtkXMLWriter::Appended, false, vtkXMLWriter::UInt32);
    ASSERT_FALSE(ascii.isEmpty());
    ASSERT_FALSE(raw.isEmpty());
    // Both unpatched files must read, so any refusal below comes from the patch alone.
    ASSERT_TRUE(read("ascii.vtp"));
    ASSERT_TRUE(read("raw.vtp"));

    QByteArray asciiOffset = ascii;
    {
        // Finds the polygons' offsets array, walks back over trailing white space and then over
        // the digits of its last value, and puts 4,000,000,000,000 in their place.
        const int polys = asciiOffset.indexOf("<Polys>");
        const int tag = asciiOffset.indexOf("Name=\"offsets\"", polys);
        const int end = asciiOffset.indexOf("</DataArray>", tag);
        int last = end;
        while (QChar(asciiOffset[last - 1]).isSpace())
            --last;
        int first = last;
        while (QChar(asciiOffset[first - 1]).isDigit())
            --first;
        asciiOffset.replace(first, last - first, "4000000000000");
    }

    QByteArray rawOffset = raw;
    {
        const int data = raw.indexOf('_', raw.indexOf("<AppendedData")) + 1;
        const int polys = raw.indexOf("<Polys>");
        const int tag = raw.indexOf("Name=\"offsets\"", polys);
        const int at = raw.indexOf("offset=\"", tag) + 8;
        const int offset = raw.mid(at, raw.indexOf('"', at) - at).toInt();
        // The block begins with a UInt32 byte count, and the values follow 4 bytes later. The last
        // 8 bytes of the block hold the last 64-bit offset, which becomes 2^40 =
        // 1,099,511,627,776, and the ASSERT makes sure at least one such value is there.
        const quint32 bytes = qFromLittleEndian<quint32>(raw.constData() + data + offset);
        ASSERT_GE(bytes, 8u);
        qToLittleEndian<qint64>(qint64(1) << 40, rawOffset.data() + data + offset + 4 + bytes - 8);
    }

    QByteArray countWithLetters = raw;
    // The two replacements turn a count of 12 into "6000000000vtk12", which a stream reads as
    // 6,000,000,000 and stops at the 'v'.
    countWithLetters.replace("NumberOfPolys=\"", "NumberOfPolys=\"6000000000");
    countWithLetters.replace("NumberOfPolys=\"6000000000", "NumberOfPolys=\"6000000000vtk");

    const std::pair<const char*, QByteArray> cases[] = {
        {"ascii last offset", asciiOffset},
        {"raw appended last offset", rawOffset},
        {"count followed by letters", countWithLetters},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        writeTextFile(path("bad.vtp"), c.second);
        MessageLog log;
        EXPECT_FALSE(read("bad.vtp"));
        EXPECT_EQ(log.warnings(),
                  QStringList("TBasicFileReader::read(): can't read " + path("bad.vtp") +
                              ": it declares more data than it holds"));
    }
}

TEST_F(BasicFileReader, PointFilesGiveOnePointALineOrNameTheRefusedLine)
{
    for (const PointFileCases::Case& c : PointFileCases::cases())
    {
        SCOPED_TRACE(c.name);
        const QString file = QString(c.name) + ".xyz";
        writeTextFile(path(file), c.text.c_str());
        MessageLog log;
        auto doc = read(file);
        // A negative point count marks a case that must be refused with one warning containing its
        // refusal text.
        if (c.points < 0)
        {
            EXPECT_FALSE(doc);
            EXPECT_EQ(log.count(QtWarningMsg,
                                {"TBasicFileReader::read()", path(file), QString(c.refusal)}),
                      1)
                << log.warnings().join("\n").toStdString();
            continue;
        }
        ASSERT_TRUE(doc);
        EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join("\n").toStdString();
        ASSERT_EQ(doc->getNumOfPdges(), 1);
        vtkPolyData* model = doc->getPdge(1)->modelPolyData;
        ASSERT_EQ(model->GetNumberOfPoints(), c.points);
        // Accepted cases must log no warning, and their last point must equal the expected
        // coordinates exactly.
        double p[3];
        model->GetPoint(c.points - 1, p);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(p[k], c.last[k]);
    }
}
