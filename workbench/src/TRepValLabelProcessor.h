#ifndef TREPVALLABELPROCESSOR_H
#define TREPVALLABELPROCESSOR_H

#include "TAbstractRepValProcessor.h"

// A read-only text of the value; never written back.
class TRepValLabelProcessor : public TAbstractRepValProcessor
{
    Q_OBJECT

public:
    TRepValLabelProcessor(TVelaParameter* param, QObject* parent);

    QVariant getValue() override;
    QWidget* createWidget(QWidget* parent) override;

    // The label text of a parameter's value, by its type.
    static QString valueText(const TVelaParameter* param);
};

#endif
