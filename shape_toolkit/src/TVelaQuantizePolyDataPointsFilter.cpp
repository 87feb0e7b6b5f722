/*
 * Snaps the active model's points to a voxel grid with one grain size per axis, then merges them.
 * The constructor builds a fixed table: the element at index 0, seven clean-style settings at 1 to
 * 7, and the grain sizes QFactorX, QFactorY and QFactorZ at 8 to 10. executeFilter hands the
 * settings to a fresh quantizer and runs it on the input model through runOnInputModel.
 */
#include "TVelaQuantizePolyDataPointsFilter.h"

#include "vtkVelaQuantizePolyDataPoints.h"

#include <vtkNew.h>

TVelaQuantizePolyDataPointsFilter::TVelaQuantizePolyDataPointsFilter(QObject* parent)
    : TShapeFilter(parent)
{
    setFilterTexts(
        tr("Vela PolyData Points Quantization Filter"), 1,
        tr("Quantizes x,y,z coordinates of points by voxel-griding"),
        tr("Quantizes x,y,z coordinates of points by calculating centroids within a voxel - long"));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    // According to their descriptions, this flag selects between Tolerance, a fraction of the
    // bounding-box length, and AbsoluteTolerance, an absolute distance.
    addParam("ToleranceIsAbsolute", tr("ToleranceIsAbsolute"),
             tr("AbsoluteTolerance is used instead of Tolerance when adding points to locator "
                "(merging) if true."),
             TVP_BOOL, false);
    addParam("Tolerance", tr("Tolerance"),
             tr("Specify tolerance in terms of fraction of bounding box length."), TVP_DOUBLE, 0.0);
    addParam("AbsoluteTolerance", tr("AbsoluteTolerance"),
             tr("Specify tolerance in absolute terms."), TVP_DOUBLE, 1.0);
    addParam("ConvertLinesToPoints", tr("ConvertLinesToPoints"),
             tr("Turn on/off conversion of degenerate lines to points."), TVP_BOOL, false);
    addParam("ConvertPolysToLines", tr("ConvertPolysToLines"),
             tr("Turn on/off conversion of degenerate polys to lines."), TVP_BOOL, false);
    addParam("ConvertStripsToPolys", tr("ConvertStripsToPolys"),
             tr("Turn on/off conversion of degenerate strips to polys."), TVP_BOOL, false);
    addParam("PointMerging", tr("PointMerging"), tr("Controls whether point merging is performed."),
             TVP_BOOL, true);
    // Each grain size has an editor lower bound of 1e-5, which keeps it above zero; with the
    // default 0.25, an extent of 1.0 along an axis covers four grains.
    addParam("QFactorX", tr("QFactorX"), tr("Specify quantization grain size about X-axis."),
             TVP_DOUBLE, 0.25)
        .doubleLineEdit(1e-5, 1000000.0);
    addParam("QFactorY", tr("QFactorY"), tr("Specify quantization grain size about Y-axis."),
             TVP_DOUBLE, 0.25)
        .doubleLineEdit(1e-5, 1000000.0);
    addParam("QFactorZ", tr("QFactorZ"), tr("Specify quantization grain size about Z-axis."),
             TVP_DOUBLE, 0.25)
        .doubleLineEdit(1e-5, 1000000.0);
}

bool TVelaQuantizePolyDataPointsFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TVelaQuantizePolyDataPointsFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkVelaQuantizePolyDataPoints> quantizer;
    // passCleanSettings gets the quantizer first. The grain sizes are then read by indices 8, 9
    // and 10, so adding a parameter before them would shift these reads.
    passCleanSettings(quantizer);
    quantizer->SetQFactorX(paramSet[8]->getParamValDouble());
    quantizer->SetQFactorY(paramSet[9]->getParamValDouble());
    quantizer->SetQFactorZ(paramSet[10]->getParamValDouble());
    runOnInputModel(quantizer, "TVelaQuantizePolyDataPointsFilter::executeFilter");
}
