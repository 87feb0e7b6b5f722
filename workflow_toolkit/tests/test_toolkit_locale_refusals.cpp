// Under a Korean locale every message box that the toolkit's filters show while
// reading the document speaks Korean (beside the recording toolkit, so that every
// step is offered and the document's own refusals are reached).
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "WorkflowTestSupport.h"

#include <QCoreApplication>
#include <QLocale>

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace WorkflowTest;

// The locale in force when the manager first loads the toolkits is the one they speak.
void loadToolkitsInKorean()
{
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    TVelaToolkitMananger::getInst();
}

struct RefusalRow
{
    const char* classId;
    // Fills the document so that the filter refuses.
    std::function<void(TVelaDocument&, vtkPolyData* points, vtkPolyData* noPoints)> fill;
    const char* korean;
};

void addActive(TVelaDocument& doc, const TVDPolyDataGroupElement& e)
{
    doc.setActivePdge(doc.addPdge(e));
}

const RefusalRow refusalRows[] = {
    {"TPackingReconstuction", [](TVelaDocument&, vtkPolyData*, vtkPolyData*) {},
     "잠금 해제된 활성 모델이 없습니다."},
    {"TAutoRefinementCompositeFilter",
     [](TVelaDocument& doc, vtkPolyData* pd, vtkPolyData*)
     {
         TVDPolyDataGroupElement hidden = model("hidden", pd);
         hidden.visibility = false;
         addActive(doc, hidden);
     },
     "활성 모델이 보이지 않습니다."},
    {"TVelaTransformByBottomPlaneFilter",
     [](TVelaDocument& doc, vtkPolyData* pd, vtkPolyData*) { addActive(doc, model("a", pd)); },
     "활성 모델에 마커가 없습니다."},
    // An empty marker set is refused by the filter itself, in the same words.
    {"TVelaTransformByBottomPlaneFilter",
     [](TVelaDocument& doc, vtkPolyData* pd, vtkPolyData* noPoints)
     { addActive(doc, model("a", pd, noPoints)); },
     "활성 모델에 마커가 없습니다."},
    {"TAlignmentCompositeFilter",
     [](TVelaDocument& doc, vtkPolyData* pd, vtkPolyData*) { addActive(doc, model("a", pd)); },
     "보이는 모델이 너무 적거나 너무 많습니다."},
    {"TAlignmentVICPPairFilter",
     [](TVelaDocument& doc, vtkPolyData*, vtkPolyData* noPoints)
     {
         doc.addPdge(model("a", noPoints));
         addActive(doc, model("b", noPoints));
     },
     "두 모델 모두 점이 있어야 합니다."},
};

TEST(WorkflowToolkitLocaleRefusals, EveryBoxSpeaksKorean)
{
    loadToolkitsInKorean();
    vtkSmartPointer<vtkPolyData> pd = points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    vtkNew<vtkPolyData> noPoints;
    for (const RefusalRow& row : refusalRows)
    {
        SCOPED_TRACE(row.korean);
        TVelaDocument doc;
        TDocumentSnapshotMananger::createInst(&doc, 2, nullptr);
        row.fill(doc, pd, noPoints);
        ModalAutoCloser closer;
        VTKUtil::runFilter(row.classId, &doc, false, nullptr, false);
        ASSERT_EQ(closer.count(), 1) << row.classId;
        EXPECT_EQ(closer.records()[0].text, QString::fromUtf8(row.korean)) << row.classId;
        EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo()) << row.classId;
        TDocumentSnapshotMananger::deleteInst();
    }
}

// The Workbench's refusal texts that the toolkit's filters and their steps can raise
// are translated in the Workbench's context, where the checks look them up.
TEST(WorkflowToolkitLocaleRefusals, WorkbenchRefusalsHaveTheirTranslation)
{
    loadToolkitsInKorean();
    const char* const texts[][2] = {
        {"No unlocked active model.", "잠금 해제된 활성 모델이 없습니다."},
        {"Some visible models have no selection.",
         "보이는 모델 중 선택 영역이 없는 모델이 있습니다."},
        {"The active model has no marker.", "활성 모델에 마커가 없습니다."},
        {"The active model is not visible.", "활성 모델이 보이지 않습니다."},
        {"Too few or too many visible models.", "보이는 모델이 너무 적거나 너무 많습니다."}};
    for (const auto& text : texts)
        EXPECT_EQ(QCoreApplication::translate("TVelaFilter", text[0]), QString::fromUtf8(text[1]))
            << text[0];
}
} // namespace
