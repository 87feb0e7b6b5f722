/*
 * Poisson surface reconstruction filter: the active model, read together with its normals, goes
 * through a VTK wrapper set from seven parameters, and runOnInputModel runs it.
 */
#include "TPclPoissionReconstructionFilter.h"

#include "TVelaParameter.h"
#include "vtkPclPoissonReconstructionFilter.h"

#include <vtkNew.h>

TPclPoissionReconstructionFilter::TPclPoissionReconstructionFilter(QObject* parent)
    : TCloudFilter(parent)
{
    setFilterTexts(tr("Poisson Reconstruction using PCL Filter"), 4,
                   tr("Poisson Reconstruction using PCL"),
                   tr("Do Poisson Reconstruction using PCL."));
    addInputModelParam();
    // The kernel runs at most depth 12, which already takes minutes and gigabytes.
    addParam("Tree Depth", tr("Tree Depth"), tr("Tree Depth."), TVP_INT, 10).intLineEdit(1, 12);
    addParam("Solver Divide", tr("Solver Divide"), tr("Solver Divide."), TVP_INT, 6)
        .intLineEdit(1, 100);
    addParam("Iso Divide", tr("Iso Divide"), tr("Iso Divide."), TVP_INT, 6).intLineEdit(1, 100);
    // The float parameters must be read with getParamValFloat, as executeFilter does, and the
    // three integer ones with getParamValInt.
    addParam("Point Weight", tr("Point Weight"), tr("Point Weight."), TVP_FLOAT, 1.5f)
        .floatLineEdit(0.0f, 10.0f);
    addParam("Scale", tr("Scale"), tr("Scale."), TVP_FLOAT, 1.25f).floatLineEdit(0.0f, 10.0f);
    addParam("Sample Per Node", tr("Sample Per Node"), tr("Sample Per Node."), TVP_FLOAT, 1.0f)
        .floatLineEdit(0.0f, 100.0f);
    addParam("Set Manifold", tr("Set Manifold"), tr("Turn on/off Manifold."), TVP_BOOL, true)
        .checkBox();
}

bool TPclPoissionReconstructionFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModelWithNormals(doc, false);
}

void TPclPoissionReconstructionFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkPclPoissonReconstructionFilter> poisson;
    // Indices 1 to 7 follow constructor order: depth, solver divide, iso divide, point weight,
    // scale, samples per node, manifold. The input model is at 0.
    poisson->Setdepth(paramSet[1]->getParamValInt());
    poisson->Setsolver_divide(paramSet[2]->getParamValInt());
    poisson->Setiso_divide(paramSet[3]->getParamValInt());
    poisson->Setpoint_weight(paramSet[4]->getParamValFloat());
    poisson->Setscale(paramSet[5]->getParamValFloat());
    poisson->SetsamplePerNode(paramSet[6]->getParamValFloat());
    // The box is checked by default, which turns manifold output on.
    poisson->Setmanifold(paramSet[7]->getParamValBool());
    runOnInputModel(poisson, "TPclPoissionReconstructionFilter::executeFilter");
}
