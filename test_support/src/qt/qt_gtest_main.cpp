#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// GoogleTest main for widget tests: a QApplication exists before any test runs.
int main(int argc, char** argv)
{
    // Run by hand without a display, widget tests still work.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
