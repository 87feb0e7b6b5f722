// Every format the toolkits read, read through the real plug-ins by class id in a host
// whose QApplication took a decimal-comma locale: the same models as in the C locale,
// point for point and array for array.
#include "LocaleTestSupport.h"

#include "TVelaWriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
// Two triangles over four points whose coordinates all have fractions, so a reader
// that stops at the decimal point reads other numbers.
const float points[4][3] = {
    {0.5f, 0.25f, 0.125f}, {1.75f, -0.5f, 2.25f}, {-0.625f, 1.5f, 0.375f}, {3.5f, 0.75f, -1.125f}};
const float normals[4][3] = {{0.6f, 0, 0.8f}, {0, 0.6f, 0.8f}, {0.8f, 0.6f, 0}, {0, 0, 1}};
const float uv[4][2] = {{0.5f, 0.25f}, {0.125f, 0.75f}, {0.375f, 0.625f}, {0.875f, 0.0625f}};
const int faces[2][3] = {{0, 1, 2}, {0, 2, 3}};

const char* const pointText[4] = {"0.5 0.25 0.125", "1.75 -0.5 2.25", "-0.625 1.5 0.375",
                                  "3.5 0.75 -1.125"};
const char* const normalText[4] = {"0.6 0 0.8", "0 0.6 0.8", "0.8 0.6 0", "0 0 1"};
const char* const uvText[4] = {"0.5 0.25", "0.125 0.75", "0.375 0.625", "0.875 0.0625"};

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

template <typename T> void append(QByteArray* bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof raw);
    bytes->append(raw, int(sizeof raw));
}

QByteArray plyHeader(const char* format, bool faceTexture)
{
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
        text += " facet normal 0 0 1\n  outer loop\n";
        for (int corner : face)
            text += QByteArray("   vertex ") + pointText[corner] + "\n";
        text += "  endloop\n endfacet\n";
    }
    return text + "endsolid fixture\n";
}

QByteArray binaryStl()
{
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

QByteArray legacyVtk()
{
    QByteArray text = "# vtk DataFile Version 3.0\nfixture\nASCII\nDATASET POLYDATA\n"
                      "POINTS 4 float\n";
    for (const char* p : pointText)
        text += QByteArray(p) + "\n";
    text += "POLYGONS 2 8\n3 0 1 2\n3 0 2 3\nPOINT_DATA 4\nNORMALS Normals float\n";
    for (const char* n : normalText)
        text += QByteArray(n) + "\n";
    text += "TEXTURE_COORDINATES TCoords 2 float\n";
    for (const char* t : uvText)
        text += QByteArray(t) + "\n";
    return text;
}

QByteArray xmlPolyData()
{
    QByteArray pointValues;
    QByteArray normalValues;
    for (int i = 0; i < 4; ++i)
    {
        pointValues += QByteArray(pointText[i]) + " ";
        normalValues += QByteArray(normalText[i]) + " ";
    }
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
    QByteArray text;
    for (const char* p : pointText)
        text += QByteArray(p) + "\n";
    return text;
}

QByteArray obj()
{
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
    write(dir + "/scan_0001.txt", "1 0 0 0 1 0 0 0 1 10.5 20.25 30.125\n"
                                  "3\n"
                                  "0.5 1.5 2.5\n"
                                  "-1.25 -2 -3\n"
                                  "4e-1 +5 6.25\n"
                                  "0 -1 0 1 0 0 0 0 1 -7 8.5 9\n"
                                  "1\n"
                                  "0.75 3.5 -1.125\n");
    write(dir + "/markers_0001.xyz", "1.5 2.5 3.5\n-0.25 0.5 0.75\n");
}

// An archive the storage toolkit writes in the C locale: a model with normals,
// texture coordinates, a coloured half-transparent property and a pose array.
void archive(const QString& path)
{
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
        const vtkIdType ids[3] = {face[0], face[1], face[2]};
        polys->InsertNextCell(3, ids);
    }
    polyData->SetPoints(pts);
    polyData->SetPolys(polys);
    polyData->GetPointData()->SetNormals(n);
    polyData->GetPointData()->SetTCoords(t);
    vtkNew<vtkProperty> property;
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
    auto writer = createByClassId<TVelaWriter>("TVszWriter");
    ASSERT_TRUE(writer) << "the storage toolkit was not loaded from the plugins folder";
    ASSERT_TRUE(inCLocale([&] { return writer->write(path, &doc); }));
}

struct ReadCase
{
    const char* name;
    const char* classId;
    const char* fileName;
    std::function<void(const QString& dir, const QString& path)> make;
    bool properties = false;
};

std::function<void(const QString&, const QString&)> bytes(QByteArray (*content)())
{
    return [content](const QString&, const QString& path) { write(path, content()); };
}

class CommaLocaleReading : public testing::TestWithParam<ReadCase>
{
};

TEST_P(CommaLocaleReading, ReadsWhatTheCLocaleReads)
{
    const ReadCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(c.fileName);
    c.make(dir.path(), path);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    auto reader = createByClassId<TVelaReader>(c.classId);
    ASSERT_TRUE(reader) << c.classId << " was not loaded from the plugins folder";

    const std::unique_ptr<TVelaDocument> reference(inCLocale([&] { return reader->read(path); }));
    ASSERT_TRUE(reference) << "the C locale reads no model";
    ASSERT_GE(reference->getNumOfPdges(), 1);
    const TVDPolyDataGroupElement* first = reference->getPdge(reference->getPdgeObjId(0));
    ASSERT_TRUE(hasFraction(first->modelPolyData));

    ASSERT_EQ(CommaLocale::decimalPoint(), ",");
    const std::unique_ptr<TVelaDocument> read(reader->read(path));
    // VTK's legacy reader and writers switch the process to the C locale as they work.
    EXPECT_EQ(CommaLocale::decimalPoint(), ",") << "the host's locale was not given back";
    ASSERT_TRUE(read) << "refused under the comma locale";
    expectSameDocument(*reference, *read, c.properties);
    for (int i = 0; i < reference->getNumOfPdges(); ++i)
    {
        const TVDPolyDataGroupElement* e = reference->getPdge(reference->getPdgeObjId(i));
        const TVDPolyDataGroupElement* a = read->getPdge(read->getPdgeObjId(i));
        ASSERT_EQ(!e->markerPolyData, !a->markerPolyData);
        if (e->markerPolyData)
        {
            SCOPED_TRACE("markers");
            expectSameModel(e->markerPolyData, a->markerPolyData);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, CommaLocaleReading,
    testing::Values(ReadCase{"PlyAscii", "TBasicFileReader", "mesh.ply",
                             bytes([] { return asciiPly(false); })},
                    ReadCase{"PlyAsciiFaceTexture", "TBasicFileReader", "mesh.ply",
                             bytes([] { return asciiPly(true); })},
                    ReadCase{"PlyBinary", "TBasicFileReader", "mesh.ply",
                             bytes([] { return binaryPly(false); })},
                    ReadCase{"PlyBinaryFaceTexture", "TBasicFileReader", "mesh.ply",
                             bytes([] { return binaryPly(true); })},
                    ReadCase{"StlAscii", "TBasicFileReader", "mesh.stl", bytes(asciiStl)},
                    ReadCase{"StlBinary", "TBasicFileReader", "mesh.stl", bytes(binaryStl)},
                    ReadCase{"LegacyVtkAscii", "TBasicFileReader", "mesh.vtk", bytes(legacyVtk)},
                    ReadCase{"Vtp", "TBasicFileReader", "mesh.vtp", bytes(xmlPolyData)},
                    ReadCase{"Xyz", "TBasicFileReader", "points.xyz", bytes(xyz)},
                    ReadCase{"Obj", "TObjReader", "mesh.obj", bytes(obj)},
                    ReadCase{"PcdAscii", "TPcdReader", "cloud.pcd", bytes(asciiPcd)},
                    ReadCase{"LineLaser", "TOrloLineLaserReader", "scan_0001.txt",
                             [](const QString& dir, const QString&) { lineLaserFolder(dir); }},
                    ReadCase{"Archive", "TVszReader", "job.vsz",
                             [](const QString&, const QString& path) { archive(path); }, true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });
} // namespace
