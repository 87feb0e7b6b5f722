/*
 * Shared setup and checks for the fuzz targets. `initialise` builds one offscreen QApplication,
 * silences Qt and VTK messages unless FUZZ_VERBOSE is set, creates the temporary root folder and
 * aborts if the toolkit manager cannot create a TBasicFileReader. After that, each input gets a
 * freshly emptied folder from `scratchFolder` and its files from `writeFile`. `readAndCheck` then
 * creates a reader by class id, reads the path and hands the document to `checkDocument`, which
 * aborts on any model that `ShapeKernelInput::isSound` rejects. `initialise` must run before
 * `scratchFolder`, because `folder` stays null until then.
 */
#include "FuzzSupport.h"

#include "ShapeKernelInput.h"
#include "TVelaDocument.h"
#include "TVelaReader.h"
#include "TVelaToolkitMananger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkPolyData.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzSupport
{
// The seed writer joins pieces with this same string, so `pieces()` cuts them apart again exactly.
const char* const separator = "\n%%piece%%\n";

namespace
{
// Created once and never deleted, so the temporary root outlives every input; it is null until
// `initialise` runs.
QTemporaryDir* folder = nullptr;

// Every message is dropped except a fatal one, which is printed and then ends the process through
// abort, so the fuzzer records it as a crash.
void dropMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
    {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        std::abort();
    }
}
} // namespace

void initialise(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The static keeps this to one application per process, even if `initialise` is called again.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    if (!qEnvironmentVariableIsSet("FUZZ_VERBOSE"))
    {
        qInstallMessageHandler(dropMessage);
        vtkObject::GlobalWarningDisplayOff();
    }
    folder = new QTemporaryDir(QDir::tempPath() + "/workbench-fuzz-XXXXXX");
    // Creating one known reader up front fails with a clear message when the plugins did not load,
    // instead of a bare abort later in `readAndCheck`.
    std::unique_ptr<QObject> probe(
        TVelaToolkitMananger::getInst()->createObject("TBasicFileReader", nullptr));
    if (!probe)
    {
        std::fprintf(stderr, "the storage toolkit was not loaded from the plugins folder\n");
        std::abort();
    }
}

QString scratchFolder()
{
    // Removing and recreating the subfolder empties it, so files left by an earlier input (a
    // texture, a second scan) are never read together with this one.
    QDir dir(folder->path() + "/input");
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short or failed write aborts, since a reader given a truncated file would not be testing
    // the input.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

QList<QByteArray> pieces(const uint8_t* data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QList<QByteArray> result;
    const QByteArray cut(separator);
    int from = 0;
    // Example: "a" + separator + "b" gives ["a", "b"]. An input without the separator gives one
    // piece (an empty input gives one empty piece), and a trailing separator adds an empty last
    // piece.
    for (int at; (at = all.indexOf(cut, from)) >= 0; from = at + cut.size())
        result.append(all.mid(from, at - from));
    result.append(all.mid(from));
    return result;
}

void checkDocument(const TVelaDocument* doc)
{
    if (!doc)
        return;
    vtkNew<vtkObject> reporter;
    for (int i = 0; i < doc->getNumOfPdges(); ++i)
    {
        const int id = doc->getPdgeObjId(i);
        // Both the model and the marker data of each group are checked.
        for (vtkPolyData* data : {doc->getPdgeModelPolyData(id), doc->getPdgeMarkerPolyData(id)})
        {
            // Missing models and empty ones (no points and no cells) are skipped; a model with
            // cells but no points is still checked.
            if (!data || (!data->GetPoints() && data->GetNumberOfCells() == 0))
                continue;
            if (!ShapeKernelInput::isSound(reporter, data))
            {
                std::fprintf(stderr, "a reader handed out a malformed model\n");
                std::abort();
            }
        }
    }
}

void readAndCheck(const char* readerClassId, const QString& path)
{
    std::unique_ptr<QObject> object(
        TVelaToolkitMananger::getInst()->createObject(readerClassId, nullptr));
    // A class id that creates nothing, or an object that is not a TVelaReader, aborts.
    auto* reader = qobject_cast<TVelaReader*>(object.get());
    if (!reader)
        std::abort();
    // The document is owned here and deleted after the check; a null document (a refused file)
    // passes the check.
    std::unique_ptr<TVelaDocument> doc(reader->read(path));
    checkDocument(doc.get());
}
} // namespace FuzzSupport
