// The line-laser reader of the storage toolkit on a scan folder made of the input's
// pieces: scan_0001.txt, markers_0001.xyz, scan_0002.txt, markers_0002.xyz, ...
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> pieces = FuzzSupport::pieces(data, size);
    const QString folder = FuzzSupport::scratchFolder();
    for (int i = 0; i < pieces.size() && i < 8; ++i)
    {
        const QString number = QString::number(i / 2 + 1).rightJustified(4, '0');
        const QString name = i % 2 == 0 ? "scan_" + number + ".txt" : "markers_" + number + ".xyz";
        FuzzSupport::writeFile(folder + "/" + name, pieces[i]);
    }
    FuzzSupport::readAndCheck("TOrloLineLaserReader", folder + "/scan_0001.txt");
    return 0;
}
