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

#include <algorithm>
#include <functional>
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

namespace
{
// What a user sees of a state: the models (name and visibility, in order) and the
// file name. Visibility is not part of what the document counts as unsaved.
struct Shown
{
    QStringList models;
    QStringList visible;
    QString fileName;

    bool operator==(const Shown& o) const
    {
        return models == o.models && visible == o.visible && fileName == o.fileName;
    }
};

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << qUtf8Printable(s.models.join(",")) << " [" << qUtf8Printable(s.visible.join(",")) << "] "
        << qUtf8Printable(s.fileName);
}

Shown shown(const TVelaDocument& doc)
{
    Shown s;
    for (int i = 0; i < doc.getNumOfPdges(); ++i)
    {
        const int id = doc.getPdgeObjId(i);
        s.models << doc.getPdgeName(id);
        s.visible << (doc.getPdgeVisibility(id) ? "1" : "0");
    }
    s.fileName = doc.getFileName();
    return s;
}

struct Walk
{
    const char* name;
    // o an operation (a snapshot, then a rename), i an import, d the last model
    // deleted (both after a snapshot), n a snapshot and no change, O another archive
    // opened after a snapshot (one history across both), u undo, r redo, s save,
    // S save under a new name, f a new file name without a save, c a rename and v a
    // visibility change without an undo step of their own.
    const char* steps;
};

void PrintTo(const Walk& w, std::ostream* os)
{
    *os << w.steps;
}

class SavedState : public testing::TestWithParam<Walk>
{
protected:
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    FixtureBuilder fx;
    TVelaDocument doc;
};
} // namespace

// After every step the document shows as saved exactly when it is in the state saved
// last, undo and redo bring back the states the user saw, a save names every state
// of its document after its file, and hosts hear the flag whenever undo or redo
// changes it, the file name only where they see it change.
TEST_P(SavedState, ShowsSavedExactlyInTheSavedState)
{
    doc.addPdge(fx.model("A"));
    doc.setFileName("/data/scan.vsz");
    doc.setModified(false); // as opened
    TDocumentSnapshotMananger* m = TDocumentSnapshotMananger::createInst(&doc, 20, nullptr);
    int flagSignals = 0;
    int nameSignals = 0;
    QObject::connect(&doc, &TVelaDocument::modifiedChanged, [&flagSignals] { ++flagSignals; });
    QObject::connect(&doc, &TVelaDocument::fileNameChanged, [&nameSignals] { ++nameSignals; });

    // What undo and redo should walk over: the states in order and the one shown. A
    // state keeps its number while only its visibility (not counted as unsaved) or
    // its file name changes; opening counts the archives opened before it.
    struct State
    {
        Shown shown;
        int number;
        int opening;
    };
    int states = 0;
    std::vector<State> history{{shown(doc), ++states, 0}};
    size_t at = 0;
    int saved = history[0].number;
    int openings = 0;
    int names = 0;
    const auto unique = [&names] { return QString("M%1").arg(++names); };
    const auto operation = [&](const std::function<void()>& change)
    {
        m->takeSnapshot("SavedState::walk");
        change();
        const int opening = history[at].opening;
        history.resize(at + 1);
        history.push_back({shown(doc), ++states, opening});
        ++at;
    };
    const auto save = [&](const QString& fileName)
    {
        doc.setFileName(fileName);
        doc.setModified(false);
        for (State& state : history)
            if (state.opening == history[at].opening)
                state.shown.fileName = fileName;
        saved = history[at].number;
    };

    const std::string steps = GetParam().steps;
    for (size_t k = 0; k < steps.size(); ++k)
    {
        const char step = steps[k];
        const bool wasModified = doc.isModified();
        const QString wasNamed = doc.getFileName();
        flagSignals = 0;
        nameSignals = 0;
        switch (step)
        {
        case 'o':
            operation([&] { doc.setPdgeName(doc.getPdgeObjId(0), unique()); });
            break;
        case 'i':
            operation(
                [&]
                {
                    TVelaDocument other;
                    other.addPdge(fx.model(unique()));
                    doc.import(other);
                });
            break;
        case 'd':
            operation([&] { doc.deletePdge(doc.getPdgeObjId(doc.getNumOfPdges() - 1)); });
            break;
        case 'n':
            m->takeSnapshot("SavedState::walk");
            history.resize(at + 1);
            history.push_back(history[at]);
            ++at;
            break;
        case 'O':
        {
            TVelaDocument opened;
            opened.addPdge(fx.model(unique()));
            opened.setFileName(QString("/data/opened%1.vsz").arg(k));
            opened.setModified(false);
            operation([&] { doc.copy(opened); });
            history[at].opening = ++openings;
            saved = history[at].number;
            break;
        }
        case 'u':
            m->undo();
            at = at > 0 ? at - 1 : 0;
            break;
        case 'r':
            m->redo();
            at = std::min(at + 1, history.size() - 1);
            break;
        case 's':
            save(doc.getFileName());
            break;
        case 'S':
            save(QString("/data/copy%1.vsz").arg(k));
            break;
        case 'f':
            doc.setFileName(QString("/data/renamed%1.vsz").arg(k));
            history[at].shown = shown(doc);
            break;
        case 'c':
            doc.setPdgeName(doc.getPdgeObjId(0), unique());
            history[at] = {shown(doc), ++states, history[at].opening};
            break;
        case 'v':
        {
            const int id = doc.getPdgeObjId(0);
            doc.setPdgeVisibility(id, !doc.getPdgeVisibility(id));
            history[at].shown = shown(doc);
            break;
        }
        default:
            FAIL() << "unknown step " << step;
        }
        const std::string where = steps.substr(0, k + 1);
        ASSERT_EQ(shown(doc), history[at].shown) << "after " << where;
        EXPECT_EQ(doc.isModified(), history[at].number != saved) << "after " << where;
        if (step == 'u' || step == 'r')
            EXPECT_EQ(flagSignals, doc.isModified() != wasModified ? 1 : 0) << "after " << where;
        if (step != 'O')
        {
            const bool renamed = doc.getFileName() != wasNamed && step != 'u' && step != 'r';
            EXPECT_EQ(nameSignals, renamed ? 1 : 0) << "after " << where;
        }
    }
}

const Walk walks[] = {
    Walk{"OneOperationUndoRedoUndo", "ouru"},
    Walk{"TwoOperationsThereAndBackTwice", "oouurruurr"},
    Walk{"SaveAfterAnOperationThenBackAndForth", "osururuu"},
    Walk{"SaveBetweenTwoOperations", "osouurruu"},
    Walk{"NewOperationAfterAnUndo", "oououruur"},
    Walk{"SaveAfterAnUndo", "oousrruurr"},
    Walk{"SaveUnderANewNameAfterUndoAndRedo", "ourSuruu"},
    Walk{"SaveUnderANewNameAfterAnUndo", "oouSuruur"},
    Walk{"ImportAndDeletion", "iurdurusuru"},
    Walk{"ChangesWithoutAnUndoStepThenSave", "oucsruruvru"},
    Walk{"VisibilityOfTheSavedState", "vovuuru"},
    Walk{"SavedTwiceInOneWalk", "osousuurruu"},
    Walk{"SaveUnderANewNameAfterARedo", "oouurSuurr"},
    Walk{"ThreeNames", "ooouSrruSuuurrr"},
    Walk{"SaveUnderANewNameWhileUnmodified", "ouSrurru"},
    Walk{"SaveUnderANewNameOfAStepThatChangedNothing", "onSuruu"},
    Walk{"NewNameWithoutASave", "ofurufuru"},
    Walk{"NewNameWithoutASaveThenSaved", "ofsuruufSrr"},
    Walk{"OpenedInTheSameHistory", "oOoSuuuruSrrru"},
};

INSTANTIATE_TEST_SUITE_P(Walks, SavedState, testing::ValuesIn(walks),
                         [](const testing::TestParamInfo<Walk>& info) { return info.param.name; });
