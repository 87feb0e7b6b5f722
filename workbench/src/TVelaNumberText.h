#ifndef TVELANUMBERTEXT_H
#define TVELANUMBERTEXT_H

#include <QLocale>
#include <QtGlobal>

// Number conversions shared by the parameter editors. Internal.
class TVelaNumberText
{
public:
    TVelaNumberText() = delete;

    // The C locale without group separators: editors write numbers the same way
    // whatever the system locale is, and read them so (Float and Double editors also
    // take the host's decimal mark, TVelaDecimalValidator).
    static QLocale cLocale();
    // Long parameters hold 32-bit values; wider values are clamped.
    static qint32 toInt32(qint64 v);
    // Truncates towards zero, clamped into the int range; NaN gives 0.
    static int truncateToInt(double v);
    // The double with the float's shortest decimal text (0.1f gives 0.1).
    static double floatToDouble(float v);
};

#endif
