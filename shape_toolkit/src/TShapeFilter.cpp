#include "TShapeFilter.h"

#include "TVelaDocument.h"

#include <QAction>

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkExecutive.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>

#include <string>

namespace
{
// Collects the VTK error texts of one update. Observing the errors also keeps VTK
// from printing them, so they are repeated in the filter's warning log.
struct ErrorCollector
{
    std::string text;

    static void record(vtkObject*, unsigned long, void* clientData, void* callData)
    {
        auto* self = static_cast<ErrorCollector*>(clientData);
        if (!self->text.empty())
            self->text += " | ";
        self->text += callData ? static_cast<const char*>(callData) : "VTK error";
    }
};
} // namespace

TShapeFilter::TShapeFilter(QObject* parent) : TVelaFilter(parent) {}

void TShapeFilter::setFilterTexts(const QString& filterName, int secondCategory,
                                  const QString& shortText, const QString& longText)
{
    name = filterName;
    category1 = 0;
    category2 = secondCategory;
    shortDesc = shortText;
    longDesc = longText;
    action->setText(shortDesc);
    action->setToolTip(name + ".\n" + longDesc);
}

TShapeParamBuilder TShapeFilter::addParam(const QString& internalName, const QString& dispName,
                                          const QString& desc, TVPParamType type,
                                          const QVariant& value)
{
    auto* param = new TVelaParameter;
    param->setName(internalName);
    param->setDispName(dispName);
    param->setDesc(desc);
    param->setParamType(type);
    param->setParamVal(value);
    paramSet.append(param);
    return TShapeParamBuilder(param);
}

TShapeParamBuilder TShapeFilter::addModelParam(const QString& internalName, const QString& dispName,
                                               const QString& desc)
{
    return addParam(internalName, dispName, desc, TVP_PDGE,
                    QVariant::fromValue(TVDPolyDataGroupElement()));
}

bool TShapeFilter::readActiveModel(TVelaDocument* doc, bool requireVisible)
{
    if (!doc || !checkEnvActivePdge(doc, requireVisible))
        return false;
    paramSet[0]->setParamValPdge(createParamValActivePdge(doc));
    return true;
}

TVDPolyDataGroupElement TShapeFilter::paramPdge(int index) const
{
    return paramSet.value(index) ? paramSet[index]->getParamValPdge() : TVDPolyDataGroupElement();
}

bool TShapeFilter::updateAlgorithm(vtkAlgorithm* algorithm, const char* function)
{
    ErrorCollector errors;
    vtkNew<vtkCallbackCommand> observer;
    observer->SetCallback(&ErrorCollector::record);
    observer->SetClientData(&errors);
    const unsigned long onAlgorithm = algorithm->AddObserver(vtkCommand::ErrorEvent, observer);
    vtkExecutive* executive = algorithm->GetExecutive();
    const unsigned long onExecutive = executive->AddObserver(vtkCommand::ErrorEvent, observer);
    algorithm->Update();
    algorithm->RemoveObserver(onAlgorithm);
    executive->RemoveObserver(onExecutive);
    if (errors.text.empty())
        return true;
    qWarning("%s(): %s failed, no result: %s", function, algorithm->GetClassName(),
             errors.text.c_str());
    return false;
}

bool TShapeFilter::appendModelResult(const TVDPolyDataGroupElement& source, vtkPolyData* model,
                                     const char* function)
{
    if (!model || model->GetNumberOfPoints() < 1)
    {
        qWarning("%s(): the result has no points, no result.", function);
        return false;
    }
    auto* result = new TVelaParameter;
    result->setParamType(TVP_PDGE);
    result->setParamValPdge(createParamValPdge(source, model, nullptr));
    outputResults.append(result);
    return true;
}

bool TShapeFilter::runOnInputModel(vtkPolyDataAlgorithm* algorithm, const char* function)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    algorithm->SetInputData(input.modelPolyData);
    if (!updateAlgorithm(algorithm, function))
        return false;
    vtkNew<vtkPolyData> copy;
    registerVtkObject(copy);
    copy->ShallowCopy(algorithm->GetOutput());
    return appendModelResult(input, copy, function);
}
