// Reading a ".xyz" point list: VTK's simple points reader against our point-list
// parser (the one every ".xyz" read of the system goes through), on a file of three
// numbers a line and, for our parser alone, on the same points with colours after
// them. Each figure is the median wall time of several runs in one process, the two
// taking turns; run it pinned to one CPU (taskset -c N) for steady figures.
//
//   bench_point_list [points, default 5000000] [runs, default 5]
#include "BenchSupport.h"
#include "PointListFile.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSimplePointsReader.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Points on a wavy sheet, printed as a scanner prints them (six decimals).
bool writePoints(const std::string& path, long points, bool colours)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    const long side = long(std::sqrt(double(points))) + 1;
    for (long i = 0; i < points; ++i)
    {
        const double x = double(i % side) * 0.01;
        const double y = double(i / side) * 0.01;
        std::fprintf(file, "%.6f %.6f %.6f", x, y, std::sin(x * 5.0) * 0.3);
        if (colours)
            std::fprintf(file, " %ld %ld %ld", i % 256, (i / 256) % 256, i % 97);
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0;
}

vtkIdType ours(const std::string& path)
{
    std::string reason;
    const vtkSmartPointer<vtkPolyData> points = PointListFile::read(path.c_str(), &reason);
    return points ? points->GetNumberOfPoints() : -1;
}

vtkIdType vtks(const std::string& path)
{
    vtkNew<vtkSimplePointsReader> reader;
    reader->SetFileName(path.c_str());
    reader->Update();
    return reader->GetOutput()->GetNumberOfPoints();
}
} // namespace

int main(int argc, char** argv)
{
    const long points = argc > 1 ? std::atol(argv[1]) : 5000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    char folder[] = "/tmp/bench_point_list_XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    const std::string plain = std::string(folder) + "/plain.xyz";
    const std::string coloured = std::string(folder) + "/coloured.xyz";
    if (!writePoints(plain, points, false) || !writePoints(coloured, points, true))
    {
        std::fprintf(stderr, "cannot write the files in %s\n", folder);
        return 1;
    }
    std::vector<double> vtk, parser, colours;
    vtkIdType counts[3] = {0, 0, 0};
    for (int run = 0; run < runs; ++run)
    {
        vtk.push_back(bench::seconds([&] { counts[0] = vtks(plain); }));
        parser.push_back(bench::seconds([&] { counts[1] = ours(plain); }));
        colours.push_back(bench::seconds([&] { counts[2] = ours(coloured); }));
    }
    std::remove(plain.c_str());
    std::remove(coloured.c_str());
    ::rmdir(folder);
    if (counts[0] != points || counts[1] != points || counts[2] != points)
    {
        std::fprintf(stderr, "points read: %lld, %lld, %lld of %ld\n", (long long)counts[0],
                     (long long)counts[1], (long long)counts[2], points);
        return 1;
    }
    const double v = bench::medianOf(vtk);
    const double p = bench::medianOf(parser);
    const double c = bench::medianOf(colours);
    std::printf("%ld points, x y z a line (median of %d)\n", points, runs);
    std::printf("  vtkSimplePointsReader          %8.3f s\n", v);
    std::printf("  our point-list parser          %8.3f s  %5.2fx\n", p, p / v);
    std::printf("  ours, x y z r g b a line       %8.3f s  %5.2fx\n", c, c / v);
    return 0;
}
