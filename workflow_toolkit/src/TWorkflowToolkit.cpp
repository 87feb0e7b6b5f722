#include "TWorkflowToolkit.h"

#include "TAlignmentCompositeFilter.h"
#include "TAlignmentVICPPairFilter.h"
#include "TAutoRefinementCompositeFilter.h"
#include "TBasicVtkPolyDataProperty.h"
#include "TInitialAlignmentCompositeFilter.h"
#include "TPackingReconstuction.h"
#include "TReconstructPointsToMeshWithFloorFilter.h"
#include "TVelaCreateFloorPointsSimplyFilter.h"
#include "TVelaFindObjectAndCorrectNormalOrientationFilter.h"
#include "TVelaMergeAndTransformByBottomPlaneFilter.h"
#include "TVelaTransformByBottomPlaneFilter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace
{
struct ClassEntry
{
    const char* classId;
    const QMetaObject* metaObject;
    QObject* (*create)(QObject* parent);
};

template <typename T> QObject* construct(QObject* parent)
{
    return new T(parent);
}

template <typename T> ClassEntry entry()
{
    return {T::staticMetaObject.className(), &T::staticMetaObject, &construct<T>};
}

// The toolkit's classes in the order it lists them and matches ids against.
const QList<ClassEntry>& classTable()
{
    static const QList<ClassEntry> table = {
        entry<TBasicVtkPolyDataProperty>(),
        entry<TAutoRefinementCompositeFilter>(),
        entry<TVelaTransformByBottomPlaneFilter>(),
        entry<TInitialAlignmentCompositeFilter>(),
        entry<TAlignmentCompositeFilter>(),
        entry<TPackingReconstuction>(),
        entry<TVelaCreateFloorPointsSimplyFilter>(),
        entry<TReconstructPointsToMeshWithFloorFilter>(),
        entry<TVelaFindObjectAndCorrectNormalOrientationFilter>(),
        entry<TVelaMergeAndTransformByBottomPlaneFilter>(),
        entry<TAlignmentVICPPairFilter>(),
    };
    return table;
}
} // namespace

TWorkflowToolkit::TWorkflowToolkit() : QObject(nullptr)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->load(QLocale(), "WorkflowToolkit", "_", ":/Translations");
    QCoreApplication::installTranslator(translator);
}

QObject* TWorkflowToolkit::createObject(const QString& classId, QObject* parent)
{
    for (const ClassEntry& e : classTable())
        if (classId == QLatin1String(e.classId))
            return e.create(parent);
    return nullptr;
}

QList<QPair<QString, const QMetaObject*>> TWorkflowToolkit::getClassIdList()
{
    QList<QPair<QString, const QMetaObject*>> list;
    for (const ClassEntry& e : classTable())
        list.append({QString::fromLatin1(e.classId), e.metaObject});
    return list;
}
