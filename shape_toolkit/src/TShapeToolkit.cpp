/*
 * Serves as the plugin's entry point. The constructor installs the toolkit's translator and seeds
 * the C random generator. createObject and getClassIdList both walk one static class table built
 * from each filter's meta-object. Every listed id can therefore be created. Adding a filter takes
 * one table entry and its include.
 */
#include "TShapeToolkit.h"

#include "TAppendPolyDataFilter.h"
#include "TCompleteICP.h"
#include "TExtractPointCloudFilter.h"
#include "TOrloPairwiseICP.h"
#include "TPointNormalFlip.h"
#include "TPointNormalOrientation.h"
#include "TProjectPointsToPlaneFilter.h"
#include "TQuantizePolyDataPointsFilter.h"
#include "TRenderNonManifoldFaceFilter.h"
#include "TSampleFilter.h"
#include "TVelaCorrectPointNormalOrientationFilter.h"
#include "TVelaFindPlaneFilter.h"
#include "TVelaFlipFaceNormalConsistentWithPointNormalFilter.h"
#include "TVelaFlipNormals.h"
#include "TVelaMarkerFindPlaneFilter.h"
#include "TVelaMarkerWeightedPointMergeFilter.h"
#include "TVelaQuantizePolyDataPointsFilter.h"
#include "TVelaWeightedPointMergeFilter.h"
#include "TVtkHoleFillingFilter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <ctime>

namespace
{
// One row: the class name used as the id, the class's meta-object, and a factory for it.
struct ClassEntry
{
    const char* classId;
    const QMetaObject* metaObject;
    QObject* (*create)(QObject* parent);
};

// One factory instance per class, so the table can hold plain function pointers.
template <typename T> QObject* construct(QObject* parent)
{
    return new T(parent);
}

template <typename T> ClassEntry entry()
{
    // The id is the Qt class name, so renaming a class changes the id that createObject matches.
    return {T::staticMetaObject.className(), &T::staticMetaObject, &construct<T>};
}

// The toolkit's classes in the order it lists them and matches ids against.
const QList<ClassEntry>& classTable()
{
    // A function-local static, so it is built once, on first use.
    static const QList<ClassEntry> table = {
        entry<TExtractPointCloudFilter>(),
        entry<TAppendPolyDataFilter>(),
        entry<TPointNormalFlip>(),
        entry<TPointNormalOrientation>(),
        entry<TSampleFilter>(),
        entry<TVtkHoleFillingFilter>(),
        entry<TRenderNonManifoldFaceFilter>(),
        entry<TVelaFlipFaceNormalConsistentWithPointNormalFilter>(),
        entry<TVelaFlipNormals>(),
        entry<TVelaFindPlaneFilter>(),
        entry<TVelaMarkerFindPlaneFilter>(),
        entry<TVelaQuantizePolyDataPointsFilter>(),
        entry<TQuantizePolyDataPointsFilter>(),
        entry<TVelaWeightedPointMergeFilter>(),
        entry<TVelaMarkerWeightedPointMergeFilter>(),
        entry<TProjectPointsToPlaneFilter>(),
        entry<TVelaCorrectPointNormalOrientationFilter>(),
        entry<TOrloPairwiseICP>(),
        entry<TCompleteICP>(),
    };
    return table;
}
} // namespace

TShapeToolkit::TShapeToolkit() : QObject(nullptr)
{
    // Parented to the application object, so the translator lives as long as the application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Looks in the :/Translations resource for a "ShapeToolkit_" file matching the user's locale.
    translator->load(QLocale(), "ShapeToolkit", "_", ":/Translations");
    QCoreApplication::installTranslator(translator);
    // The ICP engine's sampling draws from the C generator; it is seeded here once.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

QObject* TShapeToolkit::createObject(const QString& classId, QObject* parent)
{
    // A linear search in table order; an unknown id gives nullptr.
    for (const ClassEntry& e : classTable())
        if (classId == QLatin1String(e.classId))
            return e.create(parent);
    return nullptr;
}

QList<QPair<QString, const QMetaObject*>> TShapeToolkit::getClassIdList()
{
    QList<QPair<QString, const QMetaObject*>> list;
    // Returns the ids in table order, which is the order the toolkit lists its filters in.
    for (const ClassEntry& e : classTable())
        list.append({QString::fromLatin1(e.classId), e.metaObject});
    return list;
}
