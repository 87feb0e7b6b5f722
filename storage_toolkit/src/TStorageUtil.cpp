#include "TStorageUtil.h"

#include "TVelaDocument.h"
#include "VTKUtil.h"
#include "vtkVelaCanonicalPolyDataFilter.h"

#include <vtkDataObject.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

TStorageUtil::ActiveModelState TStorageUtil::activeModelState(const TVelaDocument* doc)
{
    const TVDPolyDataGroupElement* model = doc ? doc->getActivePdge() : nullptr;
    if (!model)
        return NoActiveModel;
    if (!model->visibility)
        return ActiveModelHidden;
    return ActiveModelWritable;
}

bool TStorageUtil::hasSuffix(const QString& fileName, const char* suffix)
{
    return fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

vtkSmartPointer<vtkDataObject> TStorageUtil::readDataObject(const QString& fileName)
{
    vtkSmartPointer<vtkDataObject> data;
    data.TakeReference(VTKUtil::readGeneralDataObjectFile(fileName.toLocal8Bit().constData()));
    return data;
}

TVDPolyDataGroupElement TStorageUtil::canonicalModel(vtkDataObject* data, const QString& name,
                                                     HeldObjects& held)
{
    TVDPolyDataGroupElement element;
    element.name = name;
    if (!data)
        return element;

    vtkNew<vtkVelaCanonicalPolyDataFilter> canonical;
    canonical->SetInputData(data);
    canonical->Update();
    if (canonical->GetOutput()->GetNumberOfPoints() == 0)
        return element;
    // A fresh object, so the model has no ties to the filter's pipeline.
    vtkNew<vtkPolyData> polyData;
    polyData->ShallowCopy(canonical->GetOutput());

    // The property is coloured only for a model that is really handed out, so a
    // refused file does not use up a palette colour.
    vtkNew<vtkProperty> property;
    VTKUtil::updatePropertyOfPolyDataInDefault(polyData, property);
    element.modelPolyData = polyData;
    element.modelProperty = property;
    held.append(polyData.GetPointer());
    held.append(property.GetPointer());
    return element;
}
