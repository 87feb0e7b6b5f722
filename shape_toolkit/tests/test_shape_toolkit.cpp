// The shape toolkit plug-in as the toolkit manager loads it from bin/plugins: its
// class list, object creation, the texts and categories its filters share, their
// parameter tables and translations.
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "ShapeToolkitTestSupport.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkit.h"
#include "TVelaToolkitMananger.h"

#include <QAction>
#include <QCoreApplication>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTranslator>

#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// One row per class the toolkit lists: its Qt class name, its DISPLAY_ORDER class info, its second
// category, and the three texts the created filter reports.
struct FilterRow
{
    const char* classId;
    // The hundreds digit of displayOrder equals category2, e.g. 520 / 100 = 5 and 171 / 100 = 1;
    // the texts test checks both values.
    int displayOrder;
    int category2;
    const char* name;
    const char* shortDesc;
    const char* longDesc;
};

// The toolkit's classes in the order it lists them.
const FilterRow filterRows[] = {
    {"TExtractPointCloudFilter", 520, 5, "ExtractPointCloudFilter", "Extract point cloud",
     "Do Extract point cloud from a Mesh."},
    {"TAppendPolyDataFilter", 350, 3, "AppendPolyDataFilter", "Merge Visible Polygonal Models",
     "Appends one or more polygonal datasets into a single polygonal dataset."},
    {"TPointNormalFlip", 130, 1, "Flip Point Normals Filter", "Flip Point Normals",
     "Do Flip Point Normals."},
    {"TPointNormalOrientation", 110, 1, "Consistent Point Normal Orientation Filter",
     "Consistent Point Normal Orientation", "Do Consistent Point Normal Orientation."},
    {"TSampleFilter", 560, 5, "Parameter Setting Sample Filter", "Show Various Parameter Options",
     "Show various parameter setting options.\n\nWe know all. to give crisp (rendered) surface "
     "definition."},
    {"TVtkHoleFillingFilter", 140, 1, "Mesh Hole Filling Filter", "Hole Filling",
     "Hole Filling using VTK."},
    {"TRenderNonManifoldFaceFilter", 551, 5, "Render NonManifold Face Filter",
     "Render NonManifold Face", "To Render non-manifold faces."},
    {"TVelaFlipFaceNormalConsistentWithPointNormalFilter", 131, 1,
     "VelaFlipFaceNormalConsistentWithPointNormalFilter", "Flip Face Normal with Point Normal",
     "Flip Face Normal with Point Noraml"},
    {"TVelaFlipNormals", 129, 1, "Flip Normals Filter", "Flip Normals",
     "Do Flip Point Normals and Face Normals."},
    {"TVelaFindPlaneFilter", 340, 3, "FindPlaneFilter", "Find a best-fit plane",
     "Find a best-fit plane"},
    {"TVelaMarkerFindPlaneFilter", 341, 3, "FindPlaneFilter", "Find a best-fit plane for markers",
     "Find a best-fit plane for markers"},
    {"TVelaQuantizePolyDataPointsFilter", 171, 1, "Vela PolyData Points Quantization Filter",
     "Quantizes x,y,z coordinates of points by voxel-griding",
     "Quantizes x,y,z coordinates of points by calculating centroids within a voxel - long"},
    {"TQuantizePolyDataPointsFilter", 170, 1, "PolyData Points Quantization Filter",
     "Quantizes x,y,z coordinates of points",
     "with the addition that it quantizes the point coordinates before inserting into the point "
     "list. "},
    {"TVelaWeightedPointMergeFilter", 150, 1, "VelaWeightedPointMergeFilter",
     "Merge points within specific radius",
     "Merge points within specific radius into their centroid"},
    {"TVelaMarkerWeightedPointMergeFilter", 151, 1, "VelaMarkerWeightedPointMergeFilter",
     "Merge points within specific radius for marker models",
     "Merge points within specific radius into their centroid for marker models"},
    {"TProjectPointsToPlaneFilter", 450, 4, "ProjectPointsToXZPlane",
     "Project Points to XZ Plane Filter", "Project Points to XZ Plane.\n"},
    {"TVelaCorrectPointNormalOrientationFilter", 320, 3, "VelaCorrectPointNormalOrientationFilter",
     "Correct Point Normal Orientation",
     "Correct Point Normal Orientations considering the sensor origin (long)"},
    {"TOrloPairwiseICP", 270, 2, "TOrloPairwiseICP", "Pairwise ICP with graph optimization",
     "Pairwise ICP with graph optimization"},
    {"TCompleteICP", 280, 2, "TOrlo", "Global ICP with graph optimization",
     "Global ICP with graph optimization"},
};

// The cast yields null when the manager creates nothing or the object is not a TVelaFilter, so
// callers check the pointer before use.
std::unique_ptr<TVelaFilter> createFilter(const QString& classId, QObject* parent = nullptr)
{
    return std::unique_ptr<TVelaFilter>(
        qobject_cast<TVelaFilter*>(TVelaToolkitMananger::getInst()->createObject(classId, parent)));
}

// Asks the manager for the plug-in's toolkit by the class id of one of its filters; a null result
// means the plug-in was not loaded, which the first test reports.
TVelaToolkit* shapeToolkit()
{
    return TVelaToolkitMananger::getInst()->getToolkit("TOrloPairwiseICP");
}

TEST(ShapeToolkit, ListsItsFiltersInTableOrderWithTheirDisplayOrders)
{
    TVelaToolkit* toolkit = shapeToolkit();
    ASSERT_TRUE(toolkit) << "the shape toolkit was not loaded from bin/plugins";
    // The list must match filterRows position by position, so adding, removing or reordering a
    // class in the toolkit means editing the table too.
    const QList<QPair<QString, const QMetaObject*>> list = toolkit->getClassIdList();
    ASSERT_EQ(list.size(), static_cast<int>(std::size(filterRows)));
    for (int i = 0; i < list.size(); ++i)
    {
        const FilterRow& row = filterRows[i];
        SCOPED_TRACE(row.classId);
        EXPECT_EQ(list[i].first, row.classId);
        EXPECT_STREQ(list[i].second->className(), row.classId);
        // Each filter derives from TVelaFilter directly, as far as Qt can see.
        EXPECT_EQ(list[i].second->superClass(), &TVelaFilter::staticMetaObject);
        // classInfoCount includes inherited entries and classInfoOffset counts those, so the
        // difference is what the class declares itself. That must be exactly one entry, the
        // DISPLAY_ORDER read below as text.
        EXPECT_EQ(list[i].second->classInfoCount() - list[i].second->classInfoOffset(), 1);
        EXPECT_EQ(TVelaToolkitMananger::getClassInfoValue(list[i].second, "DISPLAY_ORDER", ""),
                  QString::number(row.displayOrder));
    }
}

TEST(ShapeToolkit, FiltersCarryTheirTextsCategoriesAndParent)
{
    QObject parent;
    for (const FilterRow& row : filterRows)
    {
        SCOPED_TRACE(row.classId);
        // Released to the parent QObject, which deletes every filter when it goes out of scope at
        // the end of the test.
        TVelaFilter* filter = createFilter(row.classId, &parent).release();
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->parent(), &parent);
        EXPECT_EQ(filter->getName(), row.name);
        EXPECT_EQ(filter->getShortDesc(), row.shortDesc);
        EXPECT_EQ(filter->getLongDesc(), row.longDesc);
        EXPECT_EQ(filter->getCategory1(), 0);
        EXPECT_EQ(filter->getCategory2(), row.category2);
        EXPECT_EQ(filter->getCategory2(), row.displayOrder / 100);
        EXPECT_EQ(filter->getAction()->text(), row.shortDesc);
        // The tooltip joins the name, a full stop, a newline and the long description. For
        // example, the hole filler's tooltip is "Mesh Hole Filling Filter.\nHole Filling using
        // VTK.".
        EXPECT_EQ(filter->getAction()->toolTip(), QString(row.name) + ".\n" + row.longDesc);
    }
}

TEST(ShapeToolkit, CreatesObjectsOnlyForExactClassIds)
{
    TVelaToolkit* toolkit = shapeToolkit();
    ASSERT_TRUE(toolkit);
    // Lookups must be exact. Case changes, a trailing space, the empty id, and "TOrlo" (the
    // complete ICP's name rather than its class id) all return null.
    for (const char* id :
         {"torlopairwiseicp", "TOrloPairwiseICP ", "", "tsamplefilter", "TSampleFilter ", "TOrlo"})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(toolkit->createObject(id, nullptr), nullptr);
    }
    QObject parent;
    // Created directly through the toolkit rather than the manager, and still parented to the
    // given object.
    QObject* sample = toolkit->createObject("TSampleFilter", &parent);
    ASSERT_TRUE(sample);
    EXPECT_STREQ(sample->metaObject()->className(), "TSampleFilter");
    EXPECT_EQ(sample->parent(), &parent);
}

TEST(ShapeToolkit, PluginMetadataAndInterfaceCasts)
{
    // Loads the same library file the manager took from the plugins folder beside the test binary.
    // Qt returns the already loaded root instance, which is why it compares equal to the manager's
    // toolkit below.
    QPluginLoader loader(QCoreApplication::applicationDirPath() + "/plugins/libShapeToolkit.so");
    const QJsonObject meta = loader.metaData();
    EXPECT_EQ(meta.value("IID").toString(), "org.scanbench.TVelaToolkit");
    EXPECT_EQ(meta.value("className").toString(), "TShapeToolkit");
    // The plug-in declares no custom metadata, so its MetaData object is empty.
    EXPECT_TRUE(meta.value("MetaData").toObject().isEmpty());
    QObject* root = loader.instance();
    ASSERT_TRUE(root);
    // qt_metacast must accept the class name, the base class name, and the interface id with its
    // version.
    EXPECT_TRUE(root->qt_metacast("TShapeToolkit"));
    EXPECT_TRUE(root->qt_metacast("TVelaToolkit"));
    EXPECT_TRUE(root->qt_metacast("org.scanbench.TVelaToolkit/1.0"));
    EXPECT_EQ(qobject_cast<TVelaToolkit*>(root), shapeToolkit());
}

TEST(ShapeToolkit, NullDocumentRefusesWithoutMessageBox)
{
    ModalAutoCloser closer;
    for (const FilterRow& row : filterRows)
    {
        SCOPED_TRACE(row.classId);
        auto filter = createFilter(row.classId);
        ASSERT_TRUE(filter);
        EXPECT_FALSE(filter->updateParamsFromEnv(nullptr));
    }
    // The count must stay 0: no filter may open a modal dialog while refusing a null document.
    EXPECT_EQ(closer.count(), 0);
}

// One expected parameter: its key, display name, value type, default value and editor kind. The
// value is ignored for the polydata-entry types.
struct ParamRow
{
    const char* name;
    const char* dispName;
    TVPParamType type;
    QVariant value;
    TVPRepresentationType rep;
};

// Creates a fresh filter and compares its parameter list in order. The count is asserted first so
// that indexing rows by the list position stays in range.
void expectParams(const QString& classId, const std::vector<ParamRow>& rows)
{
    SCOPED_TRACE(classId.toStdString());
    auto filter = createFilter(classId);
    ASSERT_TRUE(filter);
    const QList<TVelaParameter*>& params = *filter->getParamSet();
    ASSERT_EQ(params.size(), static_cast<int>(rows.size()));
    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(params[i]->getName(), rows[i].name);
        EXPECT_EQ(params[i]->getDispName(), rows[i].dispName);
        EXPECT_EQ(params[i]->getParamType(), rows[i].type);
        EXPECT_EQ(params[i]->getRepType(), rows[i].rep);
        // Defaults of polydata-entry parameters are not compared; the rows give an empty QVariant
        // for them.
        if (rows[i].type != TVP_PDGE && rows[i].type != TVP_PDGE_LIST)
            EXPECT_EQ(params[i]->getParamVal(), rows[i].value);
    }
}

// Composites set these parameters by index and by name: the tables are a contract.
TEST(ShapeToolkit, ParameterTablesKeepTheirOrder)
{
    // The voxel-grid filter exposes the merge settings with no editor and only its three per-axis
    // grains as line edits. InputPolyData is index 0 and QFactorZ index 10.
    expectParams(
        "TVelaQuantizePolyDataPointsFilter",
        {
            {"InputPolyData", "InputPolyData", TVP_PDGE, {}, TVP_REP_NONE},
            {"ToleranceIsAbsolute", "ToleranceIsAbsolute", TVP_BOOL, false, TVP_REP_NONE},
            {"Tolerance", "Tolerance", TVP_DOUBLE, 0.0, TVP_REP_NONE},
            {"AbsoluteTolerance", "AbsoluteTolerance", TVP_DOUBLE, 1.0, TVP_REP_NONE},
            {"ConvertLinesToPoints", "ConvertLinesToPoints", TVP_BOOL, false, TVP_REP_NONE},
            {"ConvertPolysToLines", "ConvertPolysToLines", TVP_BOOL, false, TVP_REP_NONE},
            {"ConvertStripsToPolys", "ConvertStripsToPolys", TVP_BOOL, false, TVP_REP_NONE},
            {"PointMerging", "PointMerging", TVP_BOOL, true, TVP_REP_NONE},
            {"QFactorX", "QFactorX", TVP_DOUBLE, 0.25, TVP_REP_LINE_EDIT},
            {"QFactorY", "QFactorY", TVP_DOUBLE, 0.25, TVP_REP_LINE_EDIT},
            {"QFactorZ", "QFactorZ", TVP_DOUBLE, 0.25, TVP_REP_LINE_EDIT},
        });
    // The older quantize filter has one shared QFactor. Unlike the voxel one, it turns on all
    // three cell conversions by default and gives every setting an editor.
    expectParams(
        "TQuantizePolyDataPointsFilter",
        {
            {"InputPolyData", "InputPolyData", TVP_PDGE, {}, TVP_REP_NONE},
            {"ToleranceIsAbsolute", "ToleranceIsAbsolute", TVP_BOOL, false, TVP_REP_CHECK_BOX},
            {"Tolerance", "Tolerance", TVP_DOUBLE, 0.0, TVP_REP_LINE_EDIT},
            {"AbsoluteTolerance", "AbsoluteTolerance", TVP_DOUBLE, 1.0, TVP_REP_LINE_EDIT},
            {"ConvertLinesToPoints", "ConvertLinesToPoints", TVP_BOOL, true, TVP_REP_CHECK_BOX},
            {"ConvertPolysToLines", "ConvertPolysToLines", TVP_BOOL, true, TVP_REP_CHECK_BOX},
            {"ConvertStripsToPolys", "ConvertStripsToPolys", TVP_BOOL, true, TVP_REP_CHECK_BOX},
            {"PointMerging", "PointMerging", TVP_BOOL, true, TVP_REP_CHECK_BOX},
            {"QFactor", "QFactor", TVP_DOUBLE, 0.25, TVP_REP_LINE_EDIT},
        });
    // Both polydata inputs of the pairwise ICP are shown as labels; thr_kind is a combo box whose
    // items are checked below.
    expectParams(
        "TOrloPairwiseICP",
        {
            {"InputPolyData", "InputPolyData", TVP_PDGE, {}, TVP_REP_LABEL},
            {"Target", "Target", TVP_PDGE, {}, TVP_REP_LABEL},
            {"IterationLoop", "IterationLoop", TVP_INT, 300, TVP_REP_LINE_EDIT},
            {"SamplingDensity", "Sampling Density", TVP_DOUBLE, 0.1, TVP_REP_LINE_EDIT},
            {"normspace_sample", "normal-space sampling", TVP_BOOL, true, TVP_REP_CHECK_BOX},
            {"thr_kind", "edge threshold kind", TVP_INT, 0, TVP_REP_COMBO_BOX},
            {"culling_percentage", "culling percentage", TVP_INT, 1, TVP_REP_LINE_EDIT},
            {"thr_value", "edge threshold value", TVP_DOUBLE, 100.0, TVP_REP_LINE_EDIT},
        });
    // The complete ICP builds its list from the document.
    EXPECT_TRUE(createFilter("TCompleteICP")->getParamSet()->isEmpty());

    // The combo values 0 and 1 cover the table's default of 0, which is the Relative item.
    auto pairwise = createFilter("TOrloPairwiseICP");
    const QList<TVPComboBoxItem<int>> kinds =
        pairwise->getParam("thr_kind")->getRepValIntComboBoxItemList();
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0].text, "Relative");
    EXPECT_EQ(kinds[0].value, 0);
    EXPECT_EQ(kinds[1].text, "Absolute");
    EXPECT_EQ(kinds[1].value, 1);
    // The editor's lower limit for z equals the kernel's own minimum grain of 1e-5, with an upper
    // limit of 1e6.
    const TVPLineEdit<double> qRange = createFilter("TVelaQuantizePolyDataPointsFilter")
                                           ->getParam("QFactorZ")
                                           ->getRepValDoubleLineEdit();
    EXPECT_EQ(qRange.min, 1e-5);
    EXPECT_EQ(qRange.max, 1000000.0);
}

// The normal, face, merge, hole, plane and projection filters: composites set
// several of them by index (plane filters 0 to 4) and by name.
TEST(ShapeToolkit, KernelFilterParameterTablesKeepTheirOrder)
{
    // The polydata entry shared by most tables; copies of it are edited below where a filter
    // differs.
    const ParamRow input = {"InputPolyData", "InputPolyData", TVP_PDGE, {}, TVP_REP_NONE};
    for (const char* id :
         {"TPointNormalFlip", "TVelaFlipFaceNormalConsistentWithPointNormalFilter",
          "TVelaFlipNormals", "TRenderNonManifoldFaceFilter", "TExtractPointCloudFilter"})
        expectParams(id, {input});
    expectParams("TVelaCorrectPointNormalOrientationFilter", {input});
    expectParams(
        "TPointNormalOrientation",
        {input, {"Neighbor Points Num", "Neighbor Points Num", TVP_INT, 10, TVP_REP_LINE_EDIT}});
    expectParams("TAppendPolyDataFilter",
                 {{"PolyDataList", "PolyDataList", TVP_PDGE_LIST, {}, TVP_REP_NONE}});
    expectParams("TVtkHoleFillingFilter",
                 {input, {"Hole Size", "Set Hole Size", TVP_DOUBLE, 1.0, TVP_REP_LINE_EDIT}});
    // The dialog gives the sample's editors; before it none has one.
    expectParams("TSampleFilter",
                 {input,
                  {"ComputePointNormals", "ComputePointNormals", TVP_BOOL, true, TVP_REP_NONE},
                  {"ComputeCellNormals", "ComputeCellNormals", TVP_INT, 11, TVP_REP_NONE},
                  {"Splitting", "Splitting", TVP_DOUBLE, 15.5, TVP_REP_NONE},
                  {"FeatureAngle", "FeatureAngle", TVP_DOUBLE, 30.0, TVP_REP_NONE},
                  {"Consistency", "Consistency", TVP_INT, 3, TVP_REP_NONE},
                  {"AutoOrientNormals", "AutoOrientNormals", TVP_PDGE_LIST, {}, TVP_REP_NONE}});
    const std::vector<ParamRow> finder = {
        {"InlierThreshold", "InlierThreshold", TVP_DOUBLE, 0.2, TVP_REP_LINE_EDIT},
        {"MinimumInlierPoints", "MinimumInlierPoints", TVP_INT, 6, TVP_REP_LINE_EDIT},
        {"FindMultiplePlanes", "FindMultiplePlanes", TVP_BOOL, false, TVP_REP_CHECK_BOX},
        {"InlierShareRatio", "InlierShareRatio", TVP_DOUBLE, 0.9, TVP_REP_LINE_EDIT}};
    // The plane finders take the input at index 0 and the four finder settings at 1 to 4. The
    // marker variant differs only in the input's display name.
    std::vector<ParamRow> plane = {input};
    plane.insert(plane.end(), finder.begin(), finder.end());
    expectParams("TVelaFindPlaneFilter", plane);
    plane[0].dispName = "Input PolyData";
    expectParams("TVelaMarkerFindPlaneFilter", plane);
    for (const char* id : {"TVelaWeightedPointMergeFilter", "TVelaMarkerWeightedPointMergeFilter"})
        expectParams(id, {input, {"Tolerance", "Tolerance", TVP_DOUBLE, 1.0, TVP_REP_LINE_EDIT}});
    // ProjectPlane is compared against an invalid QVariant, so its default value stays unset even
    // though its combo box preselects an item.
    expectParams("TProjectPointsToPlaneFilter",
                 {input,
                  {"ProjectPlane", "Select The Specific Plane To Project.", TVP_INT, QVariant(),
                   TVP_REP_COMBO_BOX}});

    auto projection = createFilter("TProjectPointsToPlaneFilter");
    EXPECT_TRUE(projection->getParam("ProjectPlane")->getDesc().isEmpty());
    const QList<TVPComboBoxItem<int>> planes =
        projection->getParam("ProjectPlane")->getRepValIntComboBoxItemList();
    ASSERT_EQ(planes.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        // Items are valued 1 to 3, not 0 to 2, and XZ (value 2, index 1) is the preselected one.
        EXPECT_EQ(planes[i].text, QStringList({"XY Plane", "XZ Plane", "YZ Plane"})[i]);
        EXPECT_EQ(planes[i].value, i + 1);
        EXPECT_EQ(planes[i].selected, i == 1);
    }
    // Line-edit limits: the marker plane threshold spans 0 to 1e8, and the neighbour count below
    // spans 1 to 1000.
    const TVPLineEdit<double> threshold = createFilter("TVelaMarkerFindPlaneFilter")
                                              ->getParam("InlierThreshold")
                                              ->getRepValDoubleLineEdit();
    EXPECT_EQ(threshold.min, 0.0);
    EXPECT_EQ(threshold.max, 100000000.0);
    const TVPLineEdit<int> neighbours = createFilter("TPointNormalOrientation")
                                            ->getParam("Neighbor Points Num")
                                            ->getRepValIntLineEdit();
    EXPECT_EQ(neighbours.min, 1);
    EXPECT_EQ(neighbours.max, 1000);
}

// Every translatable text of a filter: its three texts and each parameter's display
// name and description.
QStringList textsOf(TVelaFilter* filter)
{
    // Starts with the three filter texts, then each parameter's display name and description in
    // table order, so the source and translated lists line up index by index.
    QStringList texts = {filter->getName(), filter->getShortDesc(), filter->getLongDesc()};
    // Parameters whose key starts with PolyData, such as the append filter's PolyDataList,
    // contribute no texts.
    for (const TVelaParameter* p : *filter->getParamSet())
        if (!p->getName().startsWith("PolyData"))
            for (const QString& text : {p->getDispName(), p->getDesc()})
                if (!text.isEmpty()) // nothing to translate
                    texts << text;
    return texts;
}

// Only TCompleteICP is handed the document, because its parameters exist only after reading one;
// the other filters get none.
QStringList textsOfFilter(const QString& classId, TVelaDocument* doc)
{
    auto filter = createFilter(classId);
    if (classId == "TCompleteICP")
        filter->updateParamsFromEnv(doc);
    return textsOf(filter.get());
}

TEST(ShapeToolkit, KoreanTranslationCoversEveryText)
{
    // A one-point model made active in the document gives TCompleteICP something to build its
    // parameters from.
    auto pd = ShapeTest::pointSet({0.0});
    TVelaDocument doc;
    doc.setActivePdge(doc.addPdge(ShapeTest::model("scan", pd)));

    QTranslator english;
    ASSERT_TRUE(english.load(":/Translations/ShapeToolkit_en.qm"));
    EXPECT_TRUE(english.isEmpty());

    QTranslator korean;
    ASSERT_TRUE(korean.load(":/Translations/ShapeToolkit_ko.qm"));
    for (const FilterRow& row : filterRows)
    {
        SCOPED_TRACE(row.classId);
        const QStringList source = textsOfFilter(row.classId, &doc);
        // The translator is installed before the second filter is created and removed right after.
        // The texts are therefore produced while it is active, and the next row's source texts
        // come out untranslated again.
        QCoreApplication::installTranslator(&korean);
        const QStringList translated = textsOfFilter(row.classId, &doc);
        QCoreApplication::removeTranslator(&korean);
        ASSERT_EQ(translated.size(), source.size());
        for (int i = 0; i < source.size(); ++i)
        {
            // Every text must change and contain at least one Hangul syllable, so an entry left in
            // English, or rendered only in Latin letters or punctuation, fails.
            EXPECT_NE(translated[i], source[i]);
            // Hangul syllables.
            EXPECT_TRUE(std::any_of(translated[i].cbegin(), translated[i].cend(),
                                    [](QChar c)
                                    { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; }))
                << translated[i].toStdString();
        }
    }
}
} // namespace
