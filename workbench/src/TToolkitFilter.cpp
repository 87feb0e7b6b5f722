/*
 * Gives toolkit filters shared helpers. Parameters are appended to paramSet and returned wrapped
 * in a TToolkitParamBuilder for chained setup. The first parameter holds the input model:
 * readActiveModel fills it, and runOnInputModel feeds it to a VTK algorithm. Each result is
 * checked for points before it is appended to outputResults as a new TVP_PDGE parameter, and
 * failures are logged with the calling function's name and reported as false.
 */
#include "TToolkitFilter.h"

#include "TVelaDocument.h"
#include "TVtkErrorWatch.h"

#include <QAction>

#include <vtkAlgorithm.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>

TToolkitFilter::TToolkitFilter(QObject* parent) : TVelaFilter(parent) {}

void TToolkitFilter::setFilterTexts(const QString& filterName, int secondCategory,
                                    const QString& shortText, const QString& longText)
{
    name = filterName;
    // The first category is always 0 for these filters.
    category1 = 0;
    category2 = secondCategory;
    shortDesc = shortText;
    longDesc = longText;
    action->setText(shortDesc);
    // The tool tip is the name, a period and a line break, then the long description.
    action->setToolTip(name + ".\n" + longDesc);
}

TToolkitParamBuilder TToolkitFilter::addParam(const QString& internalName, const QString& dispName,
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
    return TToolkitParamBuilder(param);
}

TToolkitParamBuilder TToolkitFilter::addModelParam(const QString& internalName,
                                                   const QString& dispName, const QString& desc)
{
    return addParam(internalName, dispName, desc, TVP_PDGE,
                    QVariant::fromValue(TVDPolyDataGroupElement()));
}

bool TToolkitFilter::readActiveModel(TVelaDocument* doc, bool requireVisible)
{
    if (!doc || !checkEnvActivePdge(doc, requireVisible))
        return false;
    // Writes into the first parameter, which must exist; filters put their input model there by
    // calling addModelParam first.
    paramSet[0]->setParamValPdge(createParamValActivePdge(doc));
    return true;
}

TVDPolyDataGroupElement TToolkitFilter::paramPdge(int index) const
{
    // QList::value yields a null pointer for an index out of range, so an unknown index gives an
    // empty element.
    return paramSet.value(index) ? paramSet[index]->getParamValPdge() : TVDPolyDataGroupElement();
}

bool TToolkitFilter::updateAlgorithm(vtkAlgorithm* algorithm, const char* function)
{
    TVtkErrorWatch errors;
    errors.watchAlgorithm(algorithm);
    // Update runs while TVtkErrorWatch watches the algorithm; an error it reports makes the whole
    // run count as failed.
    algorithm->Update();
    if (!errors.failed())
        return true;
    qWarning("%s(): %s failed, no result.", function, algorithm->GetClassName());
    return false;
}

bool TToolkitFilter::hasResultPoints(vtkPolyData* model, const char* function)
{
    if (model && model->GetNumberOfPoints() > 0)
        return true;
    qWarning("%s(): the result has no points, no result.", function);
    return false;
}

bool TToolkitFilter::appendPdgeResult(const TVDPolyDataGroupElement& e, const char* function)
{
    if (!hasResultPoints(e.modelPolyData, function))
        return false;
    auto* result = new TVelaParameter;
    result->setParamType(TVP_PDGE);
    result->setParamValPdge(e);
    outputResults.append(result);
    return true;
}

bool TToolkitFilter::appendModelResult(const TVDPolyDataGroupElement& source, vtkPolyData* model,
                                       const char* function)
{
    // Checked first: an empty model is not worth a property.
    return hasResultPoints(model, function) &&
           appendPdgeResult(createParamValPdge(source, model, nullptr), function);
}

vtkPolyData* TToolkitFilter::copyOutput(vtkPolyDataAlgorithm* algorithm)
{
    vtkNew<vtkPolyData> copy;
    // vtkNew releases its own reference on return, so the returned copy relies on the reference
    // registerVtkObject keeps; ShallowCopy shares the output's data arrays rather than duplicating
    // them.
    registerVtkObject(copy);
    copy->ShallowCopy(algorithm->GetOutput());
    return copy;
}

bool TToolkitFilter::runOnInputModel(vtkPolyDataAlgorithm* algorithm, const char* function)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    algorithm->SetInputData(input.modelPolyData);
    if (!updateAlgorithm(algorithm, function))
        return false;
    return appendModelResult(input, copyOutput(algorithm), function);
}
