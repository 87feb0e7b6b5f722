#ifndef TVDIMAGEDATAGROUPELEMENT_H
#define TVDIMAGEDATAGROUPELEMENT_H

#include "workbench_export.h"

#include <QMetaType>
#include <QString>

class vtkImageData;
class vtkTexture;

// One image of a document (used as a model texture). A plain value like
// TVDPolyDataGroupElement: copies share the VTK objects.
class WORKBENCH_EXPORT TVDImageDataGroupElement
{
public:
    TVDImageDataGroupElement();
    TVDImageDataGroupElement(const TVDImageDataGroupElement& other);
    TVDImageDataGroupElement& operator=(const TVDImageDataGroupElement& other);
    ~TVDImageDataGroupElement();

    void registerAllVtkObjects() const;
    void unregisterAllVtkObjects() const;

    int objId;
    QString name;
    bool lockFlag;
    bool visibility;
    vtkImageData* mainImageData;
    bool mainVisibility;
    vtkTexture* mainTexture;
};

Q_DECLARE_METATYPE(TVDImageDataGroupElement)

#endif
