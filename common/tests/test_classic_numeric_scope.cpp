// The classic numeric notation and character classes for one thread under a
// decimal-comma process locale: held while the scope lives, given back on every way
// out, never seen by the process or by other threads. And the guard that undoes what
// VTK's legacy readers and writers do to the process locale.
#include "ClassicNumericScope.h"
#include "CommaLocale.h"
#include "ProcessLocaleGuard.h"
#include "TestLocales.h"

#include <gtest/gtest.h>

#include <cctype>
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

// Through pointers: GCC folds tolower and toupper of a constant as the C locale has
// them.
int lower(int c)
{
    int (*volatile function)(int) = &std::tolower;
    return function(c);
}

int upper(int c)
{
    int (*volatile function)(int) = &std::toupper;
    return function(c);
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
        // The characters are the C locale's too.
        EXPECT_STREQ(nl_langinfo(CODESET), "ANSI_X3.4-1968");
    }
    EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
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
// leaves the process locale "C"; the host's comes back when the guard ends, and the
// scope alone never touches the process locale.
TEST_F(ClassicNumericScopeTest, TheGuardPutsBackTheProcessLocaleAWriterSwitched)
{
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);
    {
        const ClassicNumericScope classic;
        {
            const ProcessLocaleGuard guard;
            const std::locale saved = std::locale::global(std::locale::classic());
            std::locale::global(saved);
            EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
        }
        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
        const std::locale saved = std::locale::global(std::locale::classic());
        std::locale::global(saved);
    }
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    std::setlocale(LC_ALL, processLocale.c_str());
    EXPECT_EQ(printed(0.5), "0,5");
}

// A host that set a C++ global locale of its own gets it back too.
TEST_F(ClassicNumericScopeTest, TheGuardPutsBackTheCppGlobalLocale)
{
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);
    const std::locale host(CommaLocale::name());
    const std::locale before = std::locale::global(host);
    {
        const ProcessLocaleGuard guard;
        std::locale::global(std::locale::classic());
    }
    EXPECT_EQ(std::locale(), host);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
    std::locale::global(before);
    std::setlocale(LC_ALL, processLocale.c_str());
}

// Under Turkish and Azerbaijani locales tolower leaves 'I' alone, and VTK's keywords
// would not match; inside the scope case is the C locale's.
TEST_F(ClassicNumericScopeTest, HoldsTheClassicCaseUnderTurkishAndAzerbaijani)
{
    for (const char* source : {"tr_TR", "az_AZ"})
    {
        SCOPED_TRACE(source);
        std::string why;
        ASSERT_FALSE(TestLocales::make(source, &why).empty()) << why;
        const std::string name = TestLocales::name(source);
        std::thread(
            [&]
            {
                const locale_t desktop = newlocale(LC_ALL_MASK, name.c_str(), locale_t(nullptr));
                ASSERT_NE(desktop, locale_t(nullptr)) << name;
                uselocale(desktop);
                EXPECT_EQ(lower('I'), 'I');
                EXPECT_EQ(upper('i'), 'i');
                {
                    const ClassicNumericScope classic;
                    EXPECT_EQ(lower('I'), 'i');
                    EXPECT_EQ(upper('i'), 'I');
                    EXPECT_EQ(printed(0.5), "0.5");
                }
                EXPECT_EQ(lower('I'), 'I');
                EXPECT_EQ(printed(0.5), "0,5");
                uselocale(LC_GLOBAL_LOCALE);
                freelocale(desktop);
            })
            .join();
    }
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
