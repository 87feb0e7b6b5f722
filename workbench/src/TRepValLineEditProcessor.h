#ifndef TREPVALLINEEDITPROCESSOR_H
#define TREPVALLINEEDITPROCESSOR_H

#include "TAbstractRepValProcessor.h"

#include <QString>

class QLineEdit;
class TVelaDecimalValidator;

// A line edit for Int, Long, Float, Double and QString parameters; numbers are
// validated against the parameter's line-edit bounds in C notation, and Float and
// Double take the host locale's decimal mark as well as '.'.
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
    TVelaDecimalValidator* decimalValidator; // Float and Double only
    QString initialText;
};

#endif
