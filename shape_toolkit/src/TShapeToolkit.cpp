#include "TShapeToolkit.h"

#include "TCleanPolyDataFilter.h"
#include "TCompleteICP.h"
#include "TLoopSubdivisionFilter.h"
#include "TMeshConnectivityFilter.h"
#include "TMeshDecimationFilter.h"
#include "TMeshNormalInversionFilter.h"
#include "TMeshSmoothingFilter.h"
#include "TOrloPairwiseICP.h"
#include "TPolyDataNormalsFilter.h"
#include "TProcrustesAlignmentFilter.h"
#include "TQuantizePolyDataPointsFilter.h"
#include "TToolkitClassTable.h"
#include "TVelaMarkerRansacAlignmentFilter.h"
#include "TVelaQuantizePolyDataPointsFilter.h"
#include "TVelaRansacAlignmentFilter.h"
#include "TVtkFeatureEdgesFilter.h"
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
    static const TToolkitClassTable table = TToolkitClassTable()
                                                .add<TPolyDataNormalsFilter>()
                                                .add<TCleanPolyDataFilter>()
                                                .add<TMeshDecimationFilter>()
                                                .add<TMeshNormalInversionFilter>()
                                                .add<TMeshConnectivityFilter>()
                                                .add<TMeshSmoothingFilter>()
                                                .add<TProcrustesAlignmentFilter>()
                                                .add<TVtkICPAlignmentFilter>()
                                                .add<TVtkFeatureEdgesFilter>()
                                                .add<TLoopSubdivisionFilter>()
                                                .add<TVelaQuantizePolyDataPointsFilter>()
                                                .add<TQuantizePolyDataPointsFilter>()
                                                .add<TVelaRansacAlignmentFilter>()
                                                .add<TVelaMarkerRansacAlignmentFilter>()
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
