#ifndef TVELADECIMALVALIDATOR_H
#define TVELADECIMALVALIDATOR_H

#include <QChar>
#include <QDoubleValidator>
#include <QString>

// A QDoubleValidator in C notation (bounds, decimals, scientific notation) that also
// takes the host locale's decimal mark where C has '.'. Internal.
//
// A text holding a second decimal mark or any group or other separator is not a number
// in any locale: it stays in the edit as intermediate input, so a typed mark or separator
// is never dropped while the digits around it turn into another number.
class TVelaDecimalValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    TVelaDecimalValidator(double bottom, double top, int decimals, QObject* parent);

    State validate(QString& input, int& pos) const override;

    // The number the text shows; 0 when it shows none.
    double toDouble(const QString& text) const;
    float toFloat(const QString& text) const;

private:
    // The text with '.' for its one decimal mark; false when it holds a second mark or
    // a separator.
    bool toCNotation(const QString& text, QString* c) const;
    bool isSeparator(QChar c) const;

    QChar hostMark;
    QChar hostGroupSeparator;
};

#endif
