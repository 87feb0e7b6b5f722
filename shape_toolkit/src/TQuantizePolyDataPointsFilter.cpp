/*
 * Snaps the active model's points to a grid with VTK's quantiser, which is a vtkCleanPolyData
 * subclass, so the filter's rows 1 to 7 are the common cleaner settings and row 8 is the grain
 * size. updateParamsFromEnv puts the active model in row 0. executeFilter configures the quantiser
 * from the table. It then runs it through TShapeFilter::runOnInputModel, which adjusts the
 * cleaner's tolerance and merge locator before the common run.
 */
#include "TQuantizePolyDataPointsFilter.h"

#include <vtkNew.h>
#include <vtkQuantizePolyDataPoints.h>

TQuantizePolyDataPointsFilter::TQuantizePolyDataPointsFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("PolyData Points Quantization Filter"), 1,
                   tr("Quantizes x,y,z coordinates of points"),
                   tr("with the addition that it quantizes the point coordinates before inserting "
                      "into the point list. "));

    // The order of these calls fixes the row indices: 0 the model, 1 to 7 in the order
    // passCleanSettings reads them, 8 QFactor; a row inserted above shifts every index below it.
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("ToleranceIsAbsolute", tr("ToleranceIsAbsolute"),
             tr("AbsoluteTolerance is used instead of Tolerance when adding points to locator "
                "(merging) if true."),
             TVP_BOOL, false)
        .checkBox();
    addParam("Tolerance", tr("Tolerance"),
             tr("Specify tolerance in terms of fraction of bounding box length."), TVP_DOUBLE, 0.0)
        .doubleLineEdit(0.0, 1.0);
    addParam("AbsoluteTolerance", tr("AbsoluteTolerance"),
             tr("Specify tolerance in absolute terms."), TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1000000.0);
    addParam("ConvertLinesToPoints", tr("ConvertLinesToPoints"),
             tr("Turn on/off conversion of degenerate lines to points."), TVP_BOOL, true)
        .checkBox();
    addParam("ConvertPolysToLines", tr("ConvertPolysToLines"),
             tr("Turn on/off conversion of degenerate polys to lines."), TVP_BOOL, true)
        .checkBox();
    addParam("ConvertStripsToPolys", tr("ConvertStripsToPolys"),
             tr("Turn on/off conversion of degenerate strips to polys."), TVP_BOOL, true)
        .checkBox();
    addParam("PointMerging", tr("PointMerging"), tr("Controls whether point merging is performed."),
             TVP_BOOL, true)
        .checkBox();
    // The editor's range starts at 1e-5, so a grain size of zero cannot be entered here.
    addParam("QFactor", tr("QFactor"), tr("Specify quantization grain size."), TVP_DOUBLE, 0.25)
        .doubleLineEdit(1e-5, 1000000.0);
}

bool TQuantizePolyDataPointsFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TQuantizePolyDataPointsFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkQuantizePolyDataPoints> quantizer;
    // Must come before runOnInputModel, since useSparseMergeLocator reads PointMerging and the
    // tolerances back from the cleaner to choose its locator.
    passCleanSettings(quantizer);
    // Row 8 is QFactor, declared last in the constructor.
    quantizer->SetQFactor(paramSet[8]->getParamValDouble());
    runOnInputModel(quantizer, "TQuantizePolyDataPointsFilter::executeFilter");
}
