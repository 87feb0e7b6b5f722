#include "CommaLocale.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>

namespace
{
// Fails the program, saying why, unless the QApplication really left the C library
// writing decimal commas; the tests still run and fail on their own checks of the
// decimal point, so none passes or is skipped in the C locale unnoticed.
class CommaLocaleCheck : public testing::Environment
{
public:
    explicit CommaLocaleCheck(std::string why) : why(std::move(why)) {}
    void SetUp() override
    {
        EXPECT_TRUE(why.empty()) << why;
        EXPECT_EQ(CommaLocale::decimalPoint(), ",")
            << "the QApplication did not take the locale " << CommaLocale::name();
    }

private:
    std::string why;
};
} // namespace

// GoogleTest main of the comma-locale programs: the locale is made and named in the
// environment before the QApplication, whose constructor sets the process locale from
// it as it does on every user's system.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    std::string why;
    CommaLocale::install(&why);
    QApplication app(argc, argv);
    testing::AddGlobalTestEnvironment(new CommaLocaleCheck(why));
    return RUN_ALL_TESTS();
}
