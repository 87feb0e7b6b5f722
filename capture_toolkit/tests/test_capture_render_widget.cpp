/*
 * Google tests of the scanner render widget and its toolkit plug-in: the toolkit manager and the
 * plug-in offer and create nothing, a drawn frame shows the gradient, a click focuses the view,
 * the action's toolbar button toggles and emits objectActivated, the build calls find nothing, a
 * trackball style moves the camera on a drag, updateWidget shows a renderer change, and widgets
 * survive repeated building and deleting. The CaptureView fixture builds the widget in a shown
 * 200x200 window and draws it once; main sets the surface format before the QApplication exists.
 */
#include "TOrloScanner1RenderWidget.h"
#include "TVelaToolkit.h"
#include "TVelaToolkitMananger.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPluginLoader>
#include <QSet>
#include <QSurfaceFormat>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <QVTKInteractor.h>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <cstdlib>
#include <memory>

namespace
{
// Distinct files behind the mappings of the capture library in this process.
int captureLibraryFiles()
{
    // Readable on Linux only; when it cannot be opened the result is -1, so the check that expects
    // 1 fails instead of passing.
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QSet<QString> inodes;
    // Field 4 of a simplified maps line is the inode; counting distinct inodes counts files, as
    // one file is mapped in several segments.
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("libCaptureToolkit.so"))
            inodes.insert(QString::fromLatin1(line).simplified().section(' ', 4, 4));
    return inodes.size();
}

// Each channel may differ from the expected value by at most tolerance, 8 unless given.
bool near(QRgb pixel, int r, int g, int b, int tolerance = 8)
{
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
           std::abs(qBlue(pixel) - b) <= tolerance;
}

// Formats a pixel for failure messages.
std::string rgb(QRgb pixel)
{
    return QString("(%1,%2,%3)")
        .arg(qRed(pixel))
        .arg(qGreen(pixel))
        .arg(qBlue(pixel))
        .toStdString();
}

// The widget built by its constructor in a 200x200 window, shown and drawn once.
class CaptureView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        widget = new TOrloScanner1RenderWidget(window.get());
        layout->addWidget(widget);
        window->resize(200, 200);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The widget's only QVTKOpenGLNativeWidget child is its view.
        viewer = widget->findChild<QVTKOpenGLNativeWidget*>();
        ASSERT_NE(viewer, nullptr);
        // One draw, so the tests read a rendered frame.
        widget->updateWidget();
    }

    vtkRenderer* renderer() const
    {
        // The first renderer is the one the widget added in its constructor.
        return viewer->renderWindow()->GetRenderers()->GetFirstRenderer();
    }

    std::unique_ptr<QWidget> window;
    TOrloScanner1RenderWidget* widget = nullptr;
    QVTKOpenGLNativeWidget* viewer = nullptr;
};
} // namespace

TEST(CaptureToolkit, ManagerOffersAndCreatesNothing)
{
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    EXPECT_EQ(manager->getMetaObject("TOrloScanner1RenderWidget"), nullptr);
    EXPECT_EQ(manager->createObject("TOrloScanner1RenderWidget", nullptr), nullptr);
    EXPECT_FALSE(manager->listSubclassIds(&TVelaRenderWidget::staticMetaObject)
                     .contains("TOrloScanner1RenderWidget"));

    // Loads as a plug-in the same library this program links.
    QPluginLoader loader(QStringLiteral(CAPTURE_TOOLKIT_FILE));
    EXPECT_TRUE(loader.metaData().value("IID").toString().contains("TVelaToolkit"));
    auto* toolkit = qobject_cast<TVelaToolkit*>(loader.instance());
    ASSERT_NE(toolkit, nullptr) << loader.errorString().toStdString();
    EXPECT_TRUE(toolkit->getClassIdList().isEmpty());
    EXPECT_EQ(toolkit->createObject("TOrloScanner1RenderWidget", nullptr), nullptr);
    // Linked by this program and loaded as a plug-in: one file in memory.
    EXPECT_EQ(captureLibraryFiles(), 1);
}

TEST_F(CaptureView, FrameShowsTheBlueGradient)
{
    const QImage frame = viewer->grabFramebuffer();
    ASSERT_EQ(frame.height(), 200);
    // Rows 198 and 1 sit just inside the bottom and top edges, where the gradient is close to its
    // end colours, 0.8 x 255 = 204 for blue.
    const QRgb bottom = frame.pixel(100, 198);
    const QRgb top = frame.pixel(100, 1);
    EXPECT_TRUE(near(bottom, 176, 176, 204)) << rgb(bottom);
    EXPECT_TRUE(near(top, 2, 2, 204)) << rgb(top);
    EXPECT_EQ(widget->metaObject()
                  ->classInfo(widget->metaObject()->indexOfClassInfo("DISPLAY_ORDER"))
                  .value(),
              QByteArray("1"));
}

TEST_F(CaptureView, ClickFocusesTheView)
{
    window->activateWindow();
    // Another test's window may take the X focus meanwhile (one X server serves the
    // parallel run): what follows is checked through the window's focus child.
    QTest::qWaitForWindowActive(window.get());
    EXPECT_EQ(viewer->focusPolicy(), Qt::StrongFocus);
    // Something else holds the focus first.
    auto* other = new QLineEdit(window.get());
    window->layout()->addWidget(other);
    other->show();
    other->setFocus();
    ASSERT_EQ(window->focusWidget(), other);
    // StrongFocus includes focus by click.
    QTest::mouseClick(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The window's focus child even when another test's window took the X focus meanwhile.
    EXPECT_EQ(window->focusWidget(), viewer);
    // hasFocus holds only while the window is active, which another test's window can prevent.
    if (window->isActiveWindow())
        EXPECT_TRUE(viewer->hasFocus());
}

TEST_F(CaptureView, ActionAndItsToolBarButton)
{
    QAction* action = widget->getAction();
    EXPECT_EQ(action->text(), "ORLO Hand-held Scanner Widget");
    EXPECT_EQ(action->toolTip(), "launches ORLO Hand-held Scanner Widget");
    EXPECT_EQ(
        action->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(":/Resources/TOrloScanner1RenderWidget.png").convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(action->data().value<QObject*>(), widget);
    EXPECT_TRUE(action->isCheckable());

    QToolBar bar;
    bar.addAction(action);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    QList<QPair<const TVelaRenderWidget*, bool>> emitted;
    // As the connection's context, recording ends the connection when it is destroyed, so the
    // lambda never writes to emitted after the test.
    QObject recording; // ends the recording with the test
    QObject::connect(widget, &TVelaRenderWidget::objectActivated, &recording,
                     [&emitted](const TVelaRenderWidget* w, bool on) {
                         emitted.append({w, on});
                     });
    QWidget* button = bar.widgetForAction(action);
    ASSERT_NE(button, nullptr);
    // The first click checks the action and should emit true; the second unchecks it and should
    // emit false.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(emitted.size(), 1);
    EXPECT_EQ(emitted[0].first, widget);
    EXPECT_TRUE(emitted[0].second);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(emitted.size(), 2);
    EXPECT_FALSE(emitted[1].second);
}

TEST_F(CaptureView, BuildCallsFindNothing)
{
    widget->buildRendererDecorators();
    widget->buildInteractors();
    // None of the three build calls may produce an action, as no toolkit names this widget.
    widget->buildPolyDataDecoratorAG();
    EXPECT_TRUE(widget->getRendererDecoratorActions().isEmpty());
    EXPECT_TRUE(widget->getInteractorActions().isEmpty());
    EXPECT_TRUE(widget->getPolyDataDecoratorActions().isEmpty());
    EXPECT_EQ(widget->getRendererDecorator("T3DAxisRendererDecorator"), nullptr);
}

TEST_F(CaptureView, DragWithATrackballStyleMovesTheCamera)
{
    vtkNew<vtkInteractorStyleTrackballCamera> style;
    widget->setAllViewerInteractorStyle(style);
    EXPECT_EQ(viewer->interactor()->GetInteractorStyle(), style.GetPointer());

    vtkCamera* camera = renderer()->GetActiveCamera();
    double before[3];
    camera->GetPosition(before);
    QTest::mousePress(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    for (int x = 105; x <= 160; x += 5)
    {
        // QTest's move only sets the cursor; a person's drag sends these.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 110), viewer->mapToGlobal(QPoint(x, 110)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewer, &move);
    }
    QTest::mouseRelease(viewer, Qt::LeftButton, Qt::NoModifier, QPoint(160, 110));
    double after[3];
    camera->GetPosition(after);
    // Sum of the camera's x and y movement, which a drag of 60 pixels is expected to push above
    // 0.1.
    EXPECT_GT(std::abs(after[0] - before[0]) + std::abs(after[1] - before[1]), 0.1);
}

TEST_F(CaptureView, RendererChangeShowsAfterUpdateWidget)
{
    vtkRenderer* r = renderer();
    ASSERT_NE(r, nullptr);
    // A solid red background with the gradient off, checked within 2 per channel.
    r->GradientBackgroundOff();
    r->SetBackground(1.0, 0.0, 0.0);
    // updateWidget renders, so the grabbed frame shows red without waiting for a repaint.
    widget->updateWidget();
    const QImage frame = viewer->grabFramebuffer();
    EXPECT_TRUE(near(frame.pixel(100, 100), 255, 0, 0, 2)) << rgb(frame.pixel(100, 100));
}

TEST(CaptureViewLifetime, BuildAndDeleteRepeatedly)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    window.resize(200, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Five cycles of building, triggering the action, drawing and deleting in a shown window; the
    // test passes if none of them crashes.
    for (int i = 0; i < 5; ++i)
    {
        auto* widget = new TOrloScanner1RenderWidget(&window);
        layout->addWidget(widget);
        widget->buildRendererDecorators();
        widget->buildInteractors();
        widget->buildPolyDataDecoratorAG();
        widget->getAction()->trigger();
        QApplication::processEvents();
        widget->updateWidget();
        QApplication::processEvents();
        delete widget;
    }
    // One made and dropped before it was ever shown, drawn once while hidden.
    auto* hidden = new TOrloScanner1RenderWidget;
    hidden->updateWidget();
    delete hidden;
}

int main(int argc, char** argv)
{
    // A host sets the view's surface format before the application exists.
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
