#include "TStorageUtil.h"

#include "TVelaDocument.h"
#include "TVtkErrorWatch.h"
#include "VTKUtil.h"
#include "vtkVelaCanonicalPolyDataFilter.h"

#include <QImageReader>

#include <vtkDataObject.h>
#include <vtkGenericDataObjectReader.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

bool TStorageUtil::checkActiveModel(const TVelaDocument* doc, QString& reason,
                                    const QString& noActiveModel, const QString& activeModelHidden)
{
    const TVDPolyDataGroupElement* model = doc ? doc->getActivePdge() : nullptr;
    if (!model)
    {
        reason = noActiveModel;
        return false;
    }
    if (!model->visibility)
    {
        reason = activeModelHidden;
        return false;
    }
    return true;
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

vtkSmartPointer<vtkDataObject> TStorageUtil::readLegacyDataObject(const QString& fileName)
{
    vtkNew<vtkGenericDataObjectReader> reader;
    TVtkErrorWatch errors;
    errors.watchAlgorithm(reader);
    reader->SetFileName(fileName.toLocal8Bit().constData());
    reader->Update();
    vtkDataObject* output = reader->GetOutputDataObject(0);
    if (errors.failed() || !output)
        return nullptr;
    return output;
}

bool TStorageUtil::decodablePicture(QIODevice* device, const char* format)
{
    QImageReader reader(device, format);
    return !reader.read().isNull();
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
