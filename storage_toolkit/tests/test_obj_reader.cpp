// TObjReader, created through the real storage toolkit: the model, the texture
// picked beside the OBJ file (letter case ignored), and files it must refuse.
#include "StorageTestSupport.h"

#include "StdStreamCapture.h"
#include "TVelaReader.h"
#include "TVelaTexture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <vtkBMPWriter.h>
#include <vtkImageData.h>
#include <vtkImageWriter.h>
#include <vtkJPEGWriter.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>

namespace
{
// A textured unit square of two faces.
const char* const square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                           "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";

// The enumerator values feed widthOf, and Broken writes text instead of an image.
enum Picture
{
    Png,
    Jpeg,
    Bmp,
    Broken // a file that no decoder takes
};

// Each kind of picture has its own width, so the test sees which one was taken.
int widthOf(Picture kind)
{
    // The widths are Png 4, Jpeg 6 and Bmp 8 pixels. Broken is never drawn, so it has no width.
    return 4 + 2 * kind;
}

// Writes a picture three rows high in 8-bit RGB with the matching VTK writer. The ASSERT in this
// void helper only returns from the helper, so the caller's test carries on after a failed write.
void writePicture(Picture kind, const QString& path)
{
    if (kind == Broken)
    {
        writeTextFile(path, "not a picture");
        return;
    }
    vtkNew<vtkImageData> image;
    image->SetDimensions(widthOf(kind), 3, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    auto* pixels = static_cast<unsigned char*>(image->GetScalarPointer());
    // The buffer holds width × 3 rows × 3 components bytes. i * 7 wraps modulo 256 through the
    // cast, which fills the pixels with varied values.
    for (int i = 0; i < widthOf(kind) * 3 * 3; ++i)
        pixels[i] = static_cast<unsigned char>(i * 7);
    vtkSmartPointer<vtkImageWriter> writer;
    if (kind == Png)
        writer = vtkSmartPointer<vtkPNGWriter>::New();
    else if (kind == Jpeg)
        writer = vtkSmartPointer<vtkJPEGWriter>::New();
    else
        writer = vtkSmartPointer<vtkBMPWriter>::New();
    writer->SetInputData(image);
    writer->SetFileName(path.toLocal8Bit().constData());
    writer->Write();
    ASSERT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
}

class ObjReader : public StorageReaderTest
{
protected:
    ObjReader() : StorageReaderTest("TObjReader") {}
};
} // namespace

TEST_F(ObjReader, OffersWavefrontFiles)
{
    EXPECT_EQ(reader->getFileFilters(), QStringList("*.obj"));
    EXPECT_EQ(reader->getFileDescriptions(), QStringList("Wavefront File"));
    // The ".obj" ending is matched in any letter case. "obj" with no dot and "cup.obj.png" are
    // refused.
    for (const char* name : {"cup.obj", "CUP.OBJ", "/d/cup.Obj"})
        EXPECT_TRUE(reader->canRead(name)) << name;
    for (const char* name : {"cup.mtl", "cup.obj.png", "obj"})
        EXPECT_FALSE(reader->canRead(name)) << name;
}

// Beside cup.obj, pictures with the same base name, in any letter case and with any case of
// ending, are tried as png, then jpg, then bmp. The first that decodes becomes the document's only
// image and the model's texture on unit 0. Pictures with other names are never taken.
TEST_F(ObjReader, PicksTheFirstTextureBesideTheFile)
{
    struct File
    {
        const char* name;
        Picture kind;
    };
    struct Case
    {
        const char* title;
        std::vector<File> files;
        const char* texture; // null: no texture
        // Only checked when a texture is expected; the cases without one give Png to fill the
        // field.
        Picture taken;
    };
    // In "other spelling of the name", the image takes the picture's own base name "CUP", not the
    // OBJ file's.
    const Case cases[] = {
        {"png first", {{"cup.bmp", Bmp}, {"cup.jpg", Jpeg}, {"cup.png", Png}}, "cup", Png},
        {"jpeg before bmp", {{"cup.jpg", Jpeg}, {"cup.bmp", Bmp}}, "cup", Jpeg},
        {"bmp alone", {{"cup.bmp", Bmp}}, "cup", Bmp},
        {"upper-case ending", {{"cup.PNG", Png}}, "cup", Png},
        {"other spelling of the name", {{"CUP.Jpg", Jpeg}, {"cup.bmp", Bmp}}, "CUP", Jpeg},
        {"undecodable png", {{"cup.png", Broken}, {"cup.bmp", Bmp}}, "cup", Bmp},
        {"no picture", {}, nullptr, Png},
        {"pictures of other names", {{"mug.png", Png}, {"cup2.jpg", Jpeg}}, nullptr, Png},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        QTemporaryDir dir;
        writeTextFile(dir.filePath("cup.obj"), square);
        for (const File& f : c.files)
            writePicture(f.kind, dir.filePath(f.name));

        MessageLog log;
        StdStreamCapture vtkErrors(2);
        std::unique_ptr<TVelaDocument> doc(reader->read(dir.filePath("cup.obj")));
        vtkErrors.finish();
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->getNumOfPdges(), 1);
        const TVDPolyDataGroupElement* model = doc->getPdge(1);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->name, "cup");
        EXPECT_EQ(model->modelPolyData->GetNumberOfPoints(), 4);
        EXPECT_EQ(model->modelPolyData->GetNumberOfPolys(), 2);
        // This message names cup.png in every case, even when no png exists, so it gives the path
        // built for a png, not a file that was found.
        EXPECT_EQ(log.count(QtDebugMsg,
                            {"TObjReader::read(): png_file_name = " + dir.filePath("cup.png")}),
                  1);

        if (!c.texture)
        {
            // With no texture, the document holds no image, the model's texture id is 0, and unit
            // 0 has no texture.
            EXPECT_EQ(doc->getNumOfIdges(), 0);
            EXPECT_EQ(model->modelTextureObjId, 0);
            EXPECT_EQ(model->modelProperty->GetTexture(TVELA_TEXTURE_UNIT0), nullptr);
            continue;
        }
        ASSERT_EQ(doc->getNumOfIdges(), 1);
        const int imageId = doc->getIdgeObjId(0);
        EXPECT_EQ(doc->getIdgeName(imageId), QString(c.texture));
        EXPECT_EQ(model->modelTextureObjId, imageId);
        vtkImageData* image = doc->getIdgeMainImageData(imageId);
        ASSERT_NE(image, nullptr);
        // The width shows which kind was taken; for example, 8 means the bmp.
        EXPECT_EQ(image->GetDimensions()[0], widthOf(c.taken));
        EXPECT_EQ(image->GetDimensions()[1], 3);
        ASSERT_NE(doc->getIdgeMainTexture(imageId), nullptr);
        EXPECT_EQ(model->modelProperty->GetTexture(TVELA_TEXTURE_UNIT0),
                  doc->getIdgeMainTexture(imageId));
        // The texture's input is the very image data the document holds.
        EXPECT_EQ(doc->getIdgeMainTexture(imageId)->GetInput(), image);
    }
}

TEST_F(ObjReader, AnUndecodableTextureIsNamedInAWarning)
{
    QTemporaryDir dir;
    writeTextFile(dir.filePath("cup.obj"), square);
    // A broken jpg alone still gives the document, with no image and exactly one warning naming
    // the picture.
    writePicture(Broken, dir.filePath("cup.jpg"));
    MessageLog log;
    StdStreamCapture vtkErrors(2);
    std::unique_ptr<TVelaDocument> doc(reader->read(dir.filePath("cup.obj")));
    vtkErrors.finish();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getNumOfIdges(), 0);
    EXPECT_EQ(log.count(QtWarningMsg, {"TObjReader::read()", dir.filePath("cup.jpg")}), 1);
}

TEST_F(ObjReader, MissingOrBrokenFilesGiveNullWithAWarningNamingTheFile)
{
    QTemporaryDir dir;
    // Every case gives null with exactly one warning naming the file. The file with no content is
    // written empty, "faces-only" refers to vertices that do not exist, and "mesh.ply" has sound
    // content but a name the reader refuses.
    const std::pair<const char*, const char*> cases[] = {
        {"missing.obj", nullptr},
        {"empty.obj", ""},
        {"words.obj", "this is not a mesh\nat all\n"},
        {"faces-only.obj", "f 1 2 3\n"},
        {"mesh.ply", square}, // not an OBJ name
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        const QString path = dir.filePath(c.first);
        if (c.second)
            writeTextFile(path, c.second);
        MessageLog log;
        StdStreamCapture vtkErrors(2);
        std::unique_ptr<TVelaDocument> doc(reader->read(path));
        vtkErrors.finish();
        EXPECT_FALSE(doc);
        EXPECT_EQ(log.count(QtWarningMsg, {"TObjReader::read()", path}), 1)
            << log.warnings().join("\n").toStdString();
    }
}

TEST_F(ObjReader, DamagedPicturesAreSkippedWithoutEndingTheProgram)
{
    // Writes a sound picture of the kind and returns its bytes. A failed open gives an empty
    // array, which the size check after it catches for the png.
    const auto bytesOf = [this](Picture kind, const char* name)
    {
        writePicture(kind, path(name));
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray png = bytesOf(Png, "good.png");
    const QByteArray jpeg = bytesOf(Jpeg, "good.jpg");
    const QByteArray bmp = bytesOf(Bmp, "good.bmp");
    ASSERT_GT(png.size(), 40);
    // XOR with 0x5a always gives a different byte, so exactly one byte in the middle of the png
    // changes.
    QByteArray flipped = png;
    flipped[png.size() / 2] = static_cast<char>(flipped[png.size() / 2] ^ 0x5a);
    // Headers that claim 60000 x 60000 pixels.
    QByteArray hugeBmp = bmp;
    // A BMP's width and height are little-endian 32-bit fields at offsets 18 and 22, after the
    // 14-byte file header.
    qToLittleEndian<qint32>(60000, hugeBmp.data() + 18);
    qToLittleEndian<qint32>(60000, hugeBmp.data() + 22);
    QByteArray hugeJpeg = jpeg;
    // VTK writes progressive JPEG: its frame header is SOF2.
    const int frame = hugeJpeg.indexOf("\xff\xc2");
    ASSERT_GT(frame, 0);
    // In a JPEG frame header, after the two marker bytes come a 2-byte length and a 1-byte
    // precision. The big-endian 16-bit height is at offset 5 and the width at offset 7.
    qToBigEndian<quint16>(60000, hugeJpeg.data() + frame + 5);
    qToBigEndian<quint16>(60000, hugeJpeg.data() + frame + 7);

    struct Case
    {
        const char* title;
        const char* file;
        QByteArray bytes;
    };
    // 54 bytes is the 14-byte file header plus the 40-byte info header, with no pixels after them.
    const Case cases[] = {
        {"png signature only", "cup.png", png.left(8)},
        {"png cut in half", "cup.png", png.left(png.size() / 2)},
        {"png with one byte changed", "cup.png", flipped},
        {"jpeg cut in half", "cup.jpg", jpeg.left(jpeg.size() / 2)},
        {"jpeg claiming a huge picture", "cup.jpg", hugeJpeg},
        {"bmp header only", "cup.bmp", bmp.left(54)},
        {"bmp claiming a huge picture", "cup.bmp", hugeBmp},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        QTemporaryDir folder;
        writeTextFile(folder.filePath("cup.obj"), square);
        writeTextFile(folder.filePath(c.file), c.bytes);
        // A sound picture after the damaged one, unless the damaged one is the last.
        const bool fallback = QString(c.file) != "cup.bmp";
        // The bmp is tried last, so when the bmp itself is damaged there is nothing to fall back
        // to and no image is expected.
        if (fallback)
            writePicture(Bmp, folder.filePath("cup.bmp"));
        MessageLog log;
        StdStreamCapture vtkErrors(2);
        std::unique_ptr<TVelaDocument> doc(reader->read(folder.filePath("cup.obj")));
        vtkErrors.finish();
        ASSERT_TRUE(doc);
        EXPECT_EQ(log.count(QtWarningMsg, {"TObjReader::read()", folder.filePath(c.file)}), 1);
        ASSERT_EQ(doc->getNumOfIdges(), fallback ? 1 : 0);
        if (fallback)
            EXPECT_EQ(doc->getIdgeMainImageData(doc->getIdgeObjId(0))->GetDimensions()[0],
                      widthOf(Bmp));
    }
}

TEST_F(ObjReader, WellFormedFilesOfEveryStatementStillRead)
{
    // Relative indices, every reference form, lines, points, groups, materials,
    // comments and vertex colours: all within what has been given so far.
    writeTextFile(path("full.obj"), "# a comment\nmtllib full.mtl\no part\ng side\ns off\n"
                                    "v 0 0 0\nv 1 0 0 0.5 0.5 0.5\nv 0 1 0\nv 1 1 0\n"
                                    "vt 0 0\nvt 1 0\nvt 0 1 0\nvn 0 0 1\nusemtl plain\n"
                                    "f 1 2 3\nf -3/-3 -2/-2 -1/-1\nf 2//1 4//1 3//1\n"
                                    "f 1/1/1 2/2/1 3/3/1\nl 1 2 4\np 4\n\n");
    // The checks that refuse malformed files must accept all of this: colour numbers after a
    // vertex, a three-value "vt", relative indices, every corner form, and lines and points.
    auto doc = read("full.obj");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getPdgeModelPolyData(1)->GetNumberOfPoints() > 0, true);
    EXPECT_GT(doc->getPdgeModelPolyData(1)->GetNumberOfPolys(), 0);
}

TEST_F(ObjReader, MalformedFilesAreRefusedBeforeVtkReadsThem)
{
    const char* const triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // VTK's reader would keep every coordinate once for every material: 3.2 GB here.
    std::string materialsTimesCoordinates = std::string(triangle) + "f 1/1 2/2 3/3\n";
    // Each material follows one more texture coordinate. That is how VTK's reader ends up keeping
    // every coordinate once per material, as the comment above says.
    for (int i = 0; i < 20000; ++i)
        materialsTimesCoordinates += "vt 0 0\nusemtl m" + std::to_string(i) + "\n";
    // "relative beyond": -4 reaches past the three vertices. "short vertex": "v 0 0" has two
    // coordinates. "mixed forms": one corner has a texture index and the others have none.
    // "malformed reference": empty or non-numeric index parts. "continued past the end": a
    // trailing backslash with no line after it.
    const std::pair<const char*, std::string> cases[] = {
        {"missing vertex", std::string(triangle) + "f 1 2 4\n"},
        {"relative beyond", std::string(triangle) + "f -1 -2 -4\n"},
        {"missing normal", std::string(triangle) + "vn 0 0 1\nf 1//1 2//2 3//1\n"},
        {"short vertex", "v 0 0\n" + std::string(triangle) + "f 2 3 4\n"},
        {"mixed forms", std::string(triangle) + "vt 0 0\nf 1/1 2 3\n"},
        {"zero index", std::string(triangle) + "f 0 1 2\n"},
        {"malformed reference", std::string(triangle) + "f 1/ 2/x 3//\n"},
        {"face of two corners", std::string(triangle) + "f 1 2\n"},
        // VTK's reader reports an error on these.
        {"comment after the corners", std::string(triangle) + "f 1 2 3 # one face\n"},
        {"material without a name", std::string(triangle) + "usemtl\nf 1 2 3\n"},
        {"continued past the end", std::string(triangle) + "f 1 2 \\\n"},
        {"continued with a carriage return", std::string(triangle) + "f 1 2 \\\r\n 3\n"},
        {"texture coordinates for every material beyond memory", materialsTimesCoordinates},
        {"line beyond VTK's buffer",
         std::string(triangle) + "f 1 2 3" + std::string(300000, ' ') + "\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        writeTextFile(path("bad.obj"), QByteArray::fromStdString(c.second));
        MessageLog log;
        // Every case is refused with exactly this one warning, so the refusal is the reader's own
        // "malformed file" report and not a VTK error.
        EXPECT_FALSE(read("bad.obj"));
        EXPECT_EQ(log.warnings(), QStringList("TObjReader::read(): can't read " + path("bad.obj") +
                                              ": malformed file"));
    }
}
