/*
 * Sets up two unit spheres through DisplayFixture, one at x = -2 and one at x = 2, seen from the
 * front in the point-pair mode. Drags pairs between them, gives the first model a displayed
 * translation, then clicks an alignment button while a ModalAutoCloser answers the modal that
 * opens. The properties left on the document by the recording filters tell which class ran and
 * with which policy. The first model's assembly matrix and the snapshot manager's undo state show
 * whether the movement was dropped and whether a step was recorded.
 */
#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"
#include "TDocumentSnapshotMananger.h"

#include <QPushButton>
#include <QToolBar>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

namespace
{
// Searches every descendant push button and returns the first whose text matches exactly, or null
// when none does.
QPushButton* button(DisplayFixture& f, const QString& text)
{
    for (QPushButton* b : f.widget()->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}
} // namespace

// The tool bar's buttons run each alignment by class id, with its dialog and
// replacing output, and the displayed movement goes either way.
TEST(AlignButtons, RunTheirFilterByClassIdAndResetTheMovement)
{
    struct Case
    {
        const char* text;
        const char* classId;
    };
    // Each case builds its own fixture and document, so the properties one case records cannot
    // satisfy the next.
    for (const Case& c : {Case{"Align Initially", "TProcrustesAlignmentFilter"},
                          Case{"Align More", "TAlignmentCompositeFilter"}})
    {
        DisplayFixture f;
        const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
        const int second = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
        f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
        f.activateInteractor("TPointPairSelectionInteractor");
        f.dragFrontPairs(a, second);
        QPushButton* b = button(f, c.text);
        ASSERT_TRUE(b) << c.text;
        EXPECT_TRUE(b->isVisible());
        // Moves the first model by 4 along x as displayed. After the click, element (0, 3) reads 0
        // only if that movement was dropped.
        f.widget()->getAssemblyMatrix(a)->SetElement(0, 3, 4.0);
        ModalAutoCloser closer;
        b->click();
        // The one modal is the filter's settings dialog, accepted by the closer so the filter
        // runs.
        EXPECT_EQ(closer.count(), 1) << c.text;
        EXPECT_EQ(f.document()->property("ranFilter").toString(), c.classId);
        EXPECT_TRUE(f.document()->property("ranReplacing").toBool());
        EXPECT_DOUBLE_EQ(f.widget()->getAssemblyMatrix(a)->GetElement(0, 3), 0.0);
        EXPECT_TRUE(TDocumentSnapshotMananger::getInst()->canUndo());
    }
}

TEST(AlignButtons, CancelledDialogRunsNothingAndStillResetsTheMovement)
{
    DisplayFixture f;
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    const int b = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    f.dragFrontPairs(a, b);
    f.widget()->getAssemblyMatrix(a)->SetElement(1, 3, 3.0);
    // Rejecting cancels the settings dialog, so executeFilter never runs and ranFilter stays an
    // invalid QVariant. The y movement of 3 must still go back to 0.
    ModalAutoCloser closer(ModalAutoCloser::Reject);
    button(f, "Align Initially")->click();
    EXPECT_EQ(closer.count(), 1);
    EXPECT_FALSE(f.document()->property("ranFilter").isValid());
    EXPECT_DOUBLE_EQ(f.widget()->getAssemblyMatrix(a)->GetElement(1, 3), 0.0);
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}

// Align Initially reads the selections only while three pairs count: with fewer it
// says how many are complete and runs nothing, even where older selections would do.
TEST(AlignButtons, AlignInitiallyWithFewerThanThreeCompletePairsRunsNothing)
{
    struct Case
    {
        const char* name;
        int pairs;
        bool replaceSecond;
        const char* text;
    };
    // The second case drags three pairs, then replaces b's data with a deep copy. The count drops
    // to 0 even though the old selection is put back on the copy.
    for (const Case& c : {Case{"two pairs", 2, false, "2 of the 3 point pairs are complete"},
                          Case{"three pairs, then new data for one model", 3, true,
                               "0 of the 3 point pairs are complete"}})
    {
        DisplayFixture f;
        const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
        const int b = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
        f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
        f.activateInteractor("TPointPairSelectionInteractor");
        f.dragFrontPairs(a, b, c.pairs);
        if (c.replaceSecond)
        {
            // Three ids must be selected on b before its data are swapped, or the case proves
            // nothing.
            ASSERT_EQ(selectionIds(f.document(), b).size(), 3) << c.name;
            vtkSmartPointer<vtkSelection> selected = f.document()->getPdgeModelSelection(b);
            vtkNew<vtkPolyData> copy;
            copy->DeepCopy(f.document()->getPdgeModelPolyData(b));
            f.document()->setPdgeModelPolyData(b, copy);
            // The old selection back on the new data: enough for the filter to run.
            f.document()->setPdgeModelSelection(b, selected);
        }
        // Keeps the data pointers. Equal pointers afterwards mean no filter output replaced either
        // model's data.
        vtkPolyData* dataA = f.document()->getPdgeModelPolyData(a);
        vtkPolyData* dataB = f.document()->getPdgeModelPolyData(b);
        f.widget()->getAssemblyMatrix(a)->SetElement(0, 3, 4.0);
        ModalAutoCloser closer;
        button(f, "Align Initially")->click();
        ASSERT_EQ(closer.count(), 1) << c.name;
        // The single modal is an information box titled "Point Pair Selection", not the settings
        // dialog. startsWith lets the message go on after the count.
        EXPECT_EQ(closer.records()[0].title, "Point Pair Selection") << c.name;
        EXPECT_TRUE(closer.records()[0].text.startsWith(c.text))
            << c.name << ": " << closer.records()[0].text.toStdString();
        EXPECT_EQ(closer.records()[0].icon, QMessageBox::Information) << c.name;
        EXPECT_FALSE(f.document()->property("ranFilter").isValid()) << c.name;
        EXPECT_EQ(f.document()->getPdgeModelPolyData(a), dataA) << c.name;
        EXPECT_EQ(f.document()->getPdgeModelPolyData(b), dataB) << c.name;
        EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo()) << c.name;
        EXPECT_TRUE(isIdentity(f.widget()->getAssemblyMatrix(a))) << c.name;
    }
}
