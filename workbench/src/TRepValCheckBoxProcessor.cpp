/*
 * Check-box editor for a Bool parameter: it records the parameter's value when the box is built
 * and reports a change only when the box differs from that value.
 */
#include "TRepValCheckBoxProcessor.h"

#include "TVelaParameter.h"

#include <QCheckBox>

TRepValCheckBoxProcessor::TRepValCheckBoxProcessor(TVelaParameter* param, QObject* parent)
    : TAbstractRepValProcessor(param, parent), checkBox(nullptr), initiallyChecked(false)
{
}

QVariant TRepValCheckBoxProcessor::getValue()
{
    return checkBox ? QVariant(checkBox->isChecked()) : QVariant();
}

QWidget* TRepValCheckBoxProcessor::createWidget(QWidget* parent)
{
    checkBox = new QCheckBox(parent);
    initiallyChecked = param->getParamValBool();
    checkBox->setChecked(initiallyChecked);
    connect(checkBox, &QCheckBox::stateChanged, this, &TAbstractRepValProcessor::valueChanged);
    return checkBox;
}

bool TRepValCheckBoxProcessor::isChanged() const
{
    // Before createWidget there is no box, so this is false; toggling the box and then back again
    // counts as unchanged.
    return checkBox && checkBox->isChecked() != initiallyChecked;
}
