#include "TStorageUtil.h"

#include "TVelaDocument.h"
#include "TVtkErrorWatch.h"
#include "VTKUtil.h"
#include "vtkVelaCanonicalPolyDataFilter.h"

#include <QImageReader>

#include <vtkDataObject.h>
#include <vtkAlgorithm.h>
#include <vtkNew.h>
#include <vtkPointSet.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

bool TStorageUtil::checkActiveModel(const TVelaDocument* doc, QString& reason,
                                    const QString& noActiveModel, const QString& activeModelHidden)
{
    const TVDPolyDataGroupElement* model = doc ? doc->getActivePdge() : nullptr;
    if (!model)
    {
        reason = noActiveModel;
        return false;
    }
    if (!model->visibility)
    {
        reason = activeModelHidden;
        return false;
    }
    return true;
}

bool TStorageUtil::hasSuffix(const QString& fileName, const char* suffix)
{
    return fileName.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

vtkSmartPointer<vtkDataObject> TStorageUtil::readerOutput(vtkAlgorithm* reader)
{
    TVtkErrorWatch errors;
    errors.watchAlgorithm(reader);
    reader->Update();
    vtkDataObject* output = reader->GetOutputDataObject(0);
    if (errors.failed() || !output)
        return nullptr;
    return output;
}

bool TStorageUtil::decodablePicture(QIODevice* device, const char* format)
{
    return !decodedPicture(device, format).isNull();
}

QImage TStorageUtil::decodedPicture(QIODevice* device, const char* format)
{
    QImageReader reader(device, format);
    // A damaged header may declare any size: Qt would reserve it before finding
    // that the data is missing. Four bytes a pixel is what Qt decodes into.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > maxPictureBytes)
        return QImage();
    return reader.read();
}

bool TStorageUtil::plausibleJpegSize(QIODevice* device)
{
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        return false;
    // Application segments before the frame header hold at most 64 KiB each.
    const QByteArray head = device->read(4 << 20);
    const auto byteAt = [&head](int i) { return static_cast<unsigned char>(head[i]); };
    const auto wordAt = [&](int i) { return byteAt(i) << 8 | byteAt(i + 1); };
    if (head.size() < 4 || byteAt(0) != 0xff || byteAt(1) != 0xd8)
        return true;
    for (int pos = 2; pos + 9 < head.size();)
    {
        if (byteAt(pos) != 0xff)
            return true;
        const int marker = byteAt(pos + 1);
        if (marker == 0xff)
        {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9))
        {
            pos += 2; // no length of its own
            continue;
        }
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame)
        {
            const qint64 height = wordAt(pos + 5);
            const qint64 width = wordAt(pos + 7);
            const qint64 components = byteAt(pos + 9);
            return width * height * components <= maxPictureBytes;
        }
        pos += 2 + wordAt(pos + 2);
    }
    return true;
}

QString TStorageUtil::dataKind(vtkDataObject* data)
{
    // The class name without its prefix, a word at each capital.
    const QString className = QString::fromLatin1(data->GetClassName()).mid(3);
    QString kind;
    for (const QChar c : className)
    {
        if (c.isUpper() && !kind.isEmpty())
            kind += '_';
        kind += c.toUpper();
    }
    return kind;
}

TVDPolyDataGroupElement TStorageUtil::canonicalModel(vtkDataObject* data, const QString& name,
                                                     HeldObjects& held, QString* refusal)
{
    TVDPolyDataGroupElement element;
    element.name = name;
    QString unused;
    QString& why = refusal ? *refusal : unused;
    why.clear();
    if (!data)
        return element;
    // The filter takes point sets only; VTK's pipeline would refuse an image or a
    // rectilinear grid with an error that says nothing of what the file holds.
    if (!vtkPointSet::SafeDownCast(data))
    {
        why = QString("its %1 data set is not a point set or mesh").arg(dataKind(data));
        return element;
    }

    vtkNew<vtkVelaCanonicalPolyDataFilter> canonical;
    TVtkErrorWatch errors;
    errors.watchAlgorithm(canonical);
    canonical->SetInputData(data);
    canonical->Update();
    if (errors.failed())
    {
        why = QStringLiteral("its cells or arrays do not fit its points");
        return element;
    }
    if (canonical->GetOutput()->GetNumberOfPoints() == 0)
        return element;
    // A fresh object, so the model has no ties to the filter's pipeline.
    vtkNew<vtkPolyData> polyData;
    polyData->ShallowCopy(canonical->GetOutput());

    // The property is coloured only for a model that is really handed out, so a
    // refused file does not use up a palette colour.
    vtkNew<vtkProperty> property;
    VTKUtil::updatePropertyOfPolyDataInDefault(polyData, property);
    element.modelPolyData = polyData;
    element.modelProperty = property;
    held.append(polyData.GetPointer());
    held.append(property.GetPointer());
    return element;
}
