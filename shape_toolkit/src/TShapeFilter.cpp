#include "TShapeFilter.h"

#include "TFiniteToleranceScope.h"
#include "VTKUtil.h"
#include "vtkSparseBucketPointLocator.h"

#include <QCoreApplication>

#include <cmath>

#include <vtkCleanPolyData.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyDataAlgorithm.h>

TShapeFilter::TShapeFilter(QObject* parent) : TToolkitFilter(parent) {}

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

bool TShapeFilter::runOnInputModel(vtkPolyDataAlgorithm* algorithm, const char* function)
{
    auto* cleaner = vtkCleanPolyData::SafeDownCast(algorithm);
    const TFiniteToleranceScope tolerance(cleaner, paramPdge(0).modelPolyData);
    useSparseMergeLocator(cleaner);
    return TToolkitFilter::runOnInputModel(algorithm, function);
}

void TShapeFilter::useSparseMergeLocator(vtkCleanPolyData* cleaner)
{
    if (!cleaner || !cleaner->GetPointMerging())
        return;
    const double tolerance = cleaner->GetToleranceIsAbsolute() ? cleaner->GetAbsoluteTolerance()
                                                               : cleaner->GetTolerance();
    // A zero tolerance merges exact duplicates with VTK's own vtkMergePoints.
    if (!(tolerance > 0.0))
        return;
    vtkNew<vtkSparseBucketPointLocator> locator;
    // The cleaner replaces a given locator whose tolerance is zero; it sets its own.
    locator->SetTolerance(tolerance);
    cleaner->SetLocator(locator);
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
    return appendPdgeResult(model, function);
}
