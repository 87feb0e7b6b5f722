// An opened archive, real filter runs, imports and saves, undone and redone as a host
// does: the document shows as saved exactly when it holds what its archive holds.
#include "FixtureBuilder.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "VszTestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <vtkPolyData.h>

namespace
{
// The models by name and point count, in order.
QStringList contents(const TVelaDocument& doc)
{
    QStringList models;
    for (int i = 0; i < doc.getNumOfPdges(); ++i)
    {
        const int id = doc.getPdgeObjId(i);
        vtkPolyData* pd = doc.getPdgeModelPolyData(id);
        models << QString("%1:%2").arg(doc.getPdgeName(id)).arg(pd ? pd->GetNumberOfPoints() : -1);
    }
    return models;
}

class SavedArchive : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TCleanPolyDataFilter"))
            << "the shape toolkit was not loaded from bin/plugins";
        ASSERT_TRUE(dir.isValid());
        TVelaDocument scan;
        scan.addPdge(fx.model("scan", 40));
        ASSERT_TRUE(writeVsz(dir.filePath("scan.vsz"), scan));
        open(dir.filePath("scan.vsz"));
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    // As the host opens a file: a fresh undo history for its content.
    void open(const QString& path)
    {
        std::unique_ptr<TVelaDocument> read = readVsz(path);
        ASSERT_TRUE(read);
        TDocumentSnapshotMananger::deleteInst();
        doc.copy(*read);
        TDocumentSnapshotMananger::createInst(&doc, 20, nullptr);
    }

    void run()
    {
        const int before = doc.getNumOfPdges();
        doc.setActivePdge(doc.getPdgeObjId(0));
        VTKUtil::runFilter("TCleanPolyDataFilter", &doc, false, nullptr, false);
        ASSERT_EQ(doc.getNumOfPdges(), before + 1) << "the filter added its result";
    }

    void save(const QString& path)
    {
        ASSERT_TRUE(writeVsz(path, doc));
        doc.setFileName(path);
        doc.setModified(false);
    }

    // Shown as saved exactly when the document holds what its archive holds.
    void expectSaved(bool saved, const char* where)
    {
        EXPECT_EQ(!doc.isModified(), saved) << where;
        std::unique_ptr<TVelaDocument> file = readVsz(doc.getFileName());
        ASSERT_TRUE(file) << where;
        EXPECT_EQ(contents(doc) == contents(*file), saved) << where;
    }

    void undo() { TDocumentSnapshotMananger::getInst()->undo(); }
    void redo() { TDocumentSnapshotMananger::getInst()->redo(); }

    QTemporaryDir dir;
    FixtureBuilder fx;
    TVelaDocument doc;
};
} // namespace

TEST_F(SavedArchive, RunUndoRedoUndoComesBackToTheOpenedArchive)
{
    expectSaved(true, "opened");
    run();
    expectSaved(false, "run");
    undo();
    expectSaved(true, "undo");
    redo();
    expectSaved(false, "redo");
    undo();
    expectSaved(true, "undo, redo, undo");
    redo();
    run();
    undo();
    undo();
    expectSaved(true, "two runs undone");
    redo();
    redo();
    expectSaved(false, "two runs redone");
}

TEST_F(SavedArchive, SavedAfterARunThenBackAndForth)
{
    run();
    save(dir.filePath("scan.vsz"));
    expectSaved(true, "saved");
    undo();
    expectSaved(false, "undo");
    redo();
    expectSaved(true, "undo, redo");
    undo();
    redo();
    expectSaved(true, "undo, redo twice");
    run();
    expectSaved(false, "a second run");
    undo();
    expectSaved(true, "the second run undone");
}

TEST_F(SavedArchive, SavedUnderANewNameAfterAnUndo)
{
    run();
    run();
    undo();
    save(dir.filePath("copy.vsz"));
    expectSaved(true, "saved as a copy");
    redo();
    expectSaved(false, "redo");
    undo();
    EXPECT_EQ(doc.getFileName(), dir.filePath("copy.vsz"));
    expectSaved(true, "back to the copy");
    undo();
    EXPECT_EQ(doc.getFileName(), dir.filePath("scan.vsz"));
    EXPECT_TRUE(doc.isModified()) << "the archive saved last is the copy";
}

TEST_F(SavedArchive, AnImportUndoneAndRedone)
{
    TVelaDocument other;
    other.addPdge(fx.model("other", 7));
    ASSERT_TRUE(writeVsz(dir.filePath("other.vsz"), other));
    std::unique_ptr<TVelaDocument> read = readVsz(dir.filePath("other.vsz"));
    ASSERT_TRUE(read);
    TDocumentSnapshotMananger::getInst()->takeSnapshot("SavedArchive::import");
    doc.import(*read);
    expectSaved(false, "imported");
    undo();
    expectSaved(true, "undo");
    redo();
    expectSaved(false, "redo");
    undo();
    expectSaved(true, "undo, redo, undo");
}
