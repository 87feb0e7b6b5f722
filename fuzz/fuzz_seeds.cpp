// Writes the seed inputs of every fuzz target into <folder>/<target>/: files written
// by the project's own writers (loaded from the plug-ins as a host loads them) and by
// VTK's writers, in each encoding they offer, packed as each target expects.
#include "FuzzSupport.h"

#include "ProcessWideState.h"

#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"
#include "vtkVelaPCDWriter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <quazip.h>
#include <quazipfile.h>

#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkOBJWriter.h>
#include <vtkPLYWriter.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataWriter.h>
#include <vtkProperty.h>
#include <vtkSTLWriter.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVertexGlyphFilter.h>
#include <vtkXMLPolyDataWriter.h>

#include <cstdio>
#include <memory>

namespace
{
// Root of the seed tree, taken from the single command-line argument; each target gets its own
// subfolder below it.
QString out;
// Folder where files are written before their bytes become seeds. It is set once in main, and
// every writer reuses it.
QString scratch;

// A missing or unreadable file gives empty bytes, so a failed writer still yields an empty seed
// and the run goes on.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the target's folder on demand; `writeFile` aborts if the seed cannot be written whole.
void seed(const QString& target, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(out + "/" + target);
    FuzzSupport::writeFile(out + "/" + target + "/" + name, bytes);
}

// A small sphere, kept coarse so the seeds stay short. The deep copy detaches the output from the
// source, which is destroyed on return.
vtkSmartPointer<vtkPolyData> mesh()
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(6);
    sphere->SetPhiResolution(5);
    sphere->Update();
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->DeepCopy(sphere->GetOutput());
    return data;
}

// The sphere's points as vertices, with a three-component RGB colour per point so colour-reading
// code is exercised. Example: point 13 gets (130, 260 % 256 = 4, 390 % 256 = 134).
vtkSmartPointer<vtkPolyData> cloud()
{
    vtkNew<vtkVertexGlyphFilter> vertices;
    vertices->SetInputData(mesh());
    vertices->Update();
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->DeepCopy(vertices->GetOutput());
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("RGB");
    rgb->SetNumberOfComponents(3);
    for (vtkIdType i = 0; i < data->GetNumberOfPoints(); ++i)
        rgb->InsertNextTuple3(10 * i % 256, 20 * i % 256, 30 * i % 256);
    data->GetPointData()->SetScalars(rgb);
    return data;
}

// Writes data with a VTK writer into scratch/written.<ending> and returns the bytes. Removing the
// old file first makes a failed write give empty bytes rather than the previous seed. `setup`
// picks version or encoding before Update; `localPath` lives outside the lambda so its pointer
// stays valid throughout.
template <typename Writer, typename Setup>
QByteArray written(vtkPolyData* data, const QString& ending, Setup setup)
{
    const QString path = scratch + "/written." + ending;
    QFile::remove(path);
    const QByteArray localPath = path.toLocal8Bit();
    // Made as the system makes VTK's legacy and PLY writers; the others lose nothing by it.
    ProcessWideState::run<Writer>(
        [&](Writer* writer)
        {
            writer->SetInputData(data);
            writer->SetFileName(localPath.constData());
            setup(writer);
            writer->Update();
        });
    return bytesOf(path);
}

// Writes doc with the project writer that `classId` creates from a loaded toolkit. A missing
// writer or a failed write is only reported; the removed file then yields empty bytes.
QByteArray withOurWriter(const char* classId, const TVelaDocument& doc, const QString& ending)
{
    std::unique_ptr<QObject> object(
        TVelaToolkitMananger::getInst()->createObject(classId, nullptr));
    auto* writer = qobject_cast<TVelaWriter*>(object.get());
    const QString path = scratch + "/ours." + ending;
    QFile::remove(path);
    if (!writer || !writer->write(path, &doc))
        std::fprintf(stderr, "%s could not write %s\n", classId, qUtf8Printable(path));
    return bytesOf(path);
}

// Wraps data in a document holding one group, named `name`, with a fresh vtkProperty.
std::unique_ptr<TVelaDocument> document(vtkPolyData* data, const QString& name)
{
    auto doc = std::make_unique<TVelaDocument>();
    TVDPolyDataGroupElement e;
    e.name = name;
    e.modelPolyData = data;
    vtkNew<vtkProperty> property;
    e.modelProperty = property;
    // The writers write the active model.
    doc->setActivePdge(doc->addPdge(e));
    return doc;
}

// Encodes a 4 by 3 image of a single colour in the given format into memory; Format_Mono gives a
// one-bit picture.
QByteArray picture(const char* format, QImage::Format pixels = QImage::Format_RGB32)
{
    QImage image(4, 3, pixels);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Seeds for the basic reader target, whose first input byte picks the file ending.
void basicSeeds()
{
    // Must match the target's own table in order: the byte `add` writes first is an index into it,
    // so 0 is vtk, 3 is stl, 6 is vsf.
    const char* const endings[] = {"vtk", "vtp", "vtm", "stl", "ply", "xyz", "vsf"};
    // Example: add(3, "stl1", bytes) writes basic_reader/stl1 as the byte 3 followed by bytes,
    // which the target saves as model.stl.
    const auto add = [](int ending, const QString& name, const QByteArray& bytes)
    { seed("basic_reader", name, QByteArray(1, char(ending)) + bytes); };
    // Numbers the models (0 for the mesh, 1 for the cloud) so their seed names differ.
    int n = 0;
    const vtkSmartPointer<vtkPolyData> models[] = {mesh(), cloud()};
    for (const vtkSmartPointer<vtkPolyData>& held : models)
    {
        // Each legacy file version, in ASCII and in binary.
        for (int version : {42, 51})
            for (bool binary : {false, true})
            {
                const auto setup = [&](vtkPolyDataWriter* w)
                {
                    w->SetFileVersion(version);
                    if (binary)
                        w->SetFileTypeToBinary();
                };
                add(0, QString("legacy%1_%2_%3").arg(version).arg(binary).arg(n),
                    written<vtkPolyDataWriter>(held, "vtk", setup));
                // The same legacy writer also fills the vsf seeds (byte 6).
                add(6, QString("scan%1_%2_%3").arg(version).arg(binary).arg(n),
                    written<vtkPolyDataWriter>(held, "vsf", setup));
            }
        // Data modes 0 to 2 of the XML writer (ASCII, binary, appended), each with the default
        // compressor and with none.
        for (int mode : {0, 1, 2})
            for (bool compressed : {false, true})
                add(1, QString("xml%1_%2_%3").arg(mode).arg(compressed).arg(n),
                    written<vtkXMLPolyDataWriter>(held, "vtp",
                                                  [&](vtkXMLPolyDataWriter* w)
                                                  {
                                                      w->SetDataMode(mode);
                                                      if (!compressed)
                                                          w->SetCompressorTypeToNone();
                                                  }));
        // Encoding 0 is ASCII, 1 is binary in the writer's default byte order, and 2 is binary
        // big-endian.
        for (int encoding : {0, 1, 2})
            add(4, QString("ply%1_%2").arg(encoding).arg(n),
                written<vtkPLYWriter>(held, "ply",
                                      [&](vtkPLYWriter* w)
                                      {
                                          if (encoding == 0)
                                              w->SetFileTypeToASCII();
                                          else
                                              w->SetFileTypeToBinary();
                                          if (encoding == 2)
                                              w->SetDataByteOrderToBigEndian();
                                      }));
        ++n;
    }
    // STL seeds come from the mesh only, in ASCII and binary.
    for (bool binary : {false, true})
        add(3, QString("stl%1").arg(binary),
            written<vtkSTLWriter>(mesh(), "stl",
                                  [&](vtkSTLWriter* w)
                                  {
                                      if (binary)
                                          w->SetFileTypeToBinary();
                                      else
                                          w->SetFileTypeToASCII();
                                  }));
    const auto doc = document(mesh(), "mesh");
    // The project writer is used for every ending except vtm and vsf (indexes 2 and 6); the vtm
    // seed is written by hand below.
    for (int i : {0, 1, 3, 4, 5})
        add(i, QString("ours_%1").arg(endings[i]),
            withOurWriter("TBasicFileWriter", *doc, endings[i]));
    // The index names model.vtp, which the target never writes into its emptied folder, so the
    // reader meets a block file that is absent.
    add(2, "multiblock",
        "<?xml version=\"1.0\"?>\n<VTKFile type=\"vtkMultiBlockDataSet\" "
        "version=\"1.0\" byte_order=\"LittleEndian\">\n<vtkMultiBlockDataSet>\n"
        "<DataSet index=\"0\" name=\"a\" file=\"model.vtp\"/>\n"
        "</vtkMultiBlockDataSet>\n</VTKFile>\n");
}

// Seeds for the OBJ target: the OBJ as the project writer and VTK each write it, then the project
// OBJ followed by a texture piece. The texture's first byte, 0, 1 or 2, picks png, jpg or bmp in
// the target's table.
void objSeeds()
{
    const auto doc = document(mesh(), "cup");
    const QByteArray ours = withOurWriter("TObjWriter", *doc, "obj");
    const QByteArray theirs = written<vtkOBJWriter>(mesh(), "obj", [](vtkOBJWriter*) {});
    const QByteArray cut(FuzzSupport::separator);
    seed("obj_reader", "ours", ours);
    seed("obj_reader", "vtk", theirs);
    seed("obj_reader", "ours_png", ours + cut + char(0) + picture("PNG"));
    seed("obj_reader", "ours_jpg", ours + cut + char(1) + picture("JPG"));
    seed("obj_reader", "ours_bmp", ours + cut + char(2) + picture("BMP"));
    seed("obj_reader", "ours_bmp_mono", ours + cut + char(2) + picture("BMP", QImage::Format_Mono));
    // A hand-written OBJ that uses negative indexes in its face and also has a line and a point
    // element.
    seed("obj_reader", "relative",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
         "vn 0 0 1\nf -3/-3/1 -2/-2/1 -1/-1/1\nl 1 2\np 3\n");
}

// Both archive targets are seeded from one document that holds the mesh group and a cloud group
// named points.
void archiveSeeds()
{
    auto doc = document(mesh(), "mesh");
    const vtkSmartPointer<vtkPolyData> pointData = cloud();
    TVDPolyDataGroupElement points;
    points.name = "points";
    points.modelPolyData = pointData;
    vtkNew<vtkProperty> property;
    points.modelProperty = property;
    doc->addPdge(points);
    const QByteArray archive = withOurWriter("TVszWriter", *doc, "vsz");
    seed("archive_raw", "ours", archive);

    // Reopens the archive that `withOurWriter` just wrote to this path and turns each member into
    // a piece (name, a line end, then the bytes), joined by the separator: the layout that the
    // members target packs back.
    const QString path = scratch + "/ours.vsz";
    QuaZip zip(path);
    QByteArray packed;
    if (zip.open(QuaZip::mdUnzip))
    {
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile())
        {
            QuaZipFile member(&zip);
            // A member that cannot be opened is left out.
            if (!member.open(QIODevice::ReadOnly))
                continue;
            if (!packed.isEmpty())
                packed += FuzzSupport::separator;
            packed += zip.getCurrentFileName().toUtf8() + '\n' + member.readAll();
        }
        zip.close();
    }
    seed("archive_members", "ours", packed);
}

void scanSeeds()
{
    // In the line-laser target, the first piece becomes scan_0001.txt, the markers become
    // markers_0001.xyz and the repeated scan becomes scan_0002.txt.
    const QByteArray scan = "1 0 0 0 1 0 0 0 1 0.5 0.25 2\n3\n0 0 1\n1 0 1\n0 1 1\n"
                            "0 -1 0 1 0 0 0 0 1 0 0 0\n2\n2 2 2\n3 3 3\n";
    const QByteArray markers = "0 0 0\n1 1 1\n";
    const QByteArray cut(FuzzSupport::separator);
    seed("line_laser", "two_scans", scan + cut + markers + cut + scan);
    seed("line_laser", "one_scan", scan);
}

// The PCD writer class is used directly, not through a toolkit; a hand-written three-point ASCII
// file is added as well.
void pcdSeeds()
{
    const QString path = scratch + "/cloud.pcd";
    vtkNew<vtkVelaPCDWriter> writer;
    writer->SetInputData(cloud());
    const QByteArray localPath = path.toLocal8Bit();
    writer->SetFileName(localPath.constData());
    writer->Update();
    seed("pcd", "ours", bytesOf(path));
    seed("pcd", "ascii",
         "# .PCD v0.7\nVERSION 0.7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\n"
         "WIDTH 3\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 3\nDATA ascii\n0 0 0\n1 0 0\n0 1 0\n");
}

// Both point targets get the project's xyz output of the cloud. The list target also gets CR LF
// line ends, tabs, colour columns, signed and bare-dot numbers, and a second line with only two
// numbers.
void pointSeeds()
{
    seed("point_parser", "three", "0 0 0\n1 2 3\n-4.5 6e2 7\n");
    seed("point_parser", "ours", withOurWriter("TBasicFileWriter", *document(cloud(), "p"), "xyz"));
    seed("point_list", "ours", withOurWriter("TBasicFileWriter", *document(cloud(), "p"), "xyz"));
    seed("point_list", "colours", "1 2 3 255 0 0\r\n\r\n-4.5\t6e2 7 0 255 0\n+.5 5. -0 0\n");
    seed("point_list", "refused", "1 2 3\n4 5\n");
}
} // namespace

// `initialise` runs first because the writers need the application, the loaded toolkits and the
// scratch folder.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 1;
    }
    FuzzSupport::initialise(&argc, &argv);
    out = QString::fromLocal8Bit(argv[1]);
    // Called only once here; a second call would empty the folder again.
    scratch = FuzzSupport::scratchFolder();
    basicSeeds();
    objSeeds();
    archiveSeeds();
    scanSeeds();
    pcdSeeds();
    pointSeeds();
    return 0;
}
