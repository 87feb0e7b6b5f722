/*
 * Marker variant of RANSAC alignment: readModels and alignModels get true, and the base's RANSAC
 * parameters are added with 2.54 where the model variant uses 0.2.
 */
#include "TVelaMarkerRansacAlignmentFilter.h"

TVelaMarkerRansacAlignmentFilter::TVelaMarkerRansacAlignmentFilter(QObject* parent)
    : TRansacAlignmentBase(parent)
{
    // The second category is 0, not the display order's hundreds.
    setFilterTexts(tr("VelaMarkerRansacAlignmentFilter"), 0,
                   tr("Align PolyData by RANSAC for markers"),
                   tr("Align PolyData using RANSAC for markers (long)"));
    addRansacParams(2.54);
}

bool TVelaMarkerRansacAlignmentFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readModels(doc, true);
}

void TVelaMarkerRansacAlignmentFilter::executeFilter(TVelaDocument*)
{
    alignModels(true, "TVelaMarkerRansacAlignmentFilter::executeFilter");
}
