/*
 * Exports small off-screen VTK scenes through vtkMeshPublisher and reads the written U3D files
 * back with the tests' reader, comparing geometry, scene graph, shading and block order with the
 * input. PublishedScene wires the window, renderer, mapper, actor, publisher and an error observer
 * once; publish then sets the file name and compression, renders and times only the Write. Each
 * test gets its own temporary folder, named from the process id and the test name, created in
 * SetUp and deleted in TearDown, so emptiness checks see only that test's files. Other tests
 * damage a good file on purpose to prove the reader refuses it, or provoke failures and check the
 * error code and that no file or temporary is left.
 */
#include "ErrorObserver.h"
#include "U3dTestReader.h"
#include "vtkMeshPublisher.h"

#include <vtkActor.h>
#include <vtkCubeSource.h>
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
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
// An off-screen scene of one actor, rendered once and exported as callers do.
struct PublishedScene
{
    vtkNew<vtkRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    vtkNew<vtkPolyDataMapper> mapper;
    vtkNew<vtkActor> actor;
    vtkNew<vtkMeshPublisher> publisher;
    // Take adopts the reference returned by New, so the smart pointer holds the only count.
    vtkSmartPointer<ErrorObserver> errors =
        vtkSmartPointer<ErrorObserver>::Take(ErrorObserver::New());
    // Wall time of Write alone, with rendering excluded; HundredThousandPointSet reports it.
    double exportSeconds = 0.0;

    explicit PublishedScene(vtkPolyData* data)
    {
        window->SetOffScreenRendering(1);
        window->SetSize(64, 64);
        window->AddRenderer(renderer);
        // Null data leaves the renderer with no actor, which the empty-scene case relies on.
        if (data)
        {
            mapper->SetInputData(data);
            actor->SetMapper(mapper);
            renderer->AddActor(actor);
        }
        publisher->SetRenderWindow(window);
        // Observing starts before any Write, so errors raised during export are caught.
        errors->observe(publisher);
    }

    void publish(const std::string& base, int compression = 0)
    {
        publisher->SetFileName(base.c_str());
        publisher->SetMeshCompression(compression);
        // Rendering happens before the clock starts, so exportSeconds covers only the export.
        window->Render();
        auto start = std::chrono::steady_clock::now();
        publisher->Write();
        exportSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

class MeshPublisherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("u3d_publisher_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Returns the path without an extension; the tests read base + ".u3d".
    std::string base(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

// Normalising three Gaussian draws gives a direction with no favoured axis. The radius is 40 with
// a spread of 0.5, and each normal is the exact unit direction, which is why normals can be
// compared tightly later.
vtkSmartPointer<vtkPolyData> randomPoints(int count, bool withNormals, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    for (int i = 0; i < count; ++i)
    {
        // A bumpy shell around (5, -3, 120), as a scan would be.
        float d[3] = {gauss(generator), gauss(generator), gauss(generator)};
        // The 1e-6 keeps the division finite if all three draws are zero.
        float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) + 1e-6f;
        float radius = 40.0f + 0.5f * gauss(generator);
        points->InsertNextPoint(5.0f + radius * d[0] / length, -3.0f + radius * d[1] / length,
                                120.0f + radius * d[2] / length);
        normals->InsertNextTuple3(d[0] / length, d[1] / length, d[2] / length);
    }
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(points);
    if (withNormals)
    {
        data->GetPointData()->SetNormals(normals);
    }
    return data;
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// memcpy reads four bytes in host order without alignment demands; callers keep at + 4 within
// bytes.
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void setU32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Offsets of the top-level blocks (the header first).
std::vector<size_t> blockOffsets(const std::vector<uint8_t>& bytes)
{
    std::vector<size_t> offsets;
    // Each block starts with a 12-byte head: its type, then the sizes of its data and metadata.
    // Both parts are padded to a multiple of 4, so data of size 13 with no metadata moves the next
    // block 12 + 16 bytes on. The walk stops once fewer than 12 bytes remain.
    for (size_t at = 0; at + 12 <= bytes.size();)
    {
        offsets.push_back(at);
        at += 12 + ((u32At(bytes, at + 4) + 3) & ~3u) + ((u32At(bytes, at + 8) + 3) & ~3u);
    }
    return offsets;
}

void expectPositionsNear(const vtkSmartPointer<vtkPolyData>& input, const U3dTestModel& model)
{
    ASSERT_EQ(static_cast<vtkIdType>(model.positions.size()), input->GetNumberOfPoints());
    // Half a quantisation step, with 0.51 as slack for rounding, plus 2e-5 for float error. A step
    // of 0.01 allows 0.00512.
    const double tolerance = 0.51 * model.inverseQuantPosition + 2e-5;
    double worst = 0.0;
    for (vtkIdType i = 0; i < input->GetNumberOfPoints(); ++i)
    {
        double p[3];
        input->GetPoint(i, p);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Largest error over every point and axis, so one bad coordinate is enough to fail.
            worst = std::max(worst, std::fabs(p[axis] - model.positions[i][axis]));
        }
    }
    EXPECT_LE(worst, tolerance);
}
} // namespace

TEST_F(MeshPublisherTest, MeshRoundTripKeepsPositionsNormalsColoursAndTriangles)
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(24);
    sphere->SetPhiResolution(12);
    sphere->Update();
    vtkSmartPointer<vtkPolyData> mesh = sphere->GetOutput();
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("RGB");
    rgb->SetNumberOfComponents(3);
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    {
        rgb->InsertNextTuple3(i % 256, 255 - i % 256, 7);
    }
    mesh->GetPointData()->SetScalars(rgb);

    PublishedScene scene(mesh);
    scene.actor->SetPosition(1.0, 2.0, 3.0);
    scene.actor->GetProperty()->SetColor(0.25, 0.5, 0.75);
    // Direct scalars make the RGB bytes the vertex colours instead of mapping them through a
    // lookup table.
    scene.mapper->SetColorModeToDirectScalars();
    scene.publish(base("sphere"));

    ASSERT_EQ(scene.publisher->GetErrorCode(), vtkErrorCode::NoError);
    EXPECT_FALSE(scene.errors->hasError());
    U3dTestFile file = readU3dTestFile(base("sphere") + ".u3d");
    ASSERT_EQ(file.models.count("Mesh"), 1u);
    const U3dTestModel& model = file.models.at("Mesh");
    ASSERT_TRUE(model.isMesh);
    EXPECT_EQ(model.continuationBlocks, 1u);
    ASSERT_EQ(static_cast<vtkIdType>(model.positions.size()), mesh->GetNumberOfPoints());
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    {
        double p[3];
        mesh->GetPoint(i, p);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Exact equality: mesh positions must equal the input rounded to float, with no
            // quantisation.
            ASSERT_EQ(model.positions[i][axis], static_cast<float>(p[axis]));
        }
    }
    EXPECT_FALSE(model.excludeNormals);
    ASSERT_EQ(model.normals.size(), model.positions.size());
    EXPECT_FLOAT_EQ(model.normals[5][2],
                    static_cast<float>(mesh->GetPointData()->GetNormals()->GetComponent(5, 2)));
    ASSERT_EQ(model.colors.size(), model.positions.size());
    EXPECT_FLOAT_EQ(model.colors[3][0], 3.0f / 255.0f);
    EXPECT_FLOAT_EQ(model.colors[3][1], 252.0f / 255.0f);
    // The input has three components, so alpha is expected to be 1.
    EXPECT_FLOAT_EQ(model.colors[3][3], 1.0f);
    EXPECT_EQ(file.shaderAttributes & 0x4u, 0x4u);

    vtkIdType expectedTriangles = mesh->GetNumberOfPolys(); // the sphere has triangles only
    ASSERT_EQ(static_cast<vtkIdType>(model.triangles.size()), expectedTriangles);
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetPolys()->InitTraversal();
    // Polygons are walked in order, so face t of the file must carry the same first and third
    // corners as input cell t.
    for (size_t t = 0; mesh->GetPolys()->GetNextCell(npts, ids); ++t)
    {
        EXPECT_EQ(model.triangles[t][0], static_cast<uint32_t>(ids[0]));
        EXPECT_EQ(model.triangles[t][2], static_cast<uint32_t>(ids[2]));
    }

    // Scene graph: the model under the group with the actor's matrix, a default view.
    ASSERT_EQ(file.nodes.size(), 3u);
    EXPECT_EQ(file.nodes[0].name, "Scene");
    EXPECT_EQ(file.nodes[1].name, "Model");
    EXPECT_EQ(file.nodes[1].parent, "Scene");
    EXPECT_EQ(file.nodes[1].resource, "Mesh");
    EXPECT_EQ(file.nodes[1].visibility, 3u);
    // The translation sits in elements 12 to 14 and must equal the actor position (1, 2, 3).
    EXPECT_FLOAT_EQ(file.nodes[1].matrix[12], 1.0f);
    EXPECT_FLOAT_EQ(file.nodes[1].matrix[13], 2.0f);
    EXPECT_FLOAT_EQ(file.nodes[1].matrix[14], 3.0f);
    EXPECT_EQ(file.nodes[2].type, 0xFFFFFF24u);
    EXPECT_EQ(file.nodes[2].resource, file.viewResources.at(0));
    EXPECT_EQ(file.shadingModifierShaders, std::vector<std::string>{"Shader"});
    EXPECT_EQ(file.shadingAttributes, 1u);
    EXPECT_EQ(file.shaderMaterial, "Material");
    EXPECT_FLOAT_EQ(file.materialDiffuse[0], 0.25f);
    EXPECT_FLOAT_EQ(file.materialDiffuse[2], 0.75f);
    EXPECT_EQ(file.encoding, 106u);
    // Node chains, then the model resource's chain, shader, material and view
    // resource; the continuation last.
    EXPECT_EQ(file.blockTypes,
              (std::vector<uint32_t>{0xFFFFFF14, 0xFFFFFF14, 0xFFFFFF14, 0xFFFFFF14, 0xFFFFFF53,
                                     0xFFFFFF54, 0xFFFFFF52, 0xFFFFFF3B}));
}

// The tests' reader must notice what would make other readers misread a file.
TEST_F(MeshPublisherTest, TestReaderRefusesDamagedFiles)
{
    vtkNew<vtkSphereSource> sphere;
    sphere->Update();
    // Default sphere resolution. The colours give the mesh's shading colour indices, which the
    // shading-flags case relies on.
    vtkSmartPointer<vtkPolyData> mesh = sphere->GetOutput();
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetNumberOfComponents(3);
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
        rgb->InsertNextTuple3(i % 256, 9, 200);
    mesh->GetPointData()->SetScalars(rgb);
    PublishedScene scene(mesh);
    scene.mapper->SetColorModeToDirectScalars();
    scene.publish(base("sphere"));
    const std::vector<uint8_t> good = fileBytes(base("sphere") + ".u3d");
    ASSERT_NO_THROW(readU3dTestFile(good));
    const std::vector<size_t> blocks = blockOffsets(good);
    // The layout is asserted first so that each damage below lands where it is meant to.
    ASSERT_EQ(blocks.size(), 9u); // header, 4 chains, shader, material, view, base mesh
    ASSERT_EQ(u32At(good, blocks[8]), 0xFFFFFF3Bu);

    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* complaint;
    };
    // Each case damages a copy of the good file; complaint is a substring the reader's message
    // must contain.
    const std::vector<Case> cases = {
        {"file size", [](std::vector<uint8_t>& b) { setU32At(b, 24, u32At(b, 24) + 4); },
         "file size"},
        {"declaration size", [](std::vector<uint8_t>& b) { setU32At(b, 20, u32At(b, 20) - 4); },
         "declaration size"},
        // The chain "Scene" has one padding byte after its name, type and attributes.
        {"chain padding", [&](std::vector<uint8_t>& b) { b[blocks[1] + 12 + 15] = 1; },
         "chain padding"},
        // Clearing the diffuse flag of the mesh's shading leaves colour indices unread.
        {"shading flags",
         [&](std::vector<uint8_t>& b)
         {
             // Skips the chain's block head (12), the chain fields (20) and the modifier's own
             // head (12). The two assertions check the block type and the value 1 before it is
             // cleared, so a layout change fails loudly instead of corrupting another field.
             const size_t declaration = blocks[4] + 12 + 20 + 12; // chain "Mesh", 1st modifier
             ASSERT_EQ(u32At(b, declaration - 12), 0xFFFFFF31u);
             ASSERT_EQ(u32At(b, declaration + 42), 1u);
             setU32At(b, declaration + 42, 0);
         },
         "index"},
        // A coded block without its closing bytes, all zeros: a reader that pads
        // with zeros still decodes it, one that does not runs out of data.
        {"coded block cut",
         [&](std::vector<uint8_t>& b)
         {
             // The base mesh is the last block, so truncating the vector moves no other block.
             const size_t data = blocks[8] + 12;
             size_t size = u32At(b, blocks[8] + 4);
             // Trailing zero bytes are stripped; data of size 103 ending in three zeros becomes
             // 100. The data is then re-padded to 4 with zeros, and the block's data size and the
             // header's file size at offset 24 are rewritten so that the framing stays valid.
             while (size > 0 && b[data + size - 1] == 0)
                 --size;
             b.resize(data + ((size + 3) & ~size_t(3)));
             std::fill(b.begin() + static_cast<long>(data + size), b.end(), 0);
             setU32At(b, blocks[8] + 4, static_cast<uint32_t>(size));
             setU32At(b, 24, static_cast<uint32_t>(b.size()));
         },
         "coded"},
        {"data size", [&](std::vector<uint8_t>& b) { setU32At(b, blocks[6] + 4, 8); },
         "shorter than its fields"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        // Returning without a throw is a failure. An exception of another type escapes the loop
        // and fails the test.
        try
        {
            readU3dTestFile(damaged);
            ADD_FAILURE() << "damage not noticed";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.complaint), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(MeshPublisherTest, QuadsAreTriangulatedAndMissingNormalsAreExcluded)
{
    vtkNew<vtkCubeSource> cube;
    cube->Update();
    vtkSmartPointer<vtkPolyData> mesh = cube->GetOutput();
    // With normals and texture coordinates removed, the cube has 24 points, four per face, and six
    // quads that must become 12 triangles.
    mesh->GetPointData()->SetNormals(nullptr);
    mesh->GetPointData()->SetTCoords(nullptr);

    PublishedScene scene(mesh);
    scene.publish(base("cube"));

    ASSERT_EQ(scene.publisher->GetErrorCode(), vtkErrorCode::NoError);
    U3dTestModel model = readU3dTestFile(base("cube") + ".u3d").models.at("Mesh");
    EXPECT_TRUE(model.excludeNormals);
    EXPECT_TRUE(model.normals.empty());
    EXPECT_TRUE(model.colors.empty());
    EXPECT_EQ(model.triangles.size(), 12u);
    EXPECT_EQ(model.positions.size(), 24u);
}

TEST_F(MeshPublisherTest, LargeMeshUsesUncompressedIndices)
{
    // Beyond 16382 positions the corner indices leave the static contexts.
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(200);
    sphere->SetPhiResolution(100);
    sphere->Update();
    vtkSmartPointer<vtkPolyData> mesh = sphere->GetOutput();
    // Fails the test if the sphere no longer yields more than 0x3FFF points, which would leave the
    // uncompressed path unexercised.
    ASSERT_GT(mesh->GetNumberOfPoints(), 0x3FFF);

    PublishedScene scene(mesh);
    scene.publish(base("fine"));

    U3dTestModel model = readU3dTestFile(base("fine") + ".u3d").models.at("Mesh");
    ASSERT_EQ(static_cast<vtkIdType>(model.triangles.size()), mesh->GetNumberOfPolys());
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetPolys()->InitTraversal();
    for (size_t t = 0; mesh->GetPolys()->GetNextCell(npts, ids); ++t)
    {
        // The middle corner of each triangle must match the input, index for index.
        ASSERT_EQ(model.triangles[t][1], static_cast<uint32_t>(ids[1]));
    }
}

TEST_F(MeshPublisherTest, PointSetRoundTripWithinQuantisation)
{
    vtkSmartPointer<vtkPolyData> cloud = randomPoints(5000, true, 7);
    PublishedScene scene(cloud);
    scene.actor->GetProperty()->SetColor(1.0, 0.5, 0.0);
    scene.publish(base("cloud"));

    ASSERT_EQ(scene.publisher->GetErrorCode(), vtkErrorCode::NoError);
    U3dTestFile file = readU3dTestFile(base("cloud") + ".u3d");
    const U3dTestModel& model = file.models.at("PointSet");
    EXPECT_FALSE(model.isMesh);
    // Two continuation blocks: predictions carry across the block boundary.
    EXPECT_EQ(model.continuationBlocks, 2u);
    EXPECT_EQ(file.blockTypes.back(), 0xFFFFFF3Eu);
    EXPECT_EQ(model.pointCount, 5000u);
    EXPECT_EQ(file.shadingAttributes, 4u);
    EXPECT_EQ(file.nodes[1].resource, "PointSet");
    expectPositionsNear(cloud, model);
    ASSERT_EQ(model.normals.size(), 5000u);
    vtkDataArray* normals = cloud->GetPointData()->GetNormals();
    for (vtkIdType i = 0; i < 5000; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            // Each normal component must come back within 1/16384 of the input.
            ASSERT_NEAR(model.normals[i][axis], normals->GetComponent(i, axis), 1.0 / 16384);
        }
    }
}

TEST_F(MeshPublisherTest, DegeneratePointSets)
{
    struct Case
    {
        const char* name;
        std::vector<std::array<double, 3>> points;
    };
    // Each set must export without error and come back within half a quantisation step: a single
    // point, sets with no spread, and a pair far from the origin.
    const std::vector<Case> cases = {
        {"single", {{1.5, -2.0, 3.25}}},
        {"identical", {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}},
        {"origin", {{0, 0, 0}, {0, 0, 0}}},
        {"far", {{1e6, 1e6, 1e6}, {1e6 + 1, 1e6, 1e6 - 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto data = vtkSmartPointer<vtkPolyData>::New();
        vtkNew<vtkPoints> points;
        for (const auto& p : c.points)
        {
            points->InsertNextPoint(p.data());
        }
        data->SetPoints(points);
        PublishedScene scene(data);
        scene.publish(base(c.name));
        ASSERT_EQ(scene.publisher->GetErrorCode(), vtkErrorCode::NoError);
        expectPositionsNear(data, readU3dTestFile(base(c.name) + ".u3d").models.at("PointSet"));
    }
}

TEST_F(MeshPublisherTest, CoarserCompressionGivesSmallerFileWithinItsStep)
{
    vtkSmartPointer<vtkPolyData> cloud = randomPoints(2000, false, 3);
    PublishedScene fine(cloud);
    fine.publish(base("fine"));
    PublishedScene coarse(cloud);
    // The same cloud at compression 600 against the default 0.
    coarse.publish(base("coarse"), 600);
    ASSERT_EQ(coarse.publisher->GetErrorCode(), vtkErrorCode::NoError);

    U3dTestModel model = readU3dTestFile(base("coarse") + ".u3d").models.at("PointSet");
    // A coarser setting must widen the quantisation step, yet keep every position within half a
    // step.
    EXPECT_GT(model.inverseQuantPosition,
              readU3dTestFile(base("fine") + ".u3d").models.at("PointSet").inverseQuantPosition);
    expectPositionsNear(cloud, model);
    EXPECT_LT(fs::file_size(base("coarse") + ".u3d"), fs::file_size(base("fine") + ".u3d"));
}

TEST_F(MeshPublisherTest, FailuresLeaveAnErrorCodeAndNoFile)
{
    auto empty = vtkSmartPointer<vtkPolyData>::New();
    // A points object that holds no points.
    empty->SetPoints(vtkSmartPointer<vtkPoints>::New());
    struct Case
    {
        const char* name;
        vtkSmartPointer<vtkPolyData> data;
        std::string base;
        unsigned long expected;
    };
    // Each case must set its error code, notify the observer and leave no file. The "missing"
    // subfolder is never created, so opening the file fails.
    const std::vector<Case> cases = {
        {"empty scene", nullptr, base("none"), vtkMeshPublisher::NoModelError},
        {"actor without points", empty, base("empty"), vtkMeshPublisher::NoModelError},
        {"missing folder", randomPoints(10, false, 1), base("missing/points"),
         vtkErrorCode::CannotOpenFileError},
        {"no file name", randomPoints(10, false, 1), "", vtkErrorCode::NoFileNameError},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PublishedScene scene(c.data);
        scene.publish(c.base);
        EXPECT_EQ(scene.publisher->GetErrorCode(), c.expected);
        EXPECT_TRUE(scene.errors->hasError());
        EXPECT_FALSE(fs::exists(c.base + ".u3d"));
    }

    // Without a render window the base class refuses; the error code must say so.
    vtkNew<vtkMeshPublisher> alone;
    vtkNew<ErrorObserver> observer;
    observer->observe(alone);
    alone->SetFileName(base("alone").c_str());
    alone->Write();
    EXPECT_EQ(alone->GetErrorCode(), static_cast<unsigned long>(vtkMeshPublisher::NoModelError));
    EXPECT_TRUE(observer->hasError());

    // An actor whose mapper has no input is skipped, not updated.
    PublishedScene unconnected(nullptr);
    vtkNew<vtkPolyDataMapper> idle;
    vtkNew<vtkActor> idleActor;
    idleActor->SetMapper(idle);
    unconnected.renderer->AddActor(idleActor);
    unconnected.publisher->SetFileName(base("idle").c_str());
    unconnected.publisher->Write();
    EXPECT_EQ(unconnected.publisher->GetErrorCode(),
              static_cast<unsigned long>(vtkMeshPublisher::NoModelError));
    // The folder must be empty, which also covers every earlier case in this test.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(MeshPublisherTest, CoordinatesNearTheFloatMaximumAreRefused)
{
    // The rebuilt previous coordinate overflows: its difference has no magnitude.
    vtkNew<vtkPoints> points;
    // Coordinates close to the float maximum; the export must fail with a format error and write
    // nothing.
    points->InsertNextPoint(-3.4e38, 3.4e38, 0.0);
    points->InsertNextPoint(3.4e38, -3.4e38, 1.0);
    points->InsertNextPoint(-3.3e38, 3.3e38, 2.0);
    vtkNew<vtkPolyData> data;
    data->SetPoints(points);
    PublishedScene scene(data);
    scene.publish(base("huge"));
    EXPECT_EQ(scene.publisher->GetErrorCode(),
              static_cast<unsigned long>(vtkErrorCode::FileFormatError));
    EXPECT_TRUE(scene.errors->hasError());
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(MeshPublisherTest, AFailedWriteLeavesTheExistingFileAndNoTemporary)
{
    PublishedScene scene(randomPoints(2000, false, 3));
    scene.publish(base("kept"));
    ASSERT_EQ(scene.publisher->GetErrorCode(), vtkErrorCode::NoError);
    const std::vector<uint8_t> before = fileBytes(base("kept") + ".u3d");

    // Files may grow to 100 bytes only: the write fails halfway.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored, so going over the limit makes the write return an error instead of
    // ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    PublishedScene other(randomPoints(3000, true, 4));
    other.publish(base("kept"));
    // The limit and the handler are restored before any check, so later writes are not cut short.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(other.publisher->GetErrorCode(),
              static_cast<unsigned long>(vtkErrorCode::OutOfDiskSpaceError));
    EXPECT_EQ(fileBytes(base("kept") + ".u3d"), before);
    // Exactly one entry, the old file, so no temporary was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // A successful export replaces it whole.
    other.publish(base("kept"));
    EXPECT_EQ(other.publisher->GetErrorCode(), vtkErrorCode::NoError);
    // The other scene holds a different cloud, so the replaced file must differ.
    EXPECT_NE(fileBytes(base("kept") + ".u3d"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(MeshPublisherTest, HundredThousandPointSet)
{
    vtkSmartPointer<vtkPolyData> cloud = randomPoints(100000, false, 11);
    PublishedScene scene(cloud);
    scene.publish(base("large"));
    ASSERT_EQ(scene.publisher->GetErrorCode(), vtkErrorCode::NoError);

    const auto size = fs::file_size(base("large") + ".u3d");
    // Time and size are printed and recorded as test properties so they can be followed across
    // runs.
    std::cout << "[ figures  ] 100000-point set: export " << scene.exportSeconds << " s, file "
              << size << " bytes" << std::endl;
    RecordProperty("export_seconds", std::to_string(scene.exportSeconds));
    RecordProperty("file_bytes", std::to_string(size));

    U3dTestModel model = readU3dTestFile(base("large") + ".u3d").models.at("PointSet");
    // One continuation block per 4096 points or fewer: 100000 points give 25.
    EXPECT_EQ(model.continuationBlocks, (100000u + 4095u) / 4096u);
    EXPECT_EQ(model.pointCount, 100000u);
    expectPositionsNear(cloud, model);
}
