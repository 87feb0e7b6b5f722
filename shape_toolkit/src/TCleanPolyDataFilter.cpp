/*
 * Runs vtkCleanPolyData on the active model. The constructor declares the input model as parameter
 * 0, followed by the cleaner's settings: a switch between relative and absolute tolerance, the two
 * tolerances, three degenerate-cell conversions and point merging. updateParamsFromEnv fills the
 * input from the active model. executeFilter hands the settings to a new cleaner through
 * passCleanSettings and runs it on that input through runOnInputModel.
 */
#include "TCleanPolyDataFilter.h"

#include <vtkCleanPolyData.h>
#include <vtkNew.h>

TCleanPolyDataFilter::TCleanPolyDataFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("CleanPolyDataFilter"), 3, tr("Clean Points and Merge"),
                   tr("Eliminate unused points and Merge duplicate points. (long)"));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData")).label();
    // Off by default, so the relative Tolerance of 0.1 applies unless this box is ticked.
    addParam("ToleranceIsAbsolute", tr("ToleranceIsAbsolute"),
             tr("AbsoluteTolerance is used instead of Tolerance when adding points to locator "
                "(merging) if true."),
             TVP_BOOL, false)
        .checkBox();
    // A line edit without bounds would accept only 0, and the dialog could never be
    // accepted with the defaults: the quantisers' bounds for the same settings.
    addParam("Tolerance", tr("Tolerance"),
             tr("Specify tolerance in terms of fraction of bounding box length."), TVP_DOUBLE, 0.1)
        .doubleLineEdit(0.0, 1.0);
    // Used only when ToleranceIsAbsolute is ticked, and given in the model's own coordinate units.
    addParam("AbsoluteTolerance", tr("AbsoluteTolerance"),
             tr("Specify tolerance in absolute terms."), TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1000000.0);
    addParam("ConvertLinesToPoints", tr("ConvertLinesToPoints"),
             tr("Turn on/off conversion of degenerate lines to points."), TVP_BOOL, false)
        .checkBox();
    addParam("ConvertPolysToLines", tr("ConvertPolysToLines"),
             tr("Turn on/off conversion of degenerate polys to lines."), TVP_BOOL, false)
        .checkBox();
    addParam("ConvertStripsToPolys", tr("ConvertStripsToPolys"),
             tr("Turn on/off conversion of degenerate strips to polys."), TVP_BOOL, false)
        .checkBox();
    addParam("PointMerging", tr("PointMerging"), tr("Controls whether point merging is performed."),
             TVP_BOOL, true)
        .checkBox();
}

bool TCleanPolyDataFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, true);
}

// The document is unused because the input was read into parameter 0 beforehand.
void TCleanPolyDataFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkCleanPolyData> cleaner;
    // The settings must reach the cleaner before runOnInputModel runs it.
    passCleanSettings(cleaner);
    runOnInputModel(cleaner, "TCleanPolyDataFilter::executeFilter");
}
