#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"
#include "TDocumentSnapshotMananger.h"

#include <vtkMatrix4x4.h>

#include <gtest/gtest.h>

// This program's plug-in folder holds the display toolkit alone: neither alignment
// filter can be found.
TEST(PointPairInteractor, AlignWithoutTheFilterStillResetsTheMovement)
{
    DisplayFixture f;
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    const int b = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    // Three pairs: Align Initially looks for its filter.
    f.dragFrontPairs(a, b);
    ASSERT_EQ(selectionIds(f.document(), a).size(), 3);
    ModalAutoCloser closer;
    f.widget()->getAssemblyMatrix(a)->SetElement(0, 3, 4.0);
    f.invoke("TPointPairSelectionInteractor", "handleActionAlignInitiallyTriggered");
    EXPECT_TRUE(isIdentity(f.widget()->getAssemblyMatrix(a)));
    f.widget()->getAssemblyMatrix(a)->SetElement(0, 3, 4.0);
    f.invoke("TPointPairSelectionInteractor", "handleActionAlignMoreTriggered");
    EXPECT_TRUE(isIdentity(f.widget()->getAssemblyMatrix(a)));
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
    EXPECT_EQ(closer.count(), 0);
}
