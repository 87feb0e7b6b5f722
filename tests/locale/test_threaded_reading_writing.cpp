// The readers and writers called from several worker threads at once in a host whose
// QApplication took a decimal-comma locale: every read equals the read of one thread
// alone, every write the bytes one thread alone writes, nothing faults, and the host's
// process locale is its own afterwards. Also: the lock under which the process
// locale is looked at and set is one object for every library and plug-in.
#include "LocaleTestSupport.h"

#include "ProcessLocaleGuard.h"
#include "TVelaWriter.h"
#include "VTKUtil.h"
#include "VszTestSupport.h"
#include "vtkVelaPCDReader.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataNormals.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Each threaded test repeats its overlapping run this many times, and stops after the first run
// that shows a failure.
constexpr int runs = 20;

// A mesh of some thousand points whose coordinates have fractions, with normals and
// texture coordinates: long enough a read for the threads to overlap.
vtkSmartPointer<vtkPolyData> fixtureMesh()
{
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(-0.375, -0.625, 0.125);
    plane->SetPoint1(1.625, -0.625, 0.375);
    plane->SetPoint2(-0.375, 1.375, 0.625);
    // A resolution of 40 by 40 gives 41 × 41 = 1681 points. The plane source also supplies the
    // texture coordinates that objText reads, and each coordinate has a fractional part.
    plane->SetResolution(40, 40);
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(plane->GetOutputPort());
    normals->SplittingOff();
    // SplittingOff keeps the plane's 1681 points, because splitting at sharp edges would duplicate
    // points. The filter runs before DeepCopy, so the copy holds its output and does not depend on
    // the pipeline.
    normals->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(normals->GetOutput());
    return mesh;
}

// "x y z" a line.
QByteArray pointLines(vtkPolyData* mesh)
{
    QByteArray text;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    {
        double p[3];
        mesh->GetPoint(i, p);
        // QByteArray::number always prints with a dot, whatever the locale. Nine significant
        // digits are enough to give back any float exactly, so these text files read back as the
        // mesh's own values.
        text += QByteArray::number(p[0], 'g', 9) + " " + QByteArray::number(p[1], 'g', 9) + " " +
                QByteArray::number(p[2], 'g', 9) + "\n";
    }
    return text;
}

QByteArray asciiLegacy(vtkPolyData* mesh)
{
    // The file holds points only and no cells. The header announces float, and the point lines
    // come from pointLines, so they use dots and nine digits.
    return "# vtk DataFile Version 3.0\nfixture\nASCII\nDATASET POLYDATA\nPOINTS " +
           QByteArray::number(mesh->GetNumberOfPoints()) + " float\n" + pointLines(mesh);
}

QByteArray asciiPcd(vtkPolyData* mesh)
{
    const QByteArray n = QByteArray::number(mesh->GetNumberOfPoints());
    // Setting WIDTH to the point count and HEIGHT to 1 makes an unorganised cloud. Every line
    // carries a fourth field, a curvature of 0.25, because the header declares four fields.
    QByteArray text = "# .PCD v0.7 - Point Cloud Data file format\nVERSION 0.7\n"
                      "FIELDS x y z curvature\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 1\n"
                      "WIDTH " +
                      n + "\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS " + n + "\nDATA ascii\n";
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    {
        double p[3];
        mesh->GetPoint(i, p);
        // Each coordinate is rounded to float first because the header declares the fields as TYPE
        // F with SIZE 4.
        text += QByteArray::number(float(p[0]), 'g', 9) + " " +
                QByteArray::number(float(p[1]), 'g', 9) + " " +
                QByteArray::number(float(p[2]), 'g', 9) + " 0.25\n";
    }
    return text;
}

// The ASSERTs here only return from this helper, so callers check HasFatalFailure afterwards
// before using the file.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Releases the threads of a run together, so that their reads and writes overlap.
class StartLine
{
public:
    // The predicate covers spurious wake-ups and threads that arrive after release, which find
    // open already true and do not block.
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
    // Setting open under the mutex ensures that a thread between its predicate check and its sleep
    // cannot miss the notification. The flag never goes back to false, so each run needs a fresh
    // StartLine.
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        opened.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

// Each job has its own reader. reference is that reader's result on the test thread before any
// worker starts, and it is what every threaded read is compared against.
struct ReadJob
{
    const char* classId;
    QString path;
    std::unique_ptr<TVelaReader> reader;
    std::unique_ptr<TVelaDocument> reference;
};

// zip decides which reference is filled: the archive's members or the plain file's bytes.
struct WriteJob
{
    const char* classId;
    QString name;
    bool zip;
    std::unique_ptr<TVelaWriter> writer;
    QList<ZipMember> referenceMembers;
    QByteArray referenceBytes;
};

class ThreadedReadingWriting : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Passing nullptr only queries the locale. The result is copied at once because later
        // setlocale calls may overwrite the returned string.
        processLocale = std::setlocale(LC_ALL, nullptr);
        // Qt's default locale is recorded separately because a writer could change it without
        // changing the C library's locale.
        decimalPoint = QLocale().decimalPoint();
        ASSERT_EQ(CommaLocale::decimalPoint(), ",");
        ASSERT_EQ(decimalPoint, QChar(','));
        mesh = fixtureMesh();
        vtkNew<vtkProperty> property;
        property->SetColor(0.25, 0.5, 0.75);
        property->SetOpacity(0.5);
        TVDPolyDataGroupElement model;
        model.name = "fixture";
        model.modelPolyData = mesh;
        model.modelProperty = property;
        doc.setActivePdge(doc.addPdge(model));
    }

    // The host's locale as it was before, as the C library and Qt see it.
    void expectHostLocale()
    {
        EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), processLocale);
        EXPECT_EQ(QLocale().decimalPoint(), decimalPoint);
        EXPECT_EQ(CommaLocale::decimalPoint(), ",");
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    std::string processLocale;
    QChar decimalPoint;
    vtkSmartPointer<vtkPolyData> mesh;
    TVelaDocument doc;
};

TEST_F(ThreadedReadingWriting, EightThreadsReadWhatOneThreadReads)
{
    // The system's own legacy, archive and cloud files, and text files written here.
    const auto writeWith = [&](const char* classId, const QString& name)
    {
        auto writer = createByClassId<TVelaWriter>(classId);
        ASSERT_TRUE(writer) << classId << " was not loaded from the plugins folder";
        ASSERT_TRUE(writer->write(path(name), &doc)) << name.toStdString();
    };
    // These three files come from the plug-in writers under the comma locale, while the next three
    // are built here with dots. Both kinds must read back with their fractions intact.
    writeWith("TBasicFileWriter", "binary.vtk");
    writeWith("TVszWriter", "job.vsz");
    writeWith("TPcdWriter", "binary.pcd");
    writeBytes(path("ascii.vtk"), asciiLegacy(mesh));
    writeBytes(path("points.xyz"), pointLines(mesh));
    writeBytes(path("ascii.pcd"), asciiPcd(mesh));
    // A failed writeBytes or writeWith ends the test here.
    ASSERT_FALSE(HasFatalFailure());

    // The list has eight entries, so eight threads run. The files job.vsz and ascii.vtk appear
    // twice, so two readers read the same file at once.
    const std::vector<std::pair<const char*, QString>> files = {
        {"TBasicFileReader", "ascii.vtk"},  {"TBasicFileReader", "binary.vtk"},
        {"TVszReader", "job.vsz"},          {"TVszReader", "job.vsz"},
        {"TBasicFileReader", "points.xyz"}, {"TPcdReader", "ascii.pcd"},
        {"TPcdReader", "binary.pcd"},       {"TBasicFileReader", "ascii.vtk"}};
    std::vector<ReadJob> jobs;
    for (const auto& file : files)
    {
        ReadJob job{file.first, path(file.second), createByClassId<TVelaReader>(file.first), {}};
        ASSERT_TRUE(job.reader) << job.classId << " was not loaded from the plugins folder";
        job.reference.reset(job.reader->read(job.path));
        ASSERT_TRUE(job.reference) << file.second.toStdString() << " was not read";
        // Requiring a fraction makes a decimal separator read wrongly visible in the comparison.
        ASSERT_TRUE(
            hasFraction(job.reference->getPdge(job.reference->getPdgeObjId(0))->modelPolyData));
        jobs.push_back(std::move(job));
    }
    expectHostLocale();

    for (int run = 0; run < runs; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        // A new StartLine each run, since a released one stays open.
        StartLine start;
        // Each thread writes only its own slot, and the test thread reads the slots only after
        // join.
        std::vector<std::unique_ptr<TVelaDocument>> read(jobs.size());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < jobs.size(); ++i)
            threads.emplace_back(
                [&, i]
                {
                    start.wait();
                    read[i].reset(jobs[i].reader->read(jobs[i].path));
                });
        start.release();
        for (std::thread& t : threads)
            t.join();
        for (size_t i = 0; i < jobs.size(); ++i)
        {
            SCOPED_TRACE(jobs[i].path.toStdString());
            ASSERT_TRUE(read[i]) << "refused in a worker thread";
            // Imported models take the next colour of the palette; an archive keeps its own.
            expectSameDocument(*jobs[i].reference, *read[i],
                               std::string(jobs[i].classId) == "TVszReader");
        }
        expectHostLocale();
        // HasFailure also counts non-fatal EXPECTs, so a single differing read ends the runs.
        if (HasFailure())
            break;
    }
}

// The mesh as a Wavefront OBJ file: its points, texture coordinates and polygons.
QByteArray objText(vtkPolyData* mesh)
{
    // OBJ counts vertices from 1, so point k is written as k + 1. Each face corner uses the same
    // index for position and texture coordinate: point 0 becomes "1/1".
    QByteArray text;
    vtkDataArray* uv = mesh->GetPointData()->GetTCoords();
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    {
        double p[3];
        mesh->GetPoint(i, p);
        text += "v " + QByteArray::number(p[0], 'g', 9) + " " + QByteArray::number(p[1], 'g', 9) +
                " " + QByteArray::number(p[2], 'g', 9) + "\n";
        text += "vt " + QByteArray::number(uv->GetComponent(i, 0), 'g', 9) + " " +
                QByteArray::number(uv->GetComponent(i, 1), 'g', 9) + "\n";
    }
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    vtkCellArray* polys = mesh->GetPolys();
    for (polys->InitTraversal(); polys->GetNextCell(npts, ids);)
    {
        text += "f";
        for (vtkIdType k = 0; k < npts; ++k)
            text += " " + QByteArray::number(ids[k] + 1) + "/" + QByteArray::number(ids[k] + 1);
        text += "\n";
    }
    return text;
}

// A picture of a few colours in the given form.
QImage texturePicture(QImage::Format format)
{
    const QRgb colours[4] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200),
                             qRgb(220, 220, 40)};
    QImage picture(24, 16, format);
    // A 1-bit picture holds only two colour-table entries, so the mono picture cycles through the
    // first two colours only.
    const int used = format == QImage::Format_Mono ? 2 : 4;
    // Only the two palette formats get a colour table. For them setPixel takes an index into that
    // table, and for RGB32 it takes the colour itself, which colorCount tells apart below.
    if (format == QImage::Format_Mono || format == QImage::Format_Indexed8)
        picture.setColorTable(QVector<QRgb>(colours, colours + used));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
        {
            // The result is diagonal stripes three pixels wide and two high. For example x = 7, y
            // = 5 gives (2 + 2) % 4 = 0, the first colour, and the mono picture takes the same sum
            // modulo 2.
            const int index = (x / 3 + y / 2) % used;
            if (picture.colorCount() > 0)
                picture.setPixel(x, y, uint(index));
            else
                picture.setPixel(x, y, colours[index]);
        }
    return picture;
}

// The texture picture of a read document's one model, as bytes.
QByteArray texturePixels(const TVelaDocument& doc)
{
    const TVDPolyDataGroupElement* model = doc.getPdge(doc.getPdgeObjId(0));
    // A missing model, image or scalar array at any step gives empty bytes, which the size check
    // in the test rejects.
    vtkImageData* image = model ? doc.getIdgeMainImageData(model->modelTextureObjId) : nullptr;
    vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
    if (!scalars)
        return QByteArray();
    QByteArray bytes;
    for (vtkIdType t = 0; t < scalars->GetNumberOfTuples(); ++t)
        for (int c = 0; c < scalars->GetNumberOfComponents(); ++c)
            bytes += char(scalars->GetComponent(t, c));
    return bytes;
}

// OBJ models textured with 1-, 8- and 24-bit BMP and PNG pictures, read on eight
// threads at once: each thread reads the model and the picture one thread reads.
TEST_F(ThreadedReadingWriting, TexturedObjModelsReadTheSamePictureOnEveryThread)
{
    const struct
    {
        const char* base;
        QImage::Format format;
        const char* type;
    } textures[] = {{"mono", QImage::Format_Mono, "bmp"},
                    {"indexed", QImage::Format_Indexed8, "bmp"},
                    {"rgb", QImage::Format_RGB32, "bmp"},
                    {"png", QImage::Format_RGB32, "png"}};
    const QByteArray obj = objText(mesh);
    std::vector<ReadJob> jobs;
    // Jobs 0 to 3 write one OBJ and one picture each. Jobs 4 to 7 reuse the same four bases, so
    // each model is read by two threads at once.
    for (int i = 0; i < 8; ++i)
    {
        const auto& t = textures[i % 4];
        const QString base = QString::fromLatin1(t.base);
        if (i < 4)
        {
            writeBytes(path(base + ".obj"), obj);
            // The type is given explicitly so that BMP or PNG is chosen whatever the file's
            // suffix.
            ASSERT_TRUE(texturePicture(t.format).save(path(base + "." + t.type), t.type));
        }
        ReadJob job{
            "TObjReader", path(base + ".obj"), createByClassId<TVelaReader>("TObjReader"), {}};
        ASSERT_TRUE(job.reader) << "TObjReader was not loaded from the plugins folder";
        job.reference.reset(job.reader->read(job.path));
        ASSERT_TRUE(job.reference) << t.base << " was not read";
        // 24 × 16 × 3 = 1152 bytes. Every picture, including the 1-bit and 8-bit BMPs, must read
        // as three components per pixel.
        ASSERT_EQ(texturePixels(*job.reference).size(), 24 * 16 * 3) << t.base;
        jobs.push_back(std::move(job));
    }
    expectHostLocale();

    for (int run = 0; run < runs; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        StartLine start;
        std::vector<std::unique_ptr<TVelaDocument>> read(jobs.size());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < jobs.size(); ++i)
            threads.emplace_back(
                [&, i]
                {
                    start.wait();
                    read[i].reset(jobs[i].reader->read(jobs[i].path));
                });
        start.release();
        for (std::thread& t : threads)
            t.join();
        for (size_t i = 0; i < jobs.size(); ++i)
        {
            SCOPED_TRACE(jobs[i].path.toStdString());
            ASSERT_TRUE(read[i]) << "refused in a worker thread";
            // The last argument is false, as for the other non-archive reads.
            expectSameDocument(*jobs[i].reference, *read[i], false);
            EXPECT_EQ(texturePixels(*read[i]), texturePixels(*jobs[i].reference));
        }
        expectHostLocale();
        if (HasFailure())
            break;
    }
}

TEST_F(ThreadedReadingWriting, FourThreadsWriteWhatOneThreadWrites)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("reference"));
    std::vector<WriteJob> jobs;
    for (int i = 0; i < 4; ++i)
    {
        // Even jobs write archives and odd jobs write XYZ files: job0.vsz, points1.xyz, job2.vsz,
        // points3.xyz.
        const bool zip = i % 2 == 0;
        WriteJob job{zip ? "TVszWriter" : "TBasicFileWriter",
                     QString(zip ? "job%1.vsz" : "points%1.xyz").arg(i),
                     zip,
                     {},
                     {},
                     {}};
        job.writer = createByClassId<TVelaWriter>(job.classId);
        ASSERT_TRUE(job.writer) << job.classId << " was not loaded from the plugins folder";
        // The manifest's name follows the archive's: the reference has the same name.
        const QString reference = path("reference/" + job.name);
        // The reference is written on the test thread into the reference folder. The threaded
        // writes later go to the folder above it under the same name.
        ASSERT_TRUE(job.writer->write(reference, &doc));
        if (zip)
            job.referenceMembers = readZip(reference);
        else
            job.referenceBytes = fileBytes(reference);
        ASSERT_TRUE(zip ? !job.referenceMembers.isEmpty() : !job.referenceBytes.isEmpty());
        jobs.push_back(std::move(job));
    }
    expectHostLocale();

    for (int run = 0; run < runs; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        StartLine start;
        // Atomic because every worker thread may increment it.
        std::atomic<int> refused(0);
        std::vector<std::thread> threads;
        for (WriteJob& job : jobs)
            threads.emplace_back(
                [&]
                {
                    start.wait();
                    if (!job.writer->write(path(job.name), &doc))
                        ++refused;
                });
        start.release();
        for (std::thread& t : threads)
            t.join();
        // If any write was refused, the file comparisons are skipped, since a refused write may
        // have left no file to compare.
        ASSERT_EQ(refused.load(), 0);
        for (const WriteJob& job : jobs)
        {
            SCOPED_TRACE(job.name.toStdString());
            if (job.zip)
            {
                // Only member names and member bytes are compared, not the archive as a whole.
                const QList<ZipMember> members = readZip(path(job.name));
                ASSERT_EQ(memberNames(members), memberNames(job.referenceMembers));
                for (int m = 0; m < members.size(); ++m)
                    EXPECT_EQ(members[m].bytes, job.referenceMembers[m].bytes)
                        << members[m].name.toStdString();
            }
            else
            {
                EXPECT_EQ(fileBytes(path(job.name)), job.referenceBytes);
            }
        }
        expectHostLocale();
        if (HasFailure())
            break;
    }
}

// The lock under which the process locale is looked at and set is the one the host
// program has, in each library and plug-in that holds a copy of it (their symbols are
// hidden by default): while the test holds it, a read through each waits.
TEST_F(ThreadedReadingWriting, EveryLibraryAndPluginTakesTheOneLock)
{
    writeBytes(path("ascii.vtk"), asciiLegacy(mesh));
    writeBytes(path("ascii.pcd"), asciiPcd(mesh));
    ASSERT_FALSE(HasFatalFailure());
    auto reader = createByClassId<TVelaReader>("TBasicFileReader");
    ASSERT_TRUE(reader) << "the storage toolkit was not loaded from the plugins folder";
    auto cloudReader = createByClassId<TVelaReader>("TPcdReader");
    ASSERT_TRUE(cloudReader) << "the cloud toolkit was not loaded from the plugins folder";
    // The plug-ins take a QString, while the library helper and the kernel reader take a char path
    // in the file system's encoding.
    const QByteArray legacy = QFile::encodeName(path("ascii.vtk"));
    const QByteArray pcd = QFile::encodeName(path("ascii.pcd"));
    struct Entry
    {
        const char* library;
        std::function<bool()> read;
    };
    // There are four ways in: the two plug-in readers, the Workbench helper called directly, and
    // the cloud kernel's reader with no plug-in between.
    const std::vector<Entry> entries = {
        {"the storage toolkit plug-in", [&]
         { return std::unique_ptr<TVelaDocument>(reader->read(path("ascii.vtk"))) != nullptr; }},
        {"the cloud toolkit plug-in",
         [&] {
             return std::unique_ptr<TVelaDocument>(cloudReader->read(path("ascii.pcd"))) != nullptr;
         }},
        {"the Workbench library",
         [&]
         {
             return vtkSmartPointer<vtkDataObject>::Take(
                        VTKUtil::readGeneralDataObjectFile(legacy.constData())) != nullptr;
         }},
        {"the cloud kernel library", [&]
         {
             vtkNew<vtkVelaPCDReader> kernel;
             kernel->SetFileName(pcd.constData());
             kernel->Update();
             // The kernel reader reports success by producing every point of the mesh.
             return kernel->GetOutput()->GetNumberOfPoints() == mesh->GetNumberOfPoints();
         }}};
    for (const Entry& entry : entries)
    {
        SCOPED_TRACE(entry.library);
        // The test thread holds the process-locale lock while the worker reads. If the library
        // locks that same object, the worker blocks until the unlock below.
        std::unique_lock<std::recursive_mutex> held(ProcessLocaleGuard::mutex());
        // Atomic because the test thread checks it while the worker may set it. The worker sets
        // read before done.
        std::atomic<bool> done(false);
        bool read = false;
        std::thread worker(
            [&]
            {
                read = entry.read();
                done = true;
            });
        // Unwaited, the read takes a few milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The wait is long enough for a read to finish unhindered, so a read already done means
        // the library never took the lock that is held.
        EXPECT_FALSE(done.load()) << entry.library << " did not wait: it has a lock of its own";
        // The unlock must come before join, since the worker is blocked on this lock and join
        // would never return while it is held.
        held.unlock();
        worker.join();
        // read is a plain bool, but join orders the worker's write before this check.
        EXPECT_TRUE(read);
    }
    expectHostLocale();
}
} // namespace
