// Every format the toolkits read, read through the real plug-ins by class id in a host
// whose QApplication took a decimal-comma locale (de_DE, or tr_TR and az_AZ, whose
// rule of case leaves 'I' alone): the same models as in the C locale, point for point
// and array for array. Every file's name holds characters beyond ASCII.
#include "LocaleTestSupport.h"

#include "TVelaWriter.h"
#include "VTKUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataWriter.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// Two triangles over four points whose coordinates all have fractions, so a reader
// that stops at the decimal point reads other numbers.
const float points[4][3] = {
    {0.5f, 0.25f, 0.125f}, {1.75f, -0.5f, 2.25f}, {-0.625f, 1.5f, 0.375f}, {3.5f, 0.75f, -1.125f}};
// Normals of unit length, one per point. 0.6 and 0.8 have no exact float form, so the test
// compares against the C-locale read rather than against these constants.
const float normals[4][3] = {{0.6f, 0, 0.8f}, {0, 0.6f, 0.8f}, {0.8f, 0.6f, 0}, {0, 0, 1}};
// One texture coordinate pair per point. Every value has a fraction.
const float uv[4][2] = {{0.5f, 0.25f}, {0.125f, 0.75f}, {0.375f, 0.625f}, {0.875f, 0.0625f}};
// Zero-based point indices of the two triangles, shared by every generator. OBJ adds one to each.
const int faces[2][3] = {{0, 1, 2}, {0, 2, 3}};

// The same values in text with a decimal point, written as literals so the generated files never
// depend on the process's number formatting.
const char* const pointText[4] = {"0.5 0.25 0.125", "1.75 -0.5 2.25", "-0.625 1.5 0.375",
                                  "3.5 0.75 -1.125"};
const char* const normalText[4] = {"0.6 0 0.8", "0 0.6 0.8", "0.8 0.6 0", "0 0 1"};
const char* const uvText[4] = {"0.5 0.25", "0.125 0.75", "0.375 0.625", "0.875 0.0625"};

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT in a void helper only returns from the helper, which is why callers check
    // HasFatalFailure after making files.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // A short write fails the test instead of leaving a truncated file behind.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

template <typename T> void append(QByteArray* bytes, T value)
{
    // Copies the value's raw bytes in host order without an aliasing cast. For example,
    // append<std::uint16_t>(&b, 0) adds two zero bytes.
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof raw);
    bytes->append(raw, int(sizeof raw));
}

QByteArray plyHeader(const char* format, bool faceTexture)
{
    // Declares four vertices with position and normal, and two faces as int index lists counted by
    // a uchar. When requested, a texcoord list adds six floats per face: a u v pair for each
    // corner.
    QByteArray header = QByteArray("ply\nformat ") + format +
                        " 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
                        "property float z\nproperty float nx\nproperty float ny\n"
                        "property float nz\nelement face 2\n"
                        "property list uchar int vertex_indices\n";
    if (faceTexture)
        header += "property list uchar float texcoord\n";
    return header + "end_header\n";
}

QByteArray asciiPly(bool faceTexture)
{
    QByteArray text = plyHeader("ascii", faceTexture);
    for (int i = 0; i < 4; ++i)
        text += QByteArray(pointText[i]) + " " + normalText[i] + "\n";
    for (const auto& face : faces)
    {
        text += QByteArray("3 ") + QByteArray::number(face[0]) + " " + QByteArray::number(face[1]) +
                " " + QByteArray::number(face[2]);
        if (faceTexture)
        {
            // The count 6 is three corners times two coordinates, and each pair is looked up from
            // uvText by the corner's point index.
            text += " 6";
            for (int corner : face)
                text += QByteArray(" ") + uvText[corner];
        }
        text += "\n";
    }
    return text;
}

QByteArray binaryPly(bool faceTexture)
{
    // Same header as asciiPly, but the body holds raw little-endian floats, int32 indices and
    // uint8 counts, in the order the header declares them.
    QByteArray bytes = plyHeader("binary_little_endian", faceTexture);
    for (int i = 0; i < 4; ++i)
    {
        for (float v : points[i])
            append(&bytes, v);
        for (float v : normals[i])
            append(&bytes, v);
    }
    for (const auto& face : faces)
    {
        append<std::uint8_t>(&bytes, 3);
        for (int corner : face)
            append<std::int32_t>(&bytes, corner);
        if (faceTexture)
        {
            append<std::uint8_t>(&bytes, 6);
            for (int corner : face)
                for (float v : uv[corner])
                    append(&bytes, v);
        }
    }
    return bytes;
}

QByteArray asciiStl()
{
    QByteArray text = "solid fixture\n";
    for (const auto& face : faces)
    {
        // Every facet gets the normal 0 0 1, so only the vertex lines carry the fractional
        // coordinates.
        text += " facet normal 0 0 1\n  outer loop\n";
        for (int corner : face)
            text += QByteArray("   vertex ") + pointText[corner] + "\n";
        text += "  endloop\n endfacet\n";
    }
    return text + "endsolid fixture\n";
}

// The keywords in upper case, which VTK's reader lower-cases before it compares them.
QByteArray upperCaseAsciiStl()
{
    // toUpper changes letters only, so digits, signs and decimal points stay exactly as written.
    return asciiStl().toUpper();
}

QByteArray binaryStl()
{
    // An 80-byte header of spaces, then a uint32 facet count of 2. Each facet is 12 floats plus a
    // uint16 attribute count, which is 50 bytes, giving 84 + 100 = 184 bytes in all.
    QByteArray bytes(80, ' ');
    append<std::uint32_t>(&bytes, 2);
    for (const auto& face : faces)
    {
        for (float v : {0.0f, 0.0f, 1.0f})
            append(&bytes, v);
        for (int corner : face)
            for (float v : points[corner])
                append(&bytes, v);
        append<std::uint16_t>(&bytes, 0);
    }
    return bytes;
}

// keyword gives each keyword as the file spells it.
QByteArray legacyVtkWith(QByteArray (*keyword)(const char*))
{
    // POLYGONS 2 8 counts two cells of one count value plus three ids each: 2 × 4 = 8.
    QByteArray text = "# vtk DataFile Version 3.0\nfixture\n" + keyword("ASCII") + "\n" +
                      keyword("DATASET POLYDATA") + "\n" + keyword("POINTS") + " 4 float\n";
    for (const char* p : pointText)
        text += QByteArray(p) + "\n";
    text += keyword("POLYGONS") + " 2 8\n3 0 1 2\n3 0 2 3\n" + keyword("POINT_DATA") + " 4\n" +
            keyword("NORMALS") + " Normals float\n";
    for (const char* n : normalText)
        text += QByteArray(n) + "\n";
    // Two components per point, matching the pairs in uvText.
    text += keyword("TEXTURE_COORDINATES") + " TCoords 2 float\n";
    for (const char* t : uvText)
        text += QByteArray(t) + "\n";
    return text;
}

QByteArray legacyVtk()
{
    return legacyVtkWith([](const char* k) { return QByteArray(k); });
}

QByteArray lowerCaseLegacyVtk()
{
    // QByteArray::toLower changes only ASCII letters, whatever the process locale, so the keywords
    // come out as plain ASCII such as points and polygons.
    return legacyVtkWith([](const char* k) { return QByteArray(k).toLower(); });
}

// The fixture's mesh with its normals and texture coordinates.
vtkSmartPointer<vtkPolyData> fixtureMesh()
{
    // The same mesh as the text fixtures, built in memory for the writers, with the arrays named
    // Normals and TCoords as in the legacy text.
    auto polyData = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> pts;
    vtkNew<vtkFloatArray> n;
    n->SetName("Normals");
    n->SetNumberOfComponents(3);
    vtkNew<vtkFloatArray> t;
    t->SetName("TCoords");
    t->SetNumberOfComponents(2);
    for (int i = 0; i < 4; ++i)
    {
        pts->InsertNextPoint(points[i]);
        n->InsertNextTypedTuple(normals[i]);
        t->InsertNextTypedTuple(uv[i]);
    }
    vtkNew<vtkCellArray> polys;
    for (const auto& face : faces)
    {
        // Copied into vtkIdType because InsertNextCell takes that type rather than int.
        const vtkIdType ids[3] = {face[0], face[1], face[2]};
        polys->InsertNextCell(3, ids);
    }
    polyData->SetPoints(pts);
    polyData->SetPolys(polys);
    polyData->GetPointData()->SetNormals(n);
    polyData->GetPointData()->SetTCoords(t);
    return polyData;
}

// A binary legacy file as VTK's own writer makes it, in the C locale.
void vtkBinaryLegacy(const QString&, const QString& path)
{
    // The folder argument is unused; the signature only has to match ReadCase::make.
    const vtkSmartPointer<vtkPolyData> mesh = fixtureMesh();
    vtkNew<vtkPolyDataWriter> writer;
    writer->SetInputData(mesh);
    writer->SetFileTypeToBinary();
    writer->SetFileName(QFile::encodeName(path).constData());
    // inCLocale hands back Write's result, so a failed write fails the case and the file is what a
    // host with no locale would produce.
    ASSERT_TRUE(inCLocale([&] { return writer->Write(); })) << path.toStdString();
}

// A scan file as this system writes one (binary legacy), in the C locale.
void systemScanFile(const QString&, const QString& path)
{
    const vtkSmartPointer<vtkPolyData> mesh = fixtureMesh();
    // Same as the binary legacy writer above, but through the project's own write helper.
    ASSERT_TRUE(inCLocale(
        [&]
        { return VTKUtil::writeGeneralDataObjectFile(mesh, QFile::encodeName(path).constData()); }))
        << path.toStdString();
}

QByteArray xmlPolyData()
{
    // Each run holds 12 space-separated values: three components for each of four points.
    QByteArray pointValues;
    QByteArray normalValues;
    for (int i = 0; i < 4; ++i)
    {
        pointValues += QByteArray(pointText[i]) + " ";
        normalValues += QByteArray(normalText[i]) + " ";
    }
    // offsets mark where each polygon ends in connectivity: 3 closes the first triangle and 6
    // closes the second.
    return "<?xml version=\"1.0\"?>\n"
           "<VTKFile type=\"PolyData\" version=\"1.0\" byte_order=\"LittleEndian\" "
           "header_type=\"UInt64\">\n"
           "<PolyData>\n"
           "<Piece NumberOfPoints=\"4\" NumberOfVerts=\"0\" NumberOfLines=\"0\" "
           "NumberOfStrips=\"0\" NumberOfPolys=\"2\">\n"
           "<PointData Normals=\"Normals\">\n"
           "<DataArray type=\"Float32\" Name=\"Normals\" NumberOfComponents=\"3\" "
           "format=\"ascii\">" +
           normalValues +
           "</DataArray>\n"
           "</PointData>\n"
           "<Points>\n"
           "<DataArray type=\"Float32\" Name=\"Points\" NumberOfComponents=\"3\" "
           "format=\"ascii\">" +
           pointValues +
           "</DataArray>\n"
           "</Points>\n"
           "<Polys>\n"
           "<DataArray type=\"Int64\" Name=\"connectivity\" format=\"ascii\">0 1 2 0 2 3"
           "</DataArray>\n"
           "<DataArray type=\"Int64\" Name=\"offsets\" format=\"ascii\">3 6</DataArray>\n"
           "</Polys>\n"
           "</Piece>\n"
           "</PolyData>\n"
           "</VTKFile>\n";
}

QByteArray xyz()
{
    // Points only, one per line, with no normals or faces.
    QByteArray text;
    for (const char* p : pointText)
        text += QByteArray(p) + "\n";
    return text;
}

QByteArray obj()
{
    // OBJ indices are one-based and use the same index for v, vt and vn at each corner, so point 0
    // becomes 1/1/1.
    QByteArray text;
    for (const char* p : pointText)
        text += QByteArray("v ") + p + "\n";
    for (const char* t : uvText)
        text += QByteArray("vt ") + t + "\n";
    for (const char* n : normalText)
        text += QByteArray("vn ") + n + "\n";
    for (const auto& face : faces)
    {
        text += "f";
        for (int corner : face)
            text += " " + QByteArray::number(corner + 1) + "/" + QByteArray::number(corner + 1) +
                    "/" + QByteArray::number(corner + 1);
        text += "\n";
    }
    return text;
}

// Several fields per point: from its second field on PCL's ASCII reader falls back
// to the C library.
QByteArray asciiPcd()
{
    // Seven four-byte float fields per point. curvature is fixed at 0.25, so even the last field
    // has a fraction.
    QByteArray text = "# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\n"
                      "FIELDS x y z normal_x normal_y normal_z curvature\n"
                      "SIZE 4 4 4 4 4 4 4\nTYPE F F F F F F F\nCOUNT 1 1 1 1 1 1 1\n"
                      "WIDTH 4\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 4\nDATA ascii\n";
    for (int i = 0; i < 4; ++i)
        text += QByteArray(pointText[i]) + " " + normalText[i] + " 0.25\n";
    return text;
}

// Two records with fractional poses and points, and markers beside the scan.
void lineLaserFolder(const QString& dir)
{
    // Each record is a line of twelve pose numbers, a point count, then that many points: 3 in the
    // first record and 1 in the second. 4e-1 and +5 add an exponent and a plus sign among the
    // values.
    write(dir + "/scan_0001.txt", "1 0 0 0 1 0 0 0 1 10.5 20.25 30.125\n"
                                  "3\n"
                                  "0.5 1.5 2.5\n"
                                  "-1.25 -2 -3\n"
                                  "4e-1 +5 6.25\n"
                                  "0 -1 0 1 0 0 0 0 1 -7 8.5 9\n"
                                  "1\n"
                                  "0.75 3.5 -1.125\n");
    // The test compares any marker poly data the reader attaches, so these points are checked as
    // well.
    write(dir + "/markers_0001.xyz", "1.5 2.5 3.5\n-0.25 0.5 0.75\n");
}

// An archive the storage toolkit writes in the C locale: a model with normals,
// texture coordinates, a coloured half-transparent property and a pose array.
void archive(const QString& path)
{
    const vtkSmartPointer<vtkPolyData> polyData = fixtureMesh();
    vtkNew<vtkProperty> property;
    // Colour, opacity and point size all have fractions, so expectSameProperty catches a property
    // that was cut at the decimal point.
    property->SetColor(0.25, 0.5, 0.75);
    property->SetOpacity(0.5);
    property->SetPointSize(2.5);
    vtkNew<vtkDoubleArray> pose;
    pose->SetNumberOfComponents(16);
    double values[16] = {};
    for (int k = 0; k < 16; ++k)
        values[k] = 0.125 * k - 0.5;
    pose->InsertNextTuple(values);

    TVelaDocument doc;
    TVDPolyDataGroupElement model;
    model.name = "fixture";
    model.modelPolyData = polyData;
    model.modelProperty = property;
    model.dataArrays.insert("model_ctw", pose);
    doc.setActivePdge(doc.addPdge(model));
    // The writer is found by class id at run time. A missing plug-in fails the test here with a
    // message instead of crashing on a null writer.
    auto writer = createByClassId<TVelaWriter>("TVszWriter");
    ASSERT_TRUE(writer) << "the storage toolkit was not loaded from the plugins folder";
    ASSERT_TRUE(inCLocale([&] { return writer->write(path, &doc); }));
}

struct ReadCase
{
    // Suffix of the generated test name.
    const char* name;
    // Class id given to createByClassId<TVelaReader>.
    const char* classId;
    // File name inside the non-ASCII folder. Only the line laser case uses a plain ASCII name.
    const char* fileName;
    // Makes the file at path, or, for folder formats, writes its files into dir.
    std::function<void(const QString& dir, const QString& path)> make;
    // When set, model properties are compared as well. Only the archive case sets it.
    bool properties = false;
};

// Adapts a byte generator to make: the folder is ignored and the content is written to path.
std::function<void(const QString&, const QString&)> bytes(QByteArray (*content)())
{
    return [content](const QString&, const QString& path) { write(path, content()); };
}

// Every file is made in a folder, and where its reader allows under a name, that
// holds é, ı, İ and Korean: Qt, VTK, PCL and QuaZip get the name's bytes in every
// locale.
const char* const nonAsciiFolder = "dossier é ı İ 스캔";

// That folder inside the temporary one; empty when it cannot be made.
QString makeNonAsciiFolder(const QTemporaryDir& temporary)
{
    // An empty result makes the test stop at its assert instead of writing somewhere unexpected.
    const QString folder = QString::fromUtf8(nonAsciiFolder);
    if (!temporary.isValid() || !QDir(temporary.path()).mkdir(folder))
        return QString();
    return temporary.filePath(folder);
}

class CommaLocaleReading : public testing::TestWithParam<ReadCase>
{
};

TEST_P(CommaLocaleReading, ReadsWhatTheCLocaleReads)
{
    const ReadCase& c = GetParam();
    QTemporaryDir temporary;
    const QString dir = makeNonAsciiFolder(temporary);
    ASSERT_FALSE(dir.isEmpty());
    const QString path = dir + "/" + QString::fromUtf8(c.fileName);
    // make reports problems through asserts inside helpers, which only return from those helpers,
    // hence the HasFatalFailure check that follows.
    c.make(dir, path);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    auto reader = createByClassId<TVelaReader>(c.classId);
    ASSERT_TRUE(reader) << c.classId << " was not loaded from the plugins folder";

    // The reference read under the C locale. The same reader object then reads the file again
    // below.
    const std::unique_ptr<TVelaDocument> reference(inCLocale([&] { return reader->read(path); }));
    ASSERT_TRUE(reference) << "the C locale reads no model";
    ASSERT_GE(reference->getNumOfPdges(), 1);
    const TVDPolyDataGroupElement* first = reference->getPdge(reference->getPdgeObjId(0));
    // Guards the fixture itself: if every coordinate were whole, a reader that stops at the
    // decimal point would pass unnoticed.
    ASSERT_TRUE(hasFraction(first->modelPolyData));

    // The run must start in a decimal-comma locale, or the second read proves nothing.
    ASSERT_EQ(CommaLocale::decimalPoint(), ",");
    // The same file read again, now under the host's comma locale.
    const std::unique_ptr<TVelaDocument> read(reader->read(path));
    // VTK's legacy reader and writers switch the process to the C locale as they work.
    EXPECT_EQ(CommaLocale::decimalPoint(), ",") << "the host's locale was not given back";
    ASSERT_TRUE(read) << "refused under the comma locale";
    expectSameDocument(*reference, *read, c.properties);
    for (int i = 0; i < reference->getNumOfPdges(); ++i)
    {
        const TVDPolyDataGroupElement* e = reference->getPdge(reference->getPdgeObjId(i));
        const TVDPolyDataGroupElement* a = read->getPdge(read->getPdgeObjId(i));
        // Marker poly data must be present in both documents or in neither, and then match point
        // for point.
        ASSERT_EQ(!e->markerPolyData, !a->markerPolyData);
        if (e->markerPolyData)
        {
            SCOPED_TRACE("markers");
            expectSameModel(e->markerPolyData, a->markerPolyData);
        }
    }
}

// Each case becomes a test named after its name field, for example
// EveryFormat/CommaLocaleReading.ReadsWhatTheCLocaleReads/PlyAscii.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, CommaLocaleReading,
    testing::Values(
        ReadCase{"PlyAscii", "TBasicFileReader", "maille é ı İ 메시.ply",
                 bytes([] { return asciiPly(false); })},
        ReadCase{"PlyAsciiFaceTexture", "TBasicFileReader", "maille é ı İ 메시.ply",
                 bytes([] { return asciiPly(true); })},
        ReadCase{"PlyBinary", "TBasicFileReader", "maille é ı İ 메시.ply",
                 bytes([] { return binaryPly(false); })},
        ReadCase{"PlyBinaryFaceTexture", "TBasicFileReader", "maille é ı İ 메시.ply",
                 bytes([] { return binaryPly(true); })},
        ReadCase{"StlAscii", "TBasicFileReader", "maille é ı İ 메시.stl", bytes(asciiStl)},
        ReadCase{"StlAsciiUpperCase", "TBasicFileReader", "maille é ı İ 메시.stl",
                 bytes(upperCaseAsciiStl)},
        ReadCase{"StlBinary", "TBasicFileReader", "maille é ı İ 메시.stl", bytes(binaryStl)},
        ReadCase{"LegacyVtkAscii", "TBasicFileReader", "maille é ı İ 메시.vtk", bytes(legacyVtk)},
        ReadCase{"LegacyVtkAsciiLowerCase", "TBasicFileReader", "maille é ı İ 메시.vtk",
                 bytes(lowerCaseLegacyVtk)},
        ReadCase{"LegacyVtkBinary", "TBasicFileReader", "maille é ı İ 메시.vtk", vtkBinaryLegacy},
        ReadCase{"Vsf", "TBasicFileReader", "balayage é ı İ 스캔.vsf", systemScanFile},
        ReadCase{"Vtp", "TBasicFileReader", "maille é ı İ 메시.vtp", bytes(xmlPolyData)},
        ReadCase{"Xyz", "TBasicFileReader", "points é ı İ 점.xyz", bytes(xyz)},
        ReadCase{"Obj", "TObjReader", "maille é ı İ 메시.obj", bytes(obj)},
        ReadCase{"PcdAscii", "TPcdReader", "nuage é ı İ 구름.pcd", bytes(asciiPcd)},
        ReadCase{"LineLaser", "TOrloLineLaserReader", "scan_0001.txt",
                 [](const QString& dir, const QString&) { lineLaserFolder(dir); }},
        ReadCase{"Archive", "TVszReader", "travail é ı İ 작업.vsz",
                 [](const QString&, const QString& path) { archive(path); }, true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });
} // namespace

namespace
{
// The Workbench's own read helper, which VTK's legacy reader serves: the same
// models as in the C locale.
struct HelperCase
{
    // Suffix of the generated test name.
    const char* name;
    // File name inside the non-ASCII folder.
    const char* fileName;
    // Writes the file at path. The folder argument is unused by every case here.
    std::function<void(const QString& dir, const QString& path)> make;
};

class CommaLocaleHelperReading : public testing::TestWithParam<HelperCase>
{
};

// Take adopts the object the helper returns without adding a reference. SafeDownCast gives null
// when the data is not poly data, and the caller's assert then reports it.
vtkSmartPointer<vtkPolyData> readByHelper(const QString& path)
{
    const vtkSmartPointer<vtkDataObject> data = vtkSmartPointer<vtkDataObject>::Take(
        VTKUtil::readGeneralDataObjectFile(QFile::encodeName(path).constData()));
    return vtkPolyData::SafeDownCast(data);
}

TEST_P(CommaLocaleHelperReading, ReadsWhatTheCLocaleReads)
{
    const HelperCase& c = GetParam();
    QTemporaryDir temporary;
    const QString dir = makeNonAsciiFolder(temporary);
    ASSERT_FALSE(dir.isEmpty());
    const QString path = dir + "/" + QString::fromUtf8(c.fileName);
    c.make(dir, path);
    ASSERT_FALSE(testing::Test::HasFatalFailure());

    // Reference read under the C locale through the same helper.
    const vtkSmartPointer<vtkPolyData> reference = inCLocale([&] { return readByHelper(path); });
    ASSERT_TRUE(reference) << "the C locale reads no poly data";
    ASSERT_TRUE(hasFraction(reference));
    // Every helper case holds the two triangles, so a reader that drops cells fails here.
    ASSERT_EQ(reference->GetNumberOfPolys(), 2);

    ASSERT_EQ(CommaLocale::decimalPoint(), ",");
    const vtkSmartPointer<vtkPolyData> read = readByHelper(path);
    EXPECT_EQ(CommaLocale::decimalPoint(), ",") << "the host's locale was not given back";
    ASSERT_TRUE(read) << "refused under the desktop locale";
    expectSameModel(reference, read);
}

// Tests are named after the name field, for example
// LegacyFiles/CommaLocaleHelperReading.ReadsWhatTheCLocaleReads/Vsf.
INSTANTIATE_TEST_SUITE_P(
    LegacyFiles, CommaLocaleHelperReading,
    testing::Values(
        HelperCase{"LegacyVtkAscii", "maille é ı İ 메시.vtk", bytes(legacyVtk)},
        HelperCase{"LegacyVtkAsciiLowerCase", "maille é ı İ 메시.vtk", bytes(lowerCaseLegacyVtk)},
        HelperCase{"LegacyVtkBinary", "maille é ı İ 메시.vtk", vtkBinaryLegacy},
        // Not known by its ending: probed by content.
        HelperCase{"Vsf", "balayage é ı İ 스캔.vsf", systemScanFile},
        HelperCase{"StlAsciiUpperCase", "maille é ı İ 메시.stl", bytes(upperCaseAsciiStl)}),
    [](const testing::TestParamInfo<HelperCase>& info) { return std::string(info.param.name); });
} // namespace
