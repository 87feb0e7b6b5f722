/*
 * Declares the check-box row editor, which remembers its box and the state it opened with.
 */
#ifndef TREPVALCHECKBOXPROCESSOR_H
#define TREPVALCHECKBOXPROCESSOR_H

#include "TAbstractRepValProcessor.h"

class QCheckBox;

// A check box for a Bool parameter.
class TRepValCheckBoxProcessor : public TAbstractRepValProcessor
{
    Q_OBJECT

public:
    TRepValCheckBoxProcessor(TVelaParameter* param, QObject* parent);

    QVariant getValue() override;
    QWidget* createWidget(QWidget* parent) override;
    bool isChanged() const override;

private:
    QCheckBox* checkBox;
    // Set by createWidget from the parameter's value.
    bool initiallyChecked;
};

#endif
