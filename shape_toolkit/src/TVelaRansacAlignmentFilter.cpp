/*
 * Model variant of RANSAC alignment: readModels and alignModels get false, and the base's RANSAC
 * parameters are added with 0.2.
 */
#include "TVelaRansacAlignmentFilter.h"

TVelaRansacAlignmentFilter::TVelaRansacAlignmentFilter(QObject* parent)
    : TRansacAlignmentBase(parent)
{
    setFilterTexts(tr("VelaRansacAlignmentFilter"), 2, tr("Align PolyData by RANSAC"),
                   tr("Align PolyData using RANSAC for model (long)"));
    addRansacParams(0.2);
}

bool TVelaRansacAlignmentFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readModels(doc, false);
}

void TVelaRansacAlignmentFilter::executeFilter(TVelaDocument*)
{
    alignModels(false, "TVelaRansacAlignmentFilter::executeFilter");
}
