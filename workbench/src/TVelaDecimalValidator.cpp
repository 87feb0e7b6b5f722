#include "TVelaDecimalValidator.h"

#include "TVelaNumberText.h"

#include <QLocale>

TVelaDecimalValidator::TVelaDecimalValidator(double bottom, double top, int decimals,
                                             QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent), hostMark(QLocale().decimalPoint()),
      hostGroupSeparator(QLocale().groupSeparator())
{
    setLocale(TVelaNumberText::cLocale());
}

bool TVelaDecimalValidator::isSeparator(QChar c) const
{
    // The marks and separators that locales write in numbers, whatever the host's own.
    static const QString marks = QStringLiteral(".,'\u066B\u066C\u2019");
    return marks.contains(c) || c.isSpace() || c == hostMark || c == hostGroupSeparator;
}

bool TVelaDecimalValidator::toCNotation(const QString& text, QString* c) const
{
    *c = text;
    int decimalMarks = 0;
    for (QChar& ch : *c)
    {
        if (ch == QLatin1Char('.') || ch == hostMark)
        {
            ch = QLatin1Char('.');
            ++decimalMarks;
        }
        else if (isSeparator(ch))
        {
            return false;
        }
    }
    return decimalMarks <= 1;
}

QValidator::State TVelaDecimalValidator::validate(QString& input, int& pos) const
{
    QString c;
    if (toCNotation(input, &c))
        return QDoubleValidator::validate(c, pos);
    // Not a number as it stands. Keep it, so the user sees what was typed, unless the
    // rest of it would be refused anyway (a letter, a minus sign below the bounds).
    QString rest;
    for (QChar ch : input)
        if (!isSeparator(ch))
            rest.append(ch);
    return QDoubleValidator::validate(rest, pos) == Invalid ? Invalid : Intermediate;
}

double TVelaDecimalValidator::toDouble(const QString& text) const
{
    QString c;
    return toCNotation(text, &c) ? c.toDouble() : 0.0;
}

float TVelaDecimalValidator::toFloat(const QString& text) const
{
    QString c;
    return toCNotation(text, &c) ? c.toFloat() : 0.0f;
}
