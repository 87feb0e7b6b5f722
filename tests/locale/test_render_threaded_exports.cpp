// Every format the toolkits write, written from several threads at once, in a host whose
// QApplication took a decimal-comma locale: each thread with a document of its own, and
// all of them on one shared document. Every file is byte for byte the file one thread
// writes alone, every write that reports success wrote its file, the document's data is
// never changed by an export, and PLY files read through the Workbench's helper while
// others write PLY. Readers on several threads take each palette colour once per turn.
// The OBJ and U3D writers render off screen: this program needs an X server.
#include "LocaleTestSupport.h"

#include "ProcessWideState.h"
#include "TExportCopy.h"
#include "TVelaWriter.h"
#include "VTKUtil.h"
#include "VszTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkPLYWriter.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataNormals.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int threadCount = 4;
constexpr int rounds = 100;
// The OBJ and U3D writers make a GL context a file, one at a time and a tenth of a
// second each: they write in every twentieth round, beside the others' other formats.
constexpr int renderEvery = 20;

// A mesh with fractions in every coordinate, normals and colours: the arrays whose
// value ranges VTK caches as it writes.
vtkSmartPointer<vtkPolyData> fixtureMesh()
{
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(-0.375, -0.625, 0.125);
    plane->SetPoint1(1.625, -0.625, 0.375);
    plane->SetPoint2(-0.375, 1.375, 0.625);
    plane->SetResolution(12, 9);
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(plane->GetOutputPort());
    normals->SplittingOff();
    normals->ComputeCellNormalsOn();
    normals->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(normals->GetOutput());
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("RGB");
    rgb->SetNumberOfComponents(3);
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    {
        const unsigned char c[3] = {static_cast<unsigned char>(i * 7),
                                    static_cast<unsigned char>(255 - i),
                                    static_cast<unsigned char>(i * 3 + 11)};
        rgb->InsertNextTypedTuple(c);
    }
    mesh->GetPointData()->SetScalars(rgb);
    return mesh;
}

// Three models, the first (active) one the fixture mesh: what an archive holds.
std::unique_ptr<TVelaDocument> fixtureDocument()
{
    auto doc = std::make_unique<TVelaDocument>();
    vtkSmartPointer<vtkPolyData> mesh = fixtureMesh();
    vtkNew<vtkSphereSource> sphere;
    sphere->SetCenter(0.5, 0.25, -0.75);
    sphere->SetThetaResolution(9);
    sphere->SetPhiResolution(7);
    sphere->Update();
    vtkNew<vtkPolyData> ball;
    ball->DeepCopy(sphere->GetOutput());
    const std::pair<const char*, vtkPolyData*> models[] = {
        {"mesh", mesh}, {"ball", ball}, {"copy", mesh}};
    int first = 0;
    for (const auto& m : models)
    {
        vtkNew<vtkProperty> property;
        property->SetColor(0.25, first ? 0.75 : 0.5, 0.625);
        TVDPolyDataGroupElement e;
        e.name = m.first;
        e.modelPolyData = m.second;
        e.modelProperty = property;
        // The document holds its own references from here on.
        const int id = doc->addPdge(e);
        if (!first)
            first = id;
    }
    doc->setActivePdge(first);
    return doc;
}

// A host's own PLY file in ASCII, written through the way in to VTK's PLY library.
bool writeAsciiPly(const QString& fileName, const TVelaDocument* doc)
{
    const vtkSmartPointer<vtkPolyData> own = TExportCopy::of(doc->getActivePdge()->modelPolyData);
    const QByteArray path = QFile::encodeName(fileName);
    return ProcessWideState::run<vtkPLYWriter>(
        [&](vtkPLYWriter* writer)
        {
            writer->SetFileTypeToASCII();
            writer->SetInputData(own);
            writer->SetFileName(path.constData());
            return writer->Write() == 1;
        });
}

struct Format
{
    const char* name;
    // Null: the ASCII PLY file a host writes itself.
    const char* writerId;
    const char* file;
    // Files the writer makes beside it.
    std::vector<const char*> companions;
    bool zip = false;
    bool renders = false;
};

const std::vector<Format> formats = {{"PLY binary", "TBasicFileWriter", "model.ply", {}},
                                     {"PLY ASCII", nullptr, "ascii.ply", {}},
                                     {"STL", "TBasicFileWriter", "model.stl", {}},
                                     {"legacy", "TBasicFileWriter", "model.vtk", {}},
                                     {"VTP", "TBasicFileWriter", "model.vtp", {}},
                                     {"XYZ", "TBasicFileWriter", "model.xyz", {}},
                                     {"PCD", "TPcdWriter", "model.pcd", {}},
                                     {"archive", "TVszWriter", "model.vsz", {}, true},
                                     {"OBJ", "TObjWriter", "model.obj", {"model.mtl"}, false, true},
                                     {"U3D", "TU3dWriter", "model.u3d", {}, false, true}};

// What a format wrote into the folder: each file's bytes, an archive member by member
// (the zip's own headers carry times).
QList<QByteArray> written(const Format& format, const QDir& folder)
{
    QList<QByteArray> parts;
    if (format.zip)
    {
        for (const ZipMember& m : readZip(folder.filePath(format.file)))
            parts << m.name.toUtf8() << m.bytes;
        return parts;
    }
    parts << fileBytes(folder.filePath(format.file));
    for (const char* companion : format.companions)
        parts << fileBytes(folder.filePath(companion));
    return parts;
}

int totalSize(const QList<QByteArray>& parts)
{
    int size = 0;
    for (const QByteArray& p : parts)
        size += p.size();
    return size;
}

// One thread's writers, one per format, made on the GUI thread as a host makes them.
class Writers
{
public:
    Writers()
    {
        for (const Format& format : formats)
            writers.emplace_back(format.writerId ? createByClassId<TVelaWriter>(format.writerId)
                                                 : nullptr);
    }
    bool loaded() const
    {
        for (size_t i = 0; i < formats.size(); ++i)
            if (formats[i].writerId && !writers[i])
                return false;
        return true;
    }
    bool write(size_t i, const QString& fileName, const TVelaDocument* doc) const
    {
        return writers[i] ? writers[i]->write(fileName, doc) : writeAsciiPly(fileName, doc);
    }

private:
    std::vector<std::unique_ptr<TVelaWriter>> writers;
};

// Failures seen on the worker threads, kept for the test thread to report.
class Faults
{
public:
    void add(const std::string& what)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++count;
        if (first.size() < 10)
            first.push_back(what);
    }
    void expectNone() const
    {
        EXPECT_EQ(count, 0);
        for (const std::string& f : first)
            ADD_FAILURE() << f;
    }

private:
    mutable std::mutex mutex;
    int count = 0;
    std::vector<std::string> first;
};

// What an export may not change: the modification times of the model's data and the
// information of its arrays.
std::vector<vtkMTimeType> fingerprint(vtkPolyData* pd)
{
    std::vector<vtkMTimeType> marks = {pd->GetMTime(), pd->GetPoints()->GetMTime(),
                                       pd->GetPolys()->GetMTime()};
    for (vtkFieldData* data : {static_cast<vtkFieldData*>(pd->GetPointData()),
                               static_cast<vtkFieldData*>(pd->GetCellData())})
        for (int i = 0; i < data->GetNumberOfArrays(); ++i)
        {
            vtkAbstractArray* array = data->GetAbstractArray(i);
            marks.push_back(array->GetMTime());
            marks.push_back(array->HasInformation() ? array->GetInformation()->GetNumberOfKeys()
                                                    : 0);
        }
    return marks;
}

class ThreadedExports : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(CommaLocale::decimalPoint(), ",");
        doc = fixtureDocument();
        ASSERT_TRUE(hasFraction(doc->getActivePdge()->modelPolyData));
        ASSERT_TRUE(QDir(dir.path()).mkdir("reference"));
        const QDir folder(dir.filePath("reference"));
        const Writers writers;
        ASSERT_TRUE(writers.loaded()) << "a toolkit was not loaded from the plugins folder";
        for (size_t i = 0; i < formats.size(); ++i)
        {
            ASSERT_TRUE(writers.write(i, folder.filePath(formats[i].file), doc.get()))
                << formats[i].name;
            references.push_back(written(formats[i], folder));
            ASSERT_GT(totalSize(references.back()), 0) << formats[i].name;
        }
    }

    // Each thread writes every format into a folder of its own, round after round, and
    // checks each file as soon as it is written.
    void writeFromThreads(const std::vector<const TVelaDocument*>& docs)
    {
        std::vector<std::unique_ptr<Writers>> writers;
        for (size_t t = 0; t < docs.size(); ++t)
        {
            writers.push_back(std::make_unique<Writers>());
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString("thread%1").arg(t)));
        }
        Faults faults;
        std::atomic<int> checked(0);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < docs.size(); ++t)
            threads.emplace_back(
                [&, t]
                {
                    const QDir folder(dir.filePath(QString("thread%1").arg(t)));
                    for (int round = 0; round < rounds; ++round)
                        for (size_t i = 0; i < formats.size(); ++i)
                        {
                            const Format& format = formats[i];
                            if (format.renders && round % renderEvery != 0)
                                continue;
                            // Nothing left from the round before can pass for this file.
                            QFile::remove(folder.filePath(format.file));
                            for (const char* companion : format.companions)
                                QFile::remove(folder.filePath(companion));
                            const std::string where = "thread " + std::to_string(t) + ", round " +
                                                      std::to_string(round) + ", " + format.name;
                            if (!writers[t]->write(i, folder.filePath(format.file), docs[t]))
                            {
                                faults.add(where + ": refused");
                                continue;
                            }
                            const QList<QByteArray> parts = written(format, folder);
                            if (parts != references[i])
                                faults.add(where + ": " + std::to_string(totalSize(parts)) +
                                           " bytes, alone " +
                                           std::to_string(totalSize(references[i])));
                            ++checked;
                        }
                });
        for (std::thread& t : threads)
            t.join();
        faults.expectNone();
        const int perThread = rounds * int(formats.size() - 2) + 2 * (rounds / renderEvery);
        EXPECT_EQ(checked.load(), perThread * int(docs.size()));
    }

    QTemporaryDir dir;
    std::unique_ptr<TVelaDocument> doc;
    std::vector<QList<QByteArray>> references;
};

TEST_F(ThreadedExports, ThreadsWithDocumentsOfTheirOwnWriteWhatOneThreadWrites)
{
    std::vector<std::unique_ptr<TVelaDocument>> own;
    std::vector<const TVelaDocument*> docs;
    for (int t = 0; t < threadCount; ++t)
    {
        own.push_back(fixtureDocument());
        docs.push_back(own.back().get());
    }
    writeFromThreads(docs);
}

TEST_F(ThreadedExports, ThreadsOnOneDocumentWriteWhatOneThreadWrites)
{
    const std::vector<vtkMTimeType> before = fingerprint(doc->getActivePdge()->modelPolyData);
    writeFromThreads(std::vector<const TVelaDocument*>(threadCount, doc.get()));
    EXPECT_EQ(fingerprint(doc->getActivePdge()->modelPolyData), before)
        << "an export changed the document's data";
}

// Written again, every format gives the same files, also after something else cached
// value ranges in the model's arrays as views and filters do; the export leaves the
// model's data as it was.
TEST_F(ThreadedExports, EveryFormatWrittenAgainGivesTheSameFiles)
{
    vtkPolyData* pd = doc->getActivePdge()->modelPolyData;
    const std::vector<vtkMTimeType> before = fingerprint(pd);
    const Writers writers;
    const auto writeAll = [&](const QString& name)
    {
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        const QDir folder(dir.filePath(name));
        for (size_t i = 0; i < formats.size(); ++i)
        {
            SCOPED_TRACE(std::string(formats[i].name) + " into " + name.toStdString());
            ASSERT_TRUE(writers.write(i, folder.filePath(formats[i].file), doc.get()));
            EXPECT_EQ(written(formats[i], folder), references[i]);
        }
    };
    writeAll("again");
    EXPECT_EQ(fingerprint(pd), before) << "an export changed the document's data";
    for (vtkFieldData* data : {static_cast<vtkFieldData*>(pd->GetPointData()),
                               static_cast<vtkFieldData*>(pd->GetCellData())})
        for (int i = 0; i < data->GetNumberOfArrays(); ++i)
            if (auto* values = vtkDataArray::SafeDownCast(data->GetAbstractArray(i)))
            {
                double range[2];
                values->GetRange(range, -1);
                values->GetRange(range, 0);
            }
    ASSERT_GT(pd->GetPointData()->GetScalars()->GetInformation()->GetNumberOfKeys(), 0);
    writeAll("cached");
}

// Readers on several threads colour their models from one palette: each colour taken
// once per turn, none twice and none left out, however the threads interleave.
TEST(ThreadedReaderColours, EachPaletteEntryIsTakenOncePerTurn)
{
    constexpr int perThread = 7 * 3000;
    std::vector<std::vector<std::array<double, 3>>> taken(8);
    std::vector<std::thread> threads;
    for (auto& colours : taken)
        threads.emplace_back(
            [&colours]
            {
                vtkNew<vtkProperty> property;
                for (int i = 0; i < perThread; ++i)
                {
                    VTKUtil::updatePropertyOfPolyDataInDefault(nullptr, property);
                    std::array<double, 3> rgb;
                    property->GetColor(rgb.data());
                    colours.push_back(rgb);
                }
            });
    for (std::thread& t : threads)
        t.join();
    std::map<std::array<double, 3>, int> counts;
    for (const auto& colours : taken)
        for (const std::array<double, 3>& rgb : colours)
            ++counts[rgb];
    // Seven colours, the calls a whole number of turns through them.
    ASSERT_EQ(counts.size(), 7u);
    for (const auto& entry : counts)
        EXPECT_EQ(entry.second, perThread * int(taken.size()) / 7);
}

// VTK's PLY library serves its reader and writer from one heap: readers of PLY files
// through the Workbench's helper beside writers of PLY files.
TEST_F(ThreadedExports, PlyReadersBesideWriters)
{
    const QByteArray plyFile = QFile::encodeName(dir.filePath("reference/model.ply"));
    const QByteArray asciiFile = QFile::encodeName(dir.filePath("reference/ascii.ply"));
    const auto readPly = [](const QByteArray& path)
    {
        return vtkSmartPointer<vtkPolyData>::Take(
            vtkPolyData::SafeDownCast(VTKUtil::readGeneralDataObjectFile(path.constData())));
    };
    // What one thread reads from each file, compared without GoogleTest's checks on
    // the worker threads.
    const vtkSmartPointer<vtkPolyData> expected[2] = {readPly(plyFile), readPly(asciiFile)};
    for (vtkPolyData* pd : expected)
    {
        ASSERT_TRUE(pd);
        ASSERT_EQ(pd->GetNumberOfPoints(),
                  doc->getActivePdge()->modelPolyData->GetNumberOfPoints());
    }
    const auto same = [](vtkPolyData* pd, vtkPolyData* alone)
    {
        if (!pd || pd->GetNumberOfPoints() != alone->GetNumberOfPoints() ||
            pd->GetNumberOfPolys() != alone->GetNumberOfPolys())
            return false;
        for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
        {
            double a[3];
            double e[3];
            pd->GetPoint(i, a);
            alone->GetPoint(i, e);
            if (a[0] != e[0] || a[1] != e[1] || a[2] != e[2])
                return false;
        }
        vtkNew<vtkIdList> a;
        vtkNew<vtkIdList> e;
        for (vtkIdType c = 0; c < pd->GetNumberOfPolys(); ++c)
        {
            // Into lists of this thread: the pointer form may use the array's own buffer.
            pd->GetPolys()->GetCellAtId(c, a);
            alone->GetPolys()->GetCellAtId(c, e);
            if (a->GetNumberOfIds() != e->GetNumberOfIds() ||
                !std::equal(a->begin(), a->end(), e->begin()))
                return false;
        }
        return true;
    };

    const Format& ply = formats[0];
    std::vector<std::unique_ptr<TVelaWriter>> writers;
    for (int t = 0; t < threadCount; ++t)
    {
        writers.push_back(createByClassId<TVelaWriter>(ply.writerId));
        ASSERT_TRUE(writers.back());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString("writer%1").arg(t)));
    }
    Faults faults;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                const QDir folder(dir.filePath(QString("writer%1").arg(t)));
                for (int round = 0; round < rounds; ++round)
                {
                    QFile::remove(folder.filePath(ply.file));
                    if (!writers[t]->write(folder.filePath(ply.file), doc.get()))
                        faults.add("writer " + std::to_string(t) + ": refused");
                    else if (written(ply, folder) != references[0])
                        faults.add("writer " + std::to_string(t) + ": another file");
                }
            });
        threads.emplace_back(
            [&, t]
            {
                const int file = t % 2;
                for (int round = 0; round < rounds; ++round)
                    if (!same(readPly(file == 0 ? plyFile : asciiFile), expected[file]))
                        faults.add("reader " + std::to_string(t) + ", round " +
                                   std::to_string(round) + ": another model");
            });
    }
    for (std::thread& t : threads)
        t.join();
    faults.expectNone();
}
} // namespace
