/*
 * Exports a document's active model to a PCD file through a VTK writer. checkDocument refuses a
 * missing or hidden active model and gives a reason. write itself needs only an active model with
 * poly data. It writes a copy of the model under an error watch, and counts the run as good only
 * when no VTK error was raised and a file exists at the path.
 */
#include "TPcdWriter.h"

#include "ClassicNumericScope.h"
#include "TExportCopy.h"
#include "TVelaDocument.h"
#include "TVtkErrorWatch.h"
#include "vtkVelaPCDWriter.h"

#include <QFile>
#include <QFileInfo>

#include <vtkNew.h>
#include <vtkPolyData.h>

TPcdWriter::TPcdWriter(QObject* parent) : TVelaWriter(parent) {}

QStringList TPcdWriter::getFileFilters()
{
    return {"*.pcd"};
}

QStringList TPcdWriter::getFileDescriptions()
{
    return {tr("Point Cloud Library File")};
}

bool TPcdWriter::checkDocument(QWidget*, const TVelaDocument* doc, QString& reason)
{
    const TVDPolyDataGroupElement* active = doc ? doc->getActivePdge() : nullptr;
    if (!active)
    {
        reason = tr("There is no active model.");
        return false;
    }
    if (!active->visibility)
    {
        reason = tr("The active model should be visible.");
        return false;
    }
    return true;
}

bool TPcdWriter::canWrite(const QString& fileName)
{
    // The test ignores case, so "scan.PCD" is accepted even though the filter lists only "*.pcd".
    return fileName.endsWith(".pcd", Qt::CaseInsensitive);
}

bool TPcdWriter::write(const QString& fileName, const TVelaDocument* doc)
{
    // Constructed first so that its scope covers the whole write, including Update().
    const ClassicNumericScope classic;
    const TVDPolyDataGroupElement* active = doc ? doc->getActivePdge() : nullptr;
    if (!active || !active->modelPolyData)
    {
        qWarning("TPcdWriter::write(): there is no active model, nothing written.");
        return false;
    }
    // Kept alive for the whole call, because its bytes feed both SetFileName and the failure
    // warning.
    const QByteArray path = QFile::encodeName(fileName);
    vtkNew<vtkVelaPCDWriter> writer;
    // The writer works on data of its own over the model's values.
    const vtkSmartPointer<vtkPolyData> own = TExportCopy::of(active->modelPolyData);
    writer->SetInputData(own);
    writer->SetFileName(path.constData());
    TVtkErrorWatch errors;
    errors.watchAlgorithm(writer);
    writer->Update();
    if (errors.failed() || !QFileInfo(fileName).isFile())
    {
        qWarning("TPcdWriter::write(): cannot write '%s'.", path.constData());
        return false;
    }
    return true;
}
