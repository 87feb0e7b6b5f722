// The cloud kernel's PCD reader. No toolkit offers it yet, so the target reads
// through the kernel's filter as the toolkit will.
#include "FuzzSupport.h"

#include "ShapeKernelInput.h"
#include "vtkVelaPCDReader.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::scratchFolder() + "/cloud.pcd";
    FuzzSupport::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    vtkNew<vtkVelaPCDReader> reader;
    const QByteArray localPath = path.toLocal8Bit();
    reader->SetFileName(localPath.constData());
    reader->Update();
    vtkPolyData* output = reader->GetOutput();
    if (output->GetNumberOfPoints() > 0 && !ShapeKernelInput::isSound(reader, output))
    {
        std::fprintf(stderr, "the PCD reader made a malformed point set\n");
        std::abort();
    }
    return 0;
}
