#ifndef TSTORAGEUTIL_H
#define TSTORAGEUTIL_H

#include "TVDPolyDataGroupElement.h"

#include <QList>
#include <QString>

#include <vtkObject.h>
#include <vtkSmartPointer.h>

class QIODevice;
class TVelaDocument;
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

    // The file read by VTKUtil's reader for its extension; null when the reader
    // failed or made no output.
    static vtkSmartPointer<vtkDataObject> readDataObject(const QString& fileName);
    // The file read by VTK's legacy reader whatever its ending; null when the reader
    // failed or made no output.
    static vtkSmartPointer<vtkDataObject> readLegacyDataObject(const QString& fileName);

    // VTK's image readers trust a damaged picture: libpng's errors end the program
    // inside VTK's PNG reader, and VTK's BMP reader reserves whatever size the
    // header claims. Qt's decoders recover; a picture they decode whole is safe to
    // hand to VTK. format is Qt's name ("png", "bmp"); the device is opened for
    // reading when it is not open.
    static bool decodablePicture(QIODevice* device, const char* format);
    // libjpeg decodes whatever size a JPEG's frame header declares, however little
    // data follows; false when that picture would not fit in 2 GiB (the bound Qt
    // sets for the pictures it decodes). A file without a frame header is left to
    // the decoder.
    static bool plausibleJpegSize(QIODevice* device);

    // A default model element (id 0) named `name` whose poly data is the canonical
    // form of `data` with a new default property. The new objects are appended to
    // `held`. When the canonical form has no points the element's modelPolyData is
    // null and nothing is created: a reader never hands out an empty model.
    static TVDPolyDataGroupElement canonicalModel(vtkDataObject* data, const QString& name,
                                                  HeldObjects& held);
};

#endif
