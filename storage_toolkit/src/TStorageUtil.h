#ifndef TSTORAGEUTIL_H
#define TSTORAGEUTIL_H

#include "TVDPolyDataGroupElement.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <new>

class QIODevice;
class TVelaDocument;
class vtkAlgorithm;
class vtkDataObject;

// What the readers and writers of the storage toolkit do the same way.
class TStorageUtil
{
public:
    TStorageUtil() = delete;

    // VTK objects a reader keeps alive until the document holds its own references.
    using HeldObjects = QList<vtkSmartPointer<vtkObject>>;

    // The rule every writer of the toolkit applies in checkDocument: the document
    // needs a visible active model. Each writer passes the two refusals translated in
    // its own context; reason is set only on refusal.
    static bool checkActiveModel(const TVelaDocument* doc, QString& reason,
                                 const QString& noActiveModel, const QString& activeModelHidden);

    static bool hasSuffix(const QString& fileName, const char* suffix);

    // What `read` returns, or null with a warning naming the file when the file
    // needed more memory than there is: no reader lets std::bad_alloc reach a host.
    template <typename Read>
    static TVelaDocument* guardedRead(const char* function, const QString& fileName, Read read)
    {
        try
        {
            return read();
        }
        catch (const std::bad_alloc&)
        {
            qWarning("%s(): can't read %s: it needs more memory than there is", function,
                     qUtf8Printable(fileName));
            return nullptr;
        }
    }

    // The output of a VTK reader that has its file name, once updated; null when the
    // reader failed or made no output.
    static vtkSmartPointer<vtkDataObject> readerOutput(vtkAlgorithm* reader);

    // The most a picture's pixels may take in memory once decoded.
    static constexpr qint64 maxPictureBytes = qint64(1) << 30;

    // VTK's image readers trust a damaged picture: libpng's errors end the program
    // inside VTK's PNG reader, and VTK's BMP reader reserves whatever size the
    // header claims. Qt's decoders recover; a picture they decode whole is safe to
    // hand to VTK. A picture whose declared size needs more than maxPictureBytes is
    // refused before decoding. format is Qt's name ("png", "bmp"); the device is
    // opened for reading when it is not open.
    static bool decodablePicture(QIODevice* device, const char* format);
    // The picture Qt decodes under the same checks; null when it is refused.
    static QImage decodedPicture(QIODevice* device, const char* format);
    // libjpeg decodes whatever size a JPEG's frame header declares, however little
    // data follows; false when that picture would take more than maxPictureBytes.
    // A file without a frame header is left to the decoder.
    static bool plausibleJpegSize(QIODevice* device);

    // A default model element (id 0) named `name` whose poly data is the canonical
    // form of `data` with a new default property. The new objects are appended to
    // `held`. When the canonical form has no points the element's modelPolyData is
    // null and nothing is created: a reader never hands out an empty model. The same
    // holds for data the canonical form is not made from: a data set that is not a
    // point set, or one whose cells or arrays do not fit its points; `refusal` (when
    // given) then says which, for a reader's warning, and is empty otherwise.
    static TVDPolyDataGroupElement canonicalModel(vtkDataObject* data, const QString& name,
                                                  HeldObjects& held, QString* refusal = nullptr);
    // The kind of a data object in the form VTK's legacy format names data sets:
    // vtkStructuredPoints is STRUCTURED_POINTS, vtkImageData IMAGE_DATA.
    static QString dataKind(vtkDataObject* data);
};

#endif
