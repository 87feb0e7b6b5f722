// The console converter's path: the points of a point file parsed as the converter
// parses them, then quantised and written as U3D by the exporter.
#include "FuzzSupport.h"

#include "PointListFile.h"
#include "ProcessWideState.h"

#include "vtkMeshPublisher.h"

#include <vtkActor.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = FuzzSupport::scratchFolder();
    const QString path = folder + "/points.xyz";
    FuzzSupport::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QByteArray input = path.toLocal8Bit();
    std::string refusal;
    const vtkSmartPointer<vtkPolyData> points = PointListFile::read(input.constData(), &refusal);
    if (!points || points->GetNumberOfPoints() == 0)
        return 0;

    // The scene is never drawn: the exporter needs its window and camera only.
    const QByteArray base = (folder + "/points").toLocal8Bit();
    ProcessWideState::run<vtkRenderWindow>(
        [&](vtkRenderWindow* window)
        {
            vtkNew<vtkMeshPublisher> publisher;
            vtkNew<vtkRenderer> renderer;
            vtkNew<vtkPolyDataMapper> mapper;
            vtkNew<vtkActor> actor;
            window->SetOffScreenRendering(1);
            mapper->SetInputData(points);
            actor->SetMapper(mapper);
            renderer->AddActor(actor);
            window->AddRenderer(renderer);
            publisher->SetRenderWindow(window);
            publisher->SetFileName(base.constData());
            publisher->Write();
        });
    return 0;
}
