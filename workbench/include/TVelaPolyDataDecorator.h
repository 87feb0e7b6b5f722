#ifndef TVELAPOLYDATADECORATOR_H
#define TVELAPOLYDATADECORATOR_H

#include "workbench_export.h"

#include <QObject>

class QAction;

// Something drawn for one model (its normals, its markers). The render widget makes
// one per model and class when the operator switches the class's action on, and
// offers that per-class action under the subclass's ACTION_TEXT and ACTION_TOOLTIP.
class WORKBENCH_EXPORT TVelaPolyDataDecorator : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "999")
    Q_CLASSINFO("ACTION_TEXT", "")
    Q_CLASSINFO("ACTION_TOOLTIP", "")

public:
    explicit TVelaPolyDataDecorator(QObject* parent = nullptr);
    ~TVelaPolyDataDecorator() override;

    // A plain action; the render widget's per-class action is what the operator toggles.
    virtual QAction* getAction() const;
    virtual int getObjId() const;
    virtual void associateRenderWidget(QObject* widget) = 0;
    // Subclasses extend it to build their props for the model.
    virtual void associateObjId(int objId);

protected:
    QAction* action;
    int objId;
};

#endif
