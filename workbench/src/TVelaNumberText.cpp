/*
 * Stateless number helpers for the parameter editors: clamping into 32-bit and int ranges, and
 * converting float to double without the process locale.
 */
#include "TVelaNumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

QLocale TVelaNumberText::cLocale()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

qint32 TVelaNumberText::toInt32(qint64 v)
{
    // Out-of-range values saturate, for example 5000000000 gives 2147483647 and -5000000000 gives
    // -2147483648.
    if (v < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    if (v > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(v);
}

int TVelaNumberText::truncateToInt(double v)
{
    // NaN has to be tested first: every comparison with NaN is false, so it would otherwise reach
    // the cast, which is undefined for NaN.
    if (std::isnan(v))
        return 0;
    // Values at or beyond the bounds saturate, for example 3e9 gives the int maximum; values
    // inside the bounds truncate in the cast, so -2.7 gives -2.
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

double TVelaNumberText::floatToDouble(float v)
{
    // to_chars/from_chars ignore the process locale, which Qt sets from the system.
    char text[64];
    // Writes the shortest text that reads back as the same float, for example "0.1" for 0.1f, so
    // parsing it as a double gives 0.1 and not 0.100000001490116.
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), v);
    // If formatting fails, result stays as the plain widened float.
    double result = static_cast<double>(v);
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, result);
    return result;
}
