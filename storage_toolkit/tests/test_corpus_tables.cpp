// TBasicFileReader side by side with VTK's own readers over the files kept in
// corpus/: for every file, VTK's reader run directly (then the canonical filter the
// reader applies) and the reader through the real plug-in give equal points, cells
// and arrays. A table of number forms is read the same way through each text grammar.
#include "CorpusComparison.h"
#include "ModelComparison.h"
#include "StorageTestSupport.h"

#include "vtkVelaCanonicalPolyDataFilter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCompositeDataIterator.h>
#include <vtkCompositeDataSet.h>
#include <vtkDataArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPLYReader.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataReader.h>
#include <vtkSTLReader.h>
#include <vtkXMLGenericDataObjectReader.h>

#include <cmath>
#include <functional>

namespace
{
using VtkRead = std::function<vtkSmartPointer<vtkDataObject>(const QString&)>;

template <typename Reader> vtkSmartPointer<vtkDataObject> readByVtk(const QString& path)
{
    vtkNew<Reader> reader;
    reader->SetFileName(path.toLocal8Bit().constData());
    reader->Update();
    return reader->GetOutputDataObject(0);
}

// The canonical form of every data set VTK's reader gave that has points, in
// tree order.
QList<vtkSmartPointer<vtkPolyData>> canonicalModels(vtkDataObject* data)
{
    QList<vtkDataObject*> leaves;
    if (auto* composite = vtkCompositeDataSet::SafeDownCast(data))
    {
        vtkSmartPointer<vtkCompositeDataIterator> it;
        it.TakeReference(composite->NewIterator());
        for (it->InitTraversal(); !it->IsDoneWithTraversal(); it->GoToNextItem())
            leaves.append(it->GetCurrentDataObject());
    }
    else
    {
        leaves.append(data);
    }
    QList<vtkSmartPointer<vtkPolyData>> models;
    for (vtkDataObject* leaf : leaves)
    {
        vtkNew<vtkVelaCanonicalPolyDataFilter> canonical;
        canonical->SetInputData(leaf);
        canonical->Update();
        if (canonical->GetOutput()->GetNumberOfPoints() == 0)
            continue;
        auto model = vtkSmartPointer<vtkPolyData>::New();
        model->ShallowCopy(canonical->GetOutput());
        models.append(model);
    }
    return models;
}

class CorpusTable : public StorageReaderTest
{
protected:
    CorpusTable() : StorageReaderTest("TBasicFileReader") {}

    // Every file of the folder (not its subfolders) with one of the endings.
    void compareFolder(const char* folder, const QStringList& patterns, const VtkRead& vtkRead)
    {
        const QDir dir(QStringLiteral(CORPUS_DIR "/") + folder);
        const QFileInfoList files = dir.entryInfoList(patterns, QDir::Files, QDir::Name);
        ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
        for (const QFileInfo& file : files)
        {
            SCOPED_TRACE(file.fileName().toStdString());
            const QList<vtkSmartPointer<vtkPolyData>> expected =
                canonicalModels(vtkRead(file.filePath()));
            ASSERT_FALSE(expected.isEmpty());
            MessageLog log;
            std::unique_ptr<TVelaDocument> doc(reader->read(file.filePath()));
            ASSERT_TRUE(doc) << log.warnings().join("\n").toStdString();
            EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join("\n").toStdString();
            ASSERT_EQ(doc->getNumOfPdges(), expected.size());
            for (int i = 0; i < expected.size(); ++i)
                expectSameModel(expected[i], doc->getPdge(doc->getPdgeObjId(i))->modelPolyData);
        }
    }
};
} // namespace

TEST_F(CorpusTable, PlyFilesGiveTheModelOfVtksReader)
{
    compareFolder("ply", {"*.ply"}, readByVtk<vtkPLYReader>);
}

TEST_F(CorpusTable, XmlFilesGiveTheModelOfVtksReader)
{
    compareFolder("xml", {"*.vtp", "*.vtm"}, readByVtk<vtkXMLGenericDataObjectReader>);
}

TEST_F(CorpusTable, StlFilesGiveTheModelOfVtksReader)
{
    compareFolder("stl", {"*.stl"}, readByVtk<vtkSTLReader>);
}

namespace
{
// Forms numbers take in text files, valid and not: VTK's PLY reader reads them with
// atof and atoi, its legacy reader with a C++ stream.
const char* const numberForms[] = {"0x10",
                                   "0X1p3",
                                   "+5",
                                   "-5",
                                   "-0",
                                   ".5",
                                   "5.",
                                   "1e5",
                                   "1E-5",
                                   "+.5e+1",
                                   "1e400",
                                   "-1e400",
                                   "1e-400",
                                   "3.4e39",
                                   "inf",
                                   "nan",
                                   "1e",
                                   "07",
                                   "99999999999999999999",
                                   "4294967297",
                                   "-1"};

class NumberForms : public testing::TestWithParam<const char*>
{
protected:
    // The text written under the name, read by VTK's reader of the class and by the
    // plug-in side by side.
    template <typename VtkReader> void expectReadAsVtk(const char* name, const QByteArray& text)
    {
        const QString file = dir.filePath(name);
        writeTextFile(file, text);
        vtkNew<VtkReader> vtkReader;
        vtkReader->SetFileName(QFile::encodeName(file).constData());
        MessageLog log;
        CorpusComparison::expectReadAs("TBasicFileReader", file,
                                       CorpusComparison::canonicalOutput(vtkReader));
    }

    QTemporaryDir dir;
};

TEST_P(NumberForms, PlyValuesReadAsVtksPlyReaderReadsThem)
{
    const QByteArray form = GetParam();
    const QByteArray text = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n"
                            "property float y\nproperty float z\nproperty uchar red\n"
                            "property uchar green\nproperty uchar blue\nelement face 1\n"
                            "property list uchar int vertex_indices\nend_header\n" +
                            form + " 0 0 " + form + " 0 0\n1 0 0 0 " + form + " 0\n0 1 " + form +
                            " 0 0 255\n3 0 1 2\n";
    expectReadAsVtk<vtkPLYReader>("form.ply", text);
}

TEST_P(NumberForms, LegacyValuesReadAsVtksLegacyReaderReadsThem)
{
    const QByteArray form = GetParam();
    // The form as a float coordinate, a double, an int array value and an info value.
    const QByteArray text = "# vtk DataFile Version 4.2\nnumbers\nASCII\nDATASET POLYDATA\n"
                            "POINTS 3 float\n0 0 " +
                            form +
                            " 1 0 0 0 1 0\n"
                            "METADATA\nINFORMATION 1\nNAME L2_NORM_RANGE LOCATION vtkDataArray\n"
                            "DATA 2 0 " +
                            form +
                            "\n\nPOLYGONS 1 4\n3 0 1 2\nPOINT_DATA 3\n"
                            "SCALARS height double 1\nLOOKUP_TABLE default\n0 " +
                            form + " 1\nFIELD extra 1\ncounts 1 3 int\n1 " + form + " 3\n";
    expectReadAsVtk<vtkPolyDataReader>("form.vtk", text);
}

INSTANTIATE_TEST_SUITE_P(Forms, NumberForms, testing::ValuesIn(numberForms));
} // namespace
