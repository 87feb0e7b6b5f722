#ifndef TVDPOLYDATAGROUPELEMENT_H
#define TVDPOLYDATAGROUPELEMENT_H

#include "workbench_export.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

class vtkDataArray;
class vtkMatrix4x4;
class vtkPolyData;
class vtkProperty;
class vtkSelection;

// One model of a document. A plain value: copies share the VTK objects and never
// touch reference counts; whoever keeps an element alive registers its objects.
class WORKBENCH_EXPORT TVDPolyDataGroupElement
{
public:
    TVDPolyDataGroupElement();
    TVDPolyDataGroupElement(const TVDPolyDataGroupElement& other);
    TVDPolyDataGroupElement& operator=(const TVDPolyDataGroupElement& other);
    ~TVDPolyDataGroupElement();

    void registerAllVtkObjects() const;
    void unregisterAllVtkObjects() const;

    int objId;
    QString name;
    bool lockFlag;
    bool visibility;
    vtkPolyData* modelPolyData;
    vtkSelection* modelSelection;
    vtkProperty* modelProperty;
    int modelTextureObjId;
    bool modelVisibility;
    vtkPolyData* markerPolyData;
    QList<vtkPolyData*> imageFramePolyDatas;
    QList<vtkMatrix4x4*> imageFrameKs;
    QList<vtkMatrix4x4*> imageFrameRTs;
    QList<vtkProperty*> imageFrameProperties;
    QList<int> imageFrameTextureObjIds;
    bool imageFrameVisibility;
    QMap<QString, vtkDataArray*> dataArrays;
};

Q_DECLARE_METATYPE(TVDPolyDataGroupElement)
Q_DECLARE_METATYPE(QList<TVDPolyDataGroupElement>)

#endif
