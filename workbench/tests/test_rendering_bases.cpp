/*
 * Tests how a render widget from the test toolkit builds, shows and deletes the interactors,
 * renderer decorators and poly-data decorator actions it hosts. Each test calls the widget's build
 * methods on the fixture, then compares the entries drained by takeBasesLog with the expected
 * associate, on, off, model, visible and deleted lines. It also checks action text, check state,
 * visibility and parentage. Poly-data decorator actions only create decorators once
 * updatePolyDataDecoratorActions has bound them to the document's active model. Resetting the
 * widget's unique_ptr is how the tests show that hosted objects are deleted with it.
 */
#include "bases_plugin/BasesTestLog.h"

#include "FixtureBuilder.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaInteractor.h"
#include "TVelaPolyDataDecorator.h"
#include "TVelaRenderWidget.h"
#include "TVelaRendererDecorator.h"
#include "TVelaToolkitMananger.h"

#include "WarningLog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>

#include <memory>

namespace
{
// Keeps the order of the given actions, so comparing against a list checks the order as well as
// the texts.
QStringList texts(const QList<QAction*>& actions)
{
    QStringList list;
    for (QAction* a : actions)
        list.append(a->text());
    return list;
}

// Parallel to texts: element i is the check state of action i.
QList<bool> checkStates(const QList<QAction*>& actions)
{
    QList<bool> list;
    for (QAction* a : actions)
        list.append(a->isChecked());
    return list;
}

// A test render widget from the test toolkit, a document with two models (the first
// active), and an empty log.
class RenderingBases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT_NE in SetUp is fatal, so a missing toolkit stops the test before its body
        // dereferences a null widget.
        widget.reset(createWidget("TTestRenderWidget"));
        ASSERT_NE(widget, nullptr) << "the test toolkit was not loaded";
        // addPdge returns each model's id; the tests format log entries such as "model %1" and
        // "deleted %1" with these ids.
        first = doc.addPdge(fixtures.model("first"));
        second = doc.addPdge(fixtures.model("second"));
        doc.setActivePdge(first);
        // Drains anything logged during setup, so each test's first takeBasesLog holds only its
        // own entries.
        takeBasesLog();
    }

    // qobject_cast gives null for a missing object or one of another class; the other class is
    // deleted here so it does not leak, and the caller gets null either way.
    static TVelaRenderWidget* createWidget(const QString& classId)
    {
        QObject* obj = TVelaToolkitMananger::getInst()->createObject(classId, nullptr);
        auto* w = qobject_cast<TVelaRenderWidget*>(obj);
        if (!w)
            delete obj;
        return w;
    }

    // Returns the first poly-data decorator action whose text matches exactly, or null when none
    // matches.
    QAction* pdAction(const QString& text) const
    {
        for (QAction* a : widget->getPolyDataDecoratorActions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    FixtureBuilder fixtures;
    TVelaDocument doc;
    // Owns the widget; resetting it destroys the widget together with the objects it hosts, which
    // the last two tests rely on.
    std::unique_ptr<TVelaRenderWidget> widget;
    int first = 0;
    int second = 0;
};
} // namespace

TEST_F(RenderingBases, InteractorsAreBuiltSortedAndTheFirstIsActivated)
{
    widget->buildInteractors();
    // Created in class-id order (an id that yields nothing or the wrong kind of object is
    // skipped), then sorted stably by DISPLAY_ORDER: Pan and Spin share 20.
    EXPECT_EQ(takeBasesLog(),
              (QStringList{"TPanInteractor associate TTestRenderWidget",
                           "TSpinInteractor associate TTestRenderWidget",
                           "TZoomInteractor associate TTestRenderWidget", "TZoomInteractor on"}));
    const QList<QAction*> actions = widget->getInteractorActions();
    // The first action after sorting is the one activated, which is why only Zoom logs "on" and
    // only its action is checked.
    EXPECT_EQ(texts(actions), (QStringList{"Zoom", "Pan", "Spin"}));
    EXPECT_EQ(checkStates(actions), (QList<bool>{true, false, false}));
    for (QAction* a : actions)
    {
        EXPECT_TRUE(a->isCheckable());
        // The action is a child of its interactor, and the interactor is a child of the widget, so
        // deleting the widget deletes both.
        EXPECT_EQ(a->parent(), a->data().value<QObject*>()) << "data holds the interactor";
        EXPECT_EQ(a->parent()->parent(), widget.get());
    }
}

TEST_F(RenderingBases, InteractorsAreExclusiveAndDeactivateFirst)
{
    widget->buildInteractors();
    takeBasesLog();
    const QList<QAction*> actions = widget->getInteractorActions();
    // Index 0 is Zoom and index 1 is Pan, by the display order checked in the previous test.
    auto* zoom = qobject_cast<TVelaInteractor*>(actions[0]->data().value<QObject*>());
    auto* pan = qobject_cast<TVelaInteractor*>(actions[1]->data().value<QObject*>());
    ASSERT_TRUE(zoom && pan);
    QStringList emitted;
    for (TVelaInteractor* i : {zoom, pan})
        QObject::connect(i, &TVelaInteractor::objectActivated,
                         [&](const TVelaInteractor* ni, bool on)
                         { emitted.append(ni->getAction()->text() + (on ? " 1" : " 0")); });

    // Exclusivity: the log and the signals both show Zoom switched off before Pan is switched on.
    actions[1]->trigger();
    EXPECT_EQ(takeBasesLog(), (QStringList{"TZoomInteractor off", "TPanInteractor on"}));
    EXPECT_EQ(emitted, (QStringList{"Zoom 0", "Pan 1"}));
    EXPECT_EQ(checkStates(actions), (QList<bool>{false, true, false}));

    // Activating the active one again does nothing at all.
    emitted.clear();
    WarningLog debug(true);
    pan->activateObject(true);
    EXPECT_TRUE(takeBasesLog().isEmpty());
    EXPECT_TRUE(emitted.isEmpty());
    EXPECT_TRUE(debug.messages().isEmpty());

    // Deactivation is logged only as a debug message and a signal; the bases log is not checked
    // here.
    pan->activateObject(false);
    EXPECT_EQ(debug.messages(),
              (QStringList{"TVelaInteractor::activateObject(): Interactor 'Pan' activated = 0"}));
    EXPECT_EQ(emitted, (QStringList{"Pan 0"}));
}

TEST_F(RenderingBases, RendererDecoratorsStartByTheirDefaultVisibility)
{
    widget->buildRendererDecorators();
    EXPECT_EQ(takeBasesLog(),
              (QStringList{"TAxesDecorator associate TTestRenderWidget",
                           "TGridDecorator associate TTestRenderWidget", "TAxesDecorator on"}));
    const QList<QAction*> actions = widget->getRendererDecoratorActions();
    // The actions run Grid then Axes, the reverse of association order, and only Axes starts
    // visible.
    EXPECT_EQ(texts(actions), (QStringList{"Grid", "Axes"}));
    EXPECT_EQ(checkStates(actions), (QList<bool>{false, true}));

    TVelaRendererDecorator* axes = widget->getRendererDecorator("TAxesDecorator");
    TVelaRendererDecorator* grid = widget->getRendererDecorator("TGridDecorator");
    ASSERT_TRUE(axes && grid);
    EXPECT_TRUE(axes->isActivated());
    EXPECT_FALSE(grid->isActivated());
    // The lookup is case-sensitive and finds renderer decorators only; an interactor's class id
    // gives null.
    EXPECT_EQ(widget->getRendererDecorator("taxesdecorator"), nullptr);
    EXPECT_EQ(widget->getRendererDecorator("TZoomInteractor"), nullptr);

    // Not exclusive: both can be on.
    WarningLog debug(true);
    // actions[0] is Grid, by the order asserted above.
    actions[0]->trigger();
    EXPECT_TRUE(grid->isActivated());
    EXPECT_TRUE(axes->isActivated());
    EXPECT_EQ(takeBasesLog(), (QStringList{"TGridDecorator on"}));
    EXPECT_EQ(debug.messages(),
              (QStringList{"TVelaRendererDecorator::activateObject(): Renderer Decorator 'Grid' "
                           "activated = 1"}));
}

TEST_F(RenderingBases, WidgetActivationShowsAndHidesItsActionGroups)
{
    widget->buildRendererDecorators();
    widget->buildInteractors();
    widget->buildPolyDataDecoratorAG();
    takeBasesLog();
    QList<bool> emitted;
    QObject::connect(widget.get(), &TVelaRenderWidget::objectActivated,
                     [&](const TVelaRenderWidget* w, bool on)
                     {
                         EXPECT_EQ(w, widget.get());
                         emitted.append(on);
                     });
    const QList<QAction*> all = widget->getRendererDecoratorActions() +
                                widget->getPolyDataDecoratorActions() +
                                widget->getInteractorActions();
    // 7 = 2 renderer decorators + 2 poly-data decorators + 3 interactors.
    ASSERT_EQ(all.size(), 7);

    WarningLog debug(true);
    // Unchecking a widget that is not yet active emits nothing and logs nothing.
    widget->getAction()->setChecked(false);
    EXPECT_TRUE(emitted.isEmpty()) << "not active yet: nothing changes";
    widget->getAction()->setChecked(true);
    widget->getAction()->setChecked(false);
    EXPECT_EQ(takeBasesLog(), (QStringList{"TTestRenderWidget on", "TTestRenderWidget off"}));
    EXPECT_EQ(debug.messages(),
              (QStringList{
                  "TVelaRenderWidget::activateObject(): Render Widget 'Test View' activated = 1",
                  "TVelaRenderWidget::activateObject(): Render Widget 'Test View' activated = 0"}));
    EXPECT_EQ(emitted, (QList<bool>{true, false}));
    // Deactivating hides the actions of all three groups; activateObject(true) shows them again.
    for (QAction* a : all)
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    widget->activateObject(true);
    for (QAction* a : all)
        EXPECT_TRUE(a->isVisible()) << a->text().toStdString();
    EXPECT_TRUE(widget->getAction()->data().value<QObject*>() == widget.get());
}

TEST_F(RenderingBases, PolyDataDecoratorActionsOnePerClassUntilConnected)
{
    widget->associateDocument(&doc);
    widget->buildPolyDataDecoratorAG();
    const QList<QAction*> actions = widget->getPolyDataDecoratorActions();
    // There is one action per decorator class, and its data holds the class id as a string rather
    // than an object.
    EXPECT_EQ(texts(actions), (QStringList{"Markers", "Normals"}));
    EXPECT_EQ(actions[1]->toolTip(), QString("Show the point normals"));
    EXPECT_EQ(actions[1]->data().toString(), QString("TNormalsDecorator"));
    EXPECT_TRUE(actions[1]->isCheckable());
    EXPECT_EQ(checkStates(actions), (QList<bool>{false, false}));

    // Before updatePolyDataDecoratorActions the toggle is not connected, so checking creates no
    // decorator.
    actions[1]->setChecked(true);
    EXPECT_TRUE(takeBasesLog().isEmpty()) << "no decorator before the actions are connected";
}

TEST_F(RenderingBases, PolyDataDecoratorsArePerModelAndPerClass)
{
    widget->associateDocument(&doc);
    widget->buildPolyDataDecoratorAG();
    // Binds the actions to the document's active model and sets their check states from it.
    widget->updatePolyDataDecoratorActions();
    QAction* normals = pdAction("Normals");
    QAction* markers = pdAction("Markers");
    ASSERT_TRUE(normals && markers);

    // Checking creates the decorator, binds it to model first, makes it visible and repaints the
    // widget: four entries.
    normals->setChecked(true);
    EXPECT_EQ(takeBasesLog(), (QStringList{"TNormalsDecorator associate TTestRenderWidget",
                                           QString("TNormalsDecorator model %1").arg(first),
                                           QString("visible %1").arg(first), "updateWidget"}));

    // Another active model has no decorator yet: its action shows unchecked, silently.
    doc.setActivePdge(second);
    widget->updatePolyDataDecoratorActions();
    EXPECT_FALSE(normals->isChecked());
    EXPECT_TRUE(takeBasesLog().isEmpty());
    normals->setChecked(true);
    // The same four entries, now for model second, which gets its own decorator.
    EXPECT_EQ(takeBasesLog().size(), 4);

    // Re-checking for the first model raises no toggle; switching off removes only its
    // decorator.
    doc.setActivePdge(first);
    widget->updatePolyDataDecoratorActions();
    EXPECT_TRUE(normals->isChecked());
    EXPECT_FALSE(markers->isChecked());
    EXPECT_TRUE(takeBasesLog().isEmpty());
    // Unchecking for model first deletes only that model's decorator; the one for second remains.
    normals->setChecked(false);
    EXPECT_EQ(takeBasesLog(),
              (QStringList{QString("TNormalsDecorator deleted %1").arg(first), "updateWidget"}));
    doc.setActivePdge(second);
    widget->updatePolyDataDecoratorActions();
    EXPECT_TRUE(normals->isChecked());

    // Re-running the update keeps exactly one connection per action.
    widget->updatePolyDataDecoratorActions();
    // The document's active model is still second here.
    markers->setChecked(true);
    const QStringList log = takeBasesLog();
    // One updateWidget means one connected slot; a duplicated connection would create and repaint
    // twice.
    EXPECT_EQ(log.count("updateWidget"), 1);
    EXPECT_EQ(log.first(), QString("TMarkersDecorator associate TTestRenderWidget"));

    // The widget deletes the decorators it hosts.
    widget.reset();
    // Two entries remain, both for model second: Normals and Markers. Normals for first was
    // deleted earlier.
    const QStringList deleted = takeBasesLog();
    EXPECT_EQ(deleted.size(), 2);
    EXPECT_TRUE(deleted.contains(QString("TNormalsDecorator deleted %1").arg(second)));
    EXPECT_TRUE(deleted.contains(QString("TMarkersDecorator deleted %1").arg(second)));
}

TEST_F(RenderingBases, WithoutActiveModelOrDocumentTogglingCreatesNothing)
{
    widget->buildPolyDataDecoratorAG();
    widget->updatePolyDataDecoratorActions(); // no document yet
    QAction* normals = pdAction("Normals");
    ASSERT_NE(normals, nullptr);
    EXPECT_FALSE(normals->isChecked());
    // With no document, checking creates nothing and the action falls back to unchecked.
    normals->setChecked(true);
    EXPECT_FALSE(normals->isChecked());
    EXPECT_TRUE(takeBasesLog().isEmpty());

    widget->associateDocument(&doc);
    EXPECT_EQ(widget->getDocument(), &doc);
    // An active id of 0 counts as no active model.
    doc.setActivePdge(0);
    widget->updatePolyDataDecoratorActions();
    normals->setChecked(true);
    EXPECT_FALSE(normals->isChecked());
    EXPECT_TRUE(takeBasesLog().isEmpty());

    // An active id that names no model counts as none.
    doc.setActivePdge(42);
    // No update call here: the active model is looked up when the action toggles, and 42 matches
    // no model id.
    normals->setChecked(true);
    EXPECT_FALSE(normals->isChecked());
    EXPECT_TRUE(takeBasesLog().isEmpty());
}

TEST_F(RenderingBases, AWidgetWithoutHostedClassesBuildsNothing)
{
    // This widget class hosts no decorator or interactor classes, so every build call yields empty
    // lists.
    std::unique_ptr<TVelaRenderWidget> empty(createWidget("TEmptyRenderWidget"));
    ASSERT_NE(empty, nullptr);
    empty->buildRendererDecorators();
    empty->buildInteractors();
    empty->buildPolyDataDecoratorAG();
    EXPECT_TRUE(empty->getInteractorActions().isEmpty());
    EXPECT_TRUE(empty->getRendererDecoratorActions().isEmpty());
    EXPECT_TRUE(empty->getPolyDataDecoratorActions().isEmpty());
    EXPECT_EQ(empty->getRendererDecorator("TAxesDecorator"), nullptr);
    EXPECT_TRUE(takeBasesLog().isEmpty());
}

TEST_F(RenderingBases, DestroyingTheWidgetDeletesWhatItHosts)
{
    widget->buildRendererDecorators();
    widget->buildInteractors();
    // A QPointer becomes null once its object is deleted, so after reset each entry shows whether
    // that hosted object is gone.
    QList<QPointer<QObject>> hosted;
    for (QAction* a : widget->getRendererDecoratorActions() + widget->getInteractorActions())
        hosted.append(a->data().value<QObject*>());
    // 5 = 2 renderer decorators + 3 interactors.
    ASSERT_EQ(hosted.size(), 5);
    widget.reset();
    for (const QPointer<QObject>& o : hosted)
        EXPECT_TRUE(o.isNull());
}
