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
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <QVTKOpenGLNativeWidget.h>

#include <vtkPolyData.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <memory>
#include <thread>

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

// What the operator answers the host's next question about unsaved changes, and the
// name it gives a file dialog (none: Cancel).
QMessageBox::StandardButton answer = QMessageBox::Cancel;
QString fileDialogAnswer;
// The text of the last message box that was not such a question.
QString lastBoxText;
// Where the first question's picture goes.
QString questionPicture;

// Presses Ok in the dialog that is open (a filter's settings dialog, the host's message
// boxes), answers questions and file dialogs as told, and says which one it was, so that
// an unexpected box shows in the output instead of waiting for a person.
void answerDialog()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (box && box->button(QMessageBox::Discard))
    {
        say("question: " + box->windowTitle());
        if (!questionPicture.isEmpty())
            box->grab().save(questionPicture);
        questionPicture.clear();
        box->button(answer)->click();
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(dialog))
    {
        say("file dialog: " + files->windowTitle());
        if (fileDialogAnswer.isEmpty())
            files->reject();
        else
        {
            // The name field keeps its text while it has the focus, as if a user were
            // typing: then the name is typed into it.
            files->selectFile(fileDialogAnswer);
            auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (field && field->window() == files)
                field->setText(fileDialogAnswer);
            say("file dialog name: " + QFileInfo(files->selectedFiles().value(0)).fileName());
            dialog->accept();
        }
        return;
    }
    if (box)
        lastBoxText = box->text();
    say(QString("%1: %2").arg(box ? "box" : "dialog", dialog->windowTitle()));
    dialog->accept();
}

void acceptEveryDialog()
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, &answerDialog);
    poll->start(50);
}

// The reader that takes the file, chosen as the host chooses it, made on the calling thread.
std::unique_ptr<TVelaReader> readerFor(const QString& fileName)
{
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    QList<QObject*> candidates;
    for (const QString& classId : manager->listSubclassIds(&TVelaReader::staticMetaObject))
        candidates.append(manager->createObject(classId, nullptr));
    candidates.removeAll(nullptr);
    std::sort(candidates.begin(), candidates.end(),
              &TVelaToolkitMananger::compareLessThanDisplayOrder);
    std::unique_ptr<TVelaReader> chosen;
    for (QObject* object : candidates)
    {
        auto* reader = qobject_cast<TVelaReader*>(object);
        if (!chosen && reader && reader->canRead(fileName))
            chosen.reset(reader);
        else
            delete object;
    }
    return chosen;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first part of a file the host wrote, under a new name.
bool writeTruncated(const QString& from, const QString& to, double share)
{
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return !bytes.isEmpty() && writeBytes(to, bytes.left(int(bytes.size() * share)));
}

// A host that reads on a thread of its own: damaged files, read again and again on a
// worker, while the GUI thread repaints the whole window. Every failed read logs on the
// worker; the host's handler must bring those messages to the pane on the GUI thread.
void readOnWorkerWhileRepainting(HostWindow* host, const QString& out)
{
    const QStringList damaged = {out + "/damaged.ply", out + "/damaged.vsz", out + "/damaged.vtk",
                                 out + "/damaged.pcd"};
    const bool made =
        writeTruncated(out + "/exported.ply", damaged[0], 0.6) &&
        writeTruncated(out + "/saved.vsz", damaged[1], 0.5) &&
        writeBytes(damaged[2], "# vtk DataFile Version 3.0\ndamaged\nASCII\nDATASET POLYDATA\n"
                               "POINTS 1000 float\n0 0 0 1 1 1\n") &&
        writeBytes(damaged[3], "# .PCD v0.7\nVERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\n"
                               "COUNT 1 1 1\nWIDTH 1000\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\n"
                               "POINTS 1000\nDATA binary\n0123456789");
    expect(made, "damaged files made");
    constexpr int rounds = 80;
    std::atomic<int> reads{0};
    std::atomic<int> documents{0};
    std::atomic<bool> done{false};
    std::thread worker(
        [&]
        {
            for (int round = 0; round < rounds; ++round)
                for (const QString& fileName : damaged)
                {
                    std::unique_ptr<TVelaReader> reader = readerFor(fileName);
                    std::unique_ptr<TVelaDocument> read(reader ? reader->read(fileName) : nullptr);
                    ++reads;
                    documents += read ? 1 : 0;
                }
            done = true;
        });
    while (!done)
    {
        host->repaint();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    worker.join();
    settle(500);
    say(QString("worker reads: %1, documents: %2").arg(reads.load()).arg(documents.load()));

    // Each failed read named its file at least once.
    auto* pane = host->findChild<QPlainTextEdit*>();
    const QString text = pane ? pane->toPlainText() : QString();
    bool everyRead = true;
    for (const QString& fileName : damaged)
        everyRead = everyRead && text.count(QFileInfo(fileName).fileName()) >= rounds;
    const bool threadWarnings = text.contains("different thread") ||
                                text.contains("another thread") ||
                                text.contains("outside the GUI thread");
    host->grab().save(out + "/host_window_messages.png");
    say(QString("worker messages in the pane: %1, thread warnings: %2")
            .arg(everyRead ? "yes" : "no")
            .arg(threadWarnings ? "some" : "none"));
}

// Whether the host's last refusal named the file's ending, and whether it sent the
// user to the Messages pane.
QString refusal(const QString& ending)
{
    return QString("names the ending: %1, points to the pane: %2")
        .arg(lastBoxText.contains(ending) ? "yes" : "no")
        .arg(lastBoxText.contains("Messages pane") ? "yes" : "no");
}

// The window closed by its user; it may be shown again.
QString closeWindow(HostWindow* host, QMessageBox::StandardButton reply)
{
    answer = reply;
    const bool closed = host->close();
    settle(200);
    return QString("closed: %1, visible: %2")
        .arg(closed ? "yes" : "no")
        .arg(host->isVisible() ? "yes" : "no");
}

QByteArray contentOf(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files with endings that no reader or writer takes, then unsaved changes when another
// file is opened and when the window closes: Cancel keeps them, Save writes them (a
// refused or cancelled save keeps the window open), Discard drops them.
void closeAndReplaceUnsavedWork(HostWindow* host, const QString& out)
{
    TVelaDocument* doc = host->document();
    const QString archive = out + "/saved.vsz";
    const QString unknown = out + "/model.vtu";
    expect(writeBytes(unknown, "<VTKFile type=\"UnstructuredGrid\"/>\n"), "model.vtu made");
    lastBoxText.clear();
    const bool opened = host->openFile(unknown);
    say(QString("unknown ending opened: %1, %2").arg(opened ? "yes" : "no").arg(refusal(".vtu")));
    lastBoxText.clear();
    const bool saved = host->saveFile(unknown);
    say(QString("unknown ending saved: %1, %2").arg(saved ? "yes" : "no").arg(refusal(".vtu")));

    const auto change = [&]
    {
        host->runFilterWith("TVelaQuantizePolyDataPointsFilter",
                            {{"ToleranceIsAbsolute", true}, {"AbsoluteTolerance", 0.2}});
    };
    change();
    const int models = doc->getNumOfPdges();
    answer = QMessageBox::Cancel;
    questionPicture = out + "/question.png";
    const bool replaced = host->openFile(out + "/exported.ply");
    say(QString("open while modified, cancelled: opened: %1, models kept: %2, modified: %3")
            .arg(replaced ? "yes" : "no")
            .arg(doc->getNumOfPdges() == models ? "yes" : "no")
            .arg(doc->isModified() ? "yes" : "no"));

    // The last window closing would end the program before the operator is done.
    QApplication::setQuitOnLastWindowClosed(false);
    say("close, cancelled: " + closeWindow(host, QMessageBox::Cancel));
    const QString closedSaving = closeWindow(host, QMessageBox::Save);
    say(QString("close, saved: %1, modified: %2")
            .arg(closedSaving, doc->isModified() ? "yes" : "no"));
    host->show();
    const bool reopened = host->openFile(archive);
    say(QString("archive after closing: %1, models: %2")
            .arg(reopened ? "read" : "unread")
            .arg(doc->getNumOfPdges() == models ? "as saved" : "others"));

    // A document without an archive asks for a name when it is saved.
    const QByteArray exported = contentOf(out + "/exported.ply");
    host->openFile(out + "/exported.ply");
    change();
    fileDialogAnswer.clear();
    say("close, save dialog cancelled: " + closeWindow(host, QMessageBox::Save));
    fileDialogAnswer = out + "/lost.vtu";
    lastBoxText.clear();
    const QString closedRefused = closeWindow(host, QMessageBox::Save);
    say(QString("close, save refused: %1, %2").arg(closedRefused, refusal(".vtu")));
    fileDialogAnswer.clear();
    const QString closedDiscarding = closeWindow(host, QMessageBox::Discard);
    const bool written =
        contentOf(out + "/exported.ply") != exported || QFileInfo::exists(out + "/lost.vtu");
    say(QString("close, discarded: %1, files written: %2")
            .arg(closedDiscarding, written ? "some" : "none"));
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

    readOnWorkerWhileRepainting(host, out);
    closeAndReplaceUnsavedWork(host, out);
    settle(300);
    QApplication::exit(allWell ? 0 : 1);
}

void startOperator()
{
    QTimer::singleShot(0, &operate);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startOperator)
