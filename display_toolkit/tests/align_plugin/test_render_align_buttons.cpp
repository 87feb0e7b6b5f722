#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"
#include "TDocumentSnapshotMananger.h"

#include <QPushButton>
#include <QToolBar>

#include <vtkMatrix4x4.h>

#include <gtest/gtest.h>

namespace
{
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
    for (const Case& c : {Case{"Align Initially", "TProcrustesAlignmentFilter"},
                          Case{"Align More", "TAlignmentCompositeFilter"}})
    {
        DisplayFixture f;
        const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
        f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
        f.activateInteractor("TPointPairSelectionInteractor");
        QPushButton* b = button(f, c.text);
        ASSERT_TRUE(b) << c.text;
        EXPECT_TRUE(b->isVisible());
        f.widget()->getAssemblyMatrix(a)->SetElement(0, 3, 4.0);
        ModalAutoCloser closer;
        b->click();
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
    f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.activateInteractor("TPointPairSelectionInteractor");
    f.widget()->getAssemblyMatrix(a)->SetElement(1, 3, 3.0);
    ModalAutoCloser closer(ModalAutoCloser::Reject);
    button(f, "Align Initially")->click();
    EXPECT_EQ(closer.count(), 1);
    EXPECT_FALSE(f.document()->property("ranFilter").isValid());
    EXPECT_DOUBLE_EQ(f.widget()->getAssemblyMatrix(a)->GetElement(1, 3), 0.0);
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
}
