/*
 * Point-to-point ICP filter: it moves the active model onto another visible model, makes the moved
 * copy its only result, and logs the run time in milliseconds.
 */
#include "TPclICPAlignmentFilter.h"

#include "TVelaParameter.h"

#include <QElapsedTimer>

TPclICPAlignmentFilter::TPclICPAlignmentFilter(QObject* parent) : TCloudFilter(parent)
{
    setFilterTexts(tr("PclICPAlignmentFilter"), 2, tr("Align PolyData by PCL ICP"),
                   tr("Do Align PolyData by PCL ICP"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("PolyData to be aligned.")).label();
    addModelParam("Target", tr("Target"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
    addPointToPointSettings(4.0, 300, 8.0, 200);
}

bool TPclICPAlignmentFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveAndOtherVisibleModel(doc);
}

void TPclICPAlignmentFilter::executeFilter(TVelaDocument*)
{
    const char* function = "TPclICPAlignmentFilter::executeFilter";
    QElapsedTimer timer;
    timer.start();
    TVDPolyDataGroupElement moved;
    // 2 is the index of the first setting, right after the two model parameters; no result is
    // added when the alignment fails.
    if (alignPointToPoint(2, moved, function))
        appendPdgeResult(moved, function);
    qDebug("%s(): %d milisec", function, static_cast<int>(timer.elapsed()));
}
