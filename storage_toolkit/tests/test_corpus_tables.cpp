// TBasicFileReader side by side with VTK's own readers over the files kept in
// corpus/: for every file, VTK's reader run directly (then the canonical filter the
// reader applies) and the reader through the real plug-in give equal points, cells
// and arrays.
#include "ModelComparison.h"
#include "StorageTestSupport.h"

#include "vtkVelaCanonicalPolyDataFilter.h"

#include <QDir>
#include <QFileInfo>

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
