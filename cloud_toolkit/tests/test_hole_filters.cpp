// Both hole filters on a strip of quads whose scan points leave known gaps: the
// selected cells per "Specific Order ", the render filter's every hole cell, and the
// refusals that leave the document as it was.
#include "CloudToolkitTestSupport.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "SettingsForm.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "WarningLog.h"

#include <QDialog>

#include <vtkCellData.h>
#include <vtkIdTypeArray.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

#include <gtest/gtest.h>

namespace
{
// Twelve quads; quads 0, 3, 4, 8 and 11 have three scan points each, so with the
// default threshold 2 the holes are {1, 2}, {5, 6, 7} and {9, 10}. Quad 1 has two
// points, which is still a hole at threshold 2 but not at 1.
std::vector<std::vector<int>> scanCover()
{
    return {{0, 3}, {1, 2}, {3, 3}, {4, 3}, {8, 3}, {11, 3}};
}

std::vector<vtkIdType> selectedCells(vtkSelection* selection)
{
    std::vector<vtkIdType> ids;
    if (!selection || selection->GetNumberOfNodes() != 1)
        return {-1};
    vtkSelectionNode* node = selection->GetNode(0);
    EXPECT_EQ(node->GetFieldType(), vtkSelectionNode::CELL);
    EXPECT_EQ(node->GetContentType(), vtkSelectionNode::INDICES);
    auto* list = vtkIdTypeArray::SafeDownCast(node->GetSelectionList());
    for (vtkIdType i = 0; list && i < list->GetNumberOfValues(); ++i)
        ids.push_back(list->GetValue(i));
    return ids;
}

class HoleFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TMeshFindHoleFilter"))
            << "the cloud toolkit was not loaded from bin/plugins";
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
        strip = CloudTest::quadStrip(12);
        scan = CloudTest::pointsOverQuads(scanCover());
        scanId = doc.addPdge(CloudTest::model("scan", scan));
        meshId = doc.addPdge(CloudTest::model("mesh", strip));
        doc.setActivePdge(meshId);
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    // Runs classId under Replacing with the given editor texts.
    void run(const char* classId, const QString& threshold, const QString& order = QString())
    {
        ModalAutoCloser closer;
        closer.setBeforeClose(
            [&](QDialog* d)
            {
                SettingsForm::setLineEdit(d, "Min Points Number in Hole", threshold);
                if (!order.isEmpty())
                    SettingsForm::setLineEdit(d, "Extract the groups in specific order", order);
            });
        VTKUtil::runFilter(classId, &doc, true, nullptr, true);
    }
    std::vector<vtkIdType> meshSelection()
    {
        return selectedCells(doc.getPdge(meshId)->modelSelection);
    }

    TVelaDocument doc;
    vtkSmartPointer<vtkPolyData> strip;
    vtkSmartPointer<vtkPolyData> scan;
    int scanId = 0;
    int meshId = 0;
};

struct OrderCase
{
    const char* order;
    std::vector<vtkIdType> cells;
};

TEST_F(HoleFilterTest, FindHoleSelectsTheLargestGroupsInOrder)
{
    const OrderCase cases[] = {
        {"1", {5, 6, 7}},
        {"2", {5, 6, 7, 1, 2}},
        {"3", {5, 6, 7, 1, 2, 9, 10}},
        // More groups asked for than there are.
        {"512", {5, 6, 7, 1, 2, 9, 10}},
    };
    for (const OrderCase& c : cases)
    {
        SCOPED_TRACE(c.order);
        run("TMeshFindHoleFilter", "2", c.order);
        ASSERT_EQ(doc.getNumOfPdges(), 2);
        EXPECT_EQ(meshSelection(), c.cells);
        vtkPolyData* result = doc.getPdgeModelPolyData(meshId);
        EXPECT_EQ(result->GetNumberOfPolys(), 12);
        EXPECT_TRUE(result->GetCellData()->GetArray("PointNumInCell"));
        TDocumentSnapshotMananger::getInst()->undo();
        EXPECT_EQ(doc.getPdgeModelPolyData(meshId), strip.Get());
    }
}

TEST_F(HoleFilterTest, RenderNonPointsSelectsEveryHoleCell)
{
    run("TRenderNonPointsFaceFilter", "2");
    EXPECT_EQ(meshSelection(), std::vector<vtkIdType>({1, 2, 5, 6, 7, 9, 10}));
    TDocumentSnapshotMananger::getInst()->undo();
    // Two points near quad 1 are more than a threshold of 1.
    run("TRenderNonPointsFaceFilter", "1");
    EXPECT_EQ(meshSelection(), std::vector<vtkIdType>({2, 5, 6, 7, 9, 10}));
}

TEST_F(HoleFilterTest, AFullyCoveredMeshGivesAnEmptySelection)
{
    std::vector<std::vector<int>> all;
    for (int i = 0; i < 12; ++i)
        all.push_back({i, 3});
    doc.setPdgeModelPolyData(scanId, CloudTest::pointsOverQuads(all));
    for (const char* classId : {"TMeshFindHoleFilter", "TRenderNonPointsFaceFilter"})
    {
        SCOPED_TRACE(classId);
        run(classId, "2");
        EXPECT_TRUE(meshSelection().empty());
        TDocumentSnapshotMananger::getInst()->undo();
    }
}

// Without reference points every face would count as a hole; a mesh without
// polygons has no faces: both are refused and leave the active mesh as it was.
TEST_F(HoleFilterTest, RefusalsLeaveTheMeshInPlace)
{
    for (const char* classId : {"TMeshFindHoleFilter", "TRenderNonPointsFaceFilter"})
    {
        SCOPED_TRACE(classId);
        doc.setPdgeModelPolyData(scanId, CloudTest::points({}));
        {
            WarningLog warnings;
            run(classId, "2");
            EXPECT_EQ(doc.getPdgeModelPolyData(meshId), strip.Get());
            EXPECT_TRUE(warnings.contains("reference model has no points"));
        }
        doc.setPdgeModelPolyData(scanId, scan);
        auto pointsOnly = CloudTest::points({0, 0, 0, 1, 0, 0, 1, 1, 0});
        doc.setPdgeModelPolyData(meshId, pointsOnly);
        {
            WarningLog warnings;
            run(classId, "2");
            EXPECT_EQ(doc.getPdgeModelPolyData(meshId), pointsOnly.Get());
            EXPECT_TRUE(warnings.contains("no result"));
        }
        doc.setPdgeModelPolyData(meshId, strip);
    }
}
} // namespace
