// The point-list parser of every ".xyz" read on its own: the input read whole from a
// file and fed in pieces of a size its first byte picks must give the same points
// or the same refused line; every point it gives is finite and no line gives more
// than one.
#include "FuzzSupport.h"

#include "PointListFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const QString path = FuzzSupport::scratchFolder() + "/points.xyz";
    FuzzSupport::writeFile(path, QByteArray(text.data(), int(text.size())));
    std::string reason;
    const vtkSmartPointer<vtkPolyData> read =
        PointListFile::read(path.toLocal8Bit().constData(), &reason);

    const std::size_t pieceSize = size > 0 ? std::size_t(data[0]) % 17 + 1 : 1;
    PointListFile::Parser parser;
    for (std::size_t at = 0; at < size && parser.feed(text.substr(at, pieceSize)); at += pieceSize)
    {
    }
    const bool taken = parser.finish();
    if (taken != bool(read) || (!taken && parser.refusal() != reason))
        std::abort();
    if (!taken)
        return 0;
    const std::vector<float>& xyz = parser.coordinates();
    const std::size_t lines = std::size_t(std::count(text.begin(), text.end(), '\n') +
                                          std::count(text.begin(), text.end(), '\r')) +
                              1;
    if (xyz.size() % 3 != 0 || xyz.size() / 3 > lines ||
        read->GetNumberOfPoints() != vtkIdType(xyz.size() / 3) ||
        read->GetNumberOfVerts() != read->GetNumberOfPoints())
        std::abort();
    for (vtkIdType i = 0; i < read->GetNumberOfPoints(); ++i)
    {
        double p[3];
        read->GetPoint(i, p);
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(p[k]) || float(p[k]) != xyz[std::size_t(3 * i + k)])
                std::abort();
    }
    return 0;
}
