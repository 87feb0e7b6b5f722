/*
 * Hosts three kinds of plug-in objects created through the toolkit manager: renderer decorators,
 * interactors and per-model poly-data decorators. Hosted objects become children of the widget,
 * and their actions are collected in three action groups. The groups are shown or hidden as the
 * widget's own checkable action switches it on and off. Poly-data decorator actions stand for
 * classes, not instances: toggling one creates or deletes a decorator of that class for the
 * document's active model, matched by object id and meta-object. The destructor deletes every
 * hosted object before Qt deletes the children.
 */
#include "TVelaRenderWidget.h"

#include "TVDPolyDataGroupElement.h"
#include "TVelaActivation.h"
#include "TVelaDocument.h"
#include "TVelaInteractor.h"
#include "TVelaPolyDataDecorator.h"
#include "TVelaRendererDecorator.h"
#include "TVelaToolkitMananger.h"

#include <QAction>
#include <QActionGroup>
#include <QSignalBlocker>
#include <QtDebug>

#include <algorithm>

namespace
{
// Creates every class id as a child of widget, keeping those of type T, sorted stably by
// DISPLAY_ORDER.
template <typename T>
QList<T*> createHosted(TVelaRenderWidget* widget, const QMetaObject* base, const char* where)
{
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    QList<T*> created;
    for (const QString& classId : manager->listSubclassIdsUsedBy(widget, base))
    {
        QObject* obj = manager->createObject(classId, widget);
        // An object that is not a T is deleted straight away with a warning, so only matching
        // objects are hosted and returned.
        T* hosted = qobject_cast<T*>(obj);
        if (!hosted)
        {
            qWarning("%s(): %s is no %s", where, qPrintable(classId), base->className());
            delete obj;
            continue;
        }
        hosted->associateRenderWidget(widget);
        created.append(hosted);
    }
    // Objects with equal display order keep the order in which listSubclassIdsUsedBy returned
    // their ids.
    std::stable_sort(created.begin(), created.end(),
                     [](const T* a, const T* b)
                     { return TVelaToolkitMananger::compareLessThanDisplayOrder(a, b); });
    return created;
}

void uncheckSilently(QAction* action)
{
    // Blocks toggled while unchecking, so handlePolyDataDecoratorToggled is not re-entered.
    const QSignalBlocker blocker(action);
    action->setChecked(false);
}
} // namespace

TVelaRenderWidget::TVelaRenderWidget(QWidget* parent)
    : QWidget(parent), action(new QAction(this)), activated(false),
      rendererDecoratorGroup(new QActionGroup(this)),
      polyDataDecoratorGroup(new QActionGroup(this)), interactorGroup(new QActionGroup(this))
{
    action->setCheckable(true);
    action->setData(QVariant::fromValue<QObject*>(this));
    // Toggling the widget's own action is what calls activateObject.
    connect(action, &QAction::toggled, this, &TVelaRenderWidget::activateObject);
    // The two decorator groups are non-exclusive, so several decorators can be on at once; the
    // interactor group keeps QActionGroup's default exclusivity, one interactor at a time.
    rendererDecoratorGroup->setExclusive(false);
    polyDataDecoratorGroup->setExclusive(false);
}

TVelaRenderWidget::~TVelaRenderWidget()
{
    // Before QObject deletes the children: hosted objects may still use the widget.
    deleteHostedObjects();
}

void TVelaRenderWidget::associateDocument(TVelaDocument* doc)
{
    if (doc != document)
        document = doc;
}

TVelaDocument* TVelaRenderWidget::getDocument() const
{
    return document;
}

QAction* TVelaRenderWidget::getAction() const
{
    return action;
}

QList<QAction*> TVelaRenderWidget::getInteractorActions() const
{
    return interactorGroup->actions();
}

QList<QAction*> TVelaRenderWidget::getRendererDecoratorActions() const
{
    return rendererDecoratorGroup->actions();
}

QList<QAction*> TVelaRenderWidget::getPolyDataDecoratorActions() const
{
    return polyDataDecoratorGroup->actions();
}

void TVelaRenderWidget::updatePolyDataDecoratorActions() const
{
    // connect and disconnect need a non-const receiver, so the const method casts const away.
    auto* self = const_cast<TVelaRenderWidget*>(this);
    const int activeId = activeModelId();
    for (QAction* classAction : polyDataDecoratorGroup->actions())
    {
        const QString classId = classAction->data().toString();
        // Disconnecting first keeps setChecked below from triggering the slot and creating or
        // deleting decorators. Reconnecting leaves exactly one connection per action, and toggles
        // do nothing until this method has run once, because buildPolyDataDecoratorAG makes no
        // connection.
        disconnect(classAction, nullptr, self, nullptr);
        const QMetaObject* mo = TVelaToolkitMananger::getInst()->getMetaObject(classId);
        // Checked only when there is an active model and a decorator of this class exists for it;
        // with no document, activeId is 0 and every action is unchecked.
        classAction->setChecked(activeId != 0 && findPolyDataDecorator(activeId, mo) >= 0);
        connect(classAction, &QAction::toggled, self,
                &TVelaRenderWidget::handlePolyDataDecoratorToggled);
    }
}

// Does nothing here, although the toggle handler calls it after creating a decorator.
void TVelaRenderWidget::updatePolyDataDecoratorVisible(int) {}

TVelaRendererDecorator* TVelaRenderWidget::getRendererDecorator(const QString& className) const
{
    for (QAction* decoratorAction : rendererDecoratorGroup->actions())
    {
        auto* decorator =
            qobject_cast<TVelaRendererDecorator*>(decoratorAction->data().value<QObject*>());
        // Compares exact class names, so a subclass of the named class does not match.
        if (decorator && className == QLatin1String(decorator->metaObject()->className()))
            return decorator;
    }
    return nullptr;
}

void TVelaRenderWidget::buildPolyDataDecoratorAG()
{
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    const QStringList ids =
        manager->listSubclassIdsUsedBy(this, &TVelaPolyDataDecorator::staticMetaObject);
    for (const QString& classId : ids)
    {
        // Only actions are created here, one checkable action per class id with the id kept in
        // data; a decorator is created only when its action is toggled.
        const QMetaObject* mo = manager->getMetaObject(classId);
        // Parented to the group, so the action joins it.
        auto* classAction = new QAction(polyDataDecoratorGroup);
        classAction->setText(TVelaToolkitMananger::getClassInfoValue(mo, "ACTION_TEXT", QString()));
        classAction->setToolTip(
            TVelaToolkitMananger::getClassInfoValue(mo, "ACTION_TOOLTIP", QString()));
        classAction->setCheckable(true);
        classAction->setData(classId);
    }
}

void TVelaRenderWidget::activateObject(bool activated)
{
    // Same activation protocol as the interactors: objectActivated is emitted only when change
    // reports a state change.
    if (TVelaActivation::change(
            this->activated, activated, "TVelaRenderWidget::activateObject", "Render Widget",
            action, [this](bool on) { on ? onObjectActivated() : onObjectDeactivated(); }))
        emit objectActivated(this, activated);
}

void TVelaRenderWidget::handlePolyDataDecoratorToggled(bool toggled)
{
    // The action is found through sender(), so a direct call without a sending action returns
    // here.
    auto* classAction = qobject_cast<QAction*>(sender());
    if (!classAction)
        return;
    qDebug("%s(): action = %s, toggled = %d", "TVelaRenderWidget::handlePolyDataDecoratorToggled",
           classAction->text().toLocal8Bit().constData(), toggled);
    const int activeId = activeModelId();
    if (activeId == 0)
    {
        // Nothing to decorate: the action must not look switched on.
        uncheckSilently(classAction);
        return;
    }
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    const QString classId = classAction->data().toString();
    const QMetaObject* mo = manager->getMetaObject(classId);
    // -1 means no decorator of this class exists for the active model, or the class id has no
    // meta-object.
    const int existing = findPolyDataDecorator(activeId, mo);
    // Creates only when none exists and deletes only when one exists, so a repeated toggle neither
    // duplicates nor deletes twice.
    if (toggled && existing < 0)
    {
        QObject* obj = manager->createObject(classId, this);
        auto* decorator = qobject_cast<TVelaPolyDataDecorator*>(obj);
        if (!decorator)
        {
            qWarning("%s(): %s gives no poly-data decorator",
                     "TVelaRenderWidget::handlePolyDataDecoratorToggled", qPrintable(classId));
            delete obj;
            // If creation fails, the action is unchecked again so that its state still matches
            // having no decorator.
            uncheckSilently(classAction);
            return;
        }
        decorator->associateRenderWidget(this);
        // The id recorded here is the one findPolyDataDecorator matches later.
        decorator->associateObjId(activeId);
        updatePolyDataDecoratorVisible(activeId);
        polyDataDecorators.append(decorator);
    }
    else if (!toggled && existing >= 0)
    {
        // takeAt removes the entry before deleting it, so the list never holds a dead pointer.
        delete polyDataDecorators.takeAt(existing);
    }
    // Reached after every toggle that had an active model, even one that changed nothing.
    updateWidget();
}

void TVelaRenderWidget::onObjectActivated()
{
    rendererDecoratorGroup->setVisible(true);
    polyDataDecoratorGroup->setVisible(true);
    interactorGroup->setVisible(true);
}

void TVelaRenderWidget::onObjectDeactivated()
{
    rendererDecoratorGroup->setVisible(false);
    polyDataDecoratorGroup->setVisible(false);
    interactorGroup->setVisible(false);
}

void TVelaRenderWidget::buildRendererDecoratorsFromToolkits()
{
    const QList<TVelaRendererDecorator*> created =
        createHosted<TVelaRendererDecorator>(this, &TVelaRendererDecorator::staticMetaObject,
                                             "TVelaRenderWidget::buildRendererDecorators");
    // Appends, so calling the build method again adds a second set of decorators.
    rendererDecorators.append(created);
    for (TVelaRendererDecorator* decorator : created)
    {
        rendererDecoratorGroup->addAction(decorator->getAction());
        // activate(Trigger) acts like a user click on the decorator's action, going through
        // whatever is connected to it.
        if (decorator->getDefaultVisibility())
            decorator->getAction()->activate(QAction::Trigger);
    }
}

void TVelaRenderWidget::buildInteractorsFromToolkits()
{
    const QList<TVelaInteractor*> created = createHosted<TVelaInteractor>(
        this, &TVelaInteractor::staticMetaObject, "TVelaRenderWidget::buildInteractors");
    // Appended, like the renderer decorators, so repeated builds add further interactors.
    interactors.append(created);
    for (TVelaInteractor* interactor : created)
        interactorGroup->addAction(interactor->getAction());
    // The first interactor after sorting, the one with the lowest display order, starts active; if
    // none were created, nothing is triggered.
    if (!created.isEmpty())
        created.first()->getAction()->activate(QAction::Trigger);
}

void TVelaRenderWidget::deleteHostedObjects()
{
    // Take each list first, so nothing reached from a destructor sees a dead entry.
    const QList<TVelaPolyDataDecorator*> pdDecorators = polyDataDecorators;
    polyDataDecorators.clear();
    qDeleteAll(pdDecorators);
    const QList<TVelaInteractor*> modes = interactors;
    interactors.clear();
    qDeleteAll(modes);
    const QList<TVelaRendererDecorator*> decorators = rendererDecorators;
    rendererDecorators.clear();
    qDeleteAll(decorators);
}

int TVelaRenderWidget::activeModelId() const
{
    // 0 stands for no active model, whether there is no document or no active element.
    const TVDPolyDataGroupElement* active = document ? document->getActivePdge() : nullptr;
    return active ? active->objId : 0;
}

int TVelaRenderWidget::findPolyDataDecorator(int objId, const QMetaObject* mo) const
{
    // A null meta-object gives -1 instead of matching on id alone.
    if (!mo)
        return -1;
    for (int i = 0; i < polyDataDecorators.size(); ++i)
        if (polyDataDecorators[i]->getObjId() == objId && polyDataDecorators[i]->metaObject() == mo)
            return i;
    return -1;
}
