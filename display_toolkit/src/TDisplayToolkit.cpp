/*
 * Exposes the display classes as a plugin toolkit: one static table lists each class, and the
 * toolkit's two overrides pass creation requests and the id list straight to it. The table is
 * built once, on first use, in the order its adds run. The render widget is the one entry given
 * its own factory; the rest are added without one. Construction installs the toolkit's translator
 * on the application.
 */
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
#include "TToolkitClassTable.h"
#include "TPolyDataRenderWidget.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace
{
// The render widget takes only a widget as its parent.
QObject* createRenderWidget(QObject* parent)
{
    // A parent that is not a widget, or no parent at all, gives a widget with no parent;
    // isWidgetType guards the static_cast.
    QWidget* widgetParent =
        parent && parent->isWidgetType() ? static_cast<QWidget*>(parent) : nullptr;
    return new TPolyDataRenderWidget(widgetParent);
}

// The toolkit's classes in the order it lists them and matches ids against.
const TToolkitClassTable& classTable()
{
    // This is a function-local static, so it is built on the first call and every later call
    // returns the same table.
    static const TToolkitClassTable table = TToolkitClassTable()
                                                .add<TPolyDataRenderWidget>(&createRenderWidget)
                                                .add<T3DAxisRendererDecorator>()
                                                .add<TCentral3DAxisRendererDecorator>()
                                                .add<TPointPairSelectionInteractor>()
                                                .add<TPDArrangeRendererDecorator>()
                                                .add<TCameraInteractor>()
                                                .add<TActorInteractor>()
                                                .add<TShowCellNormalPDDecorator>()
                                                .add<TShowPointNormalPDDecorator>()
                                                .add<TShowMarkersPDDecorator>()
                                                .add<TFloorGridRendererDecorator>();
    return table;
}
} // namespace

TDisplayToolkit::TDisplayToolkit() : QObject(nullptr)
{
    // The translator is parented to the application object, so it lives as long as the application
    // does. It is installed even when load finds no file for the locale, because the result of
    // load is not checked.
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->load(QLocale(), "DisplayToolkit", "_", ":/Translations");
    QCoreApplication::installTranslator(translator);
}

QObject* TDisplayToolkit::createObject(const QString& classId, QObject* parent)
{
    return classTable().createObject(classId, parent);
}

QList<QPair<QString, const QMetaObject*>> TDisplayToolkit::getClassIdList()
{
    return classTable().classIdList();
}
