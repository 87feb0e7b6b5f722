/*
 * Records how a parameter is shown. Each method sets the representation type on the wrapped
 * parameter, hands any bounds, items or slider settings to the matching setter, then returns the
 * builder itself so calls can be chained after TToolkitFilter::addParam. label and checkBox take
 * no settings.
 */
#include "TToolkitParamBuilder.h"

TToolkitParamBuilder& TToolkitParamBuilder::label()
{
    param->setRepType(TVP_REP_LABEL);
    return *this;
}

TToolkitParamBuilder& TToolkitParamBuilder::checkBox()
{
    param->setRepType(TVP_REP_CHECK_BOX);
    return *this;
}

TToolkitParamBuilder& TToolkitParamBuilder::intLineEdit(int min, int max)
{
    param->setRepType(TVP_REP_LINE_EDIT);
    param->setRepValIntLineEdit(min, max);
    return *this;
}

TToolkitParamBuilder& TToolkitParamBuilder::floatLineEdit(float min, float max)
{
    param->setRepType(TVP_REP_LINE_EDIT);
    param->setRepValFloatLineEdit(min, max);
    return *this;
}

TToolkitParamBuilder& TToolkitParamBuilder::doubleLineEdit(double min, double max)
{
    param->setRepType(TVP_REP_LINE_EDIT);
    param->setRepValDoubleLineEdit(min, max);
    return *this;
}

TToolkitParamBuilder& TToolkitParamBuilder::intComboBox(const QList<TVPComboBoxItem<int>>& items)
{
    param->setRepType(TVP_REP_COMBO_BOX);
    param->setRepValIntComboBoxItemList(items);
    return *this;
}

TToolkitParamBuilder& TToolkitParamBuilder::intSlider(int min, int max, int step, int page,
                                                      int minValue, int maxValue)
{
    param->setRepType(TVP_REP_SLIDER);
    param->setRepValIntSlider(min, max, step, page, minValue, maxValue);
    return *this;
}

// Slider positions and steps stay integers even for double values; only the value range is double.
TToolkitParamBuilder& TToolkitParamBuilder::doubleSlider(int min, int max, int step, int page,
                                                         double minValue, double maxValue)
{
    param->setRepType(TVP_REP_SLIDER);
    param->setRepValDoubleSlider(min, max, step, page, minValue, maxValue);
    return *this;
}
