// A legacy file holding a named lookup table, scalars, normals, texture coordinates
// and field data with component names, read by the basic reader and written by every
// writer of the system that takes it: read back, each file holds what VTK's own writer
// writes of the same model, the same bytes every time, and the document stays as it was.
#include "DataFingerprint.h"
#include "StorageTestSupport.h"
#include "VszTestSupport.h"

#include "TVelaWriter.h"
#include "VTKUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkDataObject.h>
#include <vtkGenericDataObjectReader.h>
#include <vtkGenericDataObjectWriter.h>
#include <vtkLookupTable.h>
#include <vtkOBJExporter.h>
#include <vtkOBJReader.h>
#include <vtkPLYReader.h>
#include <vtkPLYWriter.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSimplePointsReader.h>
#include <vtkSimplePointsWriter.h>
#include <vtkXMLDataSetWriter.h>
#include <vtkXMLPolyDataReader.h>

#include <functional>
#include <string>

namespace
{
// As other programs write it: the table is named by the scalars and comes after them.
const char* const legacyText = R"(# vtk DataFile Version 3.0
height field
ASCII
DATASET POLYDATA
FIELD FieldData 2
scan 2 1 int
7 11
METADATA
COMPONENT_NAMES
first
second

operator 1 1 string
Ann
POINTS 4 float
0 0 0 1 0 0 1 1 0 0 1 0.5
POLYGONS 2 8
3 0 1 2
3 0 2 3
CELL_DATA 2
FIELD FieldData 1
quality 2 2 float
0.25 0.5 0.75 1
METADATA
COMPONENT_NAMES
low
high

POINT_DATA 4
SCALARS height float 1
LOOKUP_TABLE heat
0 0.25 0.5 1
NORMALS Normals float
0 0 1 0 0 1 0 0.6 0.8 0 0 1
TEXTURE_COORDINATES TCoords 2 float
0 0 1 0 1 1 0 1
LOOKUP_TABLE heat 2
1 0 0 1
0 0 1 1
)";

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs an already configured reader and reduces its first output to a DataFingerprint string.
// Files are compared through this string, so two files match when they read back to the same data,
// not when their bytes agree.
std::string readBack(vtkAlgorithm* reader)
{
    reader->Update();
    return DataFingerprint::of(vtkDataSet::SafeDownCast(reader->GetOutputDataObject(0)));
}

// The caller names the reader type. The path is handed to VTK in the local 8-bit encoding, and the
// reader is freed when the call returns.
template <typename Reader> std::string readBack(const QString& path)
{
    vtkNew<Reader> reader;
    reader->SetFileName(path.toLocal8Bit().constData());
    return readBack(reader);
}

// Reads legacy bytes from memory rather than from a file, so the written .vtk and .vsf files and
// the archive member all go through one reader. The length is passed explicitly, so zero bytes
// inside a binary section do not end the input early.
std::string readLegacy(const QByteArray& bytes)
{
    vtkNew<vtkGenericDataObjectReader> reader;
    reader->ReadFromInputStringOn();
    reader->SetInputString(bytes.constData(), bytes.size());
    return readBack(reader);
}

// Picks the reader by extension, and .vsf is read as legacy like .vtk. Every other extension, such
// as .xyz, falls to the simple points reader, so for those files only the points take part in the
// comparison.
std::string readBackByName(const QString& path)
{
    if (path.endsWith(".vtk") || path.endsWith(".vsf"))
        return readLegacy(bytesOf(path));
    if (path.endsWith(".vtp"))
        return readBack<vtkXMLPolyDataReader>(path);
    if (path.endsWith(".ply"))
        return readBack<vtkPLYReader>(path);
    if (path.endsWith(".stl"))
        return readBack<vtkSTLReader>(path);
    if (path.endsWith(".obj"))
        return readBack<vtkOBJReader>(path);
    return readBack<vtkSimplePointsReader>(path);
}

// VTK's own writers, with the settings the system's writers use.
bool writeAsVtk(vtkPolyData* pd, const QString& path)
{
    // Converted once and kept in a std::string, so the c_str() handed to each writer stays valid
    // until Write has run.
    const std::string name = path.toLocal8Bit().toStdString();
    // A generic lambda, so any writer that has SetInputData, SetFileName and Write fits. Write
    // returns 1 on success.
    auto run = [&](auto* writer)
    {
        writer->SetInputData(pd);
        writer->SetFileName(name.c_str());
        return writer->Write() == 1;
    };
    if (path.endsWith(".vtk") || path.endsWith(".vsf"))
    {
        vtkNew<vtkGenericDataObjectWriter> writer;
        writer->SetFileTypeToBinary();
        return run(writer.GetPointer());
    }
    // The vtkNew temporary lives until the end of the full expression, so the writer still exists
    // while run uses it.
    if (path.endsWith(".vtp"))
        return run(vtkNew<vtkXMLDataSetWriter>().GetPointer());
    if (path.endsWith(".ply"))
        return run(vtkNew<vtkPLYWriter>().GetPointer());
    if (path.endsWith(".stl"))
        return run(vtkNew<vtkSTLWriter>().GetPointer());
    // The OBJ exporter takes a render window, not a data set, so the model goes through a mapper
    // and an actor in an off-screen window. The window is rendered before Write.
    if (path.endsWith(".obj"))
    {
        vtkNew<vtkRenderWindow> window;
        window->SetOffScreenRendering(1);
        vtkNew<vtkPolyDataMapper> mapper;
        mapper->SetInputData(pd);
        vtkNew<vtkActor> actor;
        actor->SetMapper(mapper);
        vtkNew<vtkRenderer> renderer;
        renderer->AddActor(actor);
        window->AddRenderer(renderer);
        vtkNew<vtkOBJExporter> exporter;
        // The prefix is the path without its four-character ".obj", for example ".../vtk/util.obj"
        // becomes ".../vtk/util", and the exporter adds its own endings to it.
        exporter->SetFilePrefix(name.substr(0, name.size() - 4).c_str());
        exporter->SetRenderWindow(window);
        window->Render();
        exporter->Write();
        // The exporter's Write reports no result, so success is judged by whether the expected
        // file now exists.
        return QFile::exists(path);
    }
    // Only extensions not handled above, here .xyz, reach the simple points writer. Names without
    // "basic" keep the writer's default precision.
    vtkNew<vtkSimplePointsWriter> writer;
    if (path.contains("basic"))
        writer->SetDecimalPrecision(9); // the basic writer keeps every float
    return run(writer.GetPointer());
}

// Writes the legacy text into a temporary folder and reads it with the toolkit's basic reader. It
// then checks that each part of the file reached the model before any test runs.
class WholeExports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(path("source.vtk"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(legacyText);
        file.close();
        // The reader is created by class id through the loaded toolkit, so a null result means the
        // plug-in is missing.
        std::unique_ptr<TVelaReader> reader = createByClassId<TVelaReader>("TBasicFileReader");
        ASSERT_TRUE(reader) << "the storage toolkit was not loaded";
        doc.reset(reader->read(path("source.vtk")));
        ASSERT_TRUE(doc);
        // The first poly-data group is made active, and model points into it. The document owns
        // that poly data, so model stays valid only while doc lives.
        doc->setActivePdge(doc->getPdgeObjId(0));
        model = doc->getActivePdge()->modelPolyData;

        // What the file holds reached the model.
        vtkDataArray* height = model->GetPointData()->GetScalars();
        ASSERT_TRUE(height);
        ASSERT_TRUE(height->GetLookupTable());
        // The file names the table on the SCALARS line but gives its two colour rows only at the
        // end. The scalars must still end up holding that two-entry table.
        ASSERT_EQ(height->GetLookupTable()->GetNumberOfTableValues(), 2);
        ASSERT_TRUE(model->GetPointData()->GetNormals());
        ASSERT_TRUE(model->GetPointData()->GetTCoords());
        ASSERT_TRUE(model->GetCellData()->GetArray("quality"));
        // The component names in the METADATA blocks must survive the read. Index 1 of "quality"
        // is "high", and index 0 of "scan" is "first".
        ASSERT_STREQ(model->GetCellData()->GetArray("quality")->GetComponentName(1), "high");
        ASSERT_TRUE(model->GetFieldData()->GetArray("scan"));
        ASSERT_STREQ(model->GetFieldData()->GetArray("scan")->GetComponentName(0), "first");
        // "operator" holds strings, so it is fetched as an abstract array and not as a data array.
        ASSERT_TRUE(model->GetFieldData()->GetAbstractArray("operator"));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // What VTK's own writer and reader give of the model in that format. The writer
    // gets a copy: VTK keeps working state in what it writes.
    std::string reference(const QString& name) const
    {
        vtkNew<vtkPolyData> same;
        same->DeepCopy(model);
        // A folder of its own: an OBJ file names its material file.
        QDir().mkpath(path("vtk"));
        const QString file = path("vtk/" + name);
        // This is an EXPECT, because gtest's ASSERT cannot be used in a function that returns a
        // value. A failed write is recorded, and the read-back still runs.
        EXPECT_TRUE(writeAsVtk(same, file)) << qPrintable(name);
        return readBackByName(file);
    }

    // Removed together with every file in it when the fixture ends.
    QTemporaryDir dir;
    std::unique_ptr<TVelaDocument> doc;
    vtkPolyData* model = nullptr;
};

// The name is both the file name and the extension that selects the format, and it is the same
// name that reference() gets.
struct Writer
{
    QString name;
    std::function<bool(const QString&, const TVelaDocument*)> write;
};
} // namespace

TEST_F(WholeExports, EveryWriterWritesWhatVtksOwnWriterWrites)
{
    // Taken before any export, so the last two checks can show that no writer changed the model or
    // touched its lookup table.
    const std::string before = DataFingerprint::of(model);
    const vtkMTimeType tableTime =
        model->GetPointData()->GetScalars()->GetLookupTable()->GetMTime();

    std::unique_ptr<TVelaWriter> basic = createByClassId<TVelaWriter>("TBasicFileWriter");
    std::unique_ptr<TVelaWriter> obj = createByClassId<TVelaWriter>("TObjWriter");
    ASSERT_TRUE(basic && obj);
    // Every util entry writes the same model and differs only by file name.
    auto util = [](const QString& file, const TVelaDocument* d)
    {
        return VTKUtil::writeGeneralDataObjectFile(d->getActivePdge()->modelPolyData,
                                                   file.toLocal8Bit().constData());
    };
    // The returned lambda keeps a raw pointer, which stays valid because basic and obj outlive the
    // list.
    auto byWriter = [](TVelaWriter* w)
    { return [w](const QString& file, const TVelaDocument* d) { return w->write(file, d); }; };
    const QList<Writer> writers = {
        {"basic.vtk", byWriter(basic.get())},
        {"basic.vtp", byWriter(basic.get())},
        {"basic.ply", byWriter(basic.get())},
        {"basic.stl", byWriter(basic.get())},
        {"basic.xyz", byWriter(basic.get())},
        {"util.vtk", util},
        {"util.vtp", util},
        {"util.ply", util},
        {"util.stl", util},
        {"util.xyz", util},
        {"util.vsf", util},
        {"util.obj", util},
        {"writer.obj", byWriter(obj.get())},
    };
    // Each writer must write successfully twice with identical bytes, and its file must read back
    // like the one VTK's own writer makes under the same name.
    for (const Writer& w : writers)
    {
        SCOPED_TRACE(qPrintable(w.name));
        ASSERT_TRUE(w.write(path(w.name), doc.get()));
        const QByteArray first = bytesOf(path(w.name));
        ASSERT_TRUE(w.write(path(w.name), doc.get()));
        EXPECT_EQ(bytesOf(path(w.name)), first) << "written twice, the same bytes";
        // reference() receives the same name, so the extension and the "basic" precision rule
        // choose the matching VTK writer.
        EXPECT_EQ(readBackByName(path(w.name)), reference(w.name));
    }

    // The archive's member is the legacy file VTK writes of the model.
    ASSERT_TRUE(writeVsz(path("doc.vsz"), *doc));
    ASSERT_TRUE(writeVsz(path("again.vsz"), *doc));
    QByteArray member;
    // Members are found by suffix. If several matched, the last one would be kept.
    for (const ZipMember& m : readZip(path("doc.vsz")))
        if (m.name.endsWith("_model_pd.vtk"))
            member = m.bytes;
    ASSERT_FALSE(member.isEmpty());
    QByteArray again;
    for (const ZipMember& m : readZip(path("again.vsz")))
        if (m.name.endsWith("_model_pd.vtk"))
            again = m.bytes;
    EXPECT_EQ(again, member);
    // "member.vtk" makes reference() use the binary generic legacy writer.
    const std::string legacy = reference("member.vtk");
    EXPECT_EQ(readLegacy(member), legacy);
    // Reopening the archive must give back a model with the same fingerprint.
    std::unique_ptr<TVelaDocument> opened = readVsz(path("doc.vsz"));
    ASSERT_TRUE(opened);
    EXPECT_EQ(DataFingerprint::of(opened->getPdgeModelPolyData(opened->getPdgeObjId(0))),
              DataFingerprint::of(model));

    EXPECT_EQ(DataFingerprint::of(model), before) << "an export changed the document";
    EXPECT_EQ(model->GetPointData()->GetScalars()->GetLookupTable()->GetMTime(), tableTime);
}
