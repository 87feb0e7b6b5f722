#include "TCloudToolkit.h"

#include "TCreateFloorPointsAndNormalFilter.h"
#include "TFastTriangulationMRB09Filter.h"
#include "TMeshFindHoleFilter.h"
#include "TPcdReader.h"
#include "TPcdWriter.h"
#include "TPclICPAlignmentFilter.h"
#include "TPclIterativeClosestPointWithNormals.h"
#include "TPclMultiRegistration.h"
#include "TPclPoissionReconstructionFilter.h"
#include "TPclPointOutlierRemovalFilter.h"
#include "TPointSetNormalEstimation.h"
#include "TRenderNonPointsFaceFilter.h"
#include "TpclICPandMerge.h"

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
        entry<TFastTriangulationMRB09Filter>(),
        entry<TPointSetNormalEstimation>(),
        entry<TPclICPAlignmentFilter>(),
        entry<TPclIterativeClosestPointWithNormals>(),
        entry<TPclPoissionReconstructionFilter>(),
        entry<TPcdReader>(),
        entry<TPcdWriter>(),
        entry<TPclPointOutlierRemovalFilter>(),
        entry<TRenderNonPointsFaceFilter>(),
        entry<TMeshFindHoleFilter>(),
        entry<TCreateFloorPointsAndNormalFilter>(),
        entry<TPclMultiRegistration>(),
        entry<TpclICPandMerge>(),
    };
    return table;
}
} // namespace

TCloudToolkit::TCloudToolkit() : QObject(nullptr)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->load(QLocale(), "CloudToolkit", "_", ":/Translations");
    QCoreApplication::installTranslator(translator);
}

QObject* TCloudToolkit::createObject(const QString& classId, QObject* parent)
{
    for (const ClassEntry& e : classTable())
        if (classId == QLatin1String(e.classId))
            return e.create(parent);
    return nullptr;
}

QList<QPair<QString, const QMetaObject*>> TCloudToolkit::getClassIdList()
{
    QList<QPair<QString, const QMetaObject*>> list;
    for (const ClassEntry& e : classTable())
        list.append({QString::fromLatin1(e.classId), e.metaObject});
    return list;
}
