#include "CommaLocale.h"
#include "TestLocales.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>

namespace
{
// Fails the program, saying why, unless the QApplication really left the C library
// in the desktop locale asked for, writing decimal commas; the tests still run and
// fail on their own checks of the decimal point, so none passes or is skipped in the
// C locale unnoticed.
class DesktopLocaleCheck : public testing::Environment
{
public:
    DesktopLocaleCheck(std::string source, std::string name, std::string why)
        : source(std::move(source)), name(std::move(name)), why(std::move(why))
    {
    }
    void SetUp() override
    {
        EXPECT_TRUE(why.empty()) << why;
        const char* process = std::setlocale(LC_ALL, nullptr);
        EXPECT_EQ(std::string(process ? process : ""), name)
            << "the QApplication did not take the locale " << name;
        EXPECT_EQ(CommaLocale::decimalPoint(), ",") << name << " has no decimal comma";
        // The rule of case these desktops add to the comma: 'I' has no one-byte lower
        // case. Called through a pointer: GCC folds tolower as the C locale has it.
        int (*volatile lower)(int) = &std::tolower;
        if (source == "tr_TR" || source == "az_AZ")
            EXPECT_EQ(lower('I'), 'I') << name << " does not have its rule of case";
    }

private:
    std::string source;
    std::string name;
    std::string why;
};
} // namespace

// GoogleTest main of the programs that run under a desktop locale with a decimal comma:
// the comma locale, or the one DESKTOP_LOCALE names (tr_TR, az_AZ: a comma, and their
// own rule for the case of 'I'). The locale is made and named in the environment before
// the QApplication, whose constructor sets the process locale from it as it does on
// every user's system.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    const std::string asked = qEnvironmentVariable("DESKTOP_LOCALE").toStdString();
    std::string why;
    std::string source = "de_DE";
    std::string name = CommaLocale::name();
    if (asked.empty())
    {
        CommaLocale::install(&why);
    }
    else
    {
        source = asked;
        name = TestLocales::name(asked);
        TestLocales::install(asked, &why);
    }
    QApplication app(argc, argv);
    testing::AddGlobalTestEnvironment(new DesktopLocaleCheck(source, name, why));
    return RUN_ALL_TESTS();
}
