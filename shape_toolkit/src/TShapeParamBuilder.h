#ifndef TSHAPEPARAMBUILDER_H
#define TSHAPEPARAMBUILDER_H

#include "TVelaParameter.h"

#include <QList>

// Gives one freshly declared parameter its editor, so that a filter's parameter
// table reads as one line per row:
//   addParam("QFactor", tr("QFactor"), tr("..."), TVP_DOUBLE, 0.25).doubleLineEdit(1e-5, 1e6);
class TShapeParamBuilder
{
public:
    explicit TShapeParamBuilder(TVelaParameter* param) : param(param) {}

    TShapeParamBuilder& label();
    TShapeParamBuilder& checkBox();
    TShapeParamBuilder& intLineEdit(int min, int max);
    TShapeParamBuilder& doubleLineEdit(double min, double max);
    TShapeParamBuilder& intSlider(int sliderMin, int sliderMax, int singleStep, int pageStep,
                                  int valueMin, int valueMax);
    TShapeParamBuilder& doubleSlider(int sliderMin, int sliderMax, int singleStep, int pageStep,
                                     double valueMin, double valueMax);
    TShapeParamBuilder& intComboBox(const QList<TVPComboBoxItem<int>>& items);

    TVelaParameter* get() const { return param; }

private:
    TVelaParameter* param;
};

#endif
