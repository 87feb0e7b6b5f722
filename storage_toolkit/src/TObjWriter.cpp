/*
 * Exports a document's active model as a Wavefront OBJ and MTL pair. It builds a one-actor scene
 * around a copy of the model's poly data and display property, renders it off screen, and lets
 * vtkOBJExporter write both files from a shared prefix. Errors from the exporter and the window
 * are collected by TVtkErrorWatch. Success also needs the OBJ file to exist afterwards and
 * MtlOpacity to rewrite the MTL file.
 */
#include "TObjWriter.h"

#include "ClassicNumericScope.h"
#include "MtlOpacity.h"
#include "ProcessWideState.h"
#include "TExportCopy.h"
#include "TStorageUtil.h"
#include "TVelaDocument.h"
#include "TVtkErrorWatch.h"

#include <QFileInfo>

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkOBJExporter.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

TObjWriter::TObjWriter(QObject* parent) : TVelaWriter(parent) {}

QStringList TObjWriter::getFileFilters()
{
    return {"*.obj"};
}

QStringList TObjWriter::getFileDescriptions()
{
    return {tr("Wavefront File")};
}

bool TObjWriter::checkDocument(QWidget*, const TVelaDocument* doc, QString& reason)
{
    return TStorageUtil::checkActiveModel(doc, reason, tr("There is no active model."),
                                          tr("The active model should be visible."));
}

bool TObjWriter::canWrite(const QString& fileName)
{
    return TStorageUtil::hasSuffix(fileName, ".obj");
}

bool TObjWriter::write(const QString& fileName, const TVelaDocument* doc)
{
    const ClassicNumericScope classic;
    const TVDPolyDataGroupElement* model = doc ? doc->getActivePdge() : nullptr;
    // canWrite guarantees the ".obj" suffix, so cutting four characters gives the prefix:
    // "out/part.obj" becomes "out/part".
    if (!model || !model->modelPolyData || !canWrite(fileName))
        return false;
    // The exporter appends ".obj" and ".mtl" to the prefix itself.
    const QString prefix = fileName.left(fileName.size() - 4);

    // The scene draws data of its own over the model's values.
    const vtkSmartPointer<vtkPolyData> own = TExportCopy::of(model->modelPolyData);
    // The lambda's return value becomes exported.
    const bool exported = ProcessWideState::run<vtkRenderWindow>(
        [&](vtkRenderWindow* window)
        {
            // Off-screen rendering keeps the export from opening a visible window.
            window->SetOffScreenRendering(1);
            vtkNew<vtkPolyDataMapper> mapper;
            mapper->SetInputData(own);
            vtkNew<vtkActor> actor;
            actor->SetMapper(mapper);
            // The model's display values: the material file describes what is shown.
            if (model->modelProperty)
                actor->SetProperty(TExportCopy::of(model->modelProperty));
            vtkNew<vtkRenderer> renderer;
            renderer->AddActor(actor);
            window->AddRenderer(renderer);

            vtkNew<vtkOBJExporter> exporter;
            // Both the exporter and the window are watched, so an error reported by either makes
            // the write fail.
            TVtkErrorWatch errors;
            errors.watch(exporter);
            errors.watch(window);
            exporter->SetFilePrefix(prefix.toLocal8Bit().constData());
            exporter->SetRenderWindow(window);
            window->Render();
            exporter->Write();
            return !errors.failed();
        });
    // The MTL rewrite runs only when the export succeeded and the OBJ file exists, and its own
    // result then decides the return value.
    return exported && QFileInfo(prefix + QLatin1String(".obj")).isFile() &&
           MtlOpacity::rewrite((prefix + QLatin1String(".mtl")).toLocal8Bit().toStdString());
}
