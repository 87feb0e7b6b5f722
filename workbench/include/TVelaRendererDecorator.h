#ifndef TVELARENDERERDECORATOR_H
#define TVELARENDERERDECORATOR_H

#include "workbench_export.h"

#include <QObject>

class QAction;

// Something drawn into every view of a render widget regardless of the models (axes,
// a floor grid), switched on and off by its checkable action.
class WORKBENCH_EXPORT TVelaRendererDecorator : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "9999")

public:
    explicit TVelaRendererDecorator(QObject* parent = nullptr);
    ~TVelaRendererDecorator() override;

    virtual QAction* getAction() const;
    // Whether the decorator is switched on when the render widget builds it.
    virtual bool getDefaultVisibility() const;
    virtual void associateRenderWidget(QObject* widget) = 0;
    virtual void onObjectActivated() = 0;
    virtual void onObjectDeactivated() = 0;

    bool isActivated() const { return activated; }

signals:
    void objectActivated(const TVelaRendererDecorator* rd, bool activated);

public slots:
    void activateObject(bool activated);
    virtual void handleUpdateDecoratorAdded();
    virtual void handleUpdateDecoratorRemoved(int id);

protected:
    QAction* action;
    bool activated;
};

#endif
