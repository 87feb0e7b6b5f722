#ifndef TREPVALLINEEDITPROCESSOR_H
#define TREPVALLINEEDITPROCESSOR_H

#include "TAbstractRepValProcessor.h"

#include <QString>

class QLineEdit;

// A line edit for Int, Long, Float, Double and QString parameters; numbers are
// validated against the parameter's line-edit bounds in the C locale.
class TRepValLineEditProcessor : public TAbstractRepValProcessor
{
    Q_OBJECT

public:
    TRepValLineEditProcessor(TVelaParameter* param, QObject* parent);

    QVariant getValue() override;
    QWidget* createWidget(QWidget* parent) override;
    bool isChanged() const override;
    bool hasAcceptableInput() const override;

private:
    QLineEdit* lineEdit;
    QString initialText;
};

#endif
