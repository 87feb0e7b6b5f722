/*
 * Plugin entry of the cloud toolkit. The constructor installs the toolkit's translations, and both
 * interface methods forward to one static class table, so the listed ids and the creatable classes
 * come from the same list.
 */
#include "TCloudToolkit.h"

#include "TCreateFloorPointsAndNormalFilter.h"
#include "TFastTriangulationMRB09Filter.h"
#include "TMeshFindHoleFilter.h"
#include "TPcdReader.h"
#include "TPcdWriter.h"
#include "TPclICPAlignmentFilter.h"
#include "TPclIterativeClosestPointWithNormals.h"
#include "TPclMultiRegistration.h"
#include "TPclPointOutlierRemovalFilter.h"
#include "TPclPoissionReconstructionFilter.h"
#include "TPointSetNormalEstimation.h"
#include "TRenderNonPointsFaceFilter.h"
#include "TToolkitClassTable.h"
#include "TpclICPandMerge.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace
{
// The toolkit's classes in the order it lists them and matches ids against.
const TToolkitClassTable& classTable()
{
    // Built once, on the first call, as a function-local static. Adding a class here makes it both
    // listed and creatable.
    static const TToolkitClassTable table = TToolkitClassTable()
                                                .add<TFastTriangulationMRB09Filter>()
                                                .add<TPointSetNormalEstimation>()
                                                .add<TPclICPAlignmentFilter>()
                                                .add<TPclIterativeClosestPointWithNormals>()
                                                .add<TPclPoissionReconstructionFilter>()
                                                .add<TPcdReader>()
                                                .add<TPcdWriter>()
                                                .add<TPclPointOutlierRemovalFilter>()
                                                .add<TRenderNonPointsFaceFilter>()
                                                .add<TMeshFindHoleFilter>()
                                                .add<TCreateFloorPointsAndNormalFilter>()
                                                .add<TPclMultiRegistration>()
                                                .add<TpclICPandMerge>();
    return table;
}
} // namespace

TCloudToolkit::TCloudToolkit() : QObject(nullptr)
{
    // Parented to the application instance, so the translator stays alive while it is installed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Looks in the resource directory :/Translations for file names built from CloudToolkit, the
    // separator _ and the default locale's UI languages.
    translator->load(QLocale(), "CloudToolkit", "_", ":/Translations");
    QCoreApplication::installTranslator(translator);
}

QObject* TCloudToolkit::createObject(const QString& classId, QObject* parent)
{
    // Whatever the table gives for an unknown id is passed on unchanged.
    return classTable().createObject(classId, parent);
}

QList<QPair<QString, const QMetaObject*>> TCloudToolkit::getClassIdList()
{
    return classTable().classIdList();
}
