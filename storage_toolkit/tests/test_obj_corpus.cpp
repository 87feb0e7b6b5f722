// The OBJ reader beside VTK's OBJ reader: every corpus file VTK reads without an
// error gives the model VTK's output gives in canonical form, with the arrays VTK
// makes shorter than their points or cells left out; every file VTK refuses gives
// no document. A byte-order mark and non-finite numbers, which VTK's reader
// misreads, are read as the file means them; a file that cannot be opened is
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
    reader->Update();
    auto model = vtkSmartPointer<vtkPolyData>::New();
    model->ShallowCopy(vtkPolyData::SafeDownCast(reader->GetOutputDataObject(0)));
    for (auto* arrays : {static_cast<vtkDataSetAttributes*>(model->GetPointData()),
                         static_cast<vtkDataSetAttributes*>(model->GetCellData())})
    {
        const vtkIdType tuples = arrays == model->GetPointData() ? model->GetNumberOfPoints()
                                                                 : model->GetNumberOfCells();
        for (int i = arrays->GetNumberOfArrays() - 1; i >= 0; --i)
            if (arrays->GetAbstractArray(i)->GetNumberOfTuples() != tuples)
                arrays->RemoveArray(i);
    }
    return model;
}

vtkSmartPointer<vtkPolyData> vtkModel(const QString& file)
{
    vtkNew<vtkOBJReader> reader;
    reader->SetFileName(QFile::encodeName(file).constData());
    TVtkErrorWatch errors;
    errors.watchAlgorithm(reader);
    const vtkSmartPointer<vtkPolyData> raw = withoutShortArrays(reader);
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

class ObjReaderBeyondVtk : public StorageReaderTest
{
protected:
    ObjReaderBeyondVtk() : StorageReaderTest("TObjReader") {}
};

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

TEST_F(ObjReaderBeyondVtk, ATextureCoordinateOfOneValueHasZeroAsItsSecond)
{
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
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    writeTextFile(path("locked.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_TRUE(QFile::setPermissions(path("locked.obj"), QFileDevice::Permissions()));
    MessageLog log;
    EXPECT_FALSE(read("locked.obj"));
    EXPECT_EQ(log.warnings(), QStringList("TObjReader::read(): can't read " + path("locked.obj") +
                                          ": it cannot be opened for reading"));
}
} // namespace
