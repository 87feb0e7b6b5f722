#include "TShapeToolkit.h"

#include "TAppendPolyDataFilter.h"
#include "TCleanPolyDataFilter.h"
#include "TCompleteICP.h"
#include "TExtractPointCloudFilter.h"
#include "TLoopSubdivisionFilter.h"
#include "TMeshConnectivityFilter.h"
#include "TMeshDecimationFilter.h"
#include "TMeshNormalInversionFilter.h"
#include "TMeshSmoothingFilter.h"
#include "TOrloPairwiseICP.h"
#include "TPointNormalFlip.h"
#include "TPointNormalOrientation.h"
#include "TPolyDataNormalsFilter.h"
#include "TProcrustesAlignmentFilter.h"
#include "TProjectPointsToPlaneFilter.h"
#include "TQuantizePolyDataPointsFilter.h"
#include "TRenderNonManifoldFaceFilter.h"
#include "TSampleFilter.h"
#include "TToolkitClassTable.h"
#include "TVelaCorrectPointNormalOrientationFilter.h"
#include "TVelaFindPlaneFilter.h"
#include "TVelaFlipFaceNormalConsistentWithPointNormalFilter.h"
#include "TVelaFlipNormals.h"
#include "TVelaMarkerFindPlaneFilter.h"
#include "TVelaMarkerRansacAlignmentFilter.h"
#include "TVelaMarkerWeightedPointMergeFilter.h"
#include "TVelaQuantizePolyDataPointsFilter.h"
#include "TVelaRansacAlignmentFilter.h"
#include "TVelaWeightedPointMergeFilter.h"
#include "TVtkFeatureEdgesFilter.h"
#include "TVtkHoleFillingFilter.h"
#include "TVtkICPAlignmentFilter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <ctime>

namespace
{
// The toolkit's classes in the order it lists them and matches ids against.
const TToolkitClassTable& classTable()
{
    static const TToolkitClassTable table =
        TToolkitClassTable()
            .add<TPolyDataNormalsFilter>()
            .add<TCleanPolyDataFilter>()
            .add<TMeshDecimationFilter>()
            .add<TMeshNormalInversionFilter>()
            .add<TMeshConnectivityFilter>()
            .add<TMeshSmoothingFilter>()
            .add<TExtractPointCloudFilter>()
            .add<TAppendPolyDataFilter>()
            .add<TPointNormalFlip>()
            .add<TPointNormalOrientation>()
            .add<TProcrustesAlignmentFilter>()
            .add<TVtkICPAlignmentFilter>()
            .add<TSampleFilter>()
            .add<TVtkHoleFillingFilter>()
            .add<TVtkFeatureEdgesFilter>()
            .add<TRenderNonManifoldFaceFilter>()
            .add<TLoopSubdivisionFilter>()
            .add<TVelaFlipFaceNormalConsistentWithPointNormalFilter>()
            .add<TVelaFlipNormals>()
            .add<TVelaFindPlaneFilter>()
            .add<TVelaMarkerFindPlaneFilter>()
            .add<TVelaQuantizePolyDataPointsFilter>()
            .add<TQuantizePolyDataPointsFilter>()
            .add<TVelaWeightedPointMergeFilter>()
            .add<TVelaMarkerWeightedPointMergeFilter>()
            .add<TProjectPointsToPlaneFilter>()
            .add<TVelaRansacAlignmentFilter>()
            .add<TVelaMarkerRansacAlignmentFilter>()
            .add<TVelaCorrectPointNormalOrientationFilter>()
            .add<TOrloPairwiseICP>()
            .add<TCompleteICP>();
    return table;
}
} // namespace

TShapeToolkit::TShapeToolkit() : QObject(nullptr)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->load(QLocale(), "ShapeToolkit", "_", ":/Translations");
    QCoreApplication::installTranslator(translator);
    // The ICP engine's sampling draws from the C generator; it is seeded here once.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

QObject* TShapeToolkit::createObject(const QString& classId, QObject* parent)
{
    return classTable().createObject(classId, parent);
}

QList<QPair<QString, const QMetaObject*>> TShapeToolkit::getClassIdList()
{
    return classTable().classIdList();
}
