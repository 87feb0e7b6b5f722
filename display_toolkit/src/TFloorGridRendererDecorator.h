#ifndef TFLOORGRIDRENDERERDECORATOR_H
#define TFLOORGRIDRENDERERDECORATOR_H

#include "TPerViewRendererDecorator.h"

#include <QList>

class vtkActor;
class vtkPlaneSource;

// A translucent grid in the plane y = 0 around the origin of every view.
class TFloorGridRendererDecorator : public TPerViewRendererDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "20")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TFloorGridRendererDecorator(QObject* parent = nullptr);
    ~TFloorGridRendererDecorator() override;

protected:
    void appendEntry(vtkRenderer* renderer) override;
    void releaseEntry(int position, vtkRenderer* renderer) override;

private:
    QList<vtkActor*> actors;
    QList<vtkPlaneSource*> sources;
};

#endif
