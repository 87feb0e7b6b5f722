// The operator of the host that the README's recipe builds: compiled into that host,
// it waits for the window, then works with it as a person would (mouse and keys in a
// view, the host's own commands), prints what the document says after each step and
// saves a picture of the window. It leaves the program with 0 when every step worked.
#include "HostWindow.h"
#include "TDocumentSnapshotMananger.h"
#include "TPolyDataRenderWidget.h"
#include "TVelaDocument.h"
#include "TVelaReader.h"
#include "TVelaToolkitMananger.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <QVTKOpenGLNativeWidget.h>

#include <vtkPolyData.h>

#include <clocale>
#include <cstdio>
#include <memory>

namespace
{
bool allWell = true;

void say(const QString& line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

void expect(bool condition, const QString& what)
{
    if (!condition)
    {
        allWell = false;
        say("FAILED: " + what);
    }
}

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

HostWindow* findHost()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* host = dynamic_cast<HostWindow*>(widget))
            return host;
    return nullptr;
}

vtkIdType activePoints(TVelaDocument* doc)
{
    vtkPolyData* pd = doc->getPdgeModelPolyData(doc->getActivePdgeObjId());
    return pd ? pd->GetNumberOfPoints() : -1;
}

// The active model's first point in full precision, the same text in every locale.
QString firstPoint(TVelaDocument* doc)
{
    vtkPolyData* pd = doc->getPdgeModelPolyData(doc->getActivePdgeObjId());
    if (!pd || pd->GetNumberOfPoints() == 0)
        return QStringLiteral("none");
    double p[3];
    pd->GetPoint(0, p);
    return QString("%1 %2 %3")
        .arg(QString::number(p[0], 'g', 17), QString::number(p[1], 'g', 17),
             QString::number(p[2], 'g', 17));
}

void sendMouse(QWidget* view, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void dragRight(QWidget* view, const QPoint& from, const QPoint& to)
{
    sendMouse(view, QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    sendMouse(view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::RightButton);
    sendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::RightButton);
    sendMouse(view, QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::NoButton);
}

void pressKey(QWidget* view, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

// Presses Ok in every dialog that opens (a filter's settings dialog, the host's message
// boxes) and says which one it was, so that an unexpected box shows in the output
// instead of waiting for a person.
void acceptEveryDialog()
{
    auto* poll = new QTimer(qApp);
    QObject::connect(
        poll, &QTimer::timeout, poll,
        []
        {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            say(QString("%1: %2").arg(qobject_cast<QMessageBox*>(dialog) ? "box" : "dialog",
                                      dialog->windowTitle()));
            dialog->accept();
        });
    poll->start(50);
}

int iconButtons(QWidget* window)
{
    int count = 0;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->isVisible())
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                count += button->isVisible() && !button->icon().isNull() ? 1 : 0;
    return count;
}

void operate()
{
    HostWindow* host = findHost();
    const QString out = qEnvironmentVariable("RECIPE_USER_OUT");
    if (!host || out.isEmpty())
    {
        say("FAILED: no host window or no RECIPE_USER_OUT");
        QApplication::exit(2);
        return;
    }
    acceptEveryDialog();
    host->windowHandle()->requestActivate();
    settle(1500);
    TVelaDocument* doc = host->document();
    TPolyDataRenderWidget* widget = host->renderWidget();
    say(QString("models: %1").arg(doc->getNumOfPdges()));
    const vtkIdType loaded = activePoints(doc);
    say(QString("points: %1").arg(loaded));
    say(QString("first point: %1").arg(firstPoint(doc)));
    // What the C library's numbers look like in this host, after its QApplication.
    say(QString("decimal point: %1").arg(QString::fromLatin1(std::localeconv()->decimal_point)));
    say(QString("views: %1").arg(widget->getRenderers().size()));
    say(QString("icon buttons: %1").arg(iconButtons(host) >= 10 ? "many" : "few"));

    // A rectangle over the left half of the first view, dragged with the right button.
    const QList<QVTKOpenGLNativeWidget*> views = widget->findChildren<QVTKOpenGLNativeWidget*>();
    expect(views.size() == 2, "two views");
    QWidget* view = views.value(0);
    if (!view)
    {
        QApplication::exit(3);
        return;
    }
    view->setFocus(Qt::MouseFocusReason);
    settle(200);
    dragRight(view, QPoint(view->width() / 20, view->height() / 20),
              QPoint(view->width() / 2, view->height() * 19 / 20));
    settle(500);
    const int id = doc->getActivePdgeObjId();
    say(QString("selection: %1").arg(doc->getPdgeModelSelection(id) ? "yes" : "no"));
    host->grab().save(out + "/host_window.png");

    pressKey(view, Qt::Key_Delete);
    settle(300);
    const vtkIdType afterDelete = activePoints(doc);
    say(QString("fewer points after delete: %1")
            .arg(afterDelete > 0 && afterDelete < loaded ? "yes" : "no"));
    host->undo();
    settle(200);
    say(QString("points after undo: %1").arg(activePoints(doc)));

    // One filter by its class id with parameters set by name, one through its dialog.
    const bool ran =
        host->runFilterWith("TVelaQuantizePolyDataPointsFilter",
                            {{"ToleranceIsAbsolute", true}, {"AbsoluteTolerance", 0.2}});
    say(QString("filter ran: %1, models: %2").arg(ran ? "yes" : "no").arg(doc->getNumOfPdges()));
    host->runFilter("TVelaQuantizePolyDataPointsFilter");
    say(QString("models after the dialog run: %1").arg(doc->getNumOfPdges()));
    host->undo();
    say(QString("models after undo: %1").arg(doc->getNumOfPdges()));

    // A file that is not there: the reader's warning reaches the Messages pane and the
    // host says so in a box.
    auto* pane = host->findChild<QPlainTextEdit*>();
    const bool missingRead = host->importFile(out + "/missing.ply");
    say(QString("missing file read: %1, in the messages: %2")
            .arg(missingRead ? "yes" : "no")
            .arg(pane && pane->toPlainText().contains("missing.ply") ? "yes" : "no"));

    // A folder that is not there: the writer refuses, the document keeps its name.
    const QString nameBefore = doc->getFileName();
    const bool unwritable = host->saveFile(out + "/no_folder/refused.vsz");
    say(QString("unwritable save: %1, name kept: %2, in the messages: %3")
            .arg(unwritable ? "yes" : "no")
            .arg(doc->getFileName() == nameBefore ? "yes" : "no")
            .arg(pane && pane->toPlainText().contains("refused.vsz") ? "yes" : "no"));

    // Another format exports the active model (a point set here, so PLY): the document
    // keeps its name and flag.
    const QString exported = out + "/exported.ply";
    const bool exportedOk = host->saveFile(exported) && QFileInfo(exported).size() > 0;
    say(QString("exported: %1, name kept: %2, modified: %3")
            .arg(exportedOk ? "yes" : "no")
            .arg(doc->getFileName() == nameBefore ? "yes" : "no")
            .arg(doc->isModified() ? "yes" : "no"));

    const QString archive = out + "/saved.vsz";
    const bool saved = host->saveFile(archive);
    say(QString("saved: %1, modified: %2, title: %3")
            .arg(saved ? "yes" : "no")
            .arg(doc->isModified() ? "yes" : "no")
            .arg(QFileInfo(host->windowTitle()).fileName()));
    // The host's own locale outlives the save.
    say(QString("decimal point after saving: %1")
            .arg(QString::fromLatin1(std::localeconv()->decimal_point)));
    // Opened again by the host: the same models under the archive's name.
    const bool opened = host->openFile(archive);
    say(QString("reopened: %1, models: %2, modified: %3, can undo: %4")
            .arg(opened ? "yes" : "no")
            .arg(doc->getNumOfPdges())
            .arg(doc->isModified() ? "yes" : "no")
            .arg(TDocumentSnapshotMananger::getInst()->canUndo() ? "yes" : "no"));
    // The archive stores no active model; the host makes one active, which the writers need.
    say(QString("reopened active model: %1 of %2")
            .arg(doc->getPdgeIndex(doc->getActivePdgeObjId()) + 1)
            .arg(doc->getNumOfPdges()));
    const QString reexported = out + "/reexported.ply";
    const bool reexportedOk = host->saveFile(reexported) && QFileInfo(reexported).size() > 0;
    say(QString("exported after reopening: %1, modified: %2, title: %3")
            .arg(reexportedOk ? "yes" : "no")
            .arg(doc->isModified() ? "yes" : "no")
            .arg(QFileInfo(host->windowTitle()).fileName()));
    doc->setActivePdge(doc->getPdgeObjId(0));
    say(QString("reopened first point: %1").arg(firstPoint(doc)));
    settle(300);
    QApplication::exit(allWell ? 0 : 1);
}

void startOperator()
{
    QTimer::singleShot(0, &operate);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startOperator)
