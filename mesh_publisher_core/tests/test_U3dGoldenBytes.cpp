// The exporter's files must not change by a single byte when its writing code is
// reworked: readers in the field were checked against these files. Each case builds
// its scene from formulas alone and compares the file's size and FNV-1a hash with
// the figures of files written and checked before.
#include "vtkMeshPublisher.h"

#include <vtkActor.h>
#include <vtkErrorCode.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A bumpy shell sampled along a spiral, as a scan of a rounded part would be.
vtkSmartPointer<vtkPolyData> spiralShell(int count, bool withNormals)
{
    // Positions do not depend on withNormals; the normals are only attached when it is set, so two
    // cases with the same count share identical positions.
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    // Each sample turns by this angle from the previous one, so points spread around the shell
    // instead of lining up in a few meridians.
    const double goldenAngle = 2.399963229728653;
    for (int i = 0; i < count; ++i)
    {
        // z takes the midpoints of count equal slices of [-1, 1]; with count 3000, i = 0 gives z =
        // 1 - 1/3000 and the last sample sits just above -1.
        const double z = 1.0 - 2.0 * (i + 0.5) / count;
        // (nx, ny, z) is then a unit vector, and it serves unchanged as the stored normal.
        const double ring = std::sqrt(1.0 - z * z);
        const double a = goldenAngle * i;
        const double nx = ring * std::cos(a), ny = ring * std::sin(a);
        // A radius near 40 with a wave of up to 0.8 and a sawtooth of up to 0.16 from i % 17, so
        // the shell is not a perfect sphere. Everything is a formula of i and count, so the bytes
        // depend on nothing else.
        const double r = 40.0 + 0.8 * std::sin(7.0 * a) * std::cos(5.0 * z) + 0.01 * (i % 17);
        points->InsertNextPoint(5.0 + r * nx, -3.0 + r * ny, 120.0 + r * z);
        normals->InsertNextTuple3(nx, ny, z);
    }
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(points);
    if (withNormals)
        data->GetPointData()->SetNormals(normals);
    return data;
}

// A VTK sphere of radius 3.5. With colours, each point gets red i % 256, green 255 - i % 256 and
// blue 3i % 256, so the colours repeat every 256 points.
vtkSmartPointer<vtkPolyData> sphereMesh(int theta, int phi, bool withColours)
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(theta);
    sphere->SetPhiResolution(phi);
    sphere->SetRadius(3.5);
    sphere->Update();
    vtkSmartPointer<vtkPolyData> mesh = sphere->GetOutput();
    if (withColours)
    {
        vtkNew<vtkUnsignedCharArray> rgb;
        rgb->SetName("RGB");
        rgb->SetNumberOfComponents(3);
        for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
            rgb->InsertNextTuple3(i % 256, 255 - i % 256, (3 * i) % 256);
        mesh->GetPointData()->SetScalars(rgb);
    }
    return mesh;
}

// One expected file: the factory for its scene, the value given to SetMeshCompression, whether
// scalars are used as colours directly, and the recorded byte count and hash.
struct GoldenCase
{
    const char* name;
    std::function<vtkSmartPointer<vtkPolyData>()> make;
    int compression;
    bool directColours;
    std::uintmax_t size;
    std::uint64_t hash;
};

// 64-bit FNV-1a over the whole file, with the usual offset basis and prime.
std::uint64_t fnv1a(const std::vector<char>& bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes)
    {
        // The cast keeps a signed char from sign-extending into the high bits, which would change
        // every hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

class U3dGoldenBytesTest : public ::testing::TestWithParam<GoldenCase>
{
};
} // namespace

TEST_P(U3dGoldenBytesTest, FileBytesAreUnchanged)
{
    const GoldenCase& golden = GetParam();
    // The process id and case name keep concurrent runs and cases apart; removing the folder first
    // clears anything an aborted run left.
    const fs::path folder =
        fs::temp_directory_path() / ("u3d_golden_" + std::to_string(::getpid()) + golden.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string base = (folder / golden.name).string();

    vtkSmartPointer<vtkPolyData> data = golden.make();
    vtkNew<vtkRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    vtkNew<vtkPolyDataMapper> mapper;
    vtkNew<vtkActor> actor;
    vtkNew<vtkMeshPublisher> publisher;
    window->SetOffScreenRendering(1);
    window->SetSize(64, 64);
    window->AddRenderer(renderer);
    mapper->SetInputData(data);
    if (golden.directColours)
        mapper->SetColorModeToDirectScalars();
    actor->SetMapper(mapper);
    actor->SetPosition(1.0, 2.0, 3.0);
    actor->GetProperty()->SetColor(0.25, 0.5, 0.75);
    renderer->AddActor(actor);
    publisher->SetRenderWindow(window);
    publisher->SetFileName(base.c_str());
    publisher->SetMeshCompression(golden.compression);
    // The scene is rendered once before Write, as callers do.
    window->Render();
    publisher->Write();
    ASSERT_EQ(publisher->GetErrorCode(), vtkErrorCode::NoError);

    std::ifstream in(base + ".u3d", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    in.close();
    // The folder is removed before the checks, so a failed comparison leaves no files behind.
    fs::remove_all(folder);
    const std::uint64_t hash = fnv1a(bytes);
    // The figures are printed so that new values can be read off when a change to the bytes is
    // intended.
    std::printf("[ golden   ] %s: %zu bytes, hash 0x%016" PRIx64 "\n", golden.name, bytes.size(),
                hash);
    EXPECT_EQ(bytes.size(), golden.size);
    EXPECT_EQ(hash, golden.hash);
}

// Test names come from the case names. points_normals and points_coarse use the same 20000-point
// shell and differ only in compression, 0 against 400.
INSTANTIATE_TEST_SUITE_P(
    Files, U3dGoldenBytesTest,
    ::testing::Values(GoldenCase{"points_plain", [] { return spiralShell(3000, false); }, 0, false,
                                 40284, 0xc44784a9f912e370ull},
                      GoldenCase{"points_normals", [] { return spiralShell(20000, true); }, 0,
                                 false, 437152, 0x0e46481131ae0ec8ull},
                      GoldenCase{"points_coarse", [] { return spiralShell(20000, true); }, 400,
                                 false, 381144, 0x27bb1a5b39dd4c25ull},
                      GoldenCase{"mesh_colours", [] { return sphereMesh(24, 12, true); }, 0, true,
                                 14908, 0xb96fcc5ea20610d5ull},
                      GoldenCase{"mesh_large", [] { return sphereMesh(200, 100, false); }, 0, false,
                                 1412204, 0xe3a4d79edae5b37dull}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });
