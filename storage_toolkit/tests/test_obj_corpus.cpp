// The OBJ reader beside VTK's OBJ reader: every corpus file VTK reads without an
// error gives the model VTK's output gives in canonical form, with the arrays VTK
// makes shorter than their points or cells left out; every file VTK refuses gives
// no document. A byte-order mark, one-value texture coordinates and numbers VTK's
// stream cannot read (non-finite, hexadecimal, out of range) are read as the file
// means them, at the points VTK gives them; a file that cannot be opened is
// reported as such.
#include "CorpusComparison.h"
#include "StorageTestSupport.h"

#include <QFile>

#include <vtkOBJReader.h>

#include <cmath>
#include <unistd.h>

namespace
{
// VTK's output without the arrays it makes short.
vtkSmartPointer<vtkPolyData> withoutShortArrays(vtkAlgorithm* reader)
{
    // The reader runs here, before its output is copied. The error watch in vtkModel is attached
    // before this call, so it sees errors raised while reading.
    reader->Update();
    auto model = vtkSmartPointer<vtkPolyData>::New();
    model->ShallowCopy(vtkPolyData::SafeDownCast(reader->GetOutputDataObject(0)));
    // Point data and cell data go through the same pass. An array is kept only if it has one tuple
    // per point or per cell respectively. For example, a four-tuple array on a three-point model
    // is removed.
    for (auto* arrays : {static_cast<vtkDataSetAttributes*>(model->GetPointData()),
                         static_cast<vtkDataSetAttributes*>(model->GetCellData())})
    {
        const vtkIdType tuples = arrays == model->GetPointData() ? model->GetNumberOfPoints()
                                                                 : model->GetNumberOfCells();
        // The loop walks from the last index down, so RemoveArray does not shift the arrays that
        // are still to be checked.
        for (int i = arrays->GetNumberOfArrays() - 1; i >= 0; --i)
            if (arrays->GetAbstractArray(i)->GetNumberOfTuples() != tuples)
                arrays->RemoveArray(i);
    }
    return model;
}

// This is VTK's reference model of a file. Any error the reader reports makes the result null, and
// expectReadAs is handed that null as VTK's refusal of the file.
vtkSmartPointer<vtkPolyData> vtkModel(const QString& file)
{
    vtkNew<vtkOBJReader> reader;
    reader->SetFileName(QFile::encodeName(file).constData());
    TVtkErrorWatch errors;
    errors.watchAlgorithm(reader);
    const vtkSmartPointer<vtkPolyData> raw = withoutShortArrays(reader);
    // The short arrays are dropped before the canonical form is taken, so the plug-in's model is
    // compared without them.
    return errors.failed() ? nullptr : CorpusComparison::canonicalForm(raw);
}

class ObjCorpus : public testing::TestWithParam<std::string>
{
};

TEST_P(ObjCorpus, ReadsAsVtksObjReaderReadsIt)
{
    const QString file = QString::fromStdString(GetParam());
    MessageLog log;
    CorpusComparison::expectReadAs("TObjReader", file, vtkModel(file));
}

INSTANTIATE_TEST_SUITE_P(Files, ObjCorpus,
                         testing::ValuesIn(CorpusComparison::files(OBJ_CORPUS_DIR, {"*.obj"})),
                         [](const testing::TestParamInfo<std::string>& info)
                         { return CorpusComparison::testName(info.param); });

// These files are ones VTK's reader reads differently from what they mean. VTK's model serves as
// the reference only where its reading agrees with the file.
class ObjReaderBeyondVtk : public StorageReaderTest
{
protected:
    ObjReaderBeyondVtk() : StorageReaderTest("TObjReader") {}
};

// The unmarked file, read by VTK, is the reference. The marked file must give the same model, so
// the three bytes of the UTF-8 byte-order mark must be skipped and not taken as part of the first
// "v".
TEST_F(ObjReaderBeyondVtk, AByteOrderMarkIsNoPartOfTheFirstLine)
{
    const QByteArray body = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 2 4 3\n";
    writeTextFile(path("plain.obj"), body);
    writeTextFile(path("marked.obj"), "\xef\xbb\xbf" + body);
    const vtkSmartPointer<vtkPolyData> expected = vtkModel(path("plain.obj"));
    ASSERT_TRUE(expected);
    std::unique_ptr<TVelaDocument> doc(reader->read(path("marked.obj")));
    ASSERT_TRUE(doc);
    expectSameModel(expected, doc->getPdgeModelPolyData(doc->getPdgeObjId(0)));
}

// Infinity and NaN words in any letter case are read as the C library reads them. NaN is checked
// with isnan because NaN never compares equal, and "2." and "1E2" check the other number forms.
TEST_F(ObjReaderBeyondVtk, NonFiniteNumbersAreReadAsWritten)
{
    writeTextFile(path("scan.obj"), "v 0 0 0\nv NaN Infinity -nan\nv -inf nan inf\nv 2. +1e+2 1E2\n"
                                    "f 1 2 3\nf 1 3 4\n");
    std::unique_ptr<TVelaDocument> doc(reader->read(path("scan.obj")));
    ASSERT_TRUE(doc);
    vtkPolyData* pd = doc->getPdgeModelPolyData(doc->getPdgeObjId(0));
    ASSERT_EQ(pd->GetNumberOfPoints(), 4);
    EXPECT_EQ(pd->GetNumberOfPolys(), 2);
    double p[3];
    pd->GetPoint(1, p);
    EXPECT_TRUE(std::isnan(p[0]));
    EXPECT_EQ(p[1], INFINITY);
    EXPECT_TRUE(std::isnan(p[2]));
    pd->GetPoint(2, p);
    EXPECT_EQ(p[0], -INFINITY);
    EXPECT_TRUE(std::isnan(p[1]));
    EXPECT_EQ(p[2], INFINITY);
    pd->GetPoint(3, p);
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], 100.0);
    EXPECT_EQ(p[2], 100.0);
}

// VTK's model of a file written with a finite placeholder, with the file's own value
// put back wherever the placeholder stands.
vtkSmartPointer<vtkPolyData> withValuePutBack(vtkPolyData* model, double placeholder, double value)
{
    auto result = vtkSmartPointer<vtkPolyData>::New();
    // DeepCopy leaves VTK's reference model untouched. Every coordinate equal to the placeholder,
    // on any point and any axis, becomes the file's value.
    result->DeepCopy(model);
    vtkPoints* points = result->GetPoints();
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
    {
        double p[3];
        points->GetPoint(i, p);
        for (double& coordinate : p)
            if (coordinate == placeholder)
                coordinate = value;
        points->SetPoint(i, p);
    }
    return result;
}

TEST_F(ObjReaderBeyondVtk, NonFiniteCoordinatesStayWithTheirCornersWhereCornersHavePointsOfTheirOwn)
{
    struct Case
    {
        const char* title;
        // '@' stands for the coordinate.
        const char* body;
    };
    // The corner forms make VTK split or reorder points: texture coordinates or normals per
    // corner, an unused fifth vertex, and relative indices, where -1 is the last vertex defined so
    // far. The non-finite value must end up at every point VTK makes from that vertex.
    const Case cases[] = {
        {"as many corners as vertices, in another order",
         "v 0 0 0\nv 1 0 0\nv @ 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 3/1 1/2 2/3\n"},
        {"more corners than vertices",
         "v 0 0 0\nv 1 0 0\nv 1 @ 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
         "f 1/1 2/2 3/3\nf 1/4 3/3 4/2\n"},
        {"fewer corners than vertices, normals per corner",
         "v 0 0 0\nv 1 0 0\nv 1 1 @\nv 0 1 0\nv 5 5 5\nvn 0 0 1\nvn 0 0 -1\n"
         "f 4//1 3//2 1//1\n"},
        {"a face without normals left out, relative indices",
         "v 0 0 0\nv @ 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nvn 1 0 0\n"
         "f 1 2 3\nf -3//-1 -2//-2 -1//-1\nf 1//2 2//1 4//1\n"},
    };
    const std::pair<const char*, double> words[] = {
        {"nan", NAN}, {"-inf", -INFINITY}, {"Infinity", INFINITY}};
    // VTK cannot read the non-finite words, so each body is written twice. VTK reads the copy with
    // 12345 in place of '@', and the plug-in reads the copy with the word. 12345 appears nowhere
    // else in the bodies, so swapping it back gives exactly the model the plug-in must produce.
    for (const Case& c : cases)
        for (const auto& word : words)
        {
            SCOPED_TRACE(std::string(c.title) + ", " + word.first);
            QByteArray body(c.body);
            // replace changes the QByteArray it is called on. The placeholder copy is made from a
            // temporary, so body still holds '@' for the next line.
            writeTextFile(path("placeholder.obj"), QByteArray(body).replace('@', "12345"));
            writeTextFile(path("scan.obj"), body.replace('@', word.first));
            const vtkSmartPointer<vtkPolyData> expected = vtkModel(path("placeholder.obj"));
            ASSERT_TRUE(expected);
            std::unique_ptr<TVelaDocument> doc(reader->read(path("scan.obj")));
            ASSERT_TRUE(doc);
            expectSameModel(withValuePutBack(expected, 12345, word.second),
                            doc->getPdgeModelPolyData(doc->getPdgeObjId(0)));
        }
}

TEST_F(ObjReaderBeyondVtk, NumberFormsAreReadAsTheCLibraryReadsThem)
{
    struct Form
    {
        const char* word;
        // This is the value at float precision. "1e-50" underflows to 0 and "1e400" overflows to
        // infinity.
        float value;
        // Whether VTK's stream reads the word whole; where it does not, it reads 0 or
        // the largest float and leaves the next coordinates at what the line before
        // left there.
        bool vtkReadsIt;
    };
    // The hexadecimal forms are read as strtod reads them: "0x10" is 16, and "-0X1p-2" is -1 times
    // 2 to the power -2, which is -0.25.
    const Form forms[] = {
        {"-0", -0.0f, true},        {"+1.5", 1.5f, true},        {"-2.25", -2.25f, true},
        {".5", 0.5f, true},         {"5.", 5.0f, true},          {"1e3", 1000.0f, true},
        {"1E-3", 1e-3f, true},      {"+1e+2", 100.0f, true},     {"-.5e-1", -0.05f, true},
        {"1e-50", 0.0f, true},      {"0x10", 16.0f, false},      {"-0X1p-2", -0.25f, false},
        {"1e400", INFINITY, false}, {"-1e400", -INFINITY, false}};
    for (const Form& form : forms)
    {
        SCOPED_TRACE(form.word);
        writeTextFile(path("forms.obj"),
                      QByteArray("v 7 8 9\nv ") + form.word + " 2 3\nv 0 1 0\nf 1 2 3\n");
        std::unique_ptr<TVelaDocument> doc(reader->read(path("forms.obj")));
        ASSERT_TRUE(doc);
        vtkPolyData* model = doc->getPdgeModelPolyData(doc->getPdgeObjId(0));
        double p[3];
        model->GetPoint(1, p);
        EXPECT_EQ(p[0], double(form.value));
        // signbit separates -0 from 0, which == cannot tell apart.
        EXPECT_EQ(std::signbit(p[0]), std::signbit(form.value));
        EXPECT_EQ(p[1], 2.0);
        EXPECT_EQ(p[2], 3.0);
        const vtkSmartPointer<vtkPolyData> vtk = vtkModel(path("forms.obj"));
        ASSERT_TRUE(vtk);
        if (form.vtkReadsIt)
        {
            expectSameModel(vtk, model);
            continue;
        }
        double q[3];
        vtk->GetPoint(1, q);
        // This holds while VTK still misreads the word. If it fails, VTK now reads the form, and
        // the form's vtkReadsIt entry no longer matches.
        EXPECT_TRUE(q[0] != p[0] || q[1] != 2.0 || q[2] != 3.0) << "VTK's reader reads it now";
    }
}

TEST_F(ObjReaderBeyondVtk, ATextureCoordinateOfOneValueHasZeroAsItsSecond)
{
    // Each one-value "vt" gets 0 as its second component. The "vp" line has no effect on the
    // texture coordinates. Tuple i is 0.25 * (i + 1), that is 0.25, 0.5 and 0.75.
    writeTextFile(path("strip.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0.25\nvt 0.5\nvt 0.75\n"
                                     "vp 0.1 0.2\nf 1/1 2/2 3/3\n");
    std::unique_ptr<TVelaDocument> doc(reader->read(path("strip.obj")));
    ASSERT_TRUE(doc);
    vtkDataArray* tcoords =
        doc->getPdgeModelPolyData(doc->getPdgeObjId(0))->GetPointData()->GetTCoords();
    ASSERT_TRUE(tcoords);
    ASSERT_EQ(tcoords->GetNumberOfTuples(), 3);
    ASSERT_EQ(tcoords->GetNumberOfComponents(), 2);
    for (vtkIdType i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(float(tcoords->GetComponent(i, 0)), 0.25f * float(i + 1));
        EXPECT_EQ(tcoords->GetComponent(i, 1), 0.0);
    }
}

TEST_F(ObjReaderBeyondVtk, AFileThatCannotBeOpenedIsReportedSo)
{
    // A folder named like an OBJ file is treated the same as a missing file: one identical warning
    // and no document.
    ASSERT_TRUE(QDir().mkpath(path("folder.obj")));
    for (const QString& name : {QString("missing.obj"), QString("folder.obj")})
    {
        MessageLog log;
        EXPECT_FALSE(read(name));
        EXPECT_EQ(log.warnings(), QStringList("TObjReader::read(): can't read " + path(name) +
                                              ": it cannot be opened for reading"));
    }
}

TEST_F(ObjReaderBeyondVtk, AFileWithoutReadPermissionIsReportedSo)
{
    // For root, permission bits do not stop the file from being opened, so the refusal could not
    // happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    writeTextFile(path("locked.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // Empty Permissions() clears every read, write and execute bit.
    ASSERT_TRUE(QFile::setPermissions(path("locked.obj"), QFileDevice::Permissions()));
    MessageLog log;
    EXPECT_FALSE(read("locked.obj"));
    EXPECT_EQ(log.warnings(), QStringList("TObjReader::read(): can't read " + path("locked.obj") +
                                          ": it cannot be opened for reading"));
}
} // namespace
