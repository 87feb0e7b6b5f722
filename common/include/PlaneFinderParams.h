#ifndef PLANEFINDERPARAMS_H
#define PLANEFINDERPARAMS_H

#include "TToolkitParamBuilder.h"

#include <QCoreApplication>
#include <QString>
#include <QVariant>

// The plane finder's settings as every filter that runs it declares them, right after
// its model: keys, source texts, types, defaults and editors. Header only, so that the
// shape toolkit's plane filters and the workflow toolkit's bottom-plane filters share
// this one table without linking each other. Each filter translates the texts in its
// own class context; lupdate cannot see them there, so the .ts files carry them under
// every such context.
namespace PlaneFinderParams
{
inline constexpr const char* InlierThreshold = "InlierThreshold";
inline constexpr const char* MinimumInlierPoints = "MinimumInlierPoints";
inline constexpr const char* FindMultiplePlanes = "FindMultiplePlanes";
inline constexpr const char* InlierShareRatio = "InlierShareRatio";

struct Row
{
    const char* key;
    const char* dispName;
    const char* desc;
    TVPParamType type;
    // The default, for the bool and the int rows as well.
    double value;
    // The line edit's bounds; a bool row has a check box.
    double min;
    double max;
};

inline constexpr Row rows[] = {
    {InlierThreshold, "InlierThreshold",
     "Specify a threshold.A point is regarded as an inlier for the plane fitting if its "
     "distance is shorter than this parameter.",
     TVP_DOUBLE, 0.2, 0.0, 100000000.0},
    {MinimumInlierPoints, "MinimumInlierPoints",
     "Specify the minimum numbers of inliers for a plane.", TVP_INT, 6, 0, 100000000},
    {FindMultiplePlanes, "FindMultiplePlanes", "Specify whether it finds multiple planes or not.",
     TVP_BOOL, 0, 0, 0},
    {InlierShareRatio, "InlierShareRatio", "InlierShareRatio - long desc", TVP_DOUBLE, 0.9, 0.0,
     1.0},
};

// Appends the rows in their order through `addParam`, a filter's
// TToolkitFilter::addParam (passed as a lambda, since it is protected), with the texts
// translated in `context`.
template <typename AddParam> void addRows(AddParam&& addParam, const char* context)
{
    for (const Row& row : rows)
    {
        const QString dispName = QCoreApplication::translate(context, row.dispName);
        const QString desc = QCoreApplication::translate(context, row.desc);
        switch (row.type)
        {
        case TVP_BOOL:
            addParam(row.key, dispName, desc, row.type, QVariant(row.value != 0.0)).checkBox();
            break;
        case TVP_INT:
            addParam(row.key, dispName, desc, row.type, QVariant(static_cast<int>(row.value)))
                .intLineEdit(static_cast<int>(row.min), static_cast<int>(row.max));
            break;
        default:
            addParam(row.key, dispName, desc, row.type, QVariant(row.value))
                .doubleLineEdit(row.min, row.max);
            break;
        }
    }
}
} // namespace PlaneFinderParams

#endif
