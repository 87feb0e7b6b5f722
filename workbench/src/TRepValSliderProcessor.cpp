/*
 * Maps a numeric parameter onto a QSlider and back. createWidget reads the slider constraint into
 * the cached ends and steps, places the slider at the position of the current value, and keeps a
 * label showing the value that the current position stands for. positionOfValue and
 * valueOfPosition are the two linear mappings between the slider range and the value range, and
 * both depend on the ends that readConstraint caches. When the constraint cannot be mapped, the
 * slider is disabled and getValue hands back the stored value of a numeric parameter unchanged.
 */
#include "TRepValSliderProcessor.h"

#include "TVelaNumberText.h"
#include "TVelaParameter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

TRepValSliderProcessor::TRepValSliderProcessor(TVelaParameter* param, QObject* parent)
    : TAbstractRepValProcessor(param, parent), slider(nullptr), valueLabel(nullptr),
      mappable(false), initialPosition(0), sliderMin(0), sliderMax(0), singleStep(0), pageStep(0),
      intMin(0), intMax(0), floatMin(0.0f), floatMax(0.0f), doubleMin(0.0), doubleMax(0.0)
{
}

QWidget* TRepValSliderProcessor::createWidget(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    valueLabel = new QLabel(box);
    valueLabel->setMinimumWidth(32);
    slider = new QSlider(Qt::Horizontal, box);
    layout->addWidget(valueLabel);
    layout->addWidget(slider);

    mappable = readConstraint();
    if (!mappable)
    {
        // Nothing to map onto: show the value and let nothing be edited.
        slider->setEnabled(false);
        valueLabel->setText(valueText(param->getParamVal()));
        return box;
    }
    slider->setRange(sliderMin, sliderMax);
    slider->setSingleStep(singleStep);
    slider->setPageStep(pageStep);
    // Connected before setValue so the label follows the first placement; setValue clamps a
    // position outside the range to its nearest end.
    connect(slider, &QSlider::valueChanged, this, &TRepValSliderProcessor::handleValueChanged);
    slider->setValue(positionOfValue());
    // The starting position, after any clamping, is what isChanged compares against.
    initialPosition = slider->value();
    // setValue is silent when the position does not move.
    handleValueChanged(initialPosition);
    // Connected only now, so placing the slider at its start emits no valueChanged to the owner.
    connect(slider, &QSlider::valueChanged, this, &TAbstractRepValProcessor::valueChanged);
    return box;
}

template <typename T> bool TRepValSliderProcessor::readSteps(const TVPSlider<T>& c)
{
    sliderMin = c.sliderMin;
    sliderMax = c.sliderMax;
    singleStep = c.singleStep;
    pageStep = c.pageStep;
    // Equal ends on either side would make one of the two mappings divide by zero.
    return sliderMin != sliderMax && c.valueMin != c.valueMax;
}

bool TRepValSliderProcessor::readConstraint()
{
    switch (param->getParamType())
    {
    case TVP_INT:
    {
        const TVPSlider<int> c = param->getRepValIntSlider();
        intMin = c.valueMin;
        intMax = c.valueMax;
        return readSteps(c);
    }
    case TVP_LONG:
    {
        const TVPSlider<long> c = param->getRepValLongSlider();
        intMin = TVelaNumberText::toInt32(c.valueMin);
        intMax = TVelaNumberText::toInt32(c.valueMax);
        // Long values are 32-bit: ends that clamp to one value cannot be mapped.
        return readSteps(c) && intMin != intMax;
    }
    case TVP_FLOAT:
    {
        const TVPSlider<float> c = param->getRepValFloatSlider();
        floatMin = c.valueMin;
        floatMax = c.valueMax;
        return readSteps(c);
    }
    case TVP_DOUBLE:
    {
        const TVPSlider<double> c = param->getRepValDoubleSlider();
        doubleMin = c.valueMin;
        doubleMax = c.valueMax;
        return readSteps(c);
    }
    default:
        return false;
    }
}

// Integer mappings divide truncating towards zero; the products are formed in 64
// bits so that wide ranges cannot overflow.
int TRepValSliderProcessor::positionOfValue() const
{
    switch (param->getParamType())
    {
    case TVP_INT:
    case TVP_LONG:
    {
        const qint64 value = param->getParamType() == TVP_INT
                                 ? param->getParamValInt()
                                 : TVelaNumberText::toInt32(param->getParamValLong());
        // Example: value 7 with value range 0..10 and slider range 0..100 gives 0 + 100 * 7 / 10 =
        // 70.
        const qint64 p = sliderMin + (qint64(sliderMax) - sliderMin) * (value - intMin) /
                                         (qint64(intMax) - intMin);
        return TVelaNumberText::toInt32(p);
    }
    case TVP_FLOAT:
    {
        const float value = param->getParamValFloat();
        // Example: value 0.5 in 0..2 on slider 0..100 gives 0.5 * 100 / 2 + 0 = 25.
        const float p = (value - floatMin) * static_cast<float>(qint64(sliderMax) - sliderMin) /
                            (floatMax - floatMin) +
                        static_cast<float>(sliderMin);
        return TVelaNumberText::truncateToInt(p);
    }
    case TVP_DOUBLE:
    {
        const double value = param->getParamValDouble();
        const double p = (value - doubleMin) * static_cast<double>(qint64(sliderMax) - sliderMin) /
                             (doubleMax - doubleMin) +
                         static_cast<double>(sliderMin);
        return TVelaNumberText::truncateToInt(p);
    }
    default:
        return sliderMin;
    }
}

QVariant TRepValSliderProcessor::valueOfPosition(int position) const
{
    switch (param->getParamType())
    {
    case TVP_INT:
    case TVP_LONG:
    {
        // The inverse of the integer mapping in positionOfValue: position 70 on slider 0..100 with
        // values 0..10 gives 0 + 10 * 70 / 100 = 7.
        const qint64 v = intMin + (qint64(intMax) - intMin) * (qint64(position) - sliderMin) /
                                      (qint64(sliderMax) - sliderMin);
        return QVariant(TVelaNumberText::toInt32(v));
    }
    case TVP_FLOAT:
        // Example: position 25 on slider 0..100 with values 0..2 gives 2 * 25 / 100 + 0 = 0.5.
        return QVariant((floatMax - floatMin) * static_cast<float>(qint64(position) - sliderMin) /
                            static_cast<float>(qint64(sliderMax) - sliderMin) +
                        floatMin);
    case TVP_DOUBLE:
        return QVariant((doubleMax - doubleMin) *
                            static_cast<double>(qint64(position) - sliderMin) /
                            static_cast<double>(qint64(sliderMax) - sliderMin) +
                        doubleMin);
    default:
        return QVariant();
    }
}

QVariant TRepValSliderProcessor::getValue()
{
    if (!slider)
        return QVariant();
    // Any type from TVP_INT to TVP_DOUBLE in enum order counts as numeric here and returns its
    // stored value; other types return an invalid QVariant.
    if (!mappable)
        return param->getParamType() >= TVP_INT && param->getParamType() <= TVP_DOUBLE
                   ? param->getParamVal()
                   : QVariant();
    return valueOfPosition(slider->value());
}

bool TRepValSliderProcessor::isChanged() const
{
    // An unmapped slider never reports a change, since its position stands for no value.
    return slider && mappable && slider->value() != initialPosition;
}

void TRepValSliderProcessor::handleValueChanged(int value)
{
    if (valueLabel)
        valueLabel->setText(valueText(valueOfPosition(value)));
}

QString TRepValSliderProcessor::valueText(const QVariant& value) const
{
    switch (param->getParamType())
    {
    case TVP_INT:
    case TVP_LONG:
        return QString::number(value.toInt());
    case TVP_FLOAT:
        // Six significant digits for Float and Double, the same as the line edit's display.
        return QString::number(value.toFloat(), 'g', 6);
    case TVP_DOUBLE:
        return QString::number(value.toDouble(), 'g', 6);
    default:
        return QString();
    }
}
