#ifndef TCENTRAL3DAXISRENDERERDECORATOR_H
#define TCENTRAL3DAXISRENDERERDECORATOR_H

#include "TPerViewRendererDecorator.h"

// Axes at the centre of what every view shows, sized from it.
class TCentral3DAxisRendererDecorator : public TPerViewRendererDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "30")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TCentral3DAxisRendererDecorator(QObject* parent = nullptr);

protected:
    Entry makeEntry(vtkRenderer* renderer) override;
};

#endif
