// The basic reader of the storage toolkit, loaded as a host loads it. The file's
// ending is FUZZ_EXTENSION when set, else chosen by the input's first byte.
#include "FuzzSupport.h"

#include <QByteArray>

namespace
{
const char* const endings[] = {"vtk", "vtp", "vtm", "stl", "ply", "xyz", "vsf"};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray fixed = qgetenv("FUZZ_EXTENSION");
    QByteArray ending = fixed;
    if (ending.isEmpty())
    {
        if (size == 0)
            return 0;
        ending = endings[data[0] % (sizeof endings / sizeof *endings)];
        ++data;
        --size;
    }
    const QString path = FuzzSupport::scratchFolder() + "/model." + QString::fromLatin1(ending);
    FuzzSupport::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    FuzzSupport::readAndCheck("TBasicFileReader", path);
    return 0;
}
