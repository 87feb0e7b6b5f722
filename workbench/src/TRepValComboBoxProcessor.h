#ifndef TREPVALCOMBOBOXPROCESSOR_H
#define TREPVALCOMBOBOXPROCESSOR_H

#include "TAbstractRepValProcessor.h"
#include "TVelaParameter.h"

class QComboBox;

// A combo box over the parameter's item list; each item carries its value.
class TRepValComboBoxProcessor : public TAbstractRepValProcessor
{
    Q_OBJECT

public:
    TRepValComboBoxProcessor(TVelaParameter* param, QObject* parent);

    QVariant getValue() override;
    QWidget* createWidget(QWidget* parent) override;
    // An item's value is exact and stands for what the operator sees, also for the
    // flagged item of a parameter whose filter set no value: any current item counts.
    bool isChanged() const override;

private:
    template <typename T> void addItems(const QList<TVPComboBoxItem<T>>& items);

    QComboBox* comboBox;
    int selectedIndex;
};

#endif
