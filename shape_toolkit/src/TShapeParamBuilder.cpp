/*
 * Each method gives the wrapped parameter one editor kind: it sets the representation type first,
 * then the range or item list that goes with it. It returns the builder, so one call can follow
 * addParam on the same line. The builder only points at the parameter and never deletes it.
 */
#include "TShapeParamBuilder.h"

TShapeParamBuilder& TShapeParamBuilder::label()
{
    param->setRepType(TVP_REP_LABEL);
    return *this;
}

TShapeParamBuilder& TShapeParamBuilder::checkBox()
{
    param->setRepType(TVP_REP_CHECK_BOX);
    return *this;
}

TShapeParamBuilder& TShapeParamBuilder::intLineEdit(int min, int max)
{
    // Int and double line edits share one representation type; the range setter called next tells
    // them apart.
    param->setRepType(TVP_REP_LINE_EDIT);
    param->setRepValIntLineEdit(min, max);
    return *this;
}

TShapeParamBuilder& TShapeParamBuilder::doubleLineEdit(double min, double max)
{
    param->setRepType(TVP_REP_LINE_EDIT);
    param->setRepValDoubleLineEdit(min, max);
    return *this;
}

TShapeParamBuilder& TShapeParamBuilder::intSlider(int sliderMin, int sliderMax, int singleStep,
                                                  int pageStep, int valueMin, int valueMax)
{
    // Slider positions are integers; the value range is given separately, so one slider can cover
    // a range such as 0.0 to 18.0.
    param->setRepType(TVP_REP_SLIDER);
    param->setRepValIntSlider(sliderMin, sliderMax, singleStep, pageStep, valueMin, valueMax);
    return *this;
}

TShapeParamBuilder& TShapeParamBuilder::doubleSlider(int sliderMin, int sliderMax, int singleStep,
                                                     int pageStep, double valueMin, double valueMax)
{
    param->setRepType(TVP_REP_SLIDER);
    param->setRepValDoubleSlider(sliderMin, sliderMax, singleStep, pageStep, valueMin, valueMax);
    return *this;
}

TShapeParamBuilder& TShapeParamBuilder::intComboBox(const QList<TVPComboBoxItem<int>>& items)
{
    param->setRepType(TVP_REP_COMBO_BOX);
    param->setRepValIntComboBoxItemList(items);
    return *this;
}
