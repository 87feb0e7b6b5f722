/*
 * Registers this toolkit's filters and property page in one class table and answers the manager's
 * lookups from it. The constructor also installs the toolkit's translations for the current
 * locale.
 */
#include "TWorkflowToolkit.h"

#include "TAlignmentCompositeFilter.h"
#include "TAlignmentVICPPairFilter.h"
#include "TAutoRefinementCompositeFilter.h"
#include "TBasicVtkPolyDataProperty.h"
#include "TInitialAlignmentCompositeFilter.h"
#include "TPackingReconstuction.h"
#include "TReconstructPointsToMeshWithFloorFilter.h"
#include "TToolkitClassTable.h"
#include "TVelaCreateFloorPointsSimplyFilter.h"
#include "TVelaFindObjectAndCorrectNormalOrientationFilter.h"
#include "TVelaMergeAndTransformByBottomPlaneFilter.h"
#include "TVelaTransformByBottomPlaneFilter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace
{
// The toolkit's classes in the order it lists them and matches ids against.
const TToolkitClassTable& classTable()
{
    // Built once on first use and shared by both lookups, so creation and listing see the same
    // classes in the same order.
    static const TToolkitClassTable table =
        TToolkitClassTable()
            .add<TBasicVtkPolyDataProperty>()
            .add<TAutoRefinementCompositeFilter>()
            .add<TVelaTransformByBottomPlaneFilter>()
            .add<TInitialAlignmentCompositeFilter>()
            .add<TAlignmentCompositeFilter>()
            .add<TPackingReconstuction>()
            .add<TVelaCreateFloorPointsSimplyFilter>()
            .add<TReconstructPointsToMeshWithFloorFilter>()
            .add<TVelaFindObjectAndCorrectNormalOrientationFilter>()
            .add<TVelaMergeAndTransformByBottomPlaneFilter>()
            .add<TAlignmentVICPPairFilter>();
    return table;
}
} // namespace

TWorkflowToolkit::TWorkflowToolkit() : QObject(nullptr)
{
    // Parented to the application, so the translator outlives this toolkit. Qt tries names derived
    // from the locale under :/Translations, e.g. WorkflowToolkit_de_DE.qm and then
    // WorkflowToolkit_de.qm.
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->load(QLocale(), "WorkflowToolkit", "_", ":/Translations");
    QCoreApplication::installTranslator(translator);
}

QObject* TWorkflowToolkit::createObject(const QString& classId, QObject* parent)
{
    return classTable().createObject(classId, parent);
}

QList<QPair<QString, const QMetaObject*>> TWorkflowToolkit::getClassIdList()
{
    return classTable().classIdList();
}
