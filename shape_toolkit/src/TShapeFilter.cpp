#include "TShapeFilter.h"

#include "TFiniteToleranceScope.h"
#include "TVelaDocument.h"
#include "TVtkErrorWatch.h"
#include "VTKUtil.h"

#include <QAction>
#include <QCoreApplication>

#include <vtkAlgorithm.h>
#include <vtkCleanPolyData.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>

#include <cmath>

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

void TShapeFilter::addIcpSettings(int iterations, double boundValue)
{
    // tr() of the filter itself: each filter translates in its own class context.
    // lupdate cannot see these texts; the .ts files carry them under both contexts.
    const char* context = metaObject()->className();
    auto text = [context](const char* source)
    { return QCoreApplication::translate(context, source); };
    addParam("IterationLoop", text("IterationLoop"), text("IterationLoop"), TVP_INT, iterations)
        .intLineEdit(1, 1000);
    addParam("SamplingDensity", text("Sampling Density"), text("Sampling Density"), TVP_DOUBLE, 0.1)
        .doubleLineEdit(0.0, 1.0);
    addParam("normspace_sample", text("normal-space sampling"), text("normal-space sampling"),
             TVP_BOOL, true)
        .checkBox();
    addParam("thr_kind", text("edge threshold kind"), text("edge threshold kind"), TVP_INT, 0)
        .intComboBox({{text("Relative"), 0, true}, {text("Absolute"), 1, false}});
    addParam("culling_percentage", text("culling percentage"), text("culling percentage"), TVP_INT,
             1)
        .intLineEdit(1, 100);
    addParam("thr_value", text("edge threshold value"), text("edge threshold value"), TVP_DOUBLE,
             boundValue)
        .doubleLineEdit(0.0, 1000000.0);
}

void TShapeFilter::passCleanSettings(vtkCleanPolyData* cleaner) const
{
    cleaner->SetToleranceIsAbsolute(paramSet[1]->getParamValBool());
    cleaner->SetTolerance(paramSet[2]->getParamValDouble());
    cleaner->SetAbsoluteTolerance(paramSet[3]->getParamValDouble());
    cleaner->SetConvertLinesToPoints(paramSet[4]->getParamValBool());
    cleaner->SetConvertPolysToLines(paramSet[5]->getParamValBool());
    cleaner->SetConvertStripsToPolys(paramSet[6]->getParamValBool());
    cleaner->SetPointMerging(paramSet[7]->getParamValBool());
}

TVDPolyDataGroupElement TShapeFilter::paramPdge(int index) const
{
    return paramSet.value(index) ? paramSet[index]->getParamValPdge() : TVDPolyDataGroupElement();
}

bool TShapeFilter::updateAlgorithm(vtkAlgorithm* algorithm, const char* function)
{
    TVtkErrorWatch errors;
    errors.watchAlgorithm(algorithm);
    algorithm->Update();
    if (!errors.failed())
        return true;
    qWarning("%s(): %s failed, no result.", function, algorithm->GetClassName());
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

bool TShapeFilter::appendMovedModel(TVDPolyDataGroupElement model, vtkAbstractTransform* motion,
                                    const char* function)
{
    // A degenerate fit, such as an affine one on coplanar landmarks, leaves a matrix of
    // NaN without any VTK error: every moved point would be NaN.
    if (auto* linear = vtkLinearTransform::SafeDownCast(motion))
    {
        vtkMatrix4x4* matrix = linear->GetMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                if (!std::isfinite(matrix->GetElement(i, j)))
                {
                    qWarning("%s(): the transform is not finite, no result.", function);
                    return false;
                }
    }
    VTKUtil::applyTransformToPdge(&model, motion, &vtkObjects);
    auto* result = new TVelaParameter;
    result->setParamType(TVP_PDGE);
    result->setParamValPdge(model);
    outputResults.append(result);
    return true;
}

bool TShapeFilter::runOnInputModel(vtkPolyDataAlgorithm* algorithm, const char* function)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    algorithm->SetInputData(input.modelPolyData);
    const TFiniteToleranceScope tolerance(vtkCleanPolyData::SafeDownCast(algorithm),
                                          input.modelPolyData);
    if (!updateAlgorithm(algorithm, function))
        return false;
    vtkNew<vtkPolyData> copy;
    registerVtkObject(copy);
    copy->ShallowCopy(algorithm->GetOutput());
    return appendModelResult(input, copy, function);
}
