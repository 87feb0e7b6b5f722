/*
 * Turns every point normal of the active model toward the scanner position it was recorded from.
 * Each point's "ctw_indices" value selects a 16-value pose from the model's "model_ctw" array. The
 * normal is flipped when it points away from that pose's translation. updateParamsFromEnv demands
 * an active model with point normals and sensor positions. executeFilter checks the arrays again
 * with sensorDataUsable and returns a shallow copy of the model carrying new float normals.
 */
#include "TVelaCorrectPointNormalOrientationFilter.h"

#include "TVelaDocument.h"

#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

namespace
{
// Named in every warning this file logs.
const char* const function = "TVelaCorrectPointNormalOrientationFilter::executeFilter";

// The scanner data as the line-laser reader writes them. Composites run the filter
// without its precondition and archives may be damaged, so they are checked first.
bool sensorDataUsable(vtkPolyData* model, vtkIdTypeArray* indices, vtkDoubleArray* poses)
{
    const vtkIdType pointCount = model->GetNumberOfPoints();
    vtkDataArray* normals = model->GetPointData()->GetNormals();
    // One index per point makes indices->GetValue(i) valid for every point i in the later loop.
    if (!indices || indices->GetNumberOfComponents() != 1 ||
        indices->GetNumberOfTuples() != pointCount)
    {
        qWarning("%s(): \"ctw_indices\" is not an id-type array with one value per point, no "
                 "result.",
                 function);
        return false;
    }
    // Sixteen components hold one 4x4 matrix per scan record.
    if (!poses || poses->GetNumberOfComponents() != 16)
    {
        qWarning("%s(): \"model_ctw\" is not a double array of 16 components, no result.",
                 function);
        return false;
    }
    // The correction loop reads three components for every point.
    if (!normals || normals->GetNumberOfComponents() != 3 ||
        normals->GetNumberOfTuples() != pointCount)
    {
        qWarning("%s(): the point normals do not give 3 components per point, no result.",
                 function);
        return false;
    }
    const vtkIdType poseCount = poses->GetNumberOfTuples();
    // Every index is checked before any normal is changed. One bad index gives no result at all;
    // with 3 poses, for example, an index of 3 or -1 fails.
    for (vtkIdType i = 0; i < pointCount; ++i)
    {
        const vtkIdType k = indices->GetValue(i);
        if (k < 0 || k >= poseCount)
        {
            qWarning("%s(): point %lld names the scan record %lld of %lld, no result.", function,
                     static_cast<long long>(i), static_cast<long long>(k),
                     static_cast<long long>(poseCount));
            return false;
        }
    }
    return true;
}
} // namespace

TVelaCorrectPointNormalOrientationFilter::TVelaCorrectPointNormalOrientationFilter(QObject* parent)
    : TShapeFilter(parent)
{
    setFilterTexts(tr("VelaCorrectPointNormalOrientationFilter"), 3,
                   tr("Correct Point Normal Orientation"),
                   tr("Correct Point Normal Orientations considering the sensor origin (long)"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("Input PolyData"));
}

bool TVelaCorrectPointNormalOrientationFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvActivePdge(doc, true))
        return false;
    const TVDPolyDataGroupElement active = createParamValActivePdge(doc);
    if (!checkEnvPolyDataPointNormals(active.modelPolyData) ||
        !checkEnvPdgeSensorPositions(&active))
        return false;
    paramSet[0]->setParamValPdge(active);
    return true;
}

void TVelaCorrectPointNormalOrientationFilter::executeFilter(TVelaDocument*)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    vtkPolyData* model = input.modelPolyData;
    // Composites can reach this point without the precondition having run.
    if (!model)
    {
        qWarning("%s(): no model, no result.", function);
        return;
    }
    auto* indices = vtkIdTypeArray::SafeDownCast(model->GetPointData()->GetArray("ctw_indices"));
    // The poses come from the element's data arrays, not from the point data.
    auto* poses = vtkDoubleArray::SafeDownCast(input.dataArrays.value("model_ctw"));
    if (!sensorDataUsable(model, indices, poses))
        return;

    vtkDataArray* normals = model->GetPointData()->GetNormals();
    const vtkIdType pointCount = model->GetNumberOfPoints();
    // Sized to the point count; the loop writes every tuple.
    vtkNew<vtkFloatArray> corrected;
    corrected->SetName("Normals");
    corrected->SetNumberOfComponents(3);
    corrected->SetNumberOfTuples(pointCount);
    for (vtkIdType i = 0; i < pointCount; ++i)
    {
        double p[3], n[3], pose[16];
        model->GetPoint(i, p);
        normals->GetTuple(i, n);
        poses->GetTypedTuple(indices->GetValue(i), pose);
        // Row-major pose: the translation, the scanner's position, ends rows 0 to 2.
        const double d[3] = {pose[3] - p[0], pose[7] - p[1], pose[11] - p[2]};
        // A negative dot product means the normal faces away from the scanner. Point (0,0,0),
        // scanner at (0,0,5) and normal (0,0,-1) give d=(0,0,5) and a dot of -5, so the normal
        // becomes (0,0,1). A dot of exactly zero is left as it is.
        if (n[0] * d[0] + n[1] * d[1] + n[2] * d[2] < 0.0)
            for (double& c : n)
                c = -c;
        // The double tuple is stored in the float array.
        corrected->SetTuple(i, n);
    }

    vtkNew<vtkPolyData> result;
    registerVtkObject(result);
    // The result's own point data refers to the input's arrays, so setting new normals on it
    // leaves the input's normals untouched.
    result->ShallowCopy(model);
    result->GetPointData()->SetNormals(corrected);
    appendModelResult(input, result, function);
}
