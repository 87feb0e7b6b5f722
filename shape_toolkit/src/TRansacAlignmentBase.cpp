/*
 * Holds the setup and the run of the two RANSAC alignment filters. A filter's constructor calls
 * addRansacParams to declare rows 0 to 6, and its updateParamsFromEnv calls readModels to fill
 * rows 0 and 1. Its executeFilter calls alignModels, which passes rows 2 to 6 to
 * vtkVelaRansacAlignmentFilter and appends the input moved by the first transform found. The
 * indices used in alignModels rely on the declaration order in addRansacParams.
 */
#include "TRansacAlignmentBase.h"

#include "TVelaDocument.h"
#include "vtkVelaRansacAlignmentFilter.h"

#include <QCoreApplication>

#include <vtkNew.h>
#include <vtkPolyData.h>

TRansacAlignmentBase::TRansacAlignmentBase(QObject* parent) : TShapeFilter(parent) {}

bool TRansacAlignmentBase::readModels(TVelaDocument* doc, bool requireMarkers)
{
    // Minimum and maximum are both 2, so exactly two visible models pass; markers are demanded
    // only when requireMarkers is set.
    if (!doc || !checkEnvVisiblePdgeList(doc, 2, 2, true, false, requireMarkers))
        return false;
    const int activeId = doc->getActivePdgeObjId();
    // The element whose objId matches the active one goes to row 0, the model that moves; the
    // other goes to row 1, the fixed target.
    for (const TVDPolyDataGroupElement& e : createParamValVisiblePdgeList(doc))
        paramSet[e.objId == activeId ? 0 : 1]->setParamValPdge(e);
    return true;
}

void TRansacAlignmentBase::addRansacParams(double inlierThreshold)
{
    // Called from the filter's own constructor, so the class name is the filter's. The
    // .ts files carry these texts under both contexts.
    const char* context = metaObject()->className();
    auto text = [context](const char* source)
    { return QCoreApplication::translate(context, source); };
    addModelParam("InputPolyData", text("Input PolyData"), text("PolyData to be aligned."));
    addModelParam("Target", text("Target PolyData"),
                  text("PolyData to be a target. This polydata doesn't move."))
        .label();
    addParam("InlierThreshold", text("InlierThreshold"),
             text("Specify a threshold.A point is regarded as an inlier if its distance to its "
                  "other party is shorter than this parameter."),
             TVP_DOUBLE, inlierThreshold)
        .doubleLineEdit(0.0, 1e8);
    addParam("MaximumRms", text("MaximumRms"),
             text("Specify a threshold.The model is regarded as an valid model if its error is "
                  "smaller than this value."),
             TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1e8);
    addParam("MinimumInlierPoints", text("MinimumInlierPoints"),
             text("Specify the minimum numbers of inliers in order to be a valid model."), TVP_INT,
             6)
        .intLineEdit(0, 100000000);
    addParam("FindMultipleTransforms", text("FindMultipleTransforms"),
             text("Specify whether it finds multiple transforms or not."), TVP_BOOL, false)
        .checkBox();
    // A ratio, so its editor is limited to 0.0 to 1.0.
    addParam("InlierShareRatio", text("InlierShareRatio"), text("InlierShareRatio - long desc"),
             TVP_DOUBLE, 0.9)
        .doubleLineEdit(0.0, 1.0);
}

void TRansacAlignmentBase::alignModels(bool onMarkers, const char* function)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    const TVDPolyDataGroupElement target = paramPdge(1);
    vtkNew<vtkVelaRansacAlignmentFilter> ransac;
    // Debug output of the kernel filter is turned on only for the marker run.
    if (onMarkers)
        ransac->DebugOn();
    // Input and target switch together, so markers are aligned to markers and model points to
    // model points.
    ransac->SetInputData(onMarkers ? input.markerPolyData : input.modelPolyData);
    ransac->SetTarget(onMarkers ? target.markerPolyData : target.modelPolyData);
    // Rows 2 to 6 in declaration order: InlierThreshold, MaximumRms, MinimumInlierPoints,
    // FindMultipleTransforms, InlierShareRatio.
    ransac->SetInlierThreshold(paramSet[2]->getParamValDouble());
    ransac->SetMaximumRms(paramSet[3]->getParamValDouble());
    ransac->SetMinimumInlierPoints(paramSet[4]->getParamValInt());
    ransac->SetFindMultipleTransforms(paramSet[5]->getParamValBool());
    ransac->SetInlierShareRatio(paramSet[6]->getParamValDouble());
    // A failed update appends nothing.
    if (!updateAlgorithm(ransac, function))
        return;
    if (ransac->GetNumberOfTransforms() < 1)
    {
        qDebug("%s(): NO PROPER TRANSFORM: # of transforms = %d", function,
               ransac->GetNumberOfTransforms());
        // An unmoved copy would pass for an alignment (and replace the model under
        // Replacing).
        qWarning("%s(): no transform was found, no result.", function);
        return;
    }
    // Only transform 0 is used, even when FindMultipleTransforms yields several; appendMovedModel
    // moves model and markers and refuses a non-finite matrix.
    appendMovedModel(input, ransac->GetTransform(0), function);
}
