// The OBJ reader of the storage toolkit with a texture beside the file: the first
// piece is the OBJ file, the second (if any) a picture whose first byte picks PNG,
// JPEG or BMP.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const pictures[] = {"png", "jpg", "bmp"};
    const QList<QByteArray> pieces = FuzzSupport::pieces(data, size);
    const QString folder = FuzzSupport::scratchFolder();
    const QString path = folder + "/cup.obj";
    FuzzSupport::writeFile(path, pieces[0]);
    if (pieces.size() > 1 && !pieces[1].isEmpty())
    {
        const QByteArray& picture = pieces[1];
        const char* ending = pictures[static_cast<unsigned char>(picture[0]) % 3];
        FuzzSupport::writeFile(folder + "/cup." + ending, picture.mid(1));
    }
    FuzzSupport::readAndCheck("TObjReader", path);
    return 0;
}
