#ifndef TEXTLEXER_H
#define TEXTLEXER_H

// Words, lines and numbers of text file formats, read as the C library reads them in
// the C locale whatever locale the application runs in. Every grammar of the tree
// reads its text through here and states once which characters separate its words.

#include <cerrno>
#include <cmath>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <string_view>
#include <vector>

namespace TextLexer
{
// The characters a format separates words by.
class Blanks
{
public:
    constexpr explicit Blanks(std::string_view set) : table()
    {
        for (char c : set)
            table[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool has(char c) const { return table[static_cast<unsigned char>(c)]; }

private:
    bool table[256];
};

// What isspace takes in the C locale, and so what strtod, strtol and a C++ stream
// skip before a number.
inline constexpr Blanks cSpace(" \t\n\v\f\r");

// A number read from the start of a text: the value, how many characters the C
// library took (0 when the text starts with no number, as when its end pointer stays
// at the start) and whether the value was out of range (ERANGE).
template <typename T> struct Number
{
    T value{};
    std::size_t length = 0;
    bool outOfRange = false;
    explicit operator bool() const { return length > 0; }
};

namespace detail
{
inline locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// A character the C library's number conversions can take after the white space
// before a number: digits, signs, the point, exponent and hexadecimal letters, the
// letters of "inf", "infinity" and "nan" and the characters of "nan(...)".
constexpr bool inNumber(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '-' || c == '_' || c == '(' || c == ')';
}

// Calls convert(const char* start, char** end) on a NUL-terminated copy of the part
// of text the conversion can reach, so text need not end in NUL and the copy stays as
// short as the number.
template <typename T, typename Convert> Number<T> convert(std::string_view text, Convert convert)
{
    std::size_t reach = 0;
    while (reach < text.size() && cSpace.has(text[reach]))
        ++reach;
    while (reach < text.size() && inNumber(text[reach]))
        ++reach;
    char small[64];
    std::string large;
    char* start = small;
    if (reach < sizeof small)
    {
        if (reach > 0)
            std::memcpy(small, text.data(), reach);
        small[reach] = '\0';
    }
    else
    {
        large.assign(text.data(), reach);
        start = &large[0];
    }
    const int saved = errno;
    errno = 0;
    char* end = start;
    Number<T> number;
    number.value = convert(start, &end);
    number.outOfRange = errno == ERANGE;
    number.length = std::size_t(end - start);
    errno = saved;
    if (number.length == 0)
        number = Number<T>();
    return number;
}
} // namespace detail

// strtod in the C locale: white space, a sign, decimal or hexadecimal digits with an
// optional point and exponent, "inf", "infinity", "nan" and "nan(...)" in any case.
inline Number<double> toDouble(std::string_view text)
{
    return detail::convert<double>(text, [](const char* s, char** end)
                                   { return strtod_l(s, end, detail::cLocale()); });
}

// strtof in the C locale.
inline Number<float> toFloat(std::string_view text)
{
    return detail::convert<float>(text, [](const char* s, char** end)
                                  { return strtof_l(s, end, detail::cLocale()); });
}

// strtol in the C locale (base 0 takes "0x" as hexadecimal and a leading 0 as octal);
// out of range the value is LONG_MIN or LONG_MAX, as strtol gives.
inline Number<long> toLong(std::string_view text, int base = 10)
{
    return detail::convert<long>(text, [base](const char* s, char** end)
                                 { return strtol_l(s, end, base, detail::cLocale()); });
}

// strtoul in the C locale; a minus sign negates in unsigned arithmetic, as strtoul does.
inline Number<unsigned long> toUnsignedLong(std::string_view text, int base = 10)
{
    return detail::convert<unsigned long>(text, [base](const char* s, char** end)
                                          { return strtoul_l(s, end, base, detail::cLocale()); });
}

// atof, atoi: the number a word starts with, 0 when it starts with none. atoi gives
// strtol's value cut to an int.
inline double leadingDouble(std::string_view text)
{
    return toDouble(text).value;
}
inline int leadingInt(std::string_view text)
{
    return static_cast<int>(toLong(text).value);
}

// How many characters a C++ stream's operator>> in the classic locale takes for a
// floating-point value after the white space it skips: a sign, digits, one point, and
// an exponent letter after at least one digit with its own sign and digits. It takes
// no hexadecimal form, "inf" or "nan"; it fails (no value) when what it took is no
// complete number for strtod, or overflows.
inline std::size_t streamFloatReach(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits && i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    return i;
}

// A floating-point value as a C++ stream reads it into a double (or, with strtof, a
// float) in the classic locale: the text it takes must be one whole number for strtod
// and in range; overflow fails the stream. `text` starts after the skipped white space.
template <typename T> Number<T> streamFloat(std::string_view text)
{
    const std::size_t reach = streamFloatReach(text);
    const std::string_view taken = text.substr(0, reach);
    Number<T> number;
    if constexpr (sizeof(T) == sizeof(float))
        number = toFloat(taken);
    else
    {
        const Number<double> wide = toDouble(taken);
        number.value = T(wide.value);
        number.length = wide.length;
        number.outOfRange = wide.outOfRange;
    }
    if (reach == 0 || number.length != reach || std::isinf(number.value))
        return Number<T>();
    return number;
}

namespace detail
{
// How many characters a C++ stream takes for a whole number: a sign and decimal digits.
inline std::size_t streamWholeReach(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    return i == digitsFrom ? 0 : i;
}

template <typename T, typename Convert>
Number<T> streamWhole(std::string_view text, Convert convert)
{
    const std::size_t reach = streamWholeReach(text);
    if (reach == 0)
        return Number<T>();
    const Number<T> number = detail::convert<T>(text.substr(0, reach), convert);
    return number.outOfRange ? Number<T>() : number;
}
} // namespace detail

// A whole number as a C++ stream reads it into a 64-bit integer in the classic
// locale: a sign and decimal digits; overflow fails the stream.
inline Number<long long> streamInteger(std::string_view text)
{
    return detail::streamWhole<long long>(text, [](const char* s, char** end)
                                          { return strtoll_l(s, end, 10, detail::cLocale()); });
}

// The same into an unsigned 64-bit integer: a minus negates in unsigned arithmetic.
inline Number<unsigned long long> streamUnsigned(std::string_view text)
{
    return detail::streamWhole<unsigned long long>(
        text, [](const char* s, char** end) { return strtoull_l(s, end, 10, detail::cLocale()); });
}

// The next line of text from *at: everything up to the next '\n', which is not part
// of it; *at moves past the '\n'. False when *at is at the end of text.
inline bool nextLine(std::string_view text, std::size_t* at, std::string_view* line)
{
    if (*at >= text.size())
        return false;
    const std::size_t stop = text.find('\n', *at);
    const std::size_t lineEnd = stop == std::string_view::npos ? text.size() : stop;
    *line = text.substr(*at, lineEnd - *at);
    *at = stop == std::string_view::npos ? text.size() : stop + 1;
    return true;
}

// *at moved past the blanks from it.
inline void skipBlanks(std::string_view text, std::size_t* at, const Blanks& blanks)
{
    while (*at < text.size() && blanks.has(text[*at]))
        ++*at;
}

// The next word of text after the blanks before it, at most maxLength characters (a
// longer word is split there); empty at the end of text. *at moves past the word.
inline std::string_view nextWord(std::string_view text, std::size_t* at, const Blanks& blanks,
                                 std::size_t maxLength = std::string_view::npos)
{
    skipBlanks(text, at, blanks);
    const std::size_t start = *at;
    while (*at < text.size() && !blanks.has(text[*at]) && *at - start < maxLength)
        ++*at;
    return text.substr(start, *at - start);
}

// The words of a line, in order, into *words (cleared first).
inline void splitWords(std::string_view line, const Blanks& blanks,
                       std::vector<std::string_view>* words)
{
    words->clear();
    std::size_t at = 0;
    for (;;)
    {
        const std::string_view word = nextWord(line, &at, blanks);
        if (word.empty())
            return;
        words->push_back(word);
    }
}
} // namespace TextLexer

#endif
