#ifndef TREPVALSLIDERPROCESSOR_H
#define TREPVALSLIDERPROCESSOR_H

#include "TAbstractRepValProcessor.h"
#include "TVelaParameter.h"

#include <QtGlobal>

class QLabel;
class QSlider;

// A slider with a value label for Int, Long, Float and Double parameters; the
// slider's integer range stands for the value range of the parameter's constraint.
class TRepValSliderProcessor : public TAbstractRepValProcessor
{
    Q_OBJECT

public:
    TRepValSliderProcessor(TVelaParameter* param, QObject* parent);

    QVariant getValue() override;
    QWidget* createWidget(QWidget* parent) override;
    bool isChanged() const override;

public slots:
    void handleValueChanged(int value);

private:
    // Reads the constraint; false when the type has no slider or the ends are
    // equal, so no mapping exists.
    bool readConstraint();
    // Takes the slider's range and steps; false when either pair of ends is equal.
    template <typename T> bool readSteps(const TVPSlider<T>& c);
    int positionOfValue() const;
    QVariant valueOfPosition(int position) const;
    QString valueText(const QVariant& value) const;

    QSlider* slider;
    QLabel* valueLabel;
    bool mappable;
    int initialPosition;
    int sliderMin;
    int sliderMax;
    int singleStep;
    int pageStep;
    qint32 intMin;
    qint32 intMax;
    float floatMin;
    float floatMax;
    double doubleMin;
    double doubleMax;
};

#endif
