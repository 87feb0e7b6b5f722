/*
 * Exports the document's active model as a Universal 3D file by rendering it off screen and having
 * vtkMeshPublisher write the scene. checkDocument rejects a document with no active model or a
 * hidden one. write itself only requires an active model with poly data and an available display.
 * It then builds a one-actor scene on a private copy of the data.
 */
#include "TU3dWriter.h"

#include "ClassicNumericScope.h"
#include "ProcessWideState.h"
#include "TExportCopy.h"
#include "TVDPolyDataGroupElement.h"
#include "TVelaDocument.h"
#include "vtkMeshPublisher.h"

#include <vtkActor.h>
#include <vtkErrorCode.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

TU3dWriter::TU3dWriter(QObject* parent) : TVelaWriter(parent) {}

QStringList TU3dWriter::getFileFilters()
{
    return {QStringLiteral("*.u3d")};
}

QStringList TU3dWriter::getFileDescriptions()
{
    return {tr("Universal 3D File")};
}

bool TU3dWriter::checkDocument(QWidget*, const TVelaDocument* doc, QString& reason)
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

bool TU3dWriter::canWrite(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".u3d"), Qt::CaseInsensitive);
}

bool TU3dWriter::write(const QString& fileName, const TVelaDocument* doc)
{
    // Held for the whole call, including the render and the write inside run.
    const ClassicNumericScope classic;
    const TVDPolyDataGroupElement* active = doc ? doc->getActivePdge() : nullptr;
    if (!active || !active->modelPolyData)
    {
        qWarning("%s(): there is no active model to write.", "TU3dWriter::write");
        return false;
    }
    // Without a display VTK's X11 render window would abort the host.
    if (!vtkMeshPublisher::CanRenderOffScreen())
    {
        qWarning("%s(): no X display for off-screen rendering.", "TU3dWriter::write");
        return false;
    }
    // Drops the last four characters, the ".u3d" suffix that canWrite requires, so "scene.u3d"
    // becomes "scene", the name passed to the publisher.
    const QByteArray base = fileName.left(fileName.size() - 4).toLocal8Bit();

    // The scene draws data of its own over the model's values.
    const vtkSmartPointer<vtkPolyData> own = TExportCopy::of(active->modelPolyData);
    // run hands the lambda a render window, and whatever run returns becomes write's result. The
    // lambda captures `own`, `active` and `base` by reference.
    return ProcessWideState::run<vtkRenderWindow>(
        [&](vtkRenderWindow* window)
        {
            vtkNew<vtkMeshPublisher> publisher;
            vtkNew<vtkRenderer> renderer;
            vtkNew<vtkPolyDataMapper> mapper;
            vtkNew<vtkActor> actor;
            window->SetOffScreenRendering(1);
            mapper->SetInputData(own);
            actor->SetMapper(mapper);
            if (active->modelProperty)
                actor->SetProperty(TExportCopy::of(active->modelProperty)); // the model's colour
            renderer->AddActor(actor);
            window->AddRenderer(renderer);
            publisher->SetRenderWindow(window);
            publisher->SetFileName(base.constData());
            publisher->SetMeshCompression(0);

            // Rendering first makes the mapper take in `own`, so the window holds the scene when
            // the publisher writes. Success is judged by the publisher's error code alone.
            window->Render();
            publisher->Write();
            return publisher->GetErrorCode() == vtkErrorCode::NoError;
        });
}
