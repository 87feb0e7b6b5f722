// Reading binary PLY files: VTK's PLY reader alone, our PLY parser alone (the reading
// up to the model handed to the canonical filter), the canonical filter on that
// model, and the whole read through the storage toolkit's TBasicFileReader as a host
// runs it. Two files: a point cloud with normals and colours, and a triangle mesh.
// Each figure is the median wall time of several runs in one process, the ways
// taking turns; run it pinned to one CPU (taskset -c N) for steady figures.
//
//   bench_ply_read [cloud points] [runs]
#include "BenchSupport.h"
#include "ProcessWideState.h"
#include "TPlyParser.h"
#include "TVelaDocument.h"
#include "TVelaReader.h"
#include "TVelaToolkitMananger.h"
#include "vtkVelaCanonicalPolyDataFilter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
template <typename T> void append(std::vector<char>& bytes, T value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    memcpy(bytes.data() + at, &value, sizeof value);
}

bool save(const QString& path, const std::string& header, const std::vector<char>& body)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(header.data(), qint64(header.size())) == qint64(header.size()) &&
           file.write(body.data(), qint64(body.size())) == qint64(body.size());
}

// Points on a wavy sheet with unit normals and colours, little-endian.
bool writeCloud(const QString& path, int points)
{
    const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex " +
                               std::to_string(points) +
                               "\nproperty float x\nproperty float y\nproperty float z\n"
                               "property float nx\nproperty float ny\nproperty float nz\n"
                               "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                               "end_header\n";
    std::vector<char> body;
    body.reserve(size_t(points) * 27);
    const int side = int(std::sqrt(double(points))) + 1;
    for (int i = 0; i < points; ++i)
    {
        const float x = float(i % side);
        const float y = float(i / side);
        append(body, x);
        append(body, y);
        append(body, std::sin(x * 0.05f) * 3.0f);
        append(body, 0.0f);
        append(body, 0.0f);
        append(body, 1.0f);
        append(body, static_cast<unsigned char>(i % 256));
        append(body, static_cast<unsigned char>((i / 256) % 256));
        append(body, static_cast<unsigned char>(i % 97));
    }
    return save(path, header, body);
}

// A grid of columns x rows points and the given number of triangles, two a grid
// cell, starting over at the first cell when the cells run out.
bool writeMesh(const QString& path, int columns, int rows, int triangles)
{
    const std::string header =
        "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(columns * rows) +
        "\nproperty float x\nproperty float y\nproperty float z\n"
        "element face " +
        std::to_string(triangles) + "\nproperty list uchar int vertex_indices\nend_header\n";
    std::vector<char> body;
    body.reserve(size_t(columns) * rows * 12 + size_t(triangles) * 13);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            append(body, float(c));
            append(body, float(r));
            append(body, std::cos(float(c + r) * 0.02f));
        }
    const int cells = (columns - 1) * (rows - 1);
    for (int t = 0; t < triangles; ++t)
    {
        const int cell = (t / 2) % cells;
        const int a = cell / (columns - 1) * columns + cell % (columns - 1);
        append(body, static_cast<unsigned char>(3));
        if (t % 2 == 0)
        {
            append(body, a);
            append(body, a + 1);
            append(body, a + columns);
        }
        else
        {
            append(body, a + 1);
            append(body, a + columns + 1);
            append(body, a + columns);
        }
    }
    return save(path, header, body);
}

struct Figures
{
    std::vector<double> vtk, parser, canonical, whole;
};

void measure(const char* title, const QString& path, TVelaReader* reader, int runs)
{
    Figures f;
    const QByteArray local = path.toLocal8Bit();
    for (int run = 0; run < runs; ++run)
    {
        f.vtk.push_back(bench::seconds(
            [&]
            {
                ProcessWideState::run<vtkPLYReader>(
                    [&](vtkPLYReader* ply)
                    {
                        ply->SetFileName(local.constData());
                        ply->Update();
                    });
            }));
        vtkSmartPointer<vtkPolyData> model;
        f.parser.push_back(bench::seconds([&] { model = TPlyParser::read(path, nullptr); }));
        f.canonical.push_back(bench::seconds(
            [&]
            {
                vtkNew<vtkVelaCanonicalPolyDataFilter> canonical;
                canonical->SetInputData(model);
                canonical->Update();
            }));
        f.whole.push_back(
            bench::seconds([&] { std::unique_ptr<TVelaDocument> doc(reader->read(path)); }));
    }
    const double vtk = bench::medianOf(f.vtk);
    const double parser = bench::medianOf(f.parser);
    const double canonical = bench::medianOf(f.canonical);
    const double whole = bench::medianOf(f.whole);
    std::printf("%s (median of %d)\n", title, runs);
    std::printf("  vtkPLYReader alone            %8.3f s\n", vtk);
    std::printf("  our PLY parser alone          %8.3f s  %5.2fx\n", parser, parser / vtk);
    std::printf("  canonical filter on its model %8.3f s  %5.2fx\n", canonical, canonical / vtk);
    std::printf("  TBasicFileReader::read        %8.3f s  %5.2fx\n", whole, whole / vtk);
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int points = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    QObject* object = TVelaToolkitMananger::getInst()->createObject("TBasicFileReader", nullptr);
    std::unique_ptr<TVelaReader> reader(qobject_cast<TVelaReader*>(object));
    if (!reader)
    {
        std::fprintf(stderr, "the storage toolkit was not loaded from the plugins folder\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString cloud = dir.filePath("cloud.ply");
    const QString mesh = dir.filePath("mesh.ply");
    if (!writeCloud(cloud, points) || !writeMesh(mesh, 600, 500, 600000))
    {
        std::fprintf(stderr, "cannot write the files in %s\n", qUtf8Printable(dir.path()));
        return 1;
    }
    measure("point cloud, normals and colours", cloud, reader.get(), runs);
    measure("mesh of 300,000 points and 600,000 triangles", mesh, reader.get(), runs);
    return 0;
}
