// VTKUtil::runFilter on the filters of the test toolkit in filter_plugin/, loaded
// from the plugins folder beside this program.
#include "DocumentSignalRecorder.h"
#include "FixtureBuilder.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "WarningLog.h"

#include <QApplication>
#include <QRadioButton>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Strings = std::vector<std::string>;

// Reads the application-wide "destroyedFilters" property as an int, which is 0 while it is unset;
// tests read it before a run and compare the difference afterwards, so its absolute value never
// matters.
int destroyedFilters()
{
    return qApp->property("destroyedFilters").toInt();
}

// What runFilter and applyOutputResultsToEnv log while it exists, by level.
class LogCapture
{
public:
    // Installs handle and keeps the handler it replaces, so the destructor can put that one back;
    // the lists are shared statics, so each new capture clears them and starts from empty.
    LogCapture() : previous(qInstallMessageHandler(&LogCapture::handle))
    {
        debugs().clear();
        warnings().clear();
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
    // The lists are function-local statics because handle is a plain function pointer with no
    // object to reach.
    static QStringList& debugs()
    {
        static QStringList list;
        return list;
    }
    static QStringList& warnings()
    {
        static QStringList list;
        return list;
    }

private:
    // Only messages beginning with one of the two prefixes are kept, sorted into debug or warning;
    // everything else, including other message types that carry those prefixes, is dropped here
    // and is not passed on to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (!text.startsWith("VTKUtil::runFilter()") &&
            !text.startsWith("TVelaFilter::applyOutputResultsToEnv()"))
            return;
        if (type == QtDebugMsg)
            debugs().append(text);
        else if (type == QtWarningMsg)
            warnings().append(text);
    }
    QtMessageHandler previous;
};

class FilterRunTest : public testing::Test
{
protected:
    // The assertion comes first so that a missing toolkit fails each test with one clear message
    // rather than with later null lookups.
    void SetUp() override
    {
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TFilterRunTestCopyFilter"))
            << "the test toolkit was not loaded from the plugins folder";
        // A four-point model; the copy tests expect exactly 4 points in the result. Opacity 0.5
        // differs from the default, so a property copied from the input can be told apart from a
        // fresh one.
        input = builder.model("scan", 4);
        input.modelProperty->SetOpacity(0.5);
        // The tests address the input as id 1; clearing the modified flag and creating the
        // snapshot manager last makes both the flag and the undo history start after the fixture
        // is built.
        doc.addPdge(input);
        doc.setActivePdge(1);
        doc.setModified(false);
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    // Deleting the manager after each test gives the next test an empty history.
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    bool canUndo() const { return TDocumentSnapshotMananger::getInst()->canUndo(); }

    FixtureBuilder builder;
    TVDPolyDataGroupElement input;
    TVelaDocument doc;
};

// The next default model colour, as the palette hands it out.
void nextModelColour(double rgb[3])
{
    // The probe takes a colour from the palette the way a real model would, so the model the run
    // adds gets the entry after it, which is why the adding test expects (index + 1) % 7.
    vtkNew<vtkProperty> probe;
    VTKUtil::updatePropertyOfPolyDataInDefault(nullptr, probe);
    probe->GetColor(rgb);
}

// Components are on a 0 to 255 scale; paletteIndex scales VTK's 0..1 components by 255 and rounds
// before comparing, e.g. 0.58 becomes 147.9 and then 148.
const double modelPalette[7][3] = {{255, 255, 255}, {255, 236, 148}, {255, 174, 174},
                                   {255, 240, 170}, {176, 229, 124}, {180, 216, 231},
                                   {86, 186, 238}};

int paletteIndex(const double rgb[3])
{
    // Returns the first matching entry, or -1 for a colour outside the palette; a -1 would make
    // the adding test expect entry 0.
    for (int i = 0; i < 7; ++i)
        if (qRound(rgb[0] * 255) == modelPalette[i][0] &&
            qRound(rgb[1] * 255) == modelPalette[i][1] &&
            qRound(rgb[2] * 255) == modelPalette[i][2])
            return i;
    return -1;
}
} // namespace

TEST_F(FilterRunTest, AddingLocksRunsAndAddsWithAnUndoPointBeforeTheRun)
{
    double before[3];
    nextModelColour(before);
    const int destroyed = destroyedFilters();
    DocumentSignalRecorder recorder(&doc);
    LogCapture log;

    // The third argument false skips the settings dialog, and the last argument false selects
    // adding instead of replacing.
    VTKUtil::runFilter("TFilterRunTestCopyFilter", &doc, false, nullptr, false);

    // A successful run leaves exactly one captured line, from applyOutputResultsToEnv; runFilter
    // logs its own debug line only when it refuses, as the refusal test shows.
    EXPECT_EQ(
        LogCapture::debugs(),
        QStringList{"TVelaFilter::applyOutputResultsToEnv(): filter: Copy of the active model"});

    // Order matters: both changes to id 1 arrive while the document is still unmodified, the
    // modified flag flips once, and only then is id 2 added.
    EXPECT_EQ(
        recorder.strings(),
        (Strings{"polyDataGroupUpdated PDG_CHANGED 1 m0", "polyDataGroupUpdated PDG_CHANGED 1 m0",
                 "modifiedChanged m1", "polyDataGroupUpdated PDG_ADDED 2 m1"}));
    // While it ran: input locked, undo point already taken, wait cursor shown.
    EXPECT_TRUE(doc.property("runLocked").toBool());
    EXPECT_TRUE(doc.property("runCanUndo").toBool());
    EXPECT_TRUE(doc.property("runWaitCursor").toBool());
    // No override cursor remains, so the wait cursor seen during the run was removed again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Exactly one filter object is destroyed per run.
    EXPECT_EQ(destroyedFilters(), destroyed + 1);

    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_FALSE(doc.getPdgeLockFlag(1));
    // Adding leaves the input's poly data pointer in place.
    EXPECT_EQ(doc.getPdge(1)->modelPolyData, input.modelPolyData);
    const TVDPolyDataGroupElement* added = doc.getPdge(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name, "scan");
    EXPECT_NE(added->modelPolyData, input.modelPolyData);
    EXPECT_EQ(added->modelPolyData->GetNumberOfPoints(), 4);
    // A separate vtkProperty object: the opacity is carried over from the input, the point size is
    // 1.0 and the colour comes from the palette.
    ASSERT_NE(added->modelProperty, input.modelProperty);
    EXPECT_DOUBLE_EQ(added->modelProperty->GetOpacity(), 0.5); // deep-copied from the input
    EXPECT_DOUBLE_EQ(added->modelProperty->GetPointSize(), 1.0);
    double colour[3];
    added->modelProperty->GetColor(colour);
    EXPECT_EQ(paletteIndex(colour), (paletteIndex(before) + 1) % 7);
    // The document's reference keeps the result alive after the filter is gone.
    EXPECT_EQ(added->modelPolyData->GetReferenceCount(), 1);

    // One undo step removes the added model and clears the modified flag that the run set.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getNumOfPdges(), 1);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.getPdgeLockFlag(1));
}

// Replacing keeps the id, the name and the very same vtkProperty object and swaps only the poly
// data, so the last signal is PDG_CHANGED for id 1 rather than PDG_ADDED.
TEST_F(FilterRunTest, ReplacingKeepsIdNameAndProperty)
{
    DocumentSignalRecorder recorder(&doc);

    VTKUtil::runFilter("TFilterRunTestCopyFilter", &doc, false, nullptr, true);

    EXPECT_EQ(
        recorder.strings(),
        (Strings{"polyDataGroupUpdated PDG_CHANGED 1 m0", "polyDataGroupUpdated PDG_CHANGED 1 m0",
                 "modifiedChanged m1", "polyDataGroupUpdated PDG_CHANGED 1 m1"}));
    ASSERT_EQ(doc.getNumOfPdges(), 1);
    const TVDPolyDataGroupElement* replaced = doc.getPdge(1);
    EXPECT_EQ(replaced->name, "scan");
    EXPECT_EQ(replaced->modelProperty, input.modelProperty);
    EXPECT_NE(replaced->modelPolyData, input.modelPolyData);
    EXPECT_FALSE(replaced->lockFlag);

    // Undo brings back the original poly data pointer, so the undo point holds the input's own
    // data object.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getPdge(1)->modelPolyData, input.modelPolyData);
}

TEST_F(FilterRunTest, DialogMayTurnReplacingIntoAddingAndKeepsUntouchedValuesExact)
{
    bool openedOnReplacing = false;
    // The closer accepts the settings dialog once the callback has run.
    ModalAutoCloser closer(ModalAutoCloser::Accept);
    closer.setBeforeClose(
        [&](QDialog* dialog)
        {
            // The replacing button is null-checked because findChild returns null when no such
            // child exists. The run starts with replacing true, so the dialog is expected to open
            // on that policy; switching to adding then makes the run add a second model.
            auto* replacing = dialog->findChild<QRadioButton*>("replacingRadioButton");
            openedOnReplacing = replacing && replacing->isChecked();
            dialog->findChild<QRadioButton*>("addingRadioButton")->setChecked(true);
        });

    VTKUtil::runFilter("TFilterRunTestCopyFilter", &doc, true, nullptr, true);

    ASSERT_EQ(closer.count(), 1);
    // The title is the filter's name followed by " Setting Dialog".
    EXPECT_EQ(closer.records()[0].title, "Filter Run Test Setting Dialog");
    EXPECT_TRUE(openedOnReplacing);
    EXPECT_EQ(doc.getNumOfPdges(), 2);
    // Shown as "0.333333", but the operator did not touch it.
    EXPECT_EQ(doc.property("runScale").toDouble(), 1.0 / 3.0);
}

// Every refusal leaves the document, its modified flag and the undo history as they
// were, shows at most the check's box, and deletes whatever was created.
TEST_F(FilterRunTest, RefusalsLeaveDocumentFlagAndHistoryUnchanged)
{
    // destroyed is how far the destroyed-filter counter must move: 1 where a filter object
    // existed, 0 for the unknown class id and for the non-filter class. A box text of "" together
    // with showDialog true is the settings dialog itself, cancelled by the closer.
    struct Case
    {
        const char* what;
        QString classId;
        bool showDialog;
        int activeId;
        bool lockInput;
        QStringList boxes; // texts of the message boxes shown
        int destroyed;
        QString log; // runFilter's debug line; empty: any text
    };
    const QList<Case> cases = {
        {"no active model",
         "TFilterRunTestCopyFilter",
         false,
         0,
         false,
         {"No unlocked active model."},
         1,
         "VTKUtil::runFilter(): updateParamsFromEnv() failed."},
        {"locked active model",
         "TFilterRunTestCopyFilter",
         false,
         1,
         true,
         {"No unlocked active model."},
         1,
         "VTKUtil::runFilter(): updateParamsFromEnv() failed."},
        {"dialog cancelled",
         "TFilterRunTestCopyFilter",
         true,
         1,
         false,
         {""},
         1,
         "VTKUtil::runFilter(): showParamSettingDialog() cancelled."},
        {"unknown class id", "TNoSuchFilter", false, 1, false, {}, 0, ""},
        {"not a filter", "TFilterRunTestNotAFilter", false, 1, false, {}, 0, ""},
    };
    // All cases share one fixture document, so the checks on the flag, the history and the model
    // count also prove that earlier cases left nothing behind.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Active id 0 matches no model, which gives the "no active model" case.
        doc.setActivePdge(c.activeId);
        doc.setPdgeLockFlag(1, c.lockInput);
        const int destroyed = destroyedFilters();
        DocumentSignalRecorder recorder(&doc);
        ModalAutoCloser closer(ModalAutoCloser::Reject);
        LogCapture log;

        VTKUtil::runFilter(c.classId, &doc, c.showDialog, nullptr, false);

        // Every refusal logs exactly one debug line, and applyOutputResultsToEnv logs none; the
        // text is compared only where the case gives one.
        ASSERT_EQ(LogCapture::debugs().size(), 1) << "one debug line, nothing applied";
        if (!c.log.isEmpty())
            EXPECT_EQ(LogCapture::debugs().first(), c.log);

        QStringList texts;
        for (const ModalAutoCloser::Record& r : closer.records())
            texts.append(r.text);
        EXPECT_EQ(texts, c.boxes);
        // The title is checked only for message boxes, not for the cancelled settings dialog,
        // whose title differs.
        if (!closer.records().isEmpty() && c.showDialog == false)
            EXPECT_EQ(closer.records()[0].title, "Filter Run Test");
        EXPECT_EQ(recorder.count(), 0);
        EXPECT_FALSE(doc.isModified());
        // No undo point is taken on a refusal.
        EXPECT_FALSE(canUndo());
        EXPECT_EQ(doc.getNumOfPdges(), 1);
        EXPECT_EQ(destroyedFilters(), destroyed + c.destroyed);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Unlocks the input again so the next case starts from the fixture's state.
        doc.setPdgeLockFlag(1, false);
    }
}

TEST_F(FilterRunTest, OneUndoReturnsBeforeAFilterThatWritesTheDocumentWhileRunning)
{
    // This filter renames model 1 during its run.
    VTKUtil::runFilter("TFilterRunTestRenamingFilter", &doc, false, nullptr, false);
    ASSERT_EQ(doc.getPdgeName(1), "renamed while running");

    // A single undo reaches back before the rename and leaves nothing more to undo, so the write
    // made while running got no undo step of its own.
    TDocumentSnapshotMananger::getInst()->undo();

    EXPECT_EQ(doc.getPdgeName(1), "scan");
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(canUndo());
}

TEST_F(FilterRunTest, AThrowingFilterIsDeletedUnlocksItsInputAndRestoresTheCursor)
{
    const int destroyed = destroyedFilters();

    // The exception leaves runFilter with its type unchanged; the checks below show that the
    // filter was still deleted, its input unlocked and the wait cursor removed, with no model
    // added.
    EXPECT_THROW(VTKUtil::runFilter("TFilterRunTestThrowingFilter", &doc, false, nullptr, false),
                 std::runtime_error);

    EXPECT_TRUE(doc.property("runWaitCursor").toBool());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(destroyedFilters(), destroyed + 1);
    EXPECT_FALSE(doc.getPdgeLockFlag(1));
    EXPECT_EQ(doc.getNumOfPdges(), 1);
}

// A failed allocation ends the run like any other failure: no result under either
// policy, the input unlocked, the document as it was, and a warning naming the filter.
TEST_F(FilterRunTest, ARunThatRunsOutOfMemoryFailsCleanly)
{
    // Runs once per output policy; the fixture is not reset between iterations, so the second run
    // also confirms that the first left the model untouched.
    for (bool replacing : {false, true})
    {
        SCOPED_TRACE(replacing ? "Replacing" : "Adding");
        const int destroyed = destroyedFilters();
        WarningLog warnings;

        VTKUtil::runFilter("TFilterRunTestOutOfMemoryFilter", &doc, false, nullptr, replacing);

        // The filter ran with its input locked before the allocation failed.
        EXPECT_TRUE(doc.property("runLocked").toBool());
        // WarningLog collects the warnings; on failure all of them are printed so the actual
        // messages can be seen.
        EXPECT_TRUE(warnings.contains("TVelaFilter::execute(): the filter \"Filter Run Test\" ran "
                                      "out of memory, no result."))
            << warnings.messages().join("\n").toStdString();
        EXPECT_EQ(destroyedFilters(), destroyed + 1);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        ASSERT_EQ(doc.getNumOfPdges(), 1);
        EXPECT_EQ(doc.getPdge(1)->modelPolyData, input.modelPolyData);
        EXPECT_EQ(doc.getPdge(1)->name, "scan");
        EXPECT_FALSE(doc.getPdgeLockFlag(1));
        EXPECT_FALSE(doc.isModified());
    }
}

TEST_F(FilterRunTest, ResultsTheDocumentCannotTakeAreSkippedAndVanishedTargetsAdded)
{
    LogCapture capture;

    // Replacing policy: one result replaces model 1, two results of unsupported kinds each log a
    // warning and are skipped, and a result aimed at id 99, which the document lacks, is added
    // instead.
    VTKUtil::runFilter("TFilterRunTestOddResultsFilter", &doc, false, nullptr, true);

    EXPECT_EQ(LogCapture::warnings(),
              (QStringList{"TVelaFilter::applyOutputResultsToEnv(): Not supported output result",
                           "TVelaFilter::applyOutputResultsToEnv(): Not supported output result"}));
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_NE(doc.getPdge(1)->modelPolyData, input.modelPolyData); // replaced
    // The result for the vanished target is added under the next id, 2, not under 99.
    EXPECT_EQ(doc.getPdge(2)->name, "gone");                       // id 99 was added
    EXPECT_EQ(doc.getPdge(99), nullptr);
}

TEST_F(FilterRunTest, ACompositeStepLeavesTheCompositeInputLockedAndCanBeRunAgain)
{
    // This filter runs a step of its own inside the run.
    VTKUtil::runFilter("TFilterRunTestCompositeFilter", &doc, false, nullptr, false);

    // afterStepLocked shows that the input was still locked after the inner step finished, and
    // stepResults that the step produced one result; the input is unlocked only when the whole run
    // ends.
    EXPECT_TRUE(doc.property("afterStepLocked").toBool());
    EXPECT_EQ(doc.property("stepResults").toInt(), 1);
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdge(2)->modelPolyData->GetNumberOfPoints(), 4);
    EXPECT_FALSE(doc.getPdgeLockFlag(1));
}

TEST_F(FilterRunTest, WithoutASnapshotManagerTheRunStillWorks)
{
    // With the manager gone, no undo point can be taken; TearDown's deleteInst then runs with no
    // instance left.
    TDocumentSnapshotMananger::deleteInst();

    VTKUtil::runFilter("TFilterRunTestCopyFilter", &doc, false, nullptr, false);

    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_FALSE(doc.property("runCanUndo").toBool());
}
