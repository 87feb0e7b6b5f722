#include "TObjReader.h"

#include "ClassicNumericScope.h"
#include "TMappedFile.h"
#include "TObjGrammar.h"
#include "TStorageUtil.h"
#include "TVelaDocument.h"
#include "TVelaTexture.h"
#include "TVtkErrorWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtDebug>

#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkDataObject.h>
#include <vtkImageData.h>
#include <vtkImageReader2.h>
#include <vtkJPEGReader.h>
#include <vtkNew.h>
#include <vtkPNGReader.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>

#include <cstring>
#include <memory>
#include <new>

namespace
{
enum TextureKind
{
    Png,
    Jpeg,
    Bmp
};

struct TextureCandidate
{
    const char* suffix;
    TextureKind kind;
    // The Qt decoder that checks the picture before VTK reads it; JPEG pictures
    // have their declared size checked instead (libjpeg reports its errors to VTK's
    // JPEG reader, which recovers, and Qt's JPEG decoder is a plug-in). VTK's BMP
    // reader takes no picture Qt does not decode too: it knows 8 and 24 bits a pixel
    // only, ends the program on others, ignores compression and reads 256 palette
    // colours whatever the file holds. BMP pictures are decoded by Qt alone.
    const char* checkFormat;
};

const TextureCandidate textureCandidates[] = {
    {".png", Png, "png"}, {".jpg", Jpeg, nullptr}, {".bmp", Bmp, "bmp"}};

// The file of the folder named `name`. File systems here are case-sensitive, so
// cup.PNG counts for cup.png; a file spelled exactly as asked wins.
QString findIgnoringCase(const QDir& folder, const QString& name)
{
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    const QStringList entries = folder.entryList(QDir::Files, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return QString();
}

vtkSmartPointer<vtkImageReader2> newImageReader(TextureKind kind)
{
    if (kind == Jpeg)
        return vtkSmartPointer<vtkJPEGReader>::New();
    return vtkSmartPointer<vtkPNGReader>::New();
}

// A picture's pixels laid out as VTK's BMP reader lays them out: rows from the
// bottom up, three bytes a pixel, four where the picture has an alpha channel.
vtkSmartPointer<vtkImageData> imageOfPicture(const QImage& picture)
{
    if (picture.isNull())
        return nullptr;
    const bool alpha = picture.hasAlphaChannel();
    const QImage rgb =
        picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (rgb.isNull())
        return nullptr;
    const int components = alpha ? 4 : 3;
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(rgb.width(), rgb.height(), 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, components);
    auto* pixels = static_cast<unsigned char*>(image->GetScalarPointer());
    if (!pixels)
        return nullptr;
    const std::size_t rowBytes = std::size_t(rgb.width()) * components;
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(pixels + std::size_t(rgb.height() - 1 - y) * rowBytes, rgb.constScanLine(y),
                    rowBytes);
    image->GetPointData()->GetScalars()->SetName("BMPImage");
    return image;
}

// The decoded picture; null when it is not a picture of its kind or decoding failed.
vtkSmartPointer<vtkImageData> readImage(const QString& path, const TextureCandidate& candidate)
{
    QFile file(path);
    if (candidate.kind == Bmp)
        return imageOfPicture(TStorageUtil::decodedPicture(&file, candidate.checkFormat));
    if (candidate.checkFormat ? !TStorageUtil::decodablePicture(&file, candidate.checkFormat)
                              : !TStorageUtil::plausibleJpegSize(&file))
        return nullptr;
    const QByteArray localPath = path.toLocal8Bit();
    vtkSmartPointer<vtkImageReader2> reader = newImageReader(candidate.kind);
    if (!reader->CanReadFile(localPath.constData()))
        return nullptr;
    TVtkErrorWatch errors;
    errors.watch(reader);
    reader->SetFileName(localPath.constData());
    try
    {
        reader->Update();
    }
    catch (const std::bad_alloc&)
    {
        // A JPEG header may claim a picture larger than memory.
        return nullptr;
    }
    vtkImageData* image = reader->GetOutput();
    if (errors.failed() || image->GetNumberOfPoints() == 0 || !image->GetPointData()->GetScalars())
        return nullptr;
    vtkSmartPointer<vtkImageData> result = vtkSmartPointer<vtkImageData>::New();
    result->ShallowCopy(image);
    return result;
}

// Adds the first texture candidate that is a readable, decodable picture as an
// image element and textures the model with it.
void addTexture(TVelaDocument* doc, TVDPolyDataGroupElement& model, const QFileInfo& objFile)
{
    const char* const function = "TObjReader::read";
    const QDir folder = objFile.dir();
    const QString base = objFile.completeBaseName();
    qDebug("%s(): png_file_name = %s", function,
           qUtf8Printable(objFile.path() + "/" + base + ".png"));
    for (const TextureCandidate& candidate : textureCandidates)
    {
        const QString path = findIgnoringCase(folder, base + QLatin1String(candidate.suffix));
        if (path.isEmpty() || !QFileInfo(path).isReadable())
            continue;
        const vtkSmartPointer<vtkImageData> image = readImage(path, candidate);
        if (!image)
        {
            qWarning("%s(): can't read the texture %s", function, qUtf8Printable(path));
            continue;
        }
        vtkNew<vtkTexture> texture;
        texture->SetInputData(image);
        TVDImageDataGroupElement picture;
        picture.name = QFileInfo(path).completeBaseName();
        picture.mainImageData = image;
        picture.mainTexture = texture;
        const int imageId = doc->addIdge(picture);
        model.modelTextureObjId = imageId;
        model.modelProperty->SetTexture(TVELA_TEXTURE_UNIT0, doc->getIdgeMainTextureSafe(imageId));
        return;
    }
}
// VTK's OBJ reader gives some arrays other lengths than the points or cells they
// belong to (its "GroupIds" counts polygons only, normals no corner names keep the
// length of their list); such an array says nothing about the others and is left out.
void dropShortArrays(vtkPolyData* model)
{
    const auto drop = [](vtkDataSetAttributes* arrays, vtkIdType tuples)
    {
        for (int i = arrays->GetNumberOfArrays() - 1; i >= 0; --i)
            if (arrays->GetAbstractArray(i)->GetNumberOfTuples() != tuples)
                arrays->RemoveArray(i);
    };
    drop(model->GetPointData(), model->GetNumberOfPoints());
    drop(model->GetCellData(), model->GetNumberOfCells());
}

// The model VTK's OBJ reader makes of the file, read by the file's grammar; null
// with reason set when the grammar refuses it.
vtkSmartPointer<vtkPolyData> readObj(const QString& fileName, QString* reason)
{
    const TMappedFile file(fileName);
    if (!file.isOpen())
    {
        *reason = QStringLiteral("it cannot be read");
        return nullptr;
    }
    TObjGrammar grammar(file.data(), file.size());
    const vtkSmartPointer<vtkPolyData> model = grammar.read();
    if (!model)
    {
        *reason = grammar.reason();
        return nullptr;
    }
    dropShortArrays(model);
    return model;
}
} // namespace

TObjReader::TObjReader(QObject* parent) : TVelaReader(parent) {}

QStringList TObjReader::getFileFilters()
{
    return {"*.obj"};
}

QStringList TObjReader::getFileDescriptions()
{
    return {tr("Wavefront File")};
}

bool TObjReader::canRead(const QString& fileName)
{
    return TStorageUtil::hasSuffix(fileName, ".obj");
}

TVelaDocument* TObjReader::read(const QString& fileName)
{
    const ClassicNumericScope classic;
    const char* const function = "TObjReader::read";
    if (!canRead(fileName))
    {
        qWarning("%s(): can't read %s: unsupported file format", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }
    return TStorageUtil::guardedRead(function, fileName, [&] { return readFile(fileName); });
}

TVelaDocument* TObjReader::readFile(const QString& fileName)
{
    const char* const function = "TObjReader::read";
    if (!openableForReading(function, fileName))
        return nullptr;
    QString reason;
    const vtkSmartPointer<vtkPolyData> data = readObj(fileName, &reason);
    if (!data)
    {
        qDebug("%s(): %s: %s", function, qUtf8Printable(fileName), qUtf8Printable(reason));
        qWarning("%s(): can't read %s: malformed file", function, qUtf8Printable(fileName));
        return nullptr;
    }
    const QFileInfo objFile(fileName);
    TStorageUtil::HeldObjects held;
    TVDPolyDataGroupElement model =
        TStorageUtil::canonicalModel(data, objFile.completeBaseName(), held, &reason);
    if (!reason.isEmpty())
    {
        qWarning("%s(): can't read %s: %s", function, qUtf8Printable(fileName),
                 qUtf8Printable(reason));
        return nullptr;
    }
    if (!model.modelPolyData)
    {
        qWarning("%s(): can't read %s: the file holds no points", function,
                 qUtf8Printable(fileName));
        return nullptr;
    }

    auto doc = std::make_unique<TVelaDocument>();
    addTexture(doc.get(), model, objFile);
    doc->addPdge(model);
    return doc.release();
}
