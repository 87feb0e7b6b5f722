/*
 * Builds and reads a QLineEdit for one parameter. createWidget fills the edit from the parameter's
 * current value, picks a validator from the parameter type and its line-edit bounds, and records
 * the starting text. getValue parses the current text back by the same type, while isChanged
 * compares against that starting text and hasAcceptableInput asks the validator. Until
 * createWidget has run, getValue returns an invalid QVariant, isChanged is false and
 * hasAcceptableInput is true.
 */
#include "TRepValLineEditProcessor.h"

#include "TVelaDecimalValidator.h"
#include "TVelaParameter.h"
#include "TVelaNumberText.h"

#include <QIntValidator>
#include <QLineEdit>

TRepValLineEditProcessor::TRepValLineEditProcessor(TVelaParameter* param, QObject* parent)
    : TAbstractRepValProcessor(param, parent), lineEdit(nullptr), decimalValidator(nullptr)
{
}

QWidget* TRepValLineEditProcessor::createWidget(QWidget* parent)
{
    lineEdit = new QLineEdit(parent);
    QValidator* validator = nullptr;
    switch (param->getParamType())
    {
    case TVP_INT:
    {
        const TVPLineEdit<int> bounds = param->getRepValIntLineEdit();
        lineEdit->setText(QString::number(param->getParamValInt()));
        validator = new QIntValidator(bounds.min, bounds.max, lineEdit);
        break;
    }
    case TVP_LONG:
    {
        const TVPLineEdit<long> bounds = param->getRepValLongLineEdit();
        // Long values are shown and bounded as 32-bit numbers through TVelaNumberText::toInt32,
        // since QIntValidator takes int bounds.
        lineEdit->setText(QString::number(TVelaNumberText::toInt32(param->getParamValLong())));
        validator = new QIntValidator(TVelaNumberText::toInt32(bounds.min),
                                      TVelaNumberText::toInt32(bounds.max), lineEdit);
        break;
    }
    case TVP_FLOAT:
    {
        const TVPLineEdit<float> bounds = param->getRepValFloatLineEdit();
        // Shown with six significant digits, so 3.14159265f appears as 3.14159.
        lineEdit->setText(QString::number(param->getParamValFloat(), 'g', 6));
        // Bounds by their shortest decimal text, so that a float bound such as 0.1
        // can itself be typed.
        decimalValidator =
            new TVelaDecimalValidator(TVelaNumberText::floatToDouble(bounds.min),
                                      TVelaNumberText::floatToDouble(bounds.max), 8, lineEdit);
        validator = decimalValidator;
        break;
    }
    case TVP_DOUBLE:
    {
        const TVPLineEdit<double> bounds = param->getRepValDoubleLineEdit();
        lineEdit->setText(QString::number(param->getParamValDouble(), 'g', 6));
        decimalValidator = new TVelaDecimalValidator(bounds.min, bounds.max, 8, lineEdit);
        validator = decimalValidator;
        break;
    }
    case TVP_QSTRING:
        lineEdit->setText(param->getParamValQString());
        break;
    default:
        break;
    }
    // QString and other types get no validator, so any text is accepted for them.
    if (validator)
    {
        validator->setLocale(TVelaNumberText::cLocale());
        lineEdit->setValidator(validator);
    }
    // Taken after setText and before the connect below, so filling the edit emits no valueChanged
    // and isChanged starts false.
    initialText = lineEdit->text();
    connect(lineEdit, &QLineEdit::textChanged, this, &TAbstractRepValProcessor::valueChanged);
    return lineEdit;
}

QVariant TRepValLineEditProcessor::getValue()
{
    if (!lineEdit)
        return QVariant();
    const QString text = lineEdit->text();
    switch (param->getParamType())
    {
    case TVP_INT:
        return QVariant(text.toInt(nullptr, 10));
    case TVP_LONG:
        // Parsed as 64-bit first, then converted by toInt32, in the same way createWidget showed
        // the value.
        return QVariant(TVelaNumberText::toInt32(text.toLongLong(nullptr, 10)));
    case TVP_FLOAT:
        // decimalValidator is set here because createWidget made one for Float and Double and
        // lineEdit is non-null; a text with no number reads as 0.
        return QVariant(decimalValidator->toFloat(text));
    case TVP_DOUBLE:
        return QVariant(decimalValidator->toDouble(text));
    case TVP_QSTRING:
        // Surrounding whitespace is dropped from string values.
        return QVariant(text.trimmed());
    default:
        return QVariant();
    }
}

bool TRepValLineEditProcessor::isChanged() const
{
    return lineEdit && lineEdit->text() != initialText;
}

bool TRepValLineEditProcessor::hasAcceptableInput() const
{
    return !lineEdit || !lineEdit->validator() || lineEdit->hasAcceptableInput();
}
