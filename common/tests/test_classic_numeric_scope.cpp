// The classic numeric notation for one thread under a decimal-comma process locale:
// held while the scope lives, given back on every way out, never seen by the process
// or by other threads.
#include "ClassicNumericScope.h"
#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale>
#include <locale.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

namespace
{
static_assert(!std::is_copy_constructible_v<ClassicNumericScope>);
static_assert(!std::is_copy_assignable_v<ClassicNumericScope>);

std::string printed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string printedOnAnotherThread(double value)
{
    std::string text;
    std::thread([&] { text = printed(value); }).join();
    return text;
}

class ClassicNumericScopeTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (CommaLocale::install(&why) && !std::setlocale(LC_ALL, ""))
            why = std::string("setlocale cannot take ") + CommaLocale::name();
    }

    void SetUp() override
    {
        ASSERT_TRUE(why.empty()) << why;
        ASSERT_EQ(CommaLocale::decimalPoint(), ",");
        ASSERT_EQ(uselocale(locale_t(nullptr)), LC_GLOBAL_LOCALE);
    }

    static std::string why;
};

std::string ClassicNumericScopeTest::why;

TEST_F(ClassicNumericScopeTest, HoldsTheClassicNotationForTheThreadUntilItEnds)
{
    {
        const ClassicNumericScope classic;
        EXPECT_TRUE(classic.isHeld());
        EXPECT_EQ(CommaLocale::decimalPoint(), ".");
        EXPECT_STREQ(localeconv()->thousands_sep, "");
        EXPECT_EQ(printed(0.5), "0.5");
        EXPECT_EQ(std::atof("0.75"), 0.75);
        EXPECT_EQ(std::strtod("-1.125", nullptr), -1.125);
        float a = 0, b = 0;
        EXPECT_EQ(std::sscanf("3.5 0.25", "%f %f", &a, &b), 2);
        EXPECT_EQ(a, 3.5f);
        EXPECT_EQ(b, 0.25f);
        // Only the numbers change: the characters stay those of the user's locale.
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    }
    EXPECT_EQ(CommaLocale::decimalPoint(), ",");
    EXPECT_EQ(printed(0.5), "0,5");
    EXPECT_EQ(uselocale(locale_t(nullptr)), LC_GLOBAL_LOCALE);
}

TEST_F(ClassicNumericScopeTest, GivesTheLocaleBackWhenAnExceptionLeaves)
{
    EXPECT_THROW(
        {
            const ClassicNumericScope classic;
            EXPECT_EQ(printed(0.5), "0.5");
            throw std::runtime_error("leaving early");
        },
        std::runtime_error);
    EXPECT_EQ(printed(0.5), "0,5");
    EXPECT_EQ(uselocale(locale_t(nullptr)), LC_GLOBAL_LOCALE);
}

TEST_F(ClassicNumericScopeTest, TheProcessAndOtherThreadsKeepTheirLocale)
{
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);
    {
        const ClassicNumericScope classic;
        EXPECT_EQ(printed(0.5), "0.5");
        EXPECT_EQ(printedOnAnotherThread(0.5), "0,5");
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
    }
    EXPECT_EQ(printedOnAnotherThread(0.5), "0,5");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
}

TEST_F(ClassicNumericScopeTest, NestedScopesEndInTheirOrder)
{
    {
        const ClassicNumericScope outer;
        {
            const ClassicNumericScope inner;
            EXPECT_EQ(printed(0.5), "0.5");
        }
        EXPECT_EQ(printed(0.5), "0.5");
    }
    EXPECT_EQ(printed(0.5), "0,5");
    EXPECT_EQ(uselocale(locale_t(nullptr)), LC_GLOBAL_LOCALE);
}

// VTK's legacy writers set the C++ global locale to the classic one and back, which
// leaves the process locale "C"; the host's comes back when the scope ends.
TEST_F(ClassicNumericScopeTest, PutsBackTheProcessLocaleAWriterSwitched)
{
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);
    {
        const ClassicNumericScope classic;
        const std::locale saved = std::locale::global(std::locale::classic());
        std::locale::global(saved);
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
    EXPECT_EQ(printed(0.5), "0,5");
}

// A thread that already holds a locale of its own gets exactly that one back.
TEST_F(ClassicNumericScopeTest, AThreadLocaleOfItsOwnComesBack)
{
    const locale_t own = newlocale(LC_ALL_MASK, CommaLocale::name(), locale_t(nullptr));
    ASSERT_NE(own, locale_t(nullptr));
    uselocale(own);
    {
        const ClassicNumericScope classic;
        EXPECT_EQ(printed(0.5), "0.5");
    }
    EXPECT_EQ(uselocale(locale_t(nullptr)), own);
    EXPECT_EQ(printed(0.5), "0,5");
    uselocale(LC_GLOBAL_LOCALE);
    freelocale(own);
}
} // namespace
