#include <QApplication>
#include <QSurfaceFormat>

#include <QVTKOpenGLNativeWidget.h>

#include <gtest/gtest.h>

#include <cstdlib>

// The views need VTK's surface format before the application exists.
int main(int argc, char** argv)
{
    // VTK's threaded point picker may name either of two vertices in reach, depending on
    // how its threads share the points: the drags of the tests land where they aimed
    // only when picking runs on one thread. Set before VTK first runs anything threaded.
    setenv("VTK_SMP_BACKEND_IN_USE", "Sequential", 0);
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
