// The toolkit as the host and the workflow composites see it: its class list, object
// creation by exact id, the filters' texts, categories and parameter tables, and the
// preconditions' boxes.
#include "CloudToolkitTestSupport.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaReader.h"
#include "TVelaToolkit.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"
#include "VTKUtil.h"

#include <QAction>
#include <QCoreApplication>
#include <QJsonObject>
#include <QMetaClassInfo>
#include <QPluginLoader>

#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
TVelaToolkitMananger* manager()
{
    return TVelaToolkitMananger::getInst();
}

// Creates the object with no Qt parent, so the unique_ptr is its only owner. An unknown id, or an
// object that is not a TVelaFilter, gives a null pointer, which the tests then assert against.
std::unique_ptr<TVelaFilter> createFilter(const QString& classId)
{
    return std::unique_ptr<TVelaFilter>(
        qobject_cast<TVelaFilter*>(manager()->createObject(classId, nullptr)));
}

// One expected class: its exact id, the class name of its direct base, and its DISPLAY_ORDER
// value.
struct ClassRow
{
    const char* classId;
    const char* base;
    int displayOrder;
};

// The rows follow the order of the toolkit's class list, because the test compares them index by
// index. A filter's second category is displayOrder / 100, so 430 gives 4 and 552 gives 5.
const ClassRow classRows[] = {
    {"TFastTriangulationMRB09Filter", "TVelaFilter", 430},
    {"TPointSetNormalEstimation", "TVelaFilter", 120},
    {"TPclICPAlignmentFilter", "TVelaFilter", 210},
    {"TPclIterativeClosestPointWithNormals", "TVelaFilter", 220},
    {"TPclPoissionReconstructionFilter", "TVelaFilter", 440},
    {"TPcdReader", "TVelaReader", 21},
    {"TPcdWriter", "TVelaWriter", 21},
    {"TPclPointOutlierRemovalFilter", "TVelaFilter", 160},
    {"TRenderNonPointsFaceFilter", "TVelaFilter", 552},
    {"TMeshFindHoleFilter", "TVelaFilter", 531},
    {"TCreateFloorPointsAndNormalFilter", "TVelaFilter", 420},
    {"TPclMultiRegistration", "TVelaFilter", 221},
    {"TpclICPandMerge", "TVelaFilter", 222},
};

TEST(CloudToolkit, ListsItsThirteenClassesInOrderAndCreatesThemByExactId)
{
    // The toolkit is looked up through one class it provides. A null result means the plug-in was
    // not loaded at all.
    TVelaToolkit* toolkit = manager()->getToolkit("TPcdReader");
    ASSERT_TRUE(toolkit) << "the cloud toolkit was not loaded from bin/plugins";
    const QList<QPair<QString, const QMetaObject*>> list = toolkit->getClassIdList();
    // The exact count keeps the loop below within the thirteen rows of classRows.
    ASSERT_EQ(list.size(), 13);
    QObject parent;
    for (int i = 0; i < 13; ++i)
    {
        const ClassRow& row = classRows[i];
        SCOPED_TRACE(row.classId);
        EXPECT_EQ(list[i].first, row.classId);
        const QMetaObject* mo = list[i].second;
        ASSERT_TRUE(mo);
        EXPECT_STREQ(mo->className(), row.classId);
        EXPECT_STREQ(mo->superClass()->className(), row.base);
        // DISPLAY_ORDER is each class's only class information of its own.
        ASSERT_EQ(mo->classInfoCount() - mo->classInfoOffset(), 1);
        EXPECT_STREQ(mo->classInfo(mo->classInfoOffset()).name(), "DISPLAY_ORDER");
        EXPECT_EQ(QString(mo->classInfo(mo->classInfoOffset()).value()).toInt(), row.displayOrder);
        // Equal counts mean the class declares no signals, slots or invokable methods of its own
        // beyond those it inherits.
        EXPECT_EQ(mo->methodCount(), mo->methodOffset());

        // Each created object gets the stack QObject as its parent, so all thirteen objects are
        // deleted when the test ends.
        QObject* object = toolkit->createObject(row.classId, &parent);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->parent(), &parent);
        EXPECT_EQ(object->metaObject(), mo);
        EXPECT_TRUE(object->qt_metacast(row.classId));
        EXPECT_TRUE(object->qt_metacast(row.base));
        if (auto* filter = qobject_cast<TVelaFilter*>(object))
        {
            EXPECT_EQ(filter->getCategory1(), 0);
            // Readers and writers fail the cast and skip this check, so the integer division only
            // ever sees filter orders from 120 to 552.
            EXPECT_EQ(filter->getCategory2(), row.displayOrder / 100);
        }
    }
    // Lookup is by exact id. This id differs from a listed class only in the case of one letter,
    // and the next differs from TPcdReader only in case, so both must fail, as must an empty id.
    EXPECT_FALSE(toolkit->createObject("TPclICPandMerge", &parent));
    EXPECT_FALSE(toolkit->createObject("tpcdreader", &parent));
    EXPECT_FALSE(toolkit->createObject("", &parent));
}

TEST(CloudToolkit, PluginMetadataAndInterfaceCasts)
{
    // The plug-in is expected in a plugins folder beside the test executable. metaData reads the
    // embedded metadata without creating the root object.
    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/plugins/libCloudToolkit.so");
    const QJsonObject meta = loader.metaData();
    EXPECT_EQ(meta.value("IID").toString(), "org.scanbench.TVelaToolkit");
    EXPECT_EQ(meta.value("className").toString(), "TCloudToolkit");
    EXPECT_TRUE(meta.value("MetaData").toObject().isEmpty());
    QObject* root = loader.instance();
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->qt_metacast("TCloudToolkit"));
    EXPECT_TRUE(root->qt_metacast("TVelaToolkit"));
    EXPECT_TRUE(root->qt_metacast("org.scanbench.TVelaToolkit/1.0"));
    // The loader's root object must be the very toolkit the manager already holds, not a second
    // instance.
    EXPECT_EQ(qobject_cast<TVelaToolkit*>(root), manager()->getToolkit("TPcdReader"));
    // classInfoCount counts inherited entries too, so zero means neither the root class nor its
    // bases declare any class information.
    EXPECT_EQ(root->metaObject()->classInfoCount(), 0);
}

// Names and descriptions are compared with their leading and trailing blanks, because the same
// texts serve as lookup keys and as labels.
TEST(CloudToolkit, TextsKeepTheirLeadingAndTrailingBlanks)
{
    auto floor = createFilter("TCreateFloorPointsAndNormalFilter");
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->getName(), " CreateFloorPointsAndNormalFilter");
    EXPECT_EQ(floor->getShortDesc(), "Create Floor Points And Normal ");
    EXPECT_EQ(floor->getAction()->text(), "Create Floor Points And Normal ");
    EXPECT_EQ(floor->getAction()->toolTip(),
              " CreateFloorPointsAndNormalFilter.\ncreate floor points and Estimate the points "
              "Normals - long");

    auto outliers = createFilter("TPclPointOutlierRemovalFilter");
    EXPECT_TRUE(outliers->getParam("Neighbor Size "));
    // getParam matches names exactly, so the name without its trailing blank finds nothing.
    EXPECT_FALSE(outliers->getParam("Neighbor Size"));
    EXPECT_TRUE(outliers->getParam("Standard Deviation Threshold "));
    auto holes = createFilter("TMeshFindHoleFilter");
    EXPECT_TRUE(holes->getParam("Specific Order "));
    auto triangulation = createFilter("TFastTriangulationMRB09Filter");
    EXPECT_EQ(triangulation->getLongDesc().right(2), "\n\n");
}

// value holds the default of INT, DOUBLE, FLOAT and BOOL rows, with bools as 0 or 1. min and max
// are checked only for line-edit rows.
struct ParamRow
{
    const char* classId;
    int index;
    const char* name;
    TVPParamType type;
    double value; // numbers and bools
    TVPRepresentationType rep;
    double min, max; // line edits
};

// The rows the workflow composites and the dialogs rely on, by index and name.
const ParamRow paramRows[] = {
    {"TCreateFloorPointsAndNormalFilter", 0, "InputPolyData", TVP_PDGE, 0, TVP_REP_NONE, 0, 0},
    {"TCreateFloorPointsAndNormalFilter", 2, "FloorNormalY", TVP_DOUBLE, 1.0, TVP_REP_LINE_EDIT, 0,
     1},
    {"TCreateFloorPointsAndNormalFilter", 5, "FloorOriginY", TVP_DOUBLE, 0.0, TVP_REP_LINE_EDIT,
     -1.7976931348623157e308, 1.7976931348623157e308},
    {"TCreateFloorPointsAndNormalFilter", 7, "Resolution", TVP_INT, 50, TVP_REP_LINE_EDIT, 10,
     1000},
    {"TFastTriangulationMRB09Filter", 1, "SearchRadius", TVP_DOUBLE, 0.5, TVP_REP_LINE_EDIT, 0.01,
     10000},
    {"TFastTriangulationMRB09Filter", 2, "Mu", TVP_DOUBLE, 30.0, TVP_REP_LINE_EDIT, 0.01, 10000},
    {"TFastTriangulationMRB09Filter", 3, "MaximumNearestNeighbors", TVP_INT, 100, TVP_REP_SLIDER, 0,
     0},
    {"TFastTriangulationMRB09Filter", 6, "MaximumAngle", TVP_DOUBLE, 2.0943951023931953,
     TVP_REP_SLIDER, 0, 0},
    {"TFastTriangulationMRB09Filter", 7, "NormalConsistency", TVP_BOOL, 1, TVP_REP_CHECK_BOX, 0, 0},
    {"TPclPoissionReconstructionFilter", 1, "Tree Depth", TVP_INT, 10, TVP_REP_LINE_EDIT, 1, 12},
    {"TPclPoissionReconstructionFilter", 4, "Point Weight", TVP_FLOAT, 1.5, TVP_REP_LINE_EDIT, 0,
     10},
    {"TPclPoissionReconstructionFilter", 7, "Set Manifold", TVP_BOOL, 1, TVP_REP_CHECK_BOX, 0, 0},
    {"TPclPointOutlierRemovalFilter", 1, "Neighbor Size ", TVP_INT, 20, TVP_REP_LINE_EDIT, 1, 1000},
    {"TPclPointOutlierRemovalFilter", 2, "Standard Deviation Threshold ", TVP_DOUBLE, 1.0,
     TVP_REP_LINE_EDIT, 0, 1000},
    {"TPointSetNormalEstimation", 1, "Set the Mode to Estimate the Plane", TVP_INT, 0,
     TVP_REP_COMBO_BOX, 0, 0},
    {"TPointSetNormalEstimation", 2, "Insert Neighbor Points Number", TVP_INT, 40,
     TVP_REP_LINE_EDIT, 3, 1000},
    {"TPointSetNormalEstimation", 3, "Insert Radius", TVP_FLOAT, 2.0, TVP_REP_LINE_EDIT, 1, 1000},
    {"TPclICPAlignmentFilter", 0, "InputPolyData", TVP_PDGE, 0, TVP_REP_LABEL, 0, 0},
    {"TPclICPAlignmentFilter", 1, "Target", TVP_PDGE, 0, TVP_REP_LABEL, 0, 0},
    {"TPclICPAlignmentFilter", 2, "LeafSize", TVP_DOUBLE, 4.0, TVP_REP_LINE_EDIT, 0.001, 100},
    {"TPclICPAlignmentFilter", 3, "MaximumIterations", TVP_INT, 300, TVP_REP_LINE_EDIT, 100, 10000},
    {"TPclICPAlignmentFilter", 4, "MaxCorrespondenceDistance", TVP_DOUBLE, 8.0, TVP_REP_LINE_EDIT,
     0.01, 100},
    {"TPclICPAlignmentFilter", 5, "MaximumSamples", TVP_INT, 200, TVP_REP_LINE_EDIT, 100, 1000000},
    {"TpclICPandMerge", 2, "LeafSize", TVP_DOUBLE, 1.0, TVP_REP_LINE_EDIT, 0.001, 100},
    {"TpclICPandMerge", 4, "MaxCorrespondenceDistance", TVP_DOUBLE, 2.0, TVP_REP_LINE_EDIT, 0.01,
     100},
    {"TPclIterativeClosestPointWithNormals", 0, "InputPolyData", TVP_PDGE, 0, TVP_REP_NONE, 0, 0},
    {"TPclIterativeClosestPointWithNormals", 2, "CorrespondenceEstimationMethod", TVP_INT, 0,
     TVP_REP_COMBO_BOX, 0, 0},
    {"TPclIterativeClosestPointWithNormals", 5, "CorrespondenceRejectionThreshold", TVP_DOUBLE, 4.0,
     TVP_REP_LINE_EDIT, 0, 100},
    {"TPclIterativeClosestPointWithNormals", 6, "MaximumIterations", TVP_INT, 300,
     TVP_REP_LINE_EDIT, 10, 100000},
    {"TMeshFindHoleFilter", 1, "Ref Point PolyData", TVP_PDGE, 0, TVP_REP_NONE, 0, 0},
    {"TMeshFindHoleFilter", 2, "MinPoints Number in Hole", TVP_INT, 2, TVP_REP_LINE_EDIT, 0, 100},
    {"TMeshFindHoleFilter", 3, "Specific Order ", TVP_INT, 2, TVP_REP_LINE_EDIT, 1, 512},
    {"TRenderNonPointsFaceFilter", 2, "MinPoints Number in Hole", TVP_INT, 2, TVP_REP_LINE_EDIT, 0,
     100},
};

// Each row creates a fresh filter. It then checks that the parameter at the row's index has the
// row's name, that looking the name up returns that same object, and that the type,
// representation, default and line-edit range all match.
TEST(CloudToolkit, ParameterTablesByIndexAndName)
{
    for (const ParamRow& row : paramRows)
    {
        SCOPED_TRACE(std::string(row.classId) + " " + row.name);
        auto filter = createFilter(row.classId);
        ASSERT_TRUE(filter);
        // Guards the at() call below against a table shorter than the index the row expects.
        ASSERT_GT(filter->getParamSet()->size(), row.index);
        TVelaParameter* p = filter->getParamSet()->at(row.index);
        EXPECT_EQ(p->getName(), row.name);
        EXPECT_EQ(filter->getParam(row.name), p);
        EXPECT_EQ(p->getParamType(), row.type);
        EXPECT_EQ(p->getRepType(), row.rep);
        // TVP_PDGE rows hold a model rather than a number, so none of these branches applies and
        // their value is not checked.
        if (row.type == TVP_INT)
            EXPECT_EQ(p->getParamValInt(), int(row.value));
        else if (row.type == TVP_DOUBLE)
            EXPECT_EQ(p->getParamValDouble(), row.value);
        else if (row.type == TVP_FLOAT)
            EXPECT_EQ(p->getParamValFloat(), float(row.value));
        else if (row.type == TVP_BOOL)
            EXPECT_EQ(p->getParamValBool(), row.value != 0);
        // Only line editors carry a min/max range; sliders, combo boxes, check boxes and labels
        // stop here.
        if (row.rep != TVP_REP_LINE_EDIT)
            continue;
        if (row.type == TVP_INT)
        {
            EXPECT_EQ(p->getRepValIntLineEdit().min, int(row.min));
            EXPECT_EQ(p->getRepValIntLineEdit().max, int(row.max));
        }
        else if (row.type == TVP_DOUBLE)
        {
            // Exact equality also holds for the ±1.7976931348623157e308 bounds of FloorOriginY,
            // since those are the largest finite doubles.
            EXPECT_EQ(p->getRepValDoubleLineEdit().min, row.min);
            EXPECT_EQ(p->getRepValDoubleLineEdit().max, row.max);
        }
        else
        {
            EXPECT_EQ(p->getRepValFloatLineEdit().min, float(row.min));
            EXPECT_EQ(p->getRepValFloatLineEdit().max, float(row.max));
        }
    }
}

// Slider and combo-box tables carry positions, steps and items that ParameterTablesByIndexAndName
// does not check.
TEST(CloudToolkit, SlidersAndComboBoxesOfTheTables)
{
    auto triangulation = createFilter("TFastTriangulationMRB09Filter");
    const TVPSlider<int> neighbours =
        triangulation->getParam("MaximumNearestNeighbors")->getRepValIntSlider();
    EXPECT_EQ(neighbours.sliderMin, 1);
    EXPECT_EQ(neighbours.sliderMax, 200);
    EXPECT_EQ(neighbours.singleStep, 2);
    EXPECT_EQ(neighbours.pageStep, 5);
    EXPECT_EQ(neighbours.valueMax, 200);
    const TVPSlider<double> angle =
        triangulation->getParam("MinimumAngle")->getRepValDoubleSlider();
    // The angle slider's positions run to 180 while its value maximum is π.
    EXPECT_EQ(angle.sliderMax, 180);
    EXPECT_DOUBLE_EQ(angle.valueMax, M_PI);

    auto icp = createFilter("TPclIterativeClosestPointWithNormals");
    const QList<TVPComboBoxItem<int>> rejection =
        icp->getParam("CorrespondenceRejectionMethod")->getRepValIntComboBoxItemList();
    ASSERT_EQ(rejection.size(), 3);
    EXPECT_EQ(rejection[2].text, "Surface Normal");
    EXPECT_EQ(rejection[2].value, 2);
    // The first rejection method is the one selected by default.
    EXPECT_TRUE(rejection[0].selected);
    auto normals = createFilter("TPointSetNormalEstimation");
    const QList<TVPComboBoxItem<int>> mode =
        normals->getParam("Set the Mode to Estimate the Plane")->getRepValIntComboBoxItemList();
    ASSERT_EQ(mode.size(), 2);
    EXPECT_EQ(mode[0].text, "FIXED NUMBER");
    EXPECT_EQ(mode[1].text, "RADIUS");
}

// Only classes whose base is TVelaFilter are sorted, eleven in all. The expected list is classRows
// in ascending display order: 120, 160, 210, 220, 221, 222, 420, 430, 440, 531, 552.
TEST(CloudToolkit, FiltersSortByDisplayOrder)
{
    QList<QObject*> filters;
    QObject parent;
    for (const ClassRow& row : classRows)
        if (QString(row.base) == "TVelaFilter")
            filters.append(manager()->createObject(row.classId, &parent));
    // Sorts with the manager's own comparator, so the test fixes the order the host would show.
    std::sort(filters.begin(), filters.end(), &TVelaToolkitMananger::compareLessThanDisplayOrder);
    QStringList names;
    for (QObject* f : filters)
        names << f->metaObject()->className();
    EXPECT_EQ(names,
              QStringList({"TPointSetNormalEstimation", "TPclPointOutlierRemovalFilter",
                           "TPclICPAlignmentFilter", "TPclIterativeClosestPointWithNormals",
                           "TPclMultiRegistration", "TpclICPandMerge",
                           "TCreateFloorPointsAndNormalFilter", "TFastTriangulationMRB09Filter",
                           "TPclPoissionReconstructionFilter", "TMeshFindHoleFilter",
                           "TRenderNonPointsFaceFilter"}));
}

// Filters that need point normals say so in an information box and do not run.
TEST(CloudToolkit, FiltersNeedingNormalsRefuseAModelWithout)
{
    // Each filter gets a fresh document whose active model has points but no "Normals" array.
    for (const char* classId : {"TFastTriangulationMRB09Filter", "TPclPoissionReconstructionFilter",
                                "TCreateFloorPointsAndNormalFilter"})
    {
        SCOPED_TRACE(classId);
        TVelaDocument doc;
        auto bare = CloudTest::spherePoints(200, 1.0, false);
        doc.setActivePdge(doc.addPdge(CloudTest::model("bare", bare)));
        auto filter = createFilter(classId);
        // The closer dismisses the modal box and records its icon, title and text, so the test
        // does not block.
        ModalAutoCloser closer;
        EXPECT_FALSE(filter->updateParamsFromEnv(&doc));
        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(closer.records()[0].icon, QMessageBox::Information);
        EXPECT_EQ(closer.records()[0].title, filter->getName());
        EXPECT_EQ(
            closer.records()[0].text,
            "Active polygonal mesh has no normals for points. Calculate point normals first.");
        // With no document, the filter refuses without showing a box: the count stays at one.
        EXPECT_FALSE(filter->updateParamsFromEnv(nullptr));
        EXPECT_EQ(closer.count(), 1);
    }
}

// The point cloud has normals, so the only reason left for the floor filter to refuse is the
// hidden model.
TEST(CloudToolkit, FloorFilterNeedsAVisibleModel)
{
    TVelaDocument doc;
    auto cloud = CloudTest::spherePoints(200, 1.0, true);
    TVDPolyDataGroupElement e = CloudTest::model("hidden", cloud);
    e.visibility = false;
    doc.setActivePdge(doc.addPdge(e));
    auto filter = createFilter("TCreateFloorPointsAndNormalFilter");
    ModalAutoCloser closer;
    EXPECT_FALSE(filter->updateParamsFromEnv(&doc));
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].text, "The active model is not visible.");
    // Poisson asks for the active model only.
    auto poisson = createFilter("TPclPoissionReconstructionFilter");
    // Poisson looks only at the active model and its normals, so the same hidden model is
    // accepted.
    EXPECT_TRUE(poisson->updateParamsFromEnv(&doc));
}
} // namespace
