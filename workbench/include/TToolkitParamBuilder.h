#ifndef TTOOLKITPARAMBUILDER_H
#define TTOOLKITPARAMBUILDER_H

#include "TVelaParameter.h"
#include "workbench_export.h"

#include <QList>

// Gives one freshly declared parameter its editor, so that a filter's parameter
// table reads as one line per row:
//   addParam("QFactor", tr("QFactor"), tr("..."), TVP_DOUBLE, 0.25).doubleLineEdit(1e-5, 1e6);
class WORKBENCH_EXPORT TToolkitParamBuilder
{
public:
    explicit TToolkitParamBuilder(TVelaParameter* param) : param(param) {}

    TToolkitParamBuilder& label();
    TToolkitParamBuilder& checkBox();
    TToolkitParamBuilder& intLineEdit(int min, int max);
    TToolkitParamBuilder& floatLineEdit(float min, float max);
    TToolkitParamBuilder& doubleLineEdit(double min, double max);
    TToolkitParamBuilder& intComboBox(const QList<TVPComboBoxItem<int>>& items);
    // A slider over the integer range [min, max] that stands for the values
    // [minValue, maxValue].
    TToolkitParamBuilder& intSlider(int min, int max, int step, int page, int minValue,
                                    int maxValue);
    TToolkitParamBuilder& doubleSlider(int min, int max, int step, int page, double minValue,
                                       double maxValue);

    TVelaParameter* get() const { return param; }

private:
    TVelaParameter* param;
};

#endif
