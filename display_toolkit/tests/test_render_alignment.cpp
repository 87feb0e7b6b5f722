#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"
#include "TDocumentSnapshotMananger.h"

#include <QObject>
#include <QPushButton>

#include <vtkIdTypeArray.h>
#include <vtkLineRepresentation.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double largestDistance(vtkPolyData* a, vtkPolyData* b)
{
    double largest = 0;
    for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
    {
        const double* p = a->GetPoint(i);
        const double* q = b->GetPoint(i);
        largest = std::max(largest,
                           std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                     (p[2] - q[2]) * (p[2] - q[2])));
    }
    return largest;
}
} // namespace

// Three point pairs picked on two spheres, the second one turned and shifted, then
// Align Initially: the real shape toolkit's filter moves the second onto the first.
TEST(PointPairAlignment, AlignInitiallyPutsTheSecondModelOnTheFirst)
{
    DisplayFixture f(500, 400);
    const int first = f.addSphere("first", -1.5, 0, 0, 1, 0, 1, 0);
    TVDPolyDataGroupElement e = sphereModel("second", 0, 0, 0, 1, 0, 0, 1);
    vtkNew<vtkTransform> motion;
    motion->Translate(1.6, 0.3, 0);
    motion->RotateZ(25);
    vtkNew<vtkTransformPolyDataFilter> turn;
    turn->SetInputData(e.modelPolyData);
    turn->SetTransform(motion);
    turn->Update();
    e.modelPolyData->DeepCopy(turn->GetOutput());
    const int second = f.document()->addPdge(e);
    e.modelPolyData->Delete();
    e.modelProperty->Delete();

    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    QList<vtkLineRepresentation*> reps = lines(f.renderer(0));
    ASSERT_EQ(reps.size(), 3);
    vtkPolyData* pdFirst = f.document()->getPdgeModelPolyData(first);
    vtkPolyData* pdSecond = f.document()->getPdgeModelPolyData(second);
    vtkNew<vtkPolyData> before;
    before->DeepCopy(pdSecond);

    // Both spheres share one point order: the same ids are corresponding points.
    const double targets[3][2] = {{-1.1, 0.4}, {-1.9, 0.3}, {-1.5, -0.5}};
    QList<vtkIdType> wanted;
    for (int slot = 0; slot < 3; ++slot)
    {
        const vtkIdType id = frontPoint(pdFirst, targets[slot][0], targets[slot][1]);
        wanted.append(id);
        // The last pair is drawn from the second model to the first.
        const bool reversed = slot == 2;
        f.dragLineEnd(0, reps[slot], 0, reversed ? pdSecond->GetPoint(id) : pdFirst->GetPoint(id));
        f.dragLineEnd(0, reps[slot], 1, reversed ? pdFirst->GetPoint(id) : pdSecond->GetPoint(id));
    }
    ASSERT_EQ(selectionIds(f.document(), first), wanted);
    ASSERT_EQ(selectionIds(f.document(), second), wanted);

    // The active model is the one that moves.
    f.document()->setActivePdge(second);
    QPushButton* alignInitially = f.button("Align Initially");
    ASSERT_TRUE(alignInitially);
    ModalAutoCloser closer;
    alignInitially->click();
    EXPECT_EQ(closer.count(), 1);

    vtkPolyData* aligned = f.document()->getPdgeModelPolyData(second);
    ASSERT_TRUE(aligned);
    ASSERT_EQ(aligned->GetNumberOfPoints(), pdFirst->GetNumberOfPoints());
    EXPECT_GT(largestDistance(before, pdFirst), 1.0);
    EXPECT_LT(largestDistance(aligned, pdFirst), 1e-4);
    EXPECT_EQ(f.document()->getPdgeModelPolyData(first), pdFirst);

    // One undo step brings the second model back where it was.
    ASSERT_TRUE(TDocumentSnapshotMananger::getInst()->canUndo());
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_LT(largestDistance(f.document()->getPdgeModelPolyData(second), before), 1e-9);
}
