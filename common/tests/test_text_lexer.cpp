/*
 * Checks TextLexer's number readers against the C library and C++ streams, and its word and line
 * splitters against fixed cases. Each string in numberForms runs through two parameterised tests.
 * The first compares the lexer's length, value and range flag with strtod, strtof, strtol,
 * strtoul, atoi and atof. The second skips leading cSpace and compares the stream readers with
 * operator>> in the classic locale. The plain tests check that reads stop at the end of the given
 * view and how words and lines are cut.
 */
#include "TextLexer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

namespace
{
// Number forms text formats hold, each checked against the C library and the C++
// stream themselves.
const char* const numberForms[] = {
    "0",
    "-0",
    "+5",
    "-5",
    ".5",
    "5.",
    "-.5e-3",
    "1e5",
    "1E+5",
    "1e",
    "1e+",
    "e5",
    ".",
    "-",
    "+",
    "0x10",
    "0X1p3",
    "0x",
    "0xg",
    "010",
    "inf",
    "-Infinity",
    "nan",
    "NaN(abc)",
    "1e400",
    "-1e400",
    "1e-400",
    "3.4e39",
    "12abc",
    "  7",
    "\t-8",
    "\v9",
    "1.5.3",
    "99999999999999999999",
    "-99999999999999999999",
    "4294967295",
    "4294967296",
    "-1",
    "18446744073709551615",
    "18446744073709551616",
    "-18446744073709551615",
    "",
    "x",
    "1,5",
    "0.0000000000000000000000000000000000000000000000000000000000000000000000000001"};

// Any NaN matches any NaN, whatever its payload or sign; otherwise the values must be equal and
// share the sign bit, so 0 and -0 count as different even though == calls them equal.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// An empty fixture, needed only so TEST_P can run once per entry of numberForms.
class NumberForms : public ::testing::TestWithParam<const char*>
{
};

TEST_P(NumberForms, ReadAsTheCLibraryReadsThem)
{
    const std::string text = GetParam();
    // Given as a view followed by more digits, which the conversion must not reach.
    const std::string withMore = text + "1";
    // The view has the form's own length while the bytes behind it are digits: for "1e" the memory
    // holds "1e1", so a reader that ran past the view would take the exponent and report length 3
    // instead of strtod's 1.
    const std::string_view view = std::string_view(withMore).substr(0, text.size());
    char* end = nullptr;
    // strtod sets errno only on a range error, so a value left over from an earlier call would
    // read as ERANGE.
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    const bool dRange = errno == ERANGE;
    const auto lexed = TextLexer::toDouble(view);
    // The length is compared even when the read fails; strtod leaves end at the start when nothing
    // converts, so "" or "x" must report length 0.
    EXPECT_EQ(lexed.length, size_t(end - text.c_str()));
    if (lexed)
    {
        EXPECT_TRUE(same(lexed.value, d)) << lexed.value << " " << d;
        // For "1e400" strtod returns HUGE_VAL and sets ERANGE, so a successful lexer read must
        // carry both the infinity and outOfRange.
        EXPECT_EQ(lexed.outOfRange, dRange);
    }

    errno = 0;
    const float f = std::strtof(text.c_str(), &end);
    const auto lexedFloat = TextLexer::toFloat(view);
    EXPECT_EQ(lexedFloat.length, size_t(end - text.c_str()));
    // There is no range check for float, and the value is compared without the success check, so a
    // failed toFloat must still carry strtof's 0.
    EXPECT_TRUE(same(lexedFloat.value, f));

    // Base 0 lets the prefix choose: with "0x10", base 10 stops after "0" (length 1, value 0),
    // while base 0 and base 16 read 16 over all 4 characters; "010" under base 0 is octal 8.
    for (int base : {10, 0, 16})
    {
        errno = 0;
        // On overflow strtol clamps to LONG_MAX or LONG_MIN and sets ERANGE, which toLong must
        // match both in value and in outOfRange.
        const long l = std::strtol(text.c_str(), &end, base);
        const bool lRange = errno == ERANGE;
        const auto lexedLong = TextLexer::toLong(view, base);
        EXPECT_EQ(lexedLong.length, size_t(end - text.c_str())) << base;
        EXPECT_EQ(lexedLong.value, l) << base;
        EXPECT_EQ(lexedLong.outOfRange, lRange) << base;

        errno = 0;
        // strtoul negates a leading '-' in unsigned arithmetic, so "-1" yields ULONG_MAX;
        // toUnsignedLong must give the same value, and no range flag is compared.
        const unsigned long u = std::strtoul(text.c_str(), &end, base);
        const auto lexedUnsigned = TextLexer::toUnsignedLong(view, base);
        EXPECT_EQ(lexedUnsigned.length, size_t(end - text.c_str())) << base;
        EXPECT_EQ(lexedUnsigned.value, u) << base;
    }
    // atoi and atof return only a value, so only values are compared here, not lengths.
    EXPECT_EQ(TextLexer::leadingInt(text), std::atoi(text.c_str()));
    EXPECT_TRUE(same(TextLexer::leadingDouble(text), std::atof(text.c_str())));
}

// What a C++ stream in the classic locale makes of the form, after the white space it
// skips.
template <typename T> bool streamRead(const std::string& text, T* value, std::size_t* taken)
{
    std::istringstream in(text);
    // With the classic locale the decimal point is '.', whatever global locale the test runs
    // under.
    in.imbue(std::locale::classic());
    in >> *value;
    if (in.fail())
        return false;
    // When the number runs to the end of the text, eofbit is set and tellg's sentry would fail and
    // return -1; clearing first lets tellg report the position.
    in.clear();
    const std::streamoff at = in.tellg();
    *taken = at < 0 ? text.size() : std::size_t(at);
    return true;
}

TEST_P(NumberForms, ReadAsACppStreamReadsThem)
{
    std::string text = GetParam();
    std::size_t skipped = 0;
    // Leading white space is skipped as operator>> skips it: for "\t-8", skipped is 1, rest is
    // "-8", and the stream's taken of 3 equals 1 plus the lexed length 2.
    while (skipped < text.size() && TextLexer::cSpace.has(text[skipped]))
        ++skipped;
    const std::string_view rest = std::string_view(text).substr(skipped);

    double d = 0;
    std::size_t taken = 0;
    const bool doubleRead = streamRead(text, &d, &taken);
    const auto lexed = TextLexer::streamFloat<double>(rest);
    // The success flags must agree even when the values are not compared.
    EXPECT_EQ(bool(lexed), doubleRead);
    if (doubleRead && lexed)
    {
        EXPECT_TRUE(same(lexed.value, d));
        // The lexer counts from rest, so the skipped blanks are added back before comparing with
        // the stream's position.
        EXPECT_EQ(skipped + lexed.length, taken);
    }

    float f = 0;
    // taken is overwritten here but not checked for float.
    const bool floatRead = streamRead(text, &f, &taken);
    const auto lexedFloat = TextLexer::streamFloat<float>(rest);
    EXPECT_EQ(bool(lexedFloat), floatRead);
    if (floatRead && lexedFloat)
    {
        EXPECT_TRUE(same(lexedFloat.value, f));
    }

    unsigned long long unsignedWhole = 0;
    const bool unsignedRead = streamRead(text, &unsignedWhole, &taken);
    const auto lexedUnsigned = TextLexer::streamUnsigned(rest);
    EXPECT_EQ(bool(lexedUnsigned), unsignedRead);
    if (unsignedRead && lexedUnsigned)
    {
        EXPECT_EQ(lexedUnsigned.value, unsignedWhole);
    }

    long long whole = 0;
    const bool wholeRead = streamRead(text, &whole, &taken);
    const auto lexedWhole = TextLexer::streamInteger(rest);
    EXPECT_EQ(bool(lexedWhole), wholeRead);
    if (wholeRead && lexedWhole)
    {
        EXPECT_EQ(lexedWhole.value, whole);
        EXPECT_EQ(skipped + lexedWhole.length, taken);
    }
}

// Instantiates both NumberForms tests once for each string in numberForms.
INSTANTIATE_TEST_SUITE_P(TextLexer, NumberForms, ::testing::ValuesIn(numberForms));

TEST(TextLexer, ReadsNoFurtherThanTheTextItIsGiven)
{
    // Digits beyond the view belong to the next field of the file.
    const char bytes[] = "12345";
    // The view covers only "12" of "12345".
    const std::string_view firstTwo(bytes, 2);
    EXPECT_EQ(TextLexer::toLong(firstTwo).value, 12);
    EXPECT_EQ(TextLexer::toDouble(firstTwo).value, 12.0);
    EXPECT_EQ(TextLexer::streamInteger(firstTwo).value, 12);
    // A number longer than any buffer is read whole.
    const std::string longNumber = "1." + std::string(5000, '0') + "1";
    EXPECT_EQ(TextLexer::toDouble(longNumber).length, longNumber.size());
    EXPECT_EQ(TextLexer::toDouble(longNumber).value, 1.0);
}

TEST(TextLexer, SplitsWordsByTheSetAFormatStates)
{
    // This set lacks '\v', so '\v' stays part of a word: "b\v" below.
    const TextLexer::Blanks spacesAndTabs(" \t\r");
    std::vector<std::string_view> words;
    TextLexer::splitWords(" a\tb\v c\r", spacesAndTabs, &words);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], "a");
    EXPECT_EQ(words[1], "b\v");
    EXPECT_EQ(words[2], "c");
    // cSpace counts '\v' as a blank, so the same text gives "b"; the words from the first call are
    // replaced, not appended to.
    TextLexer::splitWords(" a\tb\v c\r", TextLexer::cSpace, &words);
    EXPECT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1], "b");
    // Text made only of blanks leaves words empty, clearing the earlier results.
    TextLexer::splitWords(" \t ", spacesAndTabs, &words);
    EXPECT_TRUE(words.empty());

    std::size_t at = 0;
    // With a limit of 4, "abcdef" comes back as "abcd" and then "ef"; at advances past each word,
    // and once the text is used up an empty view is returned.
    EXPECT_EQ(TextLexer::nextWord("abcdef gh", &at, TextLexer::cSpace, 4), "abcd");
    EXPECT_EQ(TextLexer::nextWord("abcdef gh", &at, TextLexer::cSpace, 4), "ef");
    EXPECT_EQ(TextLexer::nextWord("abcdef gh", &at, TextLexer::cSpace, 4), "gh");
    EXPECT_EQ(TextLexer::nextWord("abcdef gh", &at, TextLexer::cSpace, 4), "");
}

TEST(TextLexer, SplitsLinesAtLineFeeds)
{
    // Lines end only at '\n': "\r" stays in "one\r", the two line feeds in a row give an empty
    // line, and "two" is returned without a terminator before nextLine reports false.
    const std::string_view text("one\r\n\ntwo");
    std::size_t at = 0;
    std::string_view line;
    ASSERT_TRUE(TextLexer::nextLine(text, &at, &line));
    EXPECT_EQ(line, "one\r");
    ASSERT_TRUE(TextLexer::nextLine(text, &at, &line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(TextLexer::nextLine(text, &at, &line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(TextLexer::nextLine(text, &at, &line));
}
} // namespace
