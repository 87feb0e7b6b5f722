#include "TDisplayToolkit.h"

#include "T3DAxisRendererDecorator.h"
#include "TActorInteractor.h"
#include "TCameraInteractor.h"
#include "TCentral3DAxisRendererDecorator.h"
#include "TFloorGridRendererDecorator.h"
#include "TPDArrangeRendererDecorator.h"
#include "TPointPairSelectionInteractor.h"
#include "TShowCellNormalPDDecorator.h"
#include "TShowMarkersPDDecorator.h"
#include "TShowPointNormalPDDecorator.h"
#include "TPolyDataRenderWidget.h"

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

// The render widget takes only a widget as its parent.
template <> QObject* construct<TPolyDataRenderWidget>(QObject* parent)
{
    QWidget* widgetParent =
        parent && parent->isWidgetType() ? static_cast<QWidget*>(parent) : nullptr;
    return new TPolyDataRenderWidget(widgetParent);
}

template <typename T> ClassEntry entry()
{
    return {T::staticMetaObject.className(), &T::staticMetaObject, &construct<T>};
}

// The toolkit's classes in the order it lists them and matches ids against.
const QList<ClassEntry>& classTable()
{
    static const QList<ClassEntry> table = {
        entry<TPolyDataRenderWidget>(),
        entry<T3DAxisRendererDecorator>(),
        entry<TCentral3DAxisRendererDecorator>(),
        entry<TPointPairSelectionInteractor>(),
        entry<TPDArrangeRendererDecorator>(),
        entry<TCameraInteractor>(),
        entry<TActorInteractor>(),
        entry<TShowCellNormalPDDecorator>(),
        entry<TShowPointNormalPDDecorator>(),
        entry<TShowMarkersPDDecorator>(),
        entry<TFloorGridRendererDecorator>(),
    };
    return table;
}
} // namespace

TDisplayToolkit::TDisplayToolkit() : QObject(nullptr)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->load(QLocale(), "DisplayToolkit", "_", ":/Translations");
    QCoreApplication::installTranslator(translator);
}

QObject* TDisplayToolkit::createObject(const QString& classId, QObject* parent)
{
    for (const ClassEntry& e : classTable())
        if (classId == QLatin1String(e.classId))
            return e.create(parent);
    return nullptr;
}

QList<QPair<QString, const QMetaObject*>> TDisplayToolkit::getClassIdList()
{
    QList<QPair<QString, const QMetaObject*>> list;
    for (const ClassEntry& e : classTable())
        list.append({QString::fromLatin1(e.classId), e.metaObject});
    return list;
}
