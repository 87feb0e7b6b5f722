#ifndef TVELARENDERWIDGET_H
#define TVELARENDERWIDGET_H

#include "workbench_export.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QActionGroup;
class TVelaDocument;
class TVelaInteractor;
class TVelaPolyDataDecorator;
class TVelaRendererDecorator;
class vtkInteractorObserver;
struct QMetaObject;

// Base of the widgets that show a document's models. It hosts the interactors and
// renderer decorators whose USED_BY names its class, and per-model decorators made on
// demand, and groups their actions for the host's tool bars and menus.
class WORKBENCH_EXPORT TVelaRenderWidget : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "9999")

public:
    explicit TVelaRenderWidget(QWidget* parent = nullptr);
    // Deletes what the widget hosts, then releases the lists.
    ~TVelaRenderWidget() override;

    // Subclasses reconnect the document's signals, then call the base.
    virtual void associateDocument(TVelaDocument* doc);
    virtual TVelaDocument* getDocument() const;
    virtual QAction* getAction() const;
    virtual QList<QAction*> getInteractorActions() const;
    virtual QList<QAction*> getRendererDecoratorActions() const;
    virtual QList<QAction*> getPolyDataDecoratorActions() const;
    // Checks each per-class action exactly when the active model has a decorator of
    // that class, without raising toggles, and connects the actions to the widget.
    virtual void updatePolyDataDecoratorActions() const;
    virtual void updatePolyDataDecoratorVisible(int objId);
    // Exact, case-sensitive class name; null when none.
    virtual TVelaRendererDecorator* getRendererDecorator(const QString& className) const;
    virtual void buildRendererDecorators() = 0;
    virtual void buildInteractors() = 0;
    // One checkable action per poly-data decorator class used by this widget.
    virtual void buildPolyDataDecoratorAG();
    // Redraws every view.
    virtual void updateWidget() = 0;
    // Installs a VTK interaction style on every view.
    virtual void setAllViewerInteractorStyle(vtkInteractorObserver* style) = 0;

signals:
    void objectActivated(const TVelaRenderWidget* widget, bool activated);

public slots:
    void activateObject(bool activated);
    // Creates (on) or deletes (off) the sending action's decorator for the active model.
    virtual void handlePolyDataDecoratorToggled(bool toggled);

protected:
    // Show and hide the three action groups.
    virtual void onObjectActivated();
    virtual void onObjectDeactivated();

    // The way every render widget builds what it hosts: create each class used by
    // this widget, associate it, sort by DISPLAY_ORDER (stable, so equal orders keep
    // class-id order), group the actions; switch on the decorators visible by
    // default and the first interactor. Subclasses call these from their overrides.
    void buildRendererDecoratorsFromToolkits();
    void buildInteractorsFromToolkits();
    // Deletes every hosted interactor and decorator. A subclass whose hosted objects
    // call back into it on destruction calls this from its own destructor.
    void deleteHostedObjects();

    QAction* action;
    bool activated;
    // Not owned; a host may delete the document while it is associated.
    QPointer<TVelaDocument> document;
    QList<TVelaRendererDecorator*> rendererDecorators;
    QActionGroup* rendererDecoratorGroup;
    QList<TVelaPolyDataDecorator*> polyDataDecorators;
    QActionGroup* polyDataDecoratorGroup;
    QList<TVelaInteractor*> interactors;
    QActionGroup* interactorGroup;

private:
    // The active model's id; 0 without a document or when no model is active.
    int activeModelId() const;
    int findPolyDataDecorator(int objId, const QMetaObject* mo) const;
};

#endif
