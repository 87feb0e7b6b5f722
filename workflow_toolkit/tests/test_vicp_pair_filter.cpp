// The pairwise ICP filter over the shape kernel, run through VTKUtil::runFilter on
// real documents: which model moves, how far it gets, and what it refuses.
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "VTKUtil.h"
#include "WorkflowTestSupport.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using namespace WorkflowTest;

// An uneven height field, so that only one pose fits.
vtkSmartPointer<vtkPolyData> heightField()
{
    std::vector<std::array<double, 3>> xyz;
    // Builds a 40 by 40 grid of 1600 points with x and y running from -20 to 19; the 0.01 * x * y
    // term tilts the sine and cosine bumps so the surface has no symmetry that a shifted copy
    // could also match.
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 40; ++j)
        {
            const double x = i - 20.0;
            const double y = j - 20.0;
            xyz.push_back({x, y, 2.0 * std::sin(x / 6.0) * std::cos(y / 7.0) + 0.01 * x * y});
        }
    return points(xyz);
}

vtkSmartPointer<vtkPolyData> moved(vtkPolyData* pd)
{
    vtkNew<vtkTransform> t;
    // The offset is small: a 1 degree turn about the axis (0.2, 0.3, 1.0), applied to the points
    // before the shift of (0.3, -0.2, 0.15), whose length is about 0.39, so the copy starts
    // farther than 0.1 from the original.
    t->Translate(0.3, -0.2, 0.15);
    t->RotateWXYZ(1.0, 0.2, 0.3, 1.0);
    vtkNew<vtkTransformPolyDataFilter> f;
    f->SetInputData(pd);
    f->SetTransform(t);
    f->Update();
    // The smart pointer keeps the output alive after the filter is released at the end of this
    // function.
    vtkSmartPointer<vtkPolyData> out = f->GetOutput();
    return out;
}

// Compares the two point sets by index, so it relies on the transform filter keeping point order;
// it returns the largest Euclidean distance between matching points, or 0 when a has no points.
double maxDistance(vtkPolyData* a, vtkPolyData* b)
{
    double d = 0.0;
    for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
    {
        const double* p = a->GetPoint(i);
        const double* q = b->GetPoint(i);
        d = std::max(d, std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                  (p[2] - q[2]) * (p[2] - q[2])));
    }
    return d;
}

class VicpPairFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the C random seed so that each test starts from the same state of rand.
        std::srand(7);
        target = heightField();
        source = moved(target);
        targetId = doc.addPdge(model("target", target));
        sourceId = doc.addPdge(model("source", source));
        // The snapshot manager is created after the models are added; TearDown deletes it, so each
        // test gets a fresh undo history.
        doc.setActivePdge(sourceId);
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    TVelaDocument doc;
    vtkSmartPointer<vtkPolyData> target;
    vtkSmartPointer<vtkPolyData> source;
    int targetId = 0;
    int sourceId = 0;
};

TEST_F(VicpPairFilter, TheActiveModelMovesWhicheverItsPlace)
{
    // Either model can be active: parameter 0 must always be the active model and parameter 1 the
    // other one, while Recursion Times keeps its default of 500 and its range of 1 to 10000.
    for (int active : {sourceId, targetId})
    {
        doc.setActivePdge(active);
        std::unique_ptr<TVelaFilter> filter = createFilter("TAlignmentVICPPairFilter");
        ASSERT_TRUE(filter->updateParamsFromEnv(&doc));
        EXPECT_EQ(filter->getParamSet()->at(0)->getParamValPdge().objId, active);
        EXPECT_EQ(filter->getParamSet()->at(1)->getParamValPdge().objId,
                  active == sourceId ? targetId : sourceId);
        EXPECT_EQ(filter->getParam("Recursion Times")->getParamValInt(), 500);
        EXPECT_EQ(filter->getParam("Recursion Times")->getRepValIntLineEdit().min, 1);
        EXPECT_EQ(filter->getParam("Recursion Times")->getRepValIntLineEdit().max, 10000);
    }
}

TEST_F(VicpPairFilter, ReplacingMovesTheModelInPlaceAndOneUndoRestoresIt)
{
    vtkProperty* property = doc.getPdgeModelProperty(sourceId);
    // With the last argument true, the count stays at 2 and the source keeps its id, name and
    // vtkProperty, but gets new point data within 0.1 of the target.
    VTKUtil::runFilter("TAlignmentVICPPairFilter", &doc, false, nullptr, true);
    ASSERT_EQ(doc.getNumOfPdges(), 2);
    vtkPolyData* result = doc.getPdgeModelPolyData(sourceId);
    ASSERT_NE(result, source.Get());
    EXPECT_LT(maxDistance(result, target), 0.1);
    EXPECT_EQ(doc.getPdgeName(sourceId), "source");
    EXPECT_EQ(doc.getPdgeModelProperty(sourceId), property);

    // A single undo brings back the very same vtkPolyData object.
    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(doc.getPdgeModelPolyData(sourceId), source.Get());
}

TEST_F(VicpPairFilter, AddingAddsTheMovedCopy)
{
    // With the last argument false, a third model is added at index 2 and the source is left
    // unchanged.
    VTKUtil::runFilter("TAlignmentVICPPairFilter", &doc, false, nullptr, false);
    ASSERT_EQ(doc.getNumOfPdges(), 3);
    EXPECT_EQ(doc.getPdgeModelPolyData(sourceId), source.Get());
    EXPECT_LT(maxDistance(doc.getPdgeModelPolyData(doc.getPdgeObjId(2)), target), 0.1);
}

TEST_F(VicpPairFilter, AModelWithoutPointsIsRefusedWithABox)
{
    vtkNew<vtkPolyData> empty;
    // An empty target makes the filter show one box titled with its class id, take no snapshot and
    // leave the source as it was.
    doc.setPdgeModelPolyData(targetId, empty);
    ModalAutoCloser closer;
    VTKUtil::runFilter("TAlignmentVICPPairFilter", &doc, false, nullptr, true);
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].title, "TAlignmentVICPPairFilter");
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
    EXPECT_EQ(doc.getPdgeModelPolyData(sourceId), source.Get());
}

TEST_F(VicpPairFilter, OneOrThreeVisibleModelsAreRefused)
{
    vtkSmartPointer<vtkPolyData> third = heightField();
    const int thirdId = doc.addPdge(model("third", third));
    // The first pass has all three models visible; the second leaves only the source visible, and
    // both are refused with the same text.
    for (bool thirdVisible : {true, false})
    {
        doc.setPdgeVisibility(thirdId, thirdVisible);
        doc.setPdgeVisibility(targetId, thirdVisible);
        ModalAutoCloser closer;
        VTKUtil::runFilter("TAlignmentVICPPairFilter", &doc, false, nullptr, true);
        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(closer.records()[0].text, "Too few or too many visible models.");
    }
    EXPECT_EQ(doc.getPdgeModelPolyData(sourceId), source.Get());
}
} // namespace
