// The workflow toolkit loaded alone (bin/workflow_alone/plugins): its class list,
// object creation, texts and categories, and the refusal of every composite whose
// steps no loaded toolkit offers.
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkit.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "WorkflowTestSupport.h"

#include <QAction>
#include <QMetaClassInfo>

#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace WorkflowTest;

// Checks the workflow toolkit when it is the only plugin loaded. The manager finds it by one of
// its own class ids, and it must list its classes in a fixed order and create objects only by
// exact id. The classRows table drives most tests: its rows give each class's display order,
// category and texts, and a negative category2 marks the one class that is not a TVelaFilter, so
// that row is skipped wherever a filter is needed. Parameterised refusal tests run each composite
// through VTKUtil::runFilter on a document that meets its preconditions. They expect a single
// modal message naming the step classes no loaded toolkit offers, with no snapshot taken and the
// document left as it was.
struct ClassRow
{
    const char* classId;
    // Expected DISPLAY_ORDER class info; the test compares it as text through QString::number.
    int displayOrder;
    // Expected getCategory2 of the filter; -1 marks the class that is not a TVelaFilter, whose
    // name and texts are never compared.
    int category2;
    const char* name;
    // Expected both as getShortDesc and as the text of the filter's action.
    const char* shortDesc;
};

// The toolkit's classes in the order it lists them (the page first, no filter).
const ClassRow classRows[] = {
    {"TBasicVtkPolyDataProperty", 999, -1, "", ""},
    {"TAutoRefinementCompositeFilter", 100, 0, "AutoRefinementCompositeFilter",
     "Auto-refine a point cloud by removing outliers and estimationg normals"},
    {"TVelaTransformByBottomPlaneFilter", 342, 3, "VelaTransformByBottomPlaneFilter",
     "Find Bottom and Transform Model on the Plane"},
    {"TInitialAlignmentCompositeFilter", 240, 2, "InitialAlignmentCompositeFilter",
     "Align PolyData by Procrustes and PCL ICP"},
    {"TAlignmentCompositeFilter", 110, 0, "AlignmentCompositeFilter",
     "Align point clouds by a series of ICP filters"},
    {"TPackingReconstuction", 130, 0, "Packing Reconstruction",
     "unify and estimate normals and reconstruction"},
    {"TVelaCreateFloorPointsSimplyFilter", 410, 4, "CreateFloorPointsProjectedToXZ_Plane",
     "Create Floor Points Simply"},
    {"TReconstructPointsToMeshWithFloorFilter", 132, 0, " ReconstructionMeshWithFloorFilter",
     "Reconstruction Mesh with Floor "},
    {"TVelaFindObjectAndCorrectNormalOrientationFilter", 180, 1,
     "VelaFindObjectAndCorrectNormalOrientationFilter",
     "Select the largest mesh and Correct Normals"},
    {"TVelaMergeAndTransformByBottomPlaneFilter", 120, 0,
     "VelaMergeAndTransformByBottomPlaneFilter",
     "Merge point clouds and transform it on the bottom plane."},
    {"TAlignmentVICPPairFilter", 290, 2, "TAlignmentVICPPairFilter",
     "Align point clouds based on VICPs"},
};

// The lookup key is one of this toolkit's class ids; callers assert on the result and treat null
// as the toolkit not having been loaded.
TVelaToolkit* workflowToolkit()
{
    return TVelaToolkitMananger::getInst()->getToolkit("TAlignmentCompositeFilter");
}

TEST(WorkflowToolkit, ListsItsElevenClassesInOrder)
{
    TVelaToolkit* toolkit = workflowToolkit();
    ASSERT_TRUE(toolkit) << "the workflow toolkit was not loaded from workflow_alone/plugins";
    const auto list = toolkit->getClassIdList();
    // std::size gives a size_t while the Qt list size is int, so one side is cast; asserting first
    // keeps classRows[i] in range in the loop.
    ASSERT_EQ(list.size(), int(std::size(classRows)));
    for (int i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ(list[i].first, classRows[i].classId);
        // The second member of each entry must report the same class name as the id it is listed
        // under.
        EXPECT_STREQ(list[i].second->className(), classRows[i].classId);
    }
}

// The object must come back with the given QObject as its parent, so the parent owns and later
// deletes it.
TEST(WorkflowToolkit, CreatesByExactClassIdWithTheParent)
{
    TVelaToolkit* toolkit = workflowToolkit();
    ASSERT_TRUE(toolkit);
    QObject parent;
    QObject* filter = toolkit->createObject("TAlignmentCompositeFilter", &parent);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->parent(), &parent);
    // Id matching is case sensitive, so the lowercased id creates nothing.
    EXPECT_FALSE(toolkit->createObject("talignmentcompositefilter", &parent));
    // This id is a step used by the composites but not a class of this toolkit, so it cannot be
    // created here.
    EXPECT_FALSE(toolkit->createObject("TPclICPAlignmentFilter", &parent));
}

// Every class constructs and deletes, also when none of its steps can be created.
TEST(WorkflowToolkit, EveryClassHasItsOrderCategoriesAndTexts)
{
    for (const ClassRow& row : classRows)
    {
        SCOPED_TRACE(row.classId);
        // Created through the manager with no parent, so the unique_ptr is the only owner and
        // deletes it at the end of each iteration.
        std::unique_ptr<QObject> object(
            TVelaToolkitMananger::getInst()->createObject(row.classId, nullptr));
        ASSERT_TRUE(object);
        // The fallback "9999" is returned when the class info is missing, so a class without
        // DISPLAY_ORDER fails against its expected order.
        EXPECT_EQ(
            TVelaToolkitMananger::getClassInfoValue(object->metaObject(), "DISPLAY_ORDER", "9999"),
            QString::number(row.displayOrder));
        auto* filter = qobject_cast<TVelaFilter*>(object.get());
        // For the non-filter row only the display order applies; the cast must fail.
        if (row.category2 < 0)
        {
            EXPECT_FALSE(filter);
            continue;
        }
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->getName(), row.name);
        // Every filter of this toolkit uses category1 0; only category2 differs.
        EXPECT_EQ(filter->getCategory1(), 0);
        EXPECT_EQ(filter->getCategory2(), row.category2);
        EXPECT_EQ(filter->getShortDesc(), row.shortDesc);
        EXPECT_EQ(filter->getAction()->text(), row.shortDesc);
        // The tooltip is built as the name, a period and newline, then the long description.
        EXPECT_EQ(filter->getAction()->toolTip(),
                  filter->getName() + ".\n" + filter->getLongDesc());
    }
}

// Sorts only the ten filters: the lowest order, 100, must come first and the highest, 410, last;
// TBasicVtkPolyDataProperty at 999 is left out because it is not a filter.
TEST(WorkflowToolkit, FiltersSortByDisplayOrder)
{
    std::vector<std::unique_ptr<QObject>> objects;
    for (const ClassRow& row : classRows)
        if (row.category2 >= 0)
            objects.emplace_back(
                TVelaToolkitMananger::getInst()->createObject(row.classId, nullptr));
    std::vector<QObject*> sorted;
    for (auto& o : objects)
        sorted.push_back(o.get());
    // stable_sort keeps the table order among equal display orders, so the front and back checks
    // do not depend on how the sort breaks ties.
    std::stable_sort(sorted.begin(), sorted.end(),
                     TVelaToolkitMananger::compareLessThanDisplayOrder);
    EXPECT_STREQ(sorted.front()->metaObject()->className(), "TAutoRefinementCompositeFilter");
    EXPECT_STREQ(sorted.back()->metaObject()->className(), "TVelaCreateFloorPointsSimplyFilter");
}

struct ParamRow
{
    const char* name;
    TVPParamType type;
    TVPRepresentationType rep;
};

// Creates the filter through the shared test helper and compares its parameter set with rows index
// by index; the size is asserted first so rows[i] stays in range.
void expectParams(const char* classId, const std::vector<ParamRow>& rows)
{
    SCOPED_TRACE(classId);
    std::unique_ptr<TVelaFilter> filter = createFilter(classId);
    ASSERT_TRUE(filter);
    QList<TVelaParameter*>* params = filter->getParamSet();
    ASSERT_EQ(params->size(), int(rows.size()));
    for (int i = 0; i < params->size(); ++i)
    {
        // Streaming i adds the failing index to the message, because one SCOPED_TRACE covers the
        // whole table.
        EXPECT_EQ(params->at(i)->getName(), rows[i].name) << i;
        EXPECT_EQ(params->at(i)->getParamType(), rows[i].type) << i;
        EXPECT_EQ(params->at(i)->getRepType(), rows[i].rep) << i;
    }
}

// Inputs shown as labels (TVP_REP_LABEL) belong to composites that take a source and a target;
// single-input filters use TVP_REP_NONE.
TEST(WorkflowToolkit, ParameterTablesKeepTheirIndexOrder)
{
    expectParams("TAlignmentCompositeFilter",
                 {{"InputPolyData", TVP_PDGE, TVP_REP_LABEL}, {"Target", TVP_PDGE, TVP_REP_LABEL}});
    expectParams("TAlignmentVICPPairFilter", {{"InputPolyData", TVP_PDGE, TVP_REP_LABEL},
                                              {"Target", TVP_PDGE, TVP_REP_LABEL},
                                              {"Recursion Times", TVP_INT, TVP_REP_LINE_EDIT}});
    expectParams("TInitialAlignmentCompositeFilter",
                 {{"Source PolyData", TVP_PDGE, TVP_REP_LABEL},
                  {"Target PolyData", TVP_PDGE, TVP_REP_LABEL},
                  {"StartFromCentroid", TVP_BOOL, TVP_REP_CHECK_BOX},
                  {"TransformationMode", TVP_INT, TVP_REP_COMBO_BOX},
                  {"LeafSize", TVP_DOUBLE, TVP_REP_LINE_EDIT},
                  {"MaximumIterations", TVP_INT, TVP_REP_LINE_EDIT},
                  {"MaxCorrespondenceDistance", TVP_DOUBLE, TVP_REP_LINE_EDIT},
                  {"RANSACOutlierRejectionThreshold", TVP_DOUBLE, TVP_REP_LINE_EDIT}});
    expectParams("TAutoRefinementCompositeFilter", {{"InputPolyData", TVP_PDGE, TVP_REP_NONE},
                                                    {"VoxelSize", TVP_DOUBLE, TVP_REP_LINE_EDIT}});
    expectParams(
        "TVelaMergeAndTransformByBottomPlaneFilter",
        {{"InputPolyData", TVP_PDGE, TVP_REP_NONE}, {"Accuracy", TVP_DOUBLE, TVP_REP_LINE_EDIT}});
    // Both reconstruction classes share one table; Smoothness is a float, unlike VoxelSize, which
    // is a double.
    for (const char* id : {"TPackingReconstuction", "TReconstructPointsToMeshWithFloorFilter"})
        expectParams(id, {{"InputPolyData", TVP_PDGE, TVP_REP_NONE},
                          {"VoxelSize", TVP_DOUBLE, TVP_REP_LINE_EDIT},
                          {"Smoothness", TVP_FLOAT, TVP_REP_LINE_EDIT}});
    for (const char* id :
         {"TVelaCreateFloorPointsSimplyFilter", "TVelaFindObjectAndCorrectNormalOrientationFilter"})
        expectParams(id, {{"InputPolyData", TVP_PDGE, TVP_REP_NONE}});
}

// Without its plane finder the bottom-plane filter still offers the finder's settings.
TEST(WorkflowToolkit, BottomPlaneFilterDeclaresTheFinderSettingsWithoutTheFinder)
{
    // The four settings after the input are declared by this filter itself, so they exist even
    // though the plane finder step cannot be created.
    expectParams("TVelaTransformByBottomPlaneFilter",
                 {{"InputPolyData", TVP_PDGE, TVP_REP_NONE},
                  {"InlierThreshold", TVP_DOUBLE, TVP_REP_LINE_EDIT},
                  {"MinimumInlierPoints", TVP_INT, TVP_REP_LINE_EDIT},
                  {"FindMultiplePlanes", TVP_BOOL, TVP_REP_CHECK_BOX},
                  {"InlierShareRatio", TVP_DOUBLE, TVP_REP_LINE_EDIT}});
    std::unique_ptr<TVelaFilter> filter = createFilter("TVelaTransformByBottomPlaneFilter");
    ASSERT_TRUE(filter);
    // Besides the order, the defaults and the line-edit maximums of each setting are fixed: 0.2 up
    // to 1e8, 6 up to 100000000, unchecked, and 0.9 up to 1.0.
    EXPECT_DOUBLE_EQ(filter->getParam("InlierThreshold")->getParamValDouble(), 0.2);
    EXPECT_DOUBLE_EQ(filter->getParam("InlierThreshold")->getRepValDoubleLineEdit().max, 1e8);
    EXPECT_EQ(filter->getParam("MinimumInlierPoints")->getParamValInt(), 6);
    EXPECT_EQ(filter->getParam("MinimumInlierPoints")->getRepValIntLineEdit().max, 100000000);
    EXPECT_FALSE(filter->getParam("FindMultiplePlanes")->getParamValBool());
    EXPECT_DOUBLE_EQ(filter->getParam("InlierShareRatio")->getParamValDouble(), 0.9);
    EXPECT_DOUBLE_EQ(filter->getParam("InlierShareRatio")->getRepValDoubleLineEdit().max, 1.0);
}

// missing lists the step class ids that must each appear in the refusal message text.
struct MissingRow
{
    const char* classId;
    QStringList missing;
};

// An empty fixture; each case gets its row from the instantiation below.
class WorkflowRefusal : public ::testing::TestWithParam<MissingRow>
{
};

// The document has what every precondition wants: two visible models with markers
// and selections; only the steps are missing.
TEST_P(WorkflowRefusal, RunFilterRefusesNamingTheMissingStepsAndTakesNoSnapshot)
{
    const MissingRow& row = GetParam();
    TVelaDocument doc;
    // Two sphere point clouds share one marker cloud, so every composite finds two models with
    // markers and none is refused for lack of input.
    vtkSmartPointer<vtkPolyData> a = spherePoints(0, 0, 0, 5);
    vtkSmartPointer<vtkPolyData> b = spherePoints(1, 0, 0, 5);
    vtkSmartPointer<vtkPolyData> markers = points({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    doc.addPdge(model("a", a, markers));
    const int active = doc.addPdge(model("b", b, markers));
    doc.setActivePdge(active);
    // The snapshot manager is created on this document before the run so canUndo can show
    // afterwards that no snapshot was taken; deleteInst releases it at the end.
    TDocumentSnapshotMananger::createInst(&doc, 10, nullptr);
    // The model's polydata pointer is kept so a later comparison shows the refusal did not replace
    // the model data.
    const vtkPolyData* before = doc.getPdgeModelPolyData(active);

    // The closer records and dismisses modal dialogs, so the run cannot block and the message it
    // showed can be checked.
    ModalAutoCloser closer;
    VTKUtil::runFilter(row.classId, &doc, false, nullptr, true);

    // Exactly one dialog: a single message must list all the missing steps together.
    ASSERT_EQ(closer.count(), 1);
    std::unique_ptr<TVelaFilter> filter = createFilter(row.classId);
    // The dialog title is the filter's name, read from a newly created filter of the same class.
    EXPECT_EQ(closer.records()[0].title, filter->getName());
    for (const QString& id : row.missing)
        EXPECT_TRUE(closer.records()[0].text.contains(id))
            << closer.records()[0].text.toStdString();
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
    EXPECT_EQ(doc.getNumOfPdges(), 2);
    EXPECT_EQ(doc.getPdgeModelPolyData(active), before);
    // The active model must not be left locked after the refused run.
    EXPECT_FALSE(doc.getPdgeLockFlag(active));
    TDocumentSnapshotMananger::deleteInst();
}

// One case for each of the nine composites; the final lambda names each case after its class id.
INSTANTIATE_TEST_SUITE_P(
    EveryComposite, WorkflowRefusal,
    ::testing::Values(
        MissingRow{"TAlignmentCompositeFilter", {"TPclICPAlignmentFilter"}},
        MissingRow{"TInitialAlignmentCompositeFilter",
                   {"TProcrustesAlignmentFilter", "TPclICPAlignmentFilter"}},
        MissingRow{"TAutoRefinementCompositeFilter",
                   {"TPclPointOutlierRemovalFilter", "TVelaQuantizePolyDataPointsFilter",
                    "TPointSetNormalEstimation", "TFastTriangulationMRB09Filter",
                    "TVelaFlipFaceNormalConsistentWithPointNormalFilter",
                    "TVelaMarkerWeightedPointMergeFilter",
                    "TVelaCorrectPointNormalOrientationFilter"}},
        MissingRow{"TVelaFindObjectAndCorrectNormalOrientationFilter",
                   {"TVelaCorrectPointNormalOrientationFilter"}},
        MissingRow{"TVelaTransformByBottomPlaneFilter", {"TVelaMarkerFindPlaneFilter"}},
        MissingRow{"TVelaMergeAndTransformByBottomPlaneFilter",
                   {"TAppendPolyDataFilter", "TVelaMarkerWeightedPointMergeFilter",
                    "TVelaMarkerFindPlaneFilter"}},
        MissingRow{"TVelaCreateFloorPointsSimplyFilter",
                   {"TProjectPointsToPlaneFilter", "TVelaQuantizePolyDataPointsFilter"}},
        MissingRow{"TPackingReconstuction",
                   {"TVelaQuantizePolyDataPointsFilter", "TPclPoissionReconstructionFilter"}},
        MissingRow{"TReconstructPointsToMeshWithFloorFilter",
                   {"TCreateFloorPointsAndNormalFilter", "TAppendPolyDataFilter",
                    "TVelaQuantizePolyDataPointsFilter", "TPclPoissionReconstructionFilter"}}),
    [](const ::testing::TestParamInfo<MissingRow>& info)
    { return std::string(info.param.classId); });

// A composite run as a step of another one, without reading the document first,
// never touches a step it could not create.
TEST(WorkflowToolkit, ExecuteWithoutStepsAppendsNothing)
{
    // One model without markers, and no snapshot manager: execute is called directly, bypassing
    // the document checks that runFilter does.
    TVelaDocument doc;
    vtkSmartPointer<vtkPolyData> pd = spherePoints(0, 0, 0, 5);
    const int id = doc.addPdge(model("a", pd));
    for (const ClassRow& row : classRows)
    {
        // The pair filter has no steps; find-object needs its steps only for models
        // carrying scanner poses.
        const QString classId = row.classId;
        // Skipped here: the non-filter class, the pair filter, and the find-object filter.
        if (row.category2 < 0 || classId == "TAlignmentVICPPairFilter" ||
            classId == "TVelaFindObjectAndCorrectNormalOrientationFilter")
            continue;
        SCOPED_TRACE(row.classId);
        std::unique_ptr<TVelaFilter> filter = createFilter(row.classId);
        // The first parameter is the TVP_PDGE input in every table above, so it is set directly
        // from the document's model.
        filter->getParamSet()->at(0)->setParamValPdge(*doc.getPdge(id));
        // Captures warnings during execute; one of them must name the class that could not run its
        // steps.
        WarningLog log;
        filter->execute(&doc);
        // No output results means nothing would be appended to the document.
        EXPECT_EQ(filter->getNumOfOutputResults(), 0);
        EXPECT_TRUE(log.contains(row.classId)) << log.messages().join("\n").toStdString();
    }
    // After all the runs the document still holds only its one model.
    EXPECT_EQ(doc.getNumOfPdges(), 1);
}

TEST(WorkflowToolkit, NullDocumentIsRefusedSilently)
{
    for (const ClassRow& row : classRows)
    {
        if (row.category2 < 0)
            continue;
        // A new closer for each class, so the count shows that this class itself opened no dialog.
        ModalAutoCloser closer;
        // A null document must make updateParamsFromEnv return false.
        EXPECT_FALSE(createFilter(row.classId)->updateParamsFromEnv(nullptr)) << row.classId;
        EXPECT_EQ(closer.count(), 0) << row.classId;
    }
}
} // namespace
