// U3D export against VTK's binary PLY writer on the same data: point sets (the
// scan blob with normals) and meshes (noisy spheres) of about 300k and 1M points.
// Prints the median time of each, the ratio, the growth exponent from 300k to 1M,
// and each U3D file's size and hash (to show the files did not change).
//
//   bench_u3d [runs] [folder] [pointset|mesh]   (one kind only)
#include "BenchSupport.h"
#include "ProcessWideState.h"
#include "ScanSurfaces.h"
#include "vtkMeshPublisher.h"

#include <vtkActor.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPLYWriter.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace
{
// Builds a cloud of count points with no cells, only points and a three-component "Normals" array
// made the active point normals; xyz and normals are read in triples, so bench::sampleBlob must
// fill at least 3 * count floats into each.
vtkSmartPointer<vtkPolyData> pointSet(std::size_t count)
{
    std::vector<float> xyz, normals;
    bench::sampleBlob(count, 0.0005, 7, xyz, &normals);
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normalArray;
    normalArray->SetName("Normals");
    normalArray->SetNumberOfComponents(3);
    // Sizing both arrays first lets the loop write every entry by index.
    points->SetNumberOfPoints(static_cast<vtkIdType>(count));
    normalArray->SetNumberOfTuples(static_cast<vtkIdType>(count));
    for (std::size_t i = 0; i < count; ++i)
    {
        points->SetPoint(static_cast<vtkIdType>(i), &xyz[3 * i]);
        normalArray->SetTypedTuple(static_cast<vtkIdType>(i), &normals[3 * i]);
    }
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(points);
    data->GetPointData()->SetNormals(normalArray);
    return data;
}

// A sphere of resolution theta x phi whose points are moved by noise along every axis.
vtkSmartPointer<vtkPolyData> noisySphere(int theta, int phi)
{
    // vtkSphereSource gives theta x (phi - 2) + 2 points, so 775 x 389 gives 775 x 387 + 2 =
    // 299927 points and 1415 x 709 gives 1415 x 707 + 2 = 1000407.
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(theta);
    sphere->SetPhiResolution(phi);
    sphere->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    // DeepCopy gives the mesh its own points, so the noise below edits them and not the source's
    // output.
    mesh->DeepCopy(sphere->GetOutput());
    // A fixed seed gives the same noise on every invocation, so the U3D size and hash printed for
    // a mesh can be compared between invocations.
    std::mt19937 generator(3);
    std::normal_distribution<double> gauss(0.0, 0.0005);
    vtkPoints* points = mesh->GetPoints();
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i)
    {
        double p[3];
        points->GetPoint(i, p);
        for (double& c : p)
            c += gauss(generator);
        points->SetPoint(i, p);
    }
    return mesh;
}

// One measured case: times are in seconds and are medians over the runs; u3dCpu and plyCpu are
// processor time, u3d and ply wall time.
struct Row
{
    std::string task;
    vtkIdType points = 0;
    double u3d = 0.0, ply = 0.0, u3dCpu = 0.0, plyCpu = 0.0;
};

Row measureIn(vtkRenderWindow* window, const std::string& task, vtkPolyData* data, int runs,
              const std::string& folder)
{
    // The four times stay 0 until the medians are stored below.
    Row row{task, data->GetNumberOfPoints()};
    vtkNew<vtkRenderer> renderer;
    vtkNew<vtkPolyDataMapper> mapper;
    vtkNew<vtkActor> actor;
    // The publisher is handed the window, so the data is drawn in a small off-screen window, and
    // rendered once so the scene holds the actor before any export.
    window->SetOffScreenRendering(1);
    window->SetSize(64, 64);
    window->AddRenderer(renderer);
    mapper->SetInputData(data);
    actor->SetMapper(mapper);
    renderer->AddActor(actor);
    window->Render();
    // For example folder "/tmp", task "pointset" and 300000 points give "/tmp/pointset_300000";
    // the publisher gets this name without an extension, and the code later reads base + ".u3d".
    const std::string base = folder + "/" + task + "_" + std::to_string(row.points);

    std::vector<double> u3d, ply, u3dCpu, plyCpu;
    for (int run = 0; run < runs; ++run)
    {
        // A new publisher on each run, so no state is carried from one run to the next.
        vtkNew<vtkMeshPublisher> publisher;
        publisher->SetRenderWindow(window);
        publisher->SetFileName(base.c_str());
        publisher->SetMeshCompression(0);
        // cpu is shared by both measurements: it holds the U3D processor time until it is pushed,
        // then the PLY lambda overwrites it before plyCpu takes it.
        double cpu = 0.0;
        // bench::seconds times the cpuSeconds call, so the wall and processor times cover the same
        // Write.
        u3d.push_back(
            bench::seconds([&] { cpu = bench::cpuSeconds([&] { publisher->Write(); }); }));
        u3dCpu.push_back(cpu);

        ProcessWideState::run<vtkPLYWriter>(
            [&](vtkPLYWriter* writer)
            {
                writer->SetInputData(data);
                writer->SetFileTypeToBinary();
                writer->SetFileName((base + ".ply").c_str());
                ply.push_back(
                    bench::seconds([&] { cpu = bench::cpuSeconds([&] { writer->Write(); }); }));
            });
        // cpu is read after run returns, so it holds the PLY time only if run has called the
        // lambda by then.
        plyCpu.push_back(cpu);
    }
    row.u3d = bench::medianOf(u3d);
    row.ply = bench::medianOf(ply);
    row.u3dCpu = bench::medianOf(u3dCpu);
    row.plyCpu = bench::medianOf(plyCpu);
    // Only the U3D file of the last run is hashed, its 64-bit FNV-1a value printed as 16 hex
    // digits.
    const std::vector<char> bytes = bench::fileBytes(base + ".u3d");
    std::printf("  %s %lld: U3D %zu bytes, hash 0x%016" PRIx64 "\n", task.c_str(),
                static_cast<long long>(row.points), bytes.size(), bench::fnv1a(bytes));
    // Both files are removed so the folder does not fill up; removing a file that does not exist
    // returns false without throwing.
    std::filesystem::remove(base + ".u3d");
    std::filesystem::remove(base + ".ply");
    return row;
}

// Each case gets its own render window through ProcessWideState::run, and the Row built inside it
// is returned.
Row measure(const std::string& task, vtkPolyData* data, int runs, const std::string& folder)
{
    return ProcessWideState::run<vtkRenderWindow>(
        [&](vtkRenderWindow* window) { return measureIn(window, task, data, runs, folder); });
}
} // namespace

int main(int argc, char** argv)
{
    // A non-numeric or zero argument makes atoi return 0, which is raised to 1; without an
    // argument there are 3 runs.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();

    // "mesh" skips the point sets and "pointset" skips the meshes; any other value, the empty
    // default included, runs both.
    const std::string only = argc > 3 ? argv[3] : "";
    std::vector<Row> rows;
    // Smaller count first: the exponent loop below expects each task's rows in that order.
    for (std::size_t count : {300000u, 1000000u})
        if (only != "mesh")
        {
            vtkSmartPointer<vtkPolyData> data = pointSet(count);
            rows.push_back(measure("pointset", data, runs, folder));
        }
    // 775 x 387 + 2 and 1415 x 707 + 2 points.
    for (auto resolution : {std::pair<int, int>{775, 389}, std::pair<int, int>{1415, 709}})
        if (only != "pointset")
        {
            vtkSmartPointer<vtkPolyData> data = noisySphere(resolution.first, resolution.second);
            rows.push_back(measure("mesh", data, runs, folder));
        }

    std::printf("\n| task | points | vtkMeshPublisher | vtkPLYWriter binary | ratio | processor "
                "time U3D | PLY | ratio |\n|---|---|---|---|---|---|---|---|\n");
    for (const Row& row : rows)
        std::printf("| U3D %s | %lld | %.3f s | %.3f s | %.1f x | %.3f s | %.3f s | %.1f x |\n",
                    row.task.c_str(), static_cast<long long>(row.points), row.u3d, row.ply,
                    row.u3d / row.ply, row.u3dCpu, row.plyCpu, row.u3dCpu / row.plyCpu);
    // Rows are taken in pairs, smaller then larger size of one task. The exponent is log(t2 / t1)
    // / log(n2 / n1): from 300000 to 1000000 points, going from 1 s to 3.33 s gives about 1
    // (linear), to 11.1 s about 2. One kind gives one pair, both kinds two.
    for (std::size_t i = 0; i + 1 < rows.size(); i += 2)
    {
        const double exponent = std::log(rows[i + 1].u3d / rows[i].u3d) /
                                std::log(double(rows[i + 1].points) / rows[i].points);
        const double cpuExponent = std::log(rows[i + 1].u3dCpu / rows[i].u3dCpu) /
                                   std::log(double(rows[i + 1].points) / rows[i].points);
        std::printf(
            "growth exponent of U3D %s from %lld to %lld points: %.2f (processor time %.2f)\n",
            rows[i].task.c_str(), static_cast<long long>(rows[i].points),
            static_cast<long long>(rows[i + 1].points), exponent, cpuExponent);
    }
    return 0;
}
