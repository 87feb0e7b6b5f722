#ifndef TRWACTORGROUPELEMENT_H
#define TRWACTORGROUPELEMENT_H

#include "TVDPolyDataGroupElement.h"

#include <QList>

class vtkActor;
class vtkAssembly;
class vtkMatrix4x4;
class vtkPolyData;
class vtkProp3D;
class vtkProperty;

// What the render widget shows of one model. A plain copy: the render widget owns
// the VTK objects and releases them when it drops the group.
//
// A prop draws in one view only, so every view has its own assembly, model actor
// and selection actor over the shared poly data and properties. One matrix, the user
// matrix of every view's assembly, holds the model's whole displayed movement, so
// moving it in one view moves it in all. It is the arrangement's placement after the
// operator's movement; arrangement keeps the placement alone, so that the operator's
// part is known apart from it. assembly, modelActor and modelSelActor name the current
// view's props; the lists hold every view's, by view position.
struct TRWActorGroupElement
{
    int objId = 0;
    TVDPolyDataGroupElement pdge;
    vtkAssembly* assembly = nullptr;
    vtkActor* modelActor = nullptr;
    vtkProp3D* modelSelActor = nullptr;

    vtkMatrix4x4* matrix = nullptr;
    vtkMatrix4x4* arrangement = nullptr;
    vtkProperty* backProperty = nullptr;
    // The extracted selection drawn by every view's selection actor; null without one.
    vtkPolyData* selectionPolyData = nullptr;
    QList<vtkAssembly*> assemblies;
    QList<vtkActor*> modelActors;
    QList<vtkProp3D*> modelSelActors;
};

#endif
