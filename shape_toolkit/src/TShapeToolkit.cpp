#include "TShapeToolkit.h"

#include "TCompleteICP.h"
#include "TOrloPairwiseICP.h"
#include "TQuantizePolyDataPointsFilter.h"
#include "TToolkitClassTable.h"
#include "TVelaQuantizePolyDataPointsFilter.h"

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
                                                .add<TVelaQuantizePolyDataPointsFilter>()
                                                .add<TQuantizePolyDataPointsFilter>()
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
