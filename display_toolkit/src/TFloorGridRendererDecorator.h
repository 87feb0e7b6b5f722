#ifndef TFLOORGRIDRENDERERDECORATOR_H
#define TFLOORGRIDRENDERERDECORATOR_H

#include "TPerViewRendererDecorator.h"

// A translucent grid in the plane y = 0 around the origin of every view.
class TFloorGridRendererDecorator : public TPerViewRendererDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "20")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TFloorGridRendererDecorator(QObject* parent = nullptr);

protected:
    Entry makeEntry(vtkRenderer* renderer) override;
};

#endif
