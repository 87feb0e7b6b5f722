/*
 * Reconstructs a surface from the active model: the model is read into parameter 0, and the shared
 * reconstruct quantizes it with parameter 1 (VoxelSize) and runs Poisson with parameter 2
 * (Smoothness).
 */
#include "TPackingReconstuction.h"

TPackingReconstuction::TPackingReconstuction(QObject* parent) : TReconstructionFilter(parent)
{
    setFilterTexts(tr("Packing Reconstruction"), 0,
                   tr("unify and estimate normals and reconstruction"),
                   tr("unify and estimate normals and reconstruction - long"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    // Adds parameters 1 and 2; they must follow parameter 0, because reconstruct reads them by
    // index.
    addReconstructionParams(tr("VoxelSize"), tr("VoxelSize (desc)"), tr("Smoothness"),
                            tr("Smoothness (desc)"));
}

bool TPackingReconstuction::updateParamsFromEnv(TVelaDocument* doc)
{
    return checkDocumentAndSteps(doc) && readActiveModel(doc, false);
}

void TPackingReconstuction::executeFilter(TVelaDocument* doc)
{
    reconstruct(paramSet[0]->getParamVal(), doc);
}
