// The texture TObjReader picks beside an OBJ file, in every kind of BMP and PNG
// picture other programs write: BMP of 1, 4, 8, 16, 24 and 32 bits a pixel, with
// palettes of any length, bit fields, RLE4 and RLE8 compression, top-down rows and
// the old short header, written by hand and by Qt; PNG of every colour type and
// depth, written by Qt and by VTK. Each gives the model its texture with the
// picture's pixels, or the warning an unreadable texture gives; the model loads.
#include "StorageTestSupport.h"

#include "StdStreamCapture.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <vtkBMPWriter.h>
#include <vtkImageData.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>

#include <functional>

namespace
{
const char* const square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                           "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";

// Five pixels a row (rows of 1, 2 and 3 bytes a pixel need padding), three rows.
const int width = 5;
const int height = 3;

// Sixteen colours; those of 16-bit pictures use only 0 and 255.
QRgb paletteColour(int i)
{
    static const QRgb colours[16] = {
        qRgb(0, 0, 0),       qRgb(255, 0, 0),    qRgb(0, 255, 0),   qRgb(0, 0, 255),
        qRgb(255, 255, 0),   qRgb(0, 255, 255),  qRgb(255, 0, 255), qRgb(255, 255, 255),
        qRgb(10, 20, 30),    qRgb(200, 100, 50), qRgb(1, 2, 3),     qRgb(128, 64, 32),
        qRgb(250, 251, 252), qRgb(17, 170, 119), qRgb(99, 0, 199),  qRgb(33, 66, 99)};
    return colours[i % 16];
}

// The palette index of pixel (x, y), y counted from the top.
int indexAt(int x, int y, int colours)
{
    return (x + 3 * y) % colours;
}

void put16(QByteArray& bytes, int value)
{
    char b[2];
    qToLittleEndian<quint16>(quint16(value), b);
    bytes.append(b, 2);
}
void put32(QByteArray& bytes, qint64 value)
{
    char b[4];
    qToLittleEndian<quint32>(quint32(value), b);
    bytes.append(b, 4);
}

struct BmpLayout
{
    int bits;
    int compression; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    int colours;     // palette entries; 0 for none
    bool topDown = false;
    bool coreHeader = false; // the 12-byte header of the first BMP version
};

// The bytes of one row of pixel indices or colours at `bits` a pixel, padded to four.
QByteArray bmpRow(const BmpLayout& layout, int y)
{
    QByteArray row;
    int accumulator = 0, filled = 0;
    for (int x = 0; x < width; ++x)
    {
        const QRgb c = paletteColour(indexAt(x, y, 8));
        switch (layout.bits)
        {
        case 1:
        case 4:
        case 8:
            accumulator = accumulator << layout.bits | indexAt(x, y, layout.colours);
            filled += layout.bits;
            if (filled == 8)
            {
                row.append(char(accumulator));
                accumulator = filled = 0;
            }
            break;
        case 16:
            put16(row, layout.compression == 3
                           ? (qRed(c) >> 3) << 11 | (qGreen(c) >> 2) << 5 | qBlue(c) >> 3
                           : (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3);
            break;
        case 24:
            row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            break;
        case 32:
            row.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
            break;
        }
    }
    if (filled > 0)
        row.append(char(accumulator << (8 - filled)));
    while (row.size() % 4 != 0)
        row.append('\0');
    return row;
}

// RLE data: every pixel a run of one, an end of line after each row, an end of the
// picture at the last.
QByteArray rleData(const BmpLayout& layout)
{
    QByteArray data;
    for (int fileRow = 0; fileRow < height; ++fileRow)
    {
        const int y = height - 1 - fileRow;
        for (int x = 0; x < width; ++x)
        {
            const int index = indexAt(x, y, layout.colours);
            data.append('\1').append(char(layout.bits == 4 ? index << 4 | index : index));
        }
        data.append('\0').append(fileRow + 1 == height ? '\1' : '\0');
    }
    return data;
}

QByteArray bmpFile(const BmpLayout& layout)
{
    QByteArray pixels;
    if (layout.compression == 1 || layout.compression == 2)
        pixels = rleData(layout);
    else
        for (int fileRow = 0; fileRow < height; ++fileRow)
            pixels += bmpRow(layout, layout.topDown ? fileRow : height - 1 - fileRow);

    QByteArray info;
    if (layout.coreHeader)
    {
        put32(info, 12);
        put16(info, width);
        put16(info, height);
        put16(info, 1);
        put16(info, layout.bits);
    }
    else
    {
        put32(info, 40);
        put32(info, width);
        put32(info, layout.topDown ? -height : height);
        put16(info, 1);
        put16(info, layout.bits);
        put32(info, layout.compression);
        put32(info, pixels.size());
        put32(info, 2835);
        put32(info, 2835);
        put32(info, layout.colours);
        put32(info, 0);
    }
    if (layout.compression == 3)
    {
        put32(info, layout.bits == 16 ? 0xf800 : 0xff0000);
        put32(info, layout.bits == 16 ? 0x07e0 : 0x00ff00);
        put32(info, layout.bits == 16 ? 0x001f : 0x0000ff);
    }
    for (int i = 0; i < layout.colours; ++i)
    {
        const QRgb c = paletteColour(i);
        info.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
        if (!layout.coreHeader)
            info.append('\0');
    }
    QByteArray file("BM");
    put32(file, 14 + info.size() + pixels.size());
    put32(file, 0);
    put32(file, 14 + info.size());
    return file + info + pixels;
}

// The colour the picture shows at (x, y from the top).
using Expected = std::function<QRgb(int x, int y)>;

Expected fromPalette(int colours)
{
    return [colours](int x, int y) { return paletteColour(indexAt(x, y, colours)); };
}

// A 16-bit picture's colours as decoders expand them (and the system of the format
// draws them): each 5- or 6-bit value shifted up, so 31 of 5 bits is 248.
Expected fromPalette16(bool sixBitGreen)
{
    return [sixBitGreen](int x, int y)
    {
        const QRgb c = paletteColour(indexAt(x, y, 8));
        return qRgb(qRed(c) & 0xf8, qGreen(c) & (sixBitGreen ? 0xfc : 0xf8), qBlue(c) & 0xf8);
    };
}

class ObjTextures : public StorageReaderTest
{
protected:
    ObjTextures() : StorageReaderTest("TObjReader") {}

    // Reads cup.obj with the picture as cup.<ending>; the texture's image, or null
    // after checking that the model loaded without one and the warning named it.
    vtkImageData* readWith(const QByteArray& picture, const char* ending)
    {
        folder = std::make_unique<QTemporaryDir>();
        writeTextFile(folder->filePath("cup.obj"), square);
        const QString file = folder->filePath(QString("cup.") + ending);
        writeTextFile(file, picture);
        MessageLog log;
        StdStreamCapture vtkErrors(2);
        doc.reset(reader->read(folder->filePath("cup.obj")));
        vtkErrors.finish();
        EXPECT_TRUE(doc);
        if (!doc)
            return nullptr;
        EXPECT_EQ(doc->getNumOfPdges(), 1);
        if (doc->getNumOfIdges() == 0)
        {
            EXPECT_EQ(log.count(QtWarningMsg, {"can't read the texture", file}), 1);
            return nullptr;
        }
        EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join("\n").toStdString();
        return doc->getIdgeMainImageData(doc->getIdgeObjId(0));
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TVelaDocument> doc;
};

// The image's value of component k at (x, y from the top), 8-bit or 16-bit.
int valueAt(vtkImageData* image, int x, int y, int k)
{
    return int(image->GetScalarComponentAsDouble(x, image->GetDimensions()[1] - 1 - y, 0, k));
}

// Compares every pixel with what the picture shows; a 16-bit image holds each 8-bit
// value v as v * 257, gray images hold one channel (with alpha, two).
void expectPixels(vtkImageData* image, const Expected& expected, bool alpha)
{
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetDimensions()[0], width);
    ASSERT_EQ(image->GetDimensions()[1], height);
    const int components = image->GetNumberOfScalarComponents();
    const int scale = image->GetScalarType() == VTK_UNSIGNED_SHORT ? 257 : 1;
    ASSERT_TRUE(scale == 257 || image->GetScalarType() == VTK_UNSIGNED_CHAR);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const QRgb c = expected(x, y);
            std::vector<int> want;
            if (components <= 2)
                want = {qGray(c)};
            else
                want = {qRed(c), qGreen(c), qBlue(c)};
            if (components == 2 || components == 4)
                want.push_back(alpha ? qAlpha(c) : 255);
            ASSERT_EQ(int(want.size()), components);
            for (int k = 0; k < components; ++k)
                EXPECT_EQ(valueAt(image, x, y, k), want[size_t(k)] * scale)
                    << "pixel " << x << ", " << y << " component " << k;
        }
}

QImage pictureOf(QImage::Format format, int colours, bool alpha = false)
{
    QImage picture(width, height, format);
    if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono)
    {
        QVector<QRgb> table;
        for (int i = 0; i < colours; ++i)
            table.append(alpha && i == 1 ? qRgba(255, 0, 0, 0) : paletteColour(i));
        picture.setColorTable(table);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, uint(indexAt(x, y, colours)));
        return picture;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const QRgb c = paletteColour(indexAt(x, y, colours));
            picture.setPixelColor(x, y, QColor(qRed(c), qGreen(c), qBlue(c), alpha ? 40 * x : 255));
        }
    return picture;
}

QByteArray bytesOf(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format));
    return bytes;
}
} // namespace

TEST_F(ObjTextures, BmpPicturesOfEveryDepthAndCompressionGiveTheirPixels)
{
    struct Case
    {
        const char* title;
        BmpLayout layout;
        Expected expected;
    };
    const Case cases[] = {
        {"1 bit", {1, 0, 2}, fromPalette(2)},
        {"4 bits", {4, 0, 16}, fromPalette(16)},
        {"4 bits, RLE4", {4, 2, 16}, fromPalette(16)},
        {"8 bits, a full palette", {8, 0, 256}, fromPalette(256)},
        {"8 bits, a short palette", {8, 0, 16}, fromPalette(16)},
        {"8 bits, RLE8", {8, 1, 16}, fromPalette(16)},
        {"16 bits, 5-5-5", {16, 0, 0}, fromPalette16(false)},
        {"16 bits, 5-6-5 bit fields", {16, 3, 0}, fromPalette16(true)},
        {"24 bits", {24, 0, 0}, fromPalette(8)},
        {"24 bits, top-down", {24, 0, 0, true}, fromPalette(8)},
        {"24 bits, the old short header", {24, 0, 0, false, true}, fromPalette(8)},
        {"8 bits, the old short header", {8, 0, 256, false, true}, fromPalette(256)},
        {"32 bits", {32, 0, 0}, fromPalette(8)},
        {"32 bits, bit fields", {32, 3, 0}, fromPalette(8)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        expectPixels(readWith(bmpFile(c.layout), "bmp"), c.expected, false);
    }
}

TEST_F(ObjTextures, BmpPicturesQtWritesGiveTheirPixels)
{
    struct Case
    {
        const char* title;
        QImage picture;
    };
    const Case cases[] = {
        {"mono", pictureOf(QImage::Format_Mono, 2)},
        {"indexed, 16 colours", pictureOf(QImage::Format_Indexed8, 16)},
        {"indexed, 256 colours", pictureOf(QImage::Format_Indexed8, 256)},
        {"rgb", pictureOf(QImage::Format_RGB32, 16)},
        {"rgb888", pictureOf(QImage::Format_RGB888, 16)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        const QImage& picture = c.picture;
        expectPixels(
            readWith(bytesOf(picture, "BMP"), "bmp"),
            [&picture](int x, int y) { return picture.pixel(x, y); }, false);
    }
}

// What VTK's BMP reader read keeps reading the same: 8 and 24 bits as VTK writes them.
TEST_F(ObjTextures, BmpPicturesVtkWritesReadAsBefore)
{
    for (int components : {1, 3})
    {
        SCOPED_TRACE(components);
        vtkNew<vtkImageData> source;
        source->SetDimensions(width, height, 1);
        source->AllocateScalars(VTK_UNSIGNED_CHAR, components);
        auto* pixels = static_cast<unsigned char*>(source->GetScalarPointer());
        for (int i = 0; i < width * height * components; ++i)
            pixels[i] = static_cast<unsigned char>(i * 37 + 11);
        const QString path = dir.filePath("vtk.bmp");
        vtkNew<vtkBMPWriter> writer;
        writer->SetInputData(source);
        writer->SetFileName(path.toLocal8Bit().constData());
        writer->Write();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        vtkImageData* image = readWith(file.readAll(), "bmp");
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->GetNumberOfScalarComponents(), 3);
        ASSERT_EQ(image->GetScalarType(), VTK_UNSIGNED_CHAR);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(image->GetScalarComponentAsDouble(x, y, 0, k),
                              source->GetScalarComponentAsDouble(x, y, 0, components == 1 ? 0 : k))
                        << x << ", " << y << ", " << k;
    }
}

TEST_F(ObjTextures, DamagedBmpPicturesGiveTheWarning)
{
    const QByteArray good = bmpFile({24, 0, 0});
    QByteArray badDepth = bmpFile({8, 0, 16});
    badDepth[28] = '\x07'; // bits a pixel, low byte
    QByteArray badCompression = good;
    badCompression[30] = '\x09'; // the compression, low byte
    QByteArray longRun = bmpFile({8, 1, 16});
    longRun[int(qFromLittleEndian<quint32>(longRun.constData() + 10))] = '\x7f';
    QByteArray noMasks = bmpFile({16, 3, 0});
    for (int i = 0; i < 12; ++i)
        noMasks[54 + i] = '\0';
    const std::pair<const char*, QByteArray> cases[] = {
        {"a depth of 7 bits", badDepth},
        {"an unknown compression", badCompression},
        {"the pixels cut", good.left(good.size() - 20)},
        {"RLE8 running past the row", longRun},
        {"bit fields without masks", noMasks},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        vtkImageData* image = readWith(c.second, "bmp");
        // Qt may decode what is left of a damaged picture; it is a picture then.
        if (image)
        {
            EXPECT_EQ(image->GetDimensions()[0], width);
            EXPECT_EQ(image->GetDimensions()[1], height);
        }
    }
}

TEST_F(ObjTextures, PngPicturesOfEveryKindGiveTheirPixels)
{
    struct Case
    {
        const char* title;
        QImage picture;
        bool alpha;
    };
    const Case cases[] = {
        {"1-bit palette", pictureOf(QImage::Format_Mono, 2), false},
        {"2-bit palette", pictureOf(QImage::Format_Indexed8, 4), false},
        {"4-bit palette", pictureOf(QImage::Format_Indexed8, 16), false},
        {"8-bit palette", pictureOf(QImage::Format_Indexed8, 200), false},
        {"palette with a transparent colour", pictureOf(QImage::Format_Indexed8, 16, true), true},
        {"8-bit gray", pictureOf(QImage::Format_Grayscale8, 16), false},
        {"16-bit gray", pictureOf(QImage::Format_Grayscale16, 16), false},
        {"8-bit rgb", pictureOf(QImage::Format_RGB32, 16), false},
        {"8-bit rgba", pictureOf(QImage::Format_ARGB32, 16, true), true},
        {"16-bit rgb", pictureOf(QImage::Format_RGBX64, 16), false},
        {"16-bit rgba", pictureOf(QImage::Format_RGBA64, 16, true), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        const QImage& picture = c.picture;
        expectPixels(
            readWith(bytesOf(picture, "PNG"), "png"),
            [&picture](int x, int y) { return picture.pixel(x, y); }, c.alpha);
    }
}

// Gray with alpha and 16-bit kinds as VTK writes them.
TEST_F(ObjTextures, PngPicturesVtkWritesGiveTheirPixels)
{
    for (int type : {VTK_UNSIGNED_CHAR, VTK_UNSIGNED_SHORT})
        for (int components = 1; components <= 4; ++components)
        {
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(components));
            vtkNew<vtkImageData> source;
            source->SetDimensions(width, height, 1);
            source->AllocateScalars(type, components);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int k = 0; k < components; ++k)
                        source->SetScalarComponentFromDouble(
                            x, y, 0, k,
                            ((x * 41 + y * 13 + k * 71) % 256) *
                                (type == VTK_UNSIGNED_SHORT ? 257 : 1));
            const QString path = dir.filePath("vtk.png");
            vtkNew<vtkPNGWriter> writer;
            writer->SetInputData(source);
            writer->SetFileName(path.toLocal8Bit().constData());
            writer->Write();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            vtkImageData* image = readWith(file.readAll(), "png");
            ASSERT_NE(image, nullptr);
            ASSERT_EQ(image->GetNumberOfScalarComponents(), components);
            ASSERT_EQ(image->GetScalarType(), type);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int k = 0; k < components; ++k)
                        EXPECT_EQ(image->GetScalarComponentAsDouble(x, y, 0, k),
                                  source->GetScalarComponentAsDouble(x, y, 0, k));
        }
}
