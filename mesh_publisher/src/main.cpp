// MeshPublisher <input.xyz>: writes the points of a plain point file (one point a
// line, its first three numbers) as Universal 3D beside it (<input>.u3d). Messages
// go to the standard error stream; the exit status is the error code printed, 0 on
// success.

#include "ClassicNumericScope.h"
#include "PointListFile.h"
#include "ProcessWideState.h"
#include "vtkMeshPublisher.h"

#include <vtkActor.h>
#include <vtkErrorCode.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
enum ExitCode
{
    Converted = 0,
    WrongArgumentCount = 1,
    NameTooShort = 2,
    NotAnXyzName = 3,
    NoPointsRead = 4,
    ExportFailed = 5
};

int fail(ExitCode code)
{
    std::fprintf(stderr, " error code: %d\n", static_cast<int>(code));
    return code;
}

int usage(const char* program, ExitCode code)
{
    std::fprintf(stderr, "usage: %s <input.xyz>\n", program);
    return fail(code);
}

int checkArguments(int argc, char** argv)
{
    if (argc != 2)
    {
        return usage(argv[0], WrongArgumentCount);
    }
    const size_t length = std::strlen(argv[1]);
    if (length <= 4)
    {
        return usage(argv[0], NameTooShort);
    }
    if (std::strcmp(argv[1] + length - 4, ".xyz") != 0)
    {
        return usage(argv[0], NotAnXyzName);
    }
    return Converted;
}
} // namespace

int main(int argc, char** argv)
{
    if (int code = checkArguments(argc, argv))
    {
        return code;
    }
    const ClassicNumericScope classic;
    const std::string input = argv[1];
    const std::string base = input.substr(0, input.size() - 4);

    // An unopenable file is reported here alone.
    if (!std::ifstream(input).good())
    {
        std::fprintf(stderr, "cannot read points from %s\n", input.c_str());
        return fail(NoPointsRead);
    }
    std::string refusal;
    const vtkSmartPointer<vtkPolyData> points = PointListFile::read(input.c_str(), &refusal);
    if (!points)
    {
        std::fprintf(stderr, "cannot read points from %s: %s\n", input.c_str(), refusal.c_str());
        return fail(NoPointsRead);
    }
    if (points->GetNumberOfPoints() == 0)
    {
        std::fprintf(stderr, "cannot read points from %s\n", input.c_str());
        return fail(NoPointsRead);
    }

    // VTK aborts the process when its X11 window finds no display.
    if (!vtkMeshPublisher::CanRenderOffScreen())
    {
        std::fprintf(stderr, "no X display for off-screen rendering: set DISPLAY or run under "
                             "xvfb-run -a\n");
        return fail(ExportFailed);
    }

    const unsigned long error = ProcessWideState::run<vtkRenderWindow>(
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
            publisher->SetFileName(base.c_str());

            window->Render();
            publisher->Write();
            return publisher->GetErrorCode();
        });
    // Coordinates that cannot be quantised are bad input, not a failed write.
    if (error == vtkErrorCode::FileFormatError)
    {
        std::fprintf(stderr,
                     "cannot export the points of %s: coordinates beyond what can be "
                     "quantised\n",
                     input.c_str());
        return fail(NoPointsRead);
    }
    if (error != vtkErrorCode::NoError)
    {
        std::fprintf(stderr, "cannot write %s.u3d\n", base.c_str());
        return fail(ExportFailed);
    }
    return Converted;
}
