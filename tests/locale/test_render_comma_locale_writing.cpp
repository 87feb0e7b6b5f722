// Every format the toolkits write, written through the real plug-ins by class id in a
// host whose QApplication took a decimal-comma locale (de_DE, or tr_TR and az_AZ, whose
// rule of case leaves 'I' alone): byte for byte the file the C locale writes, and it
// reads back with the model's values. Every file's name holds characters beyond ASCII. The OBJ and
// U3D writers render off screen, so this program runs under an X server.
#include "LocaleTestSupport.h"

#include "TVelaWriter.h"
#include "VszTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkUnsignedCharArray.h>

#include <string>
#include <vector>

namespace
{
// Coordinates with fractions that six significant digits, the least any of the
// writers prints, give back exactly.
const float points[4][3] = {
    {0.5f, 0.25f, 0.125f}, {1.75f, -0.5f, 2.25f}, {-0.625f, 1.5f, 0.375f}, {3.5f, 0.75f, -1.125f}};
const float normals[4][3] = {{0.6f, 0, 0.8f}, {0, 0.6f, 0.8f}, {0.8f, 0.6f, 0}, {0, 0, 1}};
const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};

vtkSmartPointer<vtkPolyData> mesh()
{
    auto polyData = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> pts;
    vtkNew<vtkFloatArray> n;
    n->SetName("Normals");
    n->SetNumberOfComponents(3);
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("RGB");
    rgb->SetNumberOfComponents(3);
    for (int i = 0; i < 4; ++i)
    {
        pts->InsertNextPoint(points[i]);
        n->InsertNextTypedTuple(normals[i]);
        rgb->InsertNextTypedTuple(colours[i]);
    }
    vtkNew<vtkCellArray> polys;
    const vtkIdType first[3] = {0, 1, 2};
    const vtkIdType second[3] = {0, 2, 3};
    polys->InsertNextCell(3, first);
    polys->InsertNextCell(3, second);
    polyData->SetPoints(pts);
    polyData->SetPolys(polys);
    polyData->GetPointData()->SetNormals(n);
    polyData->GetPointData()->SetScalars(rgb);
    return polyData;
}

struct WriteCase
{
    const char* name;
    const char* writerId;
    const char* fileName;
    // Files the writer makes beside fileName, compared too.
    std::vector<const char*> companions;
    // The reader that reads the file back; null when no reader of the system does.
    const char* readerId;
    bool zip = false;
    bool carriesNormals = false;
    bool carriesColours = false;
};

// The index of the point of pd at exactly p, or -1.
vtkIdType pointAt(vtkPolyData* pd, const float p[3])
{
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
    {
        double q[3];
        pd->GetPoint(i, q);
        if (float(q[0]) == p[0] && float(q[1]) == p[1] && float(q[2]) == p[2])
            return i;
    }
    return -1;
}

// The model's points, and its normals and colours where the format carries them, in
// whatever order the format keeps its points.
void expectModelValues(const WriteCase& c, vtkPolyData* read)
{
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetNumberOfPoints(), 4);
    vtkDataArray* n = read->GetPointData()->GetArray("Normals");
    vtkDataArray* rgb = read->GetPointData()->GetArray("RGB");
    if (c.carriesNormals)
        ASSERT_TRUE(n);
    if (c.carriesColours)
        ASSERT_TRUE(rgb);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE("point " + std::to_string(i));
        const vtkIdType at = pointAt(read, points[i]);
        ASSERT_GE(at, 0) << "no point at " << points[i][0] << " " << points[i][1] << " "
                         << points[i][2];
        for (int k = 0; k < 3; ++k)
        {
            if (c.carriesNormals)
                EXPECT_EQ(float(n->GetComponent(at, k)), normals[i][k]);
            if (c.carriesColours)
                EXPECT_EQ(rgb->GetComponent(at, k), colours[i][k]);
        }
    }
}

class CommaLocaleWriting : public testing::TestWithParam<WriteCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder("c")) && QDir(dir.path()).mkdir(folder("comma")));
        property->SetColor(0.25, 0.5, 0.75);
        property->SetOpacity(0.5);
        // A model of its own for each write: VTK's writers leave cached ranges on the
        // arrays they wrote, which the next write of the same arrays would add.
        for (TVelaDocument* doc : {&cDoc, &commaDoc})
        {
            meshes.push_back(mesh());
            TVDPolyDataGroupElement model;
            model.name = "fixture";
            model.modelPolyData = meshes.back();
            model.modelProperty = property;
            doc->setActivePdge(doc->addPdge(model));
        }
    }

    // Folders and files whose names hold é, ı, İ and Korean: Qt, VTK, PCL and QuaZip
    // get the names' bytes in every locale.
    static QString folder(const char* kind)
    {
        return QString(kind) + QString::fromUtf8(" é ı İ 폴더");
    }

    QString path(const char* kind, const char* name) const
    {
        return dir.filePath(folder(kind) + "/" + QString::fromUtf8(name));
    }

    QTemporaryDir dir;
    std::vector<vtkSmartPointer<vtkPolyData>> meshes;
    vtkNew<vtkProperty> property;
    TVelaDocument cDoc;
    TVelaDocument commaDoc;
};

TEST_P(CommaLocaleWriting, WritesTheBytesOfTheCLocale)
{
    const WriteCase& c = GetParam();
    auto writer = createByClassId<TVelaWriter>(c.writerId);
    ASSERT_TRUE(writer) << c.writerId << " was not loaded from the plugins folder";
    QString reason;
    ASSERT_TRUE(writer->checkDocument(nullptr, &commaDoc, reason)) << reason.toStdString();

    ASSERT_TRUE(inCLocale([&] { return writer->write(path("c", c.fileName), &cDoc); }));
    ASSERT_EQ(CommaLocale::decimalPoint(), ",");
    ASSERT_TRUE(writer->write(path("comma", c.fileName), &commaDoc));
    // The host's locale is still its own after the write.
    EXPECT_EQ(CommaLocale::decimalPoint(), ",");

    if (c.zip)
    {
        // Members carry the time they were written: their bytes must match.
        const QList<ZipMember> expected = readZip(path("c", c.fileName));
        const QList<ZipMember> actual = readZip(path("comma", c.fileName));
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(memberNames(actual), memberNames(expected));
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(actual[i].bytes, expected[i].bytes) << expected[i].name.toStdString();
    }
    else
    {
        std::vector<const char*> files = c.companions;
        files.insert(files.begin(), c.fileName);
        for (const char* file : files)
        {
            const QByteArray expected = fileBytes(path("c", file));
            ASSERT_FALSE(expected.isEmpty()) << file;
            EXPECT_EQ(fileBytes(path("comma", file)), expected) << file;
        }
    }

    if (!c.readerId)
        return;
    auto reader = createByClassId<TVelaReader>(c.readerId);
    ASSERT_TRUE(reader) << c.readerId << " was not loaded from the plugins folder";
    const std::unique_ptr<TVelaDocument> back(reader->read(path("comma", c.fileName)));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->getNumOfPdges(), 1);
    const TVDPolyDataGroupElement* model = back->getPdge(back->getPdgeObjId(0));
    expectModelValues(c, model->modelPolyData);
    if (c.zip)
        expectSameProperty(property, model->modelProperty);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, CommaLocaleWriting,
    testing::Values(
        // The text forms first: STL, x y z, OBJ with its material file.
        WriteCase{"StlAscii", "TBasicFileWriter", "maille é ı İ 메시.stl", {}, "TBasicFileReader"},
        WriteCase{"Xyz", "TBasicFileWriter", "points é ı İ 점.xyz", {}, "TBasicFileReader"},
        WriteCase{"Obj",
                  "TObjWriter",
                  "maille é ı İ 메시.obj",
                  {"maille é ı İ 메시.mtl"},
                  "TObjReader",
                  false,
                  true},
        // The forms the Parts fix as binary, whose headers are text.
        WriteCase{"PlyBinary", "TBasicFileWriter", "maille é ı İ 메시.ply", {}, "TBasicFileReader"},
        WriteCase{"LegacyVtkBinary",
                  "TBasicFileWriter",
                  "maille é ı İ 메시.vtk",
                  {},
                  "TBasicFileReader",
                  false,
                  true,
                  true},
        WriteCase{"Vtp",
                  "TBasicFileWriter",
                  "maille é ı İ 메시.vtp",
                  {},
                  "TBasicFileReader",
                  false,
                  true,
                  true},
        WriteCase{"PcdBinaryCompressed",
                  "TPcdWriter",
                  "nuage é ı İ 구름.pcd",
                  {},
                  "TPcdReader",
                  false,
                  true,
                  true},
        WriteCase{
            "Archive", "TVszWriter", "travail é ı İ 작업.vsz", {}, "TVszReader", true, true, true},
        WriteCase{"U3d", "TU3dWriter", "maille é ı İ 메시.u3d", {}, nullptr}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });
} // namespace
