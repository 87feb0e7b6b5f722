/*
 * Point-to-plane ICP filter: it passes the estimation and rejection methods, their thresholds and
 * an iteration limit to a VTK wrapper, and uses only the wrapper's alignment matrix, applied to
 * the source model to make the single result. A surface-normal threshold of 1 or more is refused
 * before any work is done.
 */
#include "TPclIterativeClosestPointWithNormals.h"

#include "TVelaParameter.h"
#include "vtkPclIterativeClosestPointWithNormals.h"

#include <vtkNew.h>

namespace
{
// Must equal the value of the "Surface Normal" item in the rejection combo box below.
const int SURFACE_NORMAL_REJECTION = 2;
}

TPclIterativeClosestPointWithNormals::TPclIterativeClosestPointWithNormals(QObject* parent)
    : TCloudFilter(parent)
{
    setFilterTexts(tr("PclIterativeClosestPointWithNormals"), 2,
                   tr("Align PolyData by PCL ICP with normals"),
                   tr("Do Align PolyData by PCL ICP with normals"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("PolyData to be aligned."));
    addModelParam("Target", tr("Target"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
    // executeFilter hands the combo values 0, 1 and 2 to the wrapper unchanged.
    addParam("CorrespondenceEstimationMethod", tr("CorrespondenceEstimationMethod"),
             tr("CorrespondenceEstimationMethod (desc)"), TVP_INT, 0)
        .intComboBox({{"Basic Threshold", 0, true},
                      {"Back Projection", 1, false},
                      {"Normal Shooting", 2, false}});
    addParam("CorrespondenceEstimationThreshold", tr("CorrespondenceEstimationThreshold"),
             tr("CorrespondenceEstimationThreshold (desc)"), TVP_DOUBLE, 8.0)
        .doubleLineEdit(0.0, 100.0);
    addParam("CorrespondenceRejectionMethod", tr("CorrespondenceRejectionMethod"),
             tr("CorrespondenceRejectionMethod (desc)"), TVP_INT, 0)
        .intComboBox(
            {{"Distance", 0, true}, {"Median Distance", 1, false}, {"Surface Normal", 2, false}});
    // One field serves every rejection method, so its 0 to 100 range also admits values that the
    // surface-normal check then refuses, such as the default 4.0.
    addParam("CorrespondenceRejectionThreshold", tr("CorrespondenceRejectionThreshold"),
             tr("CorrespondenceRejectionThreshold (desc)"), TVP_DOUBLE, 4.0)
        .doubleLineEdit(0.0, 100.0);
    addParam("MaximumIterations", tr("MaximumIterations"), tr("MaximumIterations"), TVP_INT, 300)
        .intLineEdit(10, 100000);
}

bool TPclIterativeClosestPointWithNormals::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveAndOtherVisibleModel(doc);
}

void TPclIterativeClosestPointWithNormals::executeFilter(TVelaDocument*)
{
    const char* function = "TPclIterativeClosestPointWithNormals::executeFilter";
    // Indices follow the order of the addParam calls in the constructor, with the two models at 0
    // and 1; inserting a parameter shifts every index used here.
    const int rejection = paramSet[4]->getParamValInt();
    const double rejectionThreshold = paramSet[5]->getParamValDouble();
    // The surface-normal rejector keeps a pair when the normals' dot product exceeds
    // the threshold: from 1 on it keeps none and the model silently stays put.
    if (rejection == SURFACE_NORMAL_REJECTION && rejectionThreshold >= 1.0)
    {
        qWarning("%s(): the surface normal threshold %g is a cosine, -1 ... 1; no result.",
                 function, rejectionThreshold);
        return;
    }
    // Copied out because moveByMatrix needs the unmoved source after the wrapper has run.
    const TVDPolyDataGroupElement source = paramPdge(0);
    vtkNew<vtkPclIterativeClosestPointWithNormals> icp;
    icp->SetInputData(source.modelPolyData);
    icp->SetTarget(paramPdge(1).modelPolyData);
    icp->SetCorrespondenceEstimationMethod(paramSet[2]->getParamValInt());
    icp->SetCorrespondenceEstimationThreshold(paramSet[3]->getParamValDouble());
    icp->SetCorrespondenceRejectionMethod(rejection);
    icp->SetCorrespondenceRejectionThreshold(rejectionThreshold);
    icp->SetMaximumIterations(paramSet[6]->getParamValInt());
    if (!updateAlgorithm(icp, function))
        return;
    TVDPolyDataGroupElement moved;
    // The wrapper's own output is not used; the source is transformed by the matrix, and that copy
    // is the result.
    if (moveByMatrix(source, icp->GetAlignMatrix(), moved, function))
        appendPdgeResult(moved, function);
}
