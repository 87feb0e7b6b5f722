// The Delete key on a mesh and on a point cloud opened from a document archive, then
// undo: the model comes back with every array and value it had, the document shows as
// saved, and a save writes no array the model did not have.
#include "DataFingerprint.h"
#include "DisplayTestSupport.h"
#include "FileArrays.h"

#include "TDocumentSnapshotMananger.h"
#include "TVelaReader.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"

#include <QAction>
#include <QMetaObject>
#include <QTemporaryDir>

#include <vtkLookupTable.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
template <typename T> std::unique_ptr<T> created(const char* classId)
{
    QObject* obj = TVelaToolkitMananger::getInst()->createObject(classId, nullptr);
    T* typed = qobject_cast<T*>(obj);
    if (!typed)
        delete obj;
    return std::unique_ptr<T>(typed);
}

std::unique_ptr<TVelaDocument> readArchive(const QString& path)
{
    std::unique_ptr<TVelaReader> reader = created<TVelaReader>("TVszReader");
    return std::unique_ptr<TVelaDocument>(reader ? reader->read(path) : nullptr);
}

bool writeArchive(const QString& path, const TVelaDocument& doc)
{
    std::unique_ptr<TVelaWriter> writer = created<TVelaWriter>("TVszWriter");
    return writer && writer->write(path, &doc);
}

// A sphere in front of the camera as a file gives it: scalars with a lookup table,
// normals, cell data with component names and field data; as a cloud, its points with
// one vertex each.
TVDPolyDataGroupElement scanModel(bool cloud)
{
    TVDPolyDataGroupElement e = sphereModel("scan", 0, 0, 0, 1, 0, 1, 0);
    if (cloud)
        FileArrays::makeCloud(e.modelPolyData);
    FileArrays::add(e.modelPolyData);
    return e;
}

class DeleteAndUndo : public ::testing::TestWithParam<bool>
{
};
} // namespace

TEST_P(DeleteAndUndo, GivesBackTheModelItsArchiveHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("scan.vsz");
    {
        TVelaDocument source;
        TVDPolyDataGroupElement e = scanModel(GetParam());
        source.addPdge(e);
        e.modelPolyData->Delete();
        e.modelProperty->Delete();
        ASSERT_TRUE(writeArchive(file, source));
    }

    DisplayFixture f(400, 400);
    TVelaDocument* doc = f.document();
    {
        // As the host opens a file: its content with a fresh undo history.
        std::unique_ptr<TVelaDocument> opened = readArchive(file);
        ASSERT_TRUE(opened);
        TDocumentSnapshotMananger::deleteInst();
        doc->copy(*opened);
        TDocumentSnapshotMananger::createInst(doc, 10, nullptr);
    }
    ASSERT_EQ(doc->getNumOfPdges(), 1);
    const int id = doc->getPdgeObjId(0);
    doc->setActivePdge(id);
    ASSERT_FALSE(doc->isModified());
    const std::string before = DataFingerprint::of(doc->getPdgeModelPolyData(id));
    const vtkIdType points = doc->getPdgeModelPolyData(id)->GetNumberOfPoints();

    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    QObject* camera = f.hosted("TCameraInteractor");
    ASSERT_TRUE(QMetaObject::invokeMethod(camera, "handleActionAllCellSelectionModeToggled",
                                          Q_ARG(bool, true)));
    f.dragRight(0, 200, 100, 399, 399);
    ASSERT_TRUE(doc->getPdgeModelSelection(id));
    f.makeCurrent(0);
    f.keyClick(0, Qt::Key_Delete);
    vtkPolyData* rest = doc->getPdgeModelPolyData(id);
    ASSERT_LT(rest->GetNumberOfPoints(), points);
    ASSERT_GT(rest->GetNumberOfPoints(), 0);
    EXPECT_TRUE(doc->isModified());
    // The Delete's own result keeps what VTK's extraction gives it.
    EXPECT_TRUE(rest->GetPointData()->HasArray("vtkOriginalPointIds"));
    const vtkIdType remaining = rest->GetNumberOfPoints();

    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(DataFingerprint::of(doc->getPdgeModelPolyData(id)), before);
    EXPECT_FALSE(doc->isModified()) << "shown as saved: it equals its file again";
    std::unique_ptr<TVelaDocument> onDisk = readArchive(file);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(DataFingerprint::of(onDisk->getPdgeModelPolyData(onDisk->getPdgeObjId(0))), before);

    const QString saved = dir.filePath("saved.vsz");
    ASSERT_TRUE(writeArchive(saved, *doc));
    std::unique_ptr<TVelaDocument> again = readArchive(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(DataFingerprint::of(again->getPdgeModelPolyData(again->getPdgeObjId(0))), before)
        << "the save writes no array the model did not have";

    TDocumentSnapshotMananger::getInst()->redo();
    EXPECT_EQ(doc->getPdgeModelPolyData(id)->GetNumberOfPoints(), remaining);
}

INSTANTIATE_TEST_SUITE_P(DeleteKey, DeleteAndUndo, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "Cloud" : "Mesh"); });

namespace
{
QAction* decoratorAction(DisplayFixture& f, const char* classId)
{
    for (QAction* a : f.widget()->getPolyDataDecoratorActions())
        if (a->data().toString() == QLatin1String(classId))
            return a;
    return nullptr;
}
} // namespace

// What the view hands VTK of a model (drawing, the selection modes, the poly-data and
// renderer decorators) leaves the model, its lookup table included, as it was.
TEST_P(DeleteAndUndo, DrawingSelectingAndDecoratingLeaveTheModelAsItWas)
{
    DisplayFixture f(400, 400);
    TVelaDocument* doc = f.document();
    TVDPolyDataGroupElement e = scanModel(GetParam());
    vtkNew<vtkPolyData> markers;
    markers->DeepCopy(e.modelPolyData);
    e.markerPolyData = markers;
    const int id = doc->addPdge(e);
    vtkSmartPointer<vtkPolyData> model = e.modelPolyData;
    e.modelPolyData->Delete();
    e.modelProperty->Delete();
    doc->setActivePdge(id);
    const std::string before = DataFingerprint::of(model);
    vtkLookupTable* table = model->GetPointData()->GetScalars()->GetLookupTable();
    const vtkMTimeType tableTime = table->GetMTime();
    const std::string markersBefore = DataFingerprint::of(markers);

    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    QObject* camera = f.hosted("TCameraInteractor");
    for (const char* mode :
         {"handleActionAllPointSelectionModeToggled", "handleActionAllCellSelectionModeToggled",
          "handleActionOnlyVisiblePointSelectionModeToggled",
          "handleActionOnlyVisibleCellSelectionModeToggled"})
    {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(QMetaObject::invokeMethod(camera, mode, Q_ARG(bool, true)));
        f.dragRight(0, 200, 100, 399, 399);
        EXPECT_TRUE(doc->getPdgeModelSelection(id));
        f.widget()->updateWidget();
    }
    f.widget()->updatePolyDataDecoratorActions();
    for (const char* decorator :
         {"TShowCellNormalPDDecorator", "TShowPointNormalPDDecorator", "TShowMarkersPDDecorator"})
    {
        QAction* a = decoratorAction(f, decorator);
        ASSERT_TRUE(a) << decorator;
        a->setChecked(true);
    }
    f.setEveryRendererDecorator(true);
    f.widget()->splitSidebySide();
    f.widget()->updateWidget();
    DisplayFixture::runDeferredDeletions();

    EXPECT_EQ(DataFingerprint::of(model), before);
    EXPECT_EQ(table->GetMTime(), tableTime) << "the view drew with the model's lookup table";
    EXPECT_EQ(DataFingerprint::of(markers), markersBefore);
}
