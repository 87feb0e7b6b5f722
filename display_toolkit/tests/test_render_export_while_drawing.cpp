// A worker thread exports the model a view shows, again and again, while the GUI thread
// keeps drawing that view: every file is the one written before with nothing else
// running, and every frame shows the whole model as before.
#include "DisplayTestSupport.h"

#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Number of rounds the worker runs. Each round writes every format that needs no GL context. The
// two rendering formats write only in rounds 0, 10, 20, 30 and 40, so they write five times each.
// That gives 50 × 6 + 2 × 5 = 310 exact files when all goes well.
constexpr int exports = 50;
// The OBJ and U3D writers make a GL context a file: they write in every tenth round.
constexpr int renderEvery = 10;

// One export target: the writer class to create, the file it writes, and whether it renders while
// writing.
struct Format
{
    const char* writerId;
    const char* file;
    // A file the writer makes beside it, or null.
    const char* companion;
    // True for the writers that are skipped except in every renderEvery-th round.
    bool renders;
};

// The expected count at the end of the test subtracts 2 from the size of this list, so it holds
// only while exactly two entries set renders.
const std::vector<Format> formats = {{"TBasicFileWriter", "model.ply", nullptr, false},
                                     {"TBasicFileWriter", "model.stl", nullptr, false},
                                     {"TBasicFileWriter", "model.vtk", nullptr, false},
                                     {"TBasicFileWriter", "model.vtp", nullptr, false},
                                     {"TBasicFileWriter", "model.xyz", nullptr, false},
                                     {"TPcdWriter", "model.pcd", nullptr, false},
                                     {"TObjWriter", "model.obj", "model.mtl", true},
                                     {"TU3dWriter", "model.u3d", nullptr, true}};

// An unopenable or missing file gives an empty array, which never equals a reference that the
// setup checked to be non-empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The main file and its companion are joined with a separator, so one comparison covers both
// files.
QByteArray written(const Format& format, const QDir& folder)
{
    QByteArray bytes = fileBytes(folder.filePath(format.file));
    if (format.companion)
        bytes += "\n--\n" + fileBytes(folder.filePath(format.companion));
    return bytes;
}

// Texture coordinates around the sphere and a black and white checker image on the
// model: the view and the exports then each load a texture of the model.
void addChecker(TVelaDocument* doc, int modelId)
{
    // Texture coordinates come from each point's angle around z and its height. For example, (1,
    // 0, 0) gives u = 0.5 + atan2(0, 1)/2π = 0.5 and v = 0.5. The point (0, 0, 1) gives v = 0.5 +
    // (π/2)/π = 1.
    vtkPolyData* pd = doc->getPdgeModelPolyData(modelId);
    vtkNew<vtkFloatArray> tcoords;
    tcoords->SetName("TCoords");
    tcoords->SetNumberOfComponents(2);
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
    {
        const double* p = pd->GetPoint(i);
        const float uv[2] = {
            float(0.5 + std::atan2(p[1], p[0]) / (2 * vtkMath::Pi())),
            float(0.5 + std::asin(std::max(-1.0, std::min(1.0, p[2]))) / vtkMath::Pi())};
        tcoords->InsertNextTypedTuple(uv);
    }
    pd->GetPointData()->SetTCoords(tcoords);

    vtkNew<vtkImageData> image;
    image->SetDimensions(64, 64, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            auto* rgb = static_cast<unsigned char*>(image->GetScalarPointer(x, y, 0));
            // Squares are 8 pixels wide and alternate by the parity of x/8 + y/8. For example, x =
            // 9, y = 0 gives 1, which is white (255). x = 9, y = 9 gives 2, which is black.
            rgb[0] = rgb[1] = rgb[2] = ((x / 8 + y / 8) % 2) ? 255 : 0;
        }
    TVDImageDataGroupElement checker;
    checker.name = "checker";
    checker.mainImageData = image;
    // The image becomes its own document element, and its id is then set as the model's texture.
    const int imageId = doc->addIdge(checker);
    doc->setPdgeModelTextureObjId(modelId, imageId);
}

// Returns null when the class cannot be created or is not a TVelaWriter. An object of the wrong
// type is deleted rather than leaked.
std::unique_ptr<TVelaWriter> writer(const char* classId)
{
    QObject* obj = TVelaToolkitMananger::getInst()->createObject(classId, nullptr);
    auto* typed = qobject_cast<TVelaWriter*>(obj);
    if (!typed)
        delete obj;
    return std::unique_ptr<TVelaWriter>(typed);
}

class ExportWhileDrawing : public testing::TestWithParam<bool>
{
};
} // namespace

TEST_P(ExportWhileDrawing, EveryFileExactAndEveryFrameWhole)
{
    const bool textured = GetParam();
    DisplayFixture f;
    // A dense sphere: its data takes the writers and the view a while.
    TVDPolyDataGroupElement e = sphereModel("ball", 0, 0, 0, 1, 0, 1, 0, 120);
    const int id = f.document()->addPdge(e);
    e.modelPolyData->Delete();
    e.modelProperty->Delete();
    f.document()->setActivePdge(id);
    if (textured)
        addChecker(f.document(), id);
    f.widget()->updateWidget();
    // Pixel count and bounding box of the first drawn frame. Every frame drawn while the worker
    // runs must match both.
    const int pixels = f.countPixels(0, 0, 1, 0);
    const std::array<int, 4> box = f.colouredBox(0, 0, 1, 0);
    // With more than 1000 pixels, a frame that draws only part of the model would change the
    // count.
    ASSERT_GT(pixels, 1000);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir reference(dir.filePath("reference"));
    const QDir folder(dir.filePath("worker"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("reference"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("worker"));
    std::vector<std::unique_ptr<TVelaWriter>> writers;
    std::vector<QByteArray> expected;
    for (const Format& format : formats)
    {
        writers.push_back(writer(format.writerId));
        ASSERT_TRUE(writers.back()) << format.writerId << " was not loaded from the plugins folder";
        // References are written before the worker starts, with nothing else running. The worker
        // later reuses these same writer objects.
        ASSERT_TRUE(writers.back()->write(reference.filePath(format.file), f.document()));
        expected.push_back(written(format, reference));
        ASSERT_FALSE(expected.back().isEmpty()) << format.file;
    }

    // The worker alone touches faults until the join. Only the completion flag and the counter
    // cross threads while both threads run.
    std::atomic<bool> done(false);
    std::atomic<int> exact(0);
    std::vector<std::string> faults;
    const TVelaDocument* doc = f.document();
    std::thread worker(
        [&]
        {
            for (int round = 0; round < exports; ++round)
                for (size_t i = 0; i < formats.size(); ++i)
                {
                    // Rounds that are not a multiple of renderEvery skip the OBJ and U3D writers.
                    if (formats[i].renders && round % renderEvery != 0)
                        continue;
                    // Removing the previous file means that a write which reports success but
                    // writes nothing cannot match on a leftover file.
                    QFile::remove(folder.filePath(formats[i].file));
                    const std::string where =
                        "round " + std::to_string(round) + ", " + formats[i].file;
                    if (!writers[i]->write(folder.filePath(formats[i].file), doc))
                        faults.push_back(where + ": refused");
                    else if (written(formats[i], folder) != expected[i])
                        faults.push_back(where + ": another file");
                    else
                        ++exact;
                }
            done = true;
        });
    int frames = 0;
    int partial = 0;
    // The GUI thread redraws and handles events for as long as the worker writes. Any frame whose
    // pixel count or box differs from the first frame counts as partial.
    while (!done)
    {
        f.widget()->updateWidget();
        QApplication::processEvents();
        ++frames;
        if (f.countPixels(0, 0, 1, 0) != pixels || f.colouredBox(0, 0, 1, 0) != box)
            ++partial;
    }
    // Joining first lets the faults be read without a race.
    worker.join();
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(exact.load(), exports * int(formats.size() - 2) + 2 * (exports / renderEvery));
    EXPECT_GT(frames, 10) << "the view was hardly drawn while the worker wrote";
    EXPECT_EQ(partial, 0) << "of " << frames << " frames";
}

INSTANTIATE_TEST_SUITE_P(Models, ExportWhileDrawing, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Textured" : "Plain"; });
