// Every filter of the real toolkits, run on documents whose models carry what files
// give them (scalars with a lookup table, normals, texture coordinates, cell and field
// data, a selection): the models it read stay exactly as they were, and so does what
// an undo gives back.
#include "DataFingerprint.h"
#include "FileArrays.h"
#include "ModalAutoCloser.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "WorkflowTestSupport.h"

#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace WorkflowTest;

// The arrays a file gives a model, on a copy of pd of its own.
vtkSmartPointer<vtkPolyData> asRead(vtkPolyData* pd)
{
    auto model = vtkSmartPointer<vtkPolyData>::New();
    // A deep copy, so the arrays added below never reach the generated source data.
    model->DeepCopy(pd);
    FileArrays::add(model);
    // Two-component coordinates: u is always 0.5 and v cycles through i % 7 / 7, so point 9 gets
    // (0.5, 2/7).
    vtkNew<vtkFloatArray> uv;
    uv->SetName("TCoords");
    uv->SetNumberOfComponents(2);
    for (vtkIdType i = 0; i < model->GetNumberOfPoints(); ++i)
        uv->InsertNextTuple2(0.5, static_cast<double>(i % 7) / 7.0);
    model->GetPointData()->SetTCoords(uv);
    return model;
}

// Selects every third point index: a count of 10 gives 0, 3, 6 and 9.
vtkSmartPointer<vtkSelection> somePoints(vtkIdType count)
{
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(vtkSelectionNode::POINT);
    node->SetContentType(vtkSelectionNode::INDICES);
    vtkNew<vtkIdTypeArray> ids;
    for (vtkIdType i = 0; i < count; i += 3)
        ids->InsertNextValue(i);
    node->SetSelectionList(ids);
    auto selection = vtkSmartPointer<vtkSelection>::New();
    selection->AddNode(node);
    return selection;
}

// The smart pointer keeps the model alive on its own, so it can still be checked after the
// document has dropped or replaced it.
struct Kept
{
    vtkSmartPointer<vtkPolyData> pd;
    std::string fingerprint;
    vtkMTimeType tableTime = 0;
};

// Dereferences the scalars and their lookup table without checks, so pd must carry both.
Kept keep(vtkPolyData* pd)
{
    return {pd, DataFingerprint::of(pd),
            pd->GetPointData()->GetScalars()->GetLookupTable()->GetMTime()};
}

void expectKept(const Kept& k, const char* which)
{
    EXPECT_EQ(DataFingerprint::of(k.pd), k.fingerprint) << which;
    // The lookup table's modification time is checked on its own, beside the fingerprint, so an
    // in-place change to the table is caught.
    EXPECT_EQ(k.pd->GetPointData()->GetScalars()->GetLookupTable()->GetMTime(), k.tableTime)
        << which << ": its lookup table";
}

// One test case: point clouds or meshes, with or without a selection on the active model.
struct Models
{
    const char* name;
    bool cloud;
    bool selected;
};

class EveryFilter : public ::testing::TestWithParam<Models>
{
};
} // namespace

TEST_P(EveryFilter, LeavesTheModelsItReadsAsTheyWere)
{
    const QStringList ids =
        TVelaToolkitMananger::getInst()->listSubclassIds(&TVelaFilter::staticMetaObject);
    ASSERT_GT(ids.size(), 20) << "the real toolkits were not loaded";
    const Models& setup = GetParam();
    for (const QString& id : ids)
    {
        SCOPED_TRACE(id.toStdString());
        TVelaDocument doc;
        // A fresh snapshot manager per filter, deleted at the end of the loop, so the undo below
        // rolls back only this filter's run.
        TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
        vtkSmartPointer<vtkPolyData> first =
            asRead(setup.cloud ? spherePoints(0, 0, 0, 1, 12) : sphereMesh(0, 0, 0, 1, 10));
        vtkSmartPointer<vtkPolyData> second =
            asRead(setup.cloud ? spherePoints(0.05, 0, 0, 1, 12) : sphereMesh(0.05, 0, 0, 1, 10));
        const int a = doc.addPdge(model("first", first));
        doc.addPdge(model("second", second));
        doc.setActivePdge(a);
        if (setup.selected)
            doc.setPdgeModelSelection(a, somePoints(first->GetNumberOfPoints()));
        const Kept keptFirst = keep(first);
        const Kept keptSecond = keep(second);
        {
            ModalAutoCloser closer;
            VTKUtil::runFilter(id, &doc, false, nullptr, false);
        }
        expectKept(keptFirst, "the active model");
        expectKept(keptSecond, "the other model");
        // The undone model may be a different object, so the check compares its fingerprint with
        // the one taken before the run.
        TDocumentSnapshotMananger::getInst()->undo();
        EXPECT_EQ(DataFingerprint::of(doc.getPdgeModelPolyData(a)), keptFirst.fingerprint)
            << "after undo";
        TDocumentSnapshotMananger::deleteInst();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EveryFilter,
    ::testing::Values(Models{"Meshes", false, false}, Models{"SelectedMesh", false, true},
                      Models{"Clouds", true, false}, Models{"SelectedCloud", true, true}),
    [](const ::testing::TestParamInfo<Models>& info) { return std::string(info.param.name); });
