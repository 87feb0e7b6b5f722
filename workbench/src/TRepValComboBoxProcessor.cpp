/*
 * Combo-box editor that fills its items from the parameter's typed item list, stores each item's
 * value as its item data and preselects the flagged item. getValue returns the current item's
 * data. When there is no editor, or no current item, it falls back to the parameter's own value.
 */
#include "TRepValComboBoxProcessor.h"

#include "TVelaNumberText.h"
#include "TVelaParameter.h"

#include <QComboBox>

namespace
{
template <typename T> QVariant itemData(const T& value)
{
    return QVariant::fromValue(value);
}

// Long values are held as 32-bit ints, like the parameter's own value.
template <> QVariant itemData<long>(const long& value)
{
    return QVariant(TVelaNumberText::toInt32(value));
}
} // namespace

TRepValComboBoxProcessor::TRepValComboBoxProcessor(TVelaParameter* param, QObject* parent)
    : TAbstractRepValProcessor(param, parent), comboBox(nullptr), selectedIndex(0)
{
}

template <typename T>
void TRepValComboBoxProcessor::addItems(const QList<TVPComboBoxItem<T>>& items)
{
    for (const TVPComboBoxItem<T>& item : items)
    {
        // If several items are flagged, the last one wins, because each flagged item overwrites
        // selectedIndex with its position.
        if (item.selected)
            selectedIndex = comboBox->count();
        comboBox->addItem(item.text, itemData<T>(item.value));
    }
}

QWidget* TRepValComboBoxProcessor::createWidget(QWidget* parent)
{
    comboBox = new QComboBox(parent);
    // Reset here so that a rebuilt editor does not keep the index from an earlier list.
    selectedIndex = 0;
    switch (param->getParamType())
    {
    case TVP_INT:
        addItems(param->getRepValIntComboBoxItemList());
        break;
    case TVP_LONG:
        addItems(param->getRepValLongComboBoxItemList());
        break;
    case TVP_FLOAT:
        addItems(param->getRepValFloatComboBoxItemList());
        break;
    case TVP_DOUBLE:
        addItems(param->getRepValDoubleComboBoxItemList());
        break;
    case TVP_QSTRING:
        addItems(param->getRepValQStringComboBoxItemList());
        break;
    case TVP_PDGE:
        addItems(param->getRepValPdgeComboBoxItemList());
        break;
    // Other types get an empty box, so getValue falls back to the parameter's value and isChanged
    // reports false.
    default:
        break;
    }
    if (comboBox->count() > 0)
        comboBox->setCurrentIndex(selectedIndex);
    // Connected only now, so opening the editor emits nothing.
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TAbstractRepValProcessor::valueChanged);
    return comboBox;
}

QVariant TRepValComboBoxProcessor::getValue()
{
    if (!comboBox || comboBox->currentIndex() < 0)
        return param->getParamVal();
    return comboBox->currentData();
}

bool TRepValComboBoxProcessor::isChanged() const
{
    return comboBox && comboBox->currentIndex() >= 0;
}
