// Undo/redo over whole-document snapshots.
#include "DocumentSignalRecorder.h"
#include "FixtureBuilder.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <string>
#include <vector>

using Strings = std::vector<std::string>;

namespace
{
// The live state is named by the name of model 1.
QString state(const TVelaDocument& doc)
{
    return doc.getPdgeName(1);
}

class Snapshots : public testing::Test
{
protected:
    void SetUp() override
    {
        doc.addPdge(fx.model("A"));
        doc.setModified(false);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    FixtureBuilder fx;
    TVelaDocument doc;
};

QStringList debugMessages;
void collectDebug(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (type == QtDebugMsg)
        debugMessages << msg;
}
} // namespace

TEST_F(Snapshots, WorkedSequenceWithTwoSnapshots)
{
    TDocumentSnapshotMananger* m = TDocumentSnapshotMananger::createInst(&doc, 2, nullptr);
    ASSERT_EQ(TDocumentSnapshotMananger::getInst(), m);
    EXPECT_FALSE(m->canUndo());
    EXPECT_FALSE(m->canRedo());

    for (const char* next : {"B", "C", "D"})
    {
        m->takeSnapshot("Snapshots::worked");
        doc.setPdgeName(1, next);
    }
    EXPECT_TRUE(m->canUndo());
    EXPECT_FALSE(m->canRedo());

    m->undo();
    EXPECT_EQ(state(doc), "C");
    EXPECT_TRUE(m->canRedo());
    m->undo();
    EXPECT_EQ(state(doc), "B");
    EXPECT_FALSE(m->canUndo()) << "A was dropped by the limit";
    m->undo();
    EXPECT_EQ(state(doc), "B") << "nothing left to undo";

    m->redo();
    EXPECT_EQ(state(doc), "C");
    EXPECT_TRUE(m->canUndo());
    m->redo();
    EXPECT_EQ(state(doc), "D");
    EXPECT_FALSE(m->canRedo());
    m->redo();
    EXPECT_EQ(state(doc), "D");

    m->undo();
    m->undo();
    EXPECT_EQ(state(doc), "B");
    m->redo();
    EXPECT_EQ(state(doc), "C");
    m->takeSnapshot("Snapshots::worked");
    EXPECT_FALSE(m->canRedo()) << "a new snapshot clears the redo list";
    doc.setPdgeName(1, "E");
    m->undo();
    EXPECT_EQ(state(doc), "C");
    m->undo();
    EXPECT_EQ(state(doc), "B");
    EXPECT_FALSE(m->canUndo());
}

TEST_F(Snapshots, MaxSnapshotsBelowOneCountsAsOne)
{
    for (int max : {1, 0, -3})
    {
        doc.setPdgeName(1, "A");
        TDocumentSnapshotMananger* m = TDocumentSnapshotMananger::createInst(&doc, max, nullptr);
        m->takeSnapshot("first");
        doc.setPdgeName(1, "B");
        m->takeSnapshot("second");
        doc.setPdgeName(1, "C");
        m->undo();
        EXPECT_EQ(state(doc), "B") << max;
        EXPECT_FALSE(m->canUndo()) << max;
        TDocumentSnapshotMananger::deleteInst();
    }
}

TEST_F(Snapshots, UndoRestoresFlagAndFileNameAnnouncingTheDocumentAndTheFlag)
{
    TDocumentSnapshotMananger* m = TDocumentSnapshotMananger::createInst(&doc, 5, nullptr);
    m->takeSnapshot("Snapshots::flags");
    doc.setFileName("/data/saved.vsz");
    doc.setPdgeName(1, "B");
    ASSERT_TRUE(doc.isModified());

    DocumentSignalRecorder rec(&doc);
    m->undo();
    EXPECT_EQ(rec.strings(), (Strings{"documentChanged m0", "modifiedChanged m0"}));
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.getFileName(), "untitled.vsz");
    rec.clear();
    m->redo();
    EXPECT_EQ(rec.strings(), (Strings{"documentChanged m1", "modifiedChanged m1"}));
    EXPECT_EQ(doc.getFileName(), "/data/saved.vsz");

    // The flag unchanged: only the document is announced.
    m->takeSnapshot("Snapshots::flags");
    doc.setPdgeName(1, "C");
    rec.clear();
    m->undo();
    EXPECT_EQ(rec.strings(), (Strings{"documentChanged m1"}));
}

TEST_F(Snapshots, UndoAfterASaveNeverLooksSaved)
{
    // Saved as A, snapshot, renamed to B and saved again: the file holds B.
    TDocumentSnapshotMananger* m = TDocumentSnapshotMananger::createInst(&doc, 5, nullptr);
    doc.setFileName("/data/a.vsz");
    doc.setModified(false);
    m->takeSnapshot("Snapshots::save");
    doc.setPdgeName(1, "B");
    m->takeSnapshot("Snapshots::save");
    doc.setPdgeName(1, "C");
    doc.setFileName("/data/b.vsz");
    doc.setModified(false);

    DocumentSignalRecorder rec(&doc);
    m->undo();
    EXPECT_EQ(state(doc), "B");
    EXPECT_TRUE(doc.isModified());
    m->undo();
    EXPECT_EQ(state(doc), "A");
    EXPECT_TRUE(doc.isModified()) << "the file holds the state saved last";
    EXPECT_EQ(rec.strings(),
              (Strings{"documentChanged m1", "modifiedChanged m1", "documentChanged m1"}));

    // Redo back to the state that was saved: it is what the file holds.
    m->redo();
    m->redo();
    EXPECT_EQ(state(doc), "C");
    EXPECT_FALSE(doc.isModified());

    // A snapshot taken after the save keeps its own flag.
    doc.setModified(false);
    m->takeSnapshot("Snapshots::save");
    doc.setPdgeName(1, "D");
    m->undo();
    EXPECT_EQ(state(doc), "C");
    EXPECT_FALSE(doc.isModified());
}

TEST_F(Snapshots, SnapshotsShareVtkObjects)
{
    vtkPolyData* pd = doc.getPdgeModelPolyData(1);
    EXPECT_EQ(pd->GetReferenceCount(), 2);
    TDocumentSnapshotMananger* m = TDocumentSnapshotMananger::createInst(&doc, 3, nullptr);
    m->takeSnapshot("Snapshots::share");
    m->takeSnapshot("Snapshots::share");
    EXPECT_EQ(pd->GetReferenceCount(), 4) << "one reference per snapshot, no deep copy";

    pd->GetPoints()->SetPoint(0, 9.0, 9.0, 9.0); // in place, after the snapshots
    doc.setPdgeModelPolyData(1, fx.polyData(1));
    m->undo();
    ASSERT_EQ(doc.getPdgeModelPolyData(1), pd);
    EXPECT_EQ(pd->GetPoint(0)[0], 9.0);

    TDocumentSnapshotMananger::deleteInst();
    EXPECT_EQ(pd->GetReferenceCount(), 2) << "the manager gave its snapshots back";
}

TEST_F(Snapshots, GetInstIsClearedWhenTheParentDeletesTheManager)
{
    auto* parent = new QObject;
    TDocumentSnapshotMananger* first = TDocumentSnapshotMananger::createInst(&doc, 2, parent);
    EXPECT_EQ(first->parent(), parent);
    delete parent;
    EXPECT_EQ(TDocumentSnapshotMananger::getInst(), nullptr);

    auto* oldParent = new QObject;
    TDocumentSnapshotMananger::createInst(&doc, 2, oldParent);
    TDocumentSnapshotMananger* second = TDocumentSnapshotMananger::createInst(&doc, 2, nullptr);
    delete oldParent; // the earlier manager goes; the singleton stays
    EXPECT_EQ(TDocumentSnapshotMananger::getInst(), second);
    TDocumentSnapshotMananger::deleteInst();
    EXPECT_EQ(TDocumentSnapshotMananger::getInst(), nullptr);
    TDocumentSnapshotMananger::deleteInst(); // harmless when there is none
}

TEST_F(Snapshots, DeletedLiveDocumentEmptiesBothLists)
{
    auto* live = new TVelaDocument;
    live->addPdge(fx.model("A"));
    vtkPolyData* shared = live->getPdgeModelPolyData(1); // the fixture keeps it alive
    const int withoutSnapshots = shared->GetReferenceCount();
    TDocumentSnapshotMananger* m = TDocumentSnapshotMananger::createInst(live, 3, nullptr);
    m->takeSnapshot("Snapshots::deleted");
    m->takeSnapshot("Snapshots::deleted");
    m->undo(); // one state to undo, two in the redo list
    ASSERT_TRUE(m->canUndo());
    ASSERT_TRUE(m->canRedo());

    delete live;
    EXPECT_FALSE(m->canUndo());
    EXPECT_FALSE(m->canRedo());
    EXPECT_EQ(shared->GetReferenceCount(), withoutSnapshots - 1)
        << "the snapshots gave their references back";
    m->undo();
    m->redo();
    m->takeSnapshot("Snapshots::deleted");
    EXPECT_FALSE(m->canUndo()) << "no snapshot of a document that is gone";
    EXPECT_FALSE(m->canRedo());
}

TEST_F(Snapshots, TakingASnapshotLogsWhere)
{
    debugMessages.clear();
    QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    TDocumentSnapshotMananger::createInst(&doc, 2, nullptr)->takeSnapshot("VTKUtil::runFilter");
    qInstallMessageHandler(previous);
    EXPECT_EQ(debugMessages, QStringList{"TDocumentSnapshotMananger::takeSnapshot(): document "
                                         "snapshot in VTKUtil::runFilter()."});
}
