/*
 * Turns a document into a ".vsz" zip archive. write checks that the element ids can serve as
 * member names and builds the manifest from the document. save then streams the manifest and one
 * member per manifest entry into a QSaveFile. Each member's bytes come from a per-type encoder
 * that memberBytes picks by the entry's file_type code: legacy VTK binary for poly data, XML for
 * properties, QDataStream binary for matrices and arrays, and PNG for images. The first member
 * that fails stops the save, and the temporary file is discarded.
 */
#include "TVszWriter.h"

#include "ClassicNumericScope.h"
#include "ProcessWideState.h"
#include "TExportCopy.h"
#include "TStorageUtil.h"
#include "TVFVtkObjectInfo.h"
#include "TVFVtkProperty.h"
#include "TVelaDocument.h"
#include "TVsxmlFile.h"
#include "TVszXml.h"
#include "TVtkErrorWatch.h"

#include <QDataStream>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QtDebug>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkGenericDataObjectWriter.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkUnsignedCharArray.h>

namespace
{
// MAX_WBITS and DEF_MEM_LEVEL are zlib's usual settings; zlib keeps the latter private.
constexpr int memberMemLevel = 8;

// Encodes poly data with VTK's legacy writer in binary form, into a string in memory rather than a
// file; false when the object is not poly data or the writer reports an error.
bool legacyPolyData(vtkObject* object, QByteArray* bytes)
{
    vtkPolyData* pd = vtkPolyData::SafeDownCast(object);
    if (!pd)
        return false;
    // The writer works on data of its own over the model's values.
    const vtkSmartPointer<vtkPolyData> own = TExportCopy::of(pd);
    std::string out;
    // VTK's legacy writer switches the process locale, a string its output or not.
    const bool written = ProcessWideState::run<vtkGenericDataObjectWriter>(
        [&](vtkGenericDataObjectWriter* writer)
        {
            TVtkErrorWatch errors;
            errors.watch(writer);
            writer->SetInputData(own);
            writer->SetFileTypeToBinary();
            writer->WriteToOutputStringOn();
            if (writer->Write() == 0 || errors.failed())
                return false;
            out = writer->GetOutputStdString();
            return true;
        });
    if (!written)
        return false;
    // The size is checked against the member limit before the narrowing to int below, so an
    // oversized output is refused instead of being truncated.
    if (static_cast<qint64>(out.size()) > TVFVtkObjectInfo::maxMemberSize)
        return false;
    *bytes = QByteArray(out.data(), static_cast<int>(out.size()));
    // An empty output counts as failure, so no zero-byte member is ever written for poly data.
    return !bytes->isEmpty();
}

bool propertyText(vtkObject* object, QByteArray* bytes)
{
    vtkProperty* property = vtkProperty::SafeDownCast(object);
    if (!property)
        return false;
    // The property is stored as its own small XML document whose root is named after the property
    // class.
    QDomDocument doc = TVszXml::newDocument(QStringLiteral("TVFVtkProperty"));
    QDomElement root = doc.documentElement();
    TVFVtkProperty::fromVtkProperty(property).appendTo(root);
    *bytes = TVszXml::toText(doc);
    return true;
}

// Stores the sixteen elements row by row: i is the row and j the column, so element (0,1) is the
// second value and (1,0) the fifth.
bool matrixBytes(vtkObject* object, QByteArray* bytes)
{
    vtkMatrix4x4* m = vtkMatrix4x4::SafeDownCast(object);
    if (!m)
        return false;
    QDataStream stream(bytes, QIODevice::WriteOnly);
    TVFVtkObjectInfo::prepareBinaryStream(stream);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            stream << m->GetElement(i, j);
    return true;
}

// Layout: a qint32 component count, a qint64 tuple count, then every tuple's components in order,
// each cast to Stored; float arrays are widened to double this way.
template <typename Array, typename Stored> bool arrayBytes(vtkObject* object, QByteArray* bytes)
{
    Array* array = Array::SafeDownCast(object);
    if (!array)
        return false;
    const int components = array->GetNumberOfComponents();
    const vtkIdType tuples = array->GetNumberOfTuples();
    // The size is computed in long double so that tuples times components cannot overflow; for
    // example, 1000 tuples of 3 components as double give 4 + 8 + 24000 = 24012 bytes.
    if (4 + 8 + static_cast<long double>(tuples) * components * sizeof(Stored) >
        TVFVtkObjectInfo::maxMemberSize)
        return false;
    QDataStream stream(bytes, QIODevice::WriteOnly);
    TVFVtkObjectInfo::prepareBinaryStream(stream);
    stream << qint32(components) << qint64(tuples);
    for (vtkIdType t = 0; t < tuples; ++t)
        for (int c = 0; c < components; ++c)
            stream << static_cast<Stored>(array->GetTypedComponent(t, c));
    // A stream error, for example one raised while writing into the byte array, turns into failure
    // instead of a truncated member.
    return stream.status() == QDataStream::Ok;
}

// VTK's PNG writer writes other images without complaint but wrongly (five
// components as four, only one slice of a volume).
bool pngCanHold(vtkImageData* image)
{
    int dims[3];
    image->GetDimensions(dims);
    const int type = image->GetScalarType();
    const int components = image->GetNumberOfScalarComponents();
    // Example: a 640x480x1 unsigned char image with 3 components passes, while a 64x64x10 volume
    // or a float image is refused before any bytes are written.
    return image->GetPointData()->GetScalars() && dims[0] > 0 && dims[1] > 0 && dims[2] == 1 &&
           (type == VTK_UNSIGNED_CHAR || type == VTK_UNSIGNED_SHORT) && components >= 1 &&
           components <= 4;
}

bool pngBytes(vtkObject* object, QByteArray* bytes)
{
    vtkImageData* image = vtkImageData::SafeDownCast(object);
    if (!image || !pngCanHold(image))
        return false;
    vtkNew<vtkPNGWriter> writer;
    TVtkErrorWatch errors;
    errors.watch(writer);
    // The writer works on an image of its own over the document's values.
    const vtkSmartPointer<vtkDataObject> own = TExportCopy::of(image);
    writer->SetInputData(own);
    writer->WriteToMemoryOn();
    // The return value of Write is not used; the error watch and the result checks below decide
    // success.
    writer->Write();
    vtkUnsignedCharArray* result = writer->GetResult();
    // A missing or empty result and one above the member limit are all treated as failure.
    if (errors.failed() || !result || result->GetNumberOfValues() == 0 ||
        result->GetNumberOfValues() > TVFVtkObjectInfo::maxMemberSize)
        return false;
    *bytes = QByteArray(reinterpret_cast<const char*>(result->GetPointer(0)),
                        static_cast<int>(result->GetNumberOfValues()));
    return true;
}

// The member bytes of entry; false when the object cannot be stored under its code.
bool memberBytes(const TVFVtkObjectInfo& entry, QByteArray* bytes, bool* knownType)
{
    *knownType = true;
    vtkObject* object = entry.object;
    // knownType stays true for every listed code, so a false return there means the object did not
    // match its code or could not be encoded; only the default branch marks the code itself as
    // unknown.
    switch (entry.file_type)
    {
    case TVFVtkObjectInfo::PolyDataType:
        return legacyPolyData(object, bytes);
    case TVFVtkObjectInfo::PropertyType:
        return propertyText(object, bytes);
    case TVFVtkObjectInfo::MatrixType:
        return matrixBytes(object, bytes);
    case TVFVtkObjectInfo::FloatArrayType:
        return arrayBytes<vtkFloatArray, double>(object, bytes);
    case TVFVtkObjectInfo::DoubleArrayType:
        return arrayBytes<vtkDoubleArray, double>(object, bytes);
    case TVFVtkObjectInfo::IntArrayType:
        return arrayBytes<vtkIntArray, qint32>(object, bytes);
    case TVFVtkObjectInfo::IdTypeArrayType:
        return arrayBytes<vtkIdTypeArray, qint64>(object, bytes);
    case TVFVtkObjectInfo::ImageDataType:
        return pngBytes(object, bytes);
    default:
        *knownType = false;
        return false;
    }
}

bool writeMember(QuaZip* zip, const QString& name, const QByteArray& bytes)
{
    QuaZipFile member(zip);
    // Each member is raw-deflated (negative window bits, no zlib header) at zlib's default level;
    // the name goes in through QuaZipNewInfo and no password is used.
    if (!member.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED,
                     Z_DEFAULT_COMPRESSION, false, -MAX_WBITS, memberMemLevel, Z_DEFAULT_STRATEGY))
        return false;
    const bool written = member.write(bytes) == bytes.size();
    // close finishes the member in the zip, so the zip error is read only after it; a short write
    // alone is also failure.
    member.close();
    return written && member.getZipError() == ZIP_OK;
}

// Member names come from the object ids; equal ids would give equal names.
bool hasUniquePositiveIds(const TVelaDocument* doc)
{
    QSet<int> pdgeIds;
    for (int i = 0; i < doc->getNumOfPdges(); ++i)
        pdgeIds.insert(doc->getPdgeObjId(i));
    QSet<int> idgeIds;
    for (int i = 0; i < doc->getNumOfIdges(); ++i)
        idgeIds.insert(doc->getIdgeObjId(i));
    // Fails on any repeated id in either list and on an id of 0; for example, pdge ids 3, 5, 3
    // give a set of size 2 against 3 elements.
    return pdgeIds.size() == doc->getNumOfPdges() && idgeIds.size() == doc->getNumOfIdges() &&
           !pdgeIds.contains(0) && !idgeIds.contains(0);
}
} // namespace

TVszWriter::TVszWriter(QObject* parent) : TVelaWriter(parent) {}

QStringList TVszWriter::getFileFilters()
{
    return {QStringLiteral("*.vsz")};
}

QStringList TVszWriter::getFileDescriptions()
{
    return {tr("Vela Scan File")};
}

bool TVszWriter::checkDocument(QWidget*, const TVelaDocument*, QString&)
{
    return true;
}

bool TVszWriter::canWrite(const QString& fileName)
{
    // Only the suffix is checked; the file does not need to exist.
    return TStorageUtil::hasSuffix(fileName, ".vsz");
}

bool TVszWriter::write(const QString& fileName, const TVelaDocument* doc)
{
    // The scope object lives until write returns, so it covers the manifest build and every member
    // that save writes.
    const ClassicNumericScope classic;
    if (!doc)
        return false;
    // The document gives every element a fresh id when a stored one is taken.
    const bool idsSound = hasUniquePositiveIds(doc);
    // Debug builds stop here; other builds go on to the warning and refuse to write.
    Q_ASSERT_X(idsSound, "TVszWriter::write", "duplicate or non-positive object ids");
    if (!idsSound)
    {
        qWarning("%s(): the document has duplicate object ids; '%s' is not written.",
                 "TVszWriter::write", qUtf8Printable(fileName));
        return false;
    }
    const bool saved = save(fileName, TVsxmlFile::fromDocument(doc));
    if (!saved)
        qDebug("%s(): can't save '%s'.", "TVszWriter::write", qUtf8Printable(fileName));
    return saved;
}

bool TVszWriter::save(const QString& archive, const TVsxmlFile& manifest) const
{
    // The zip grows in a temporary file beside the archive, which replaces the old
    // archive only once every member is in: a failed save leaves the old one alone.
    QSaveFile file(archive);
    if (!file.open(QIODevice::WriteOnly))
    {
        qWarning("%s(): can't open '%s' for writing.", "TVszWriter::save", qUtf8Printable(archive));
        return false;
    }
    QuaZip zip(&file);
    // Auto-close is off because the QSaveFile must still be open for commit or cancelWriting after
    // the zip is closed.
    zip.setAutoClose(false);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
    {
        qWarning("%s(): can't open '%s' for writing.", "TVszWriter::save", qUtf8Printable(archive));
        return false;
    }

    // The manifest member is named after the archive; "scan.v2.vsz" gives "scan.v2.vsxml", since
    // completeBaseName keeps every suffix but the last.
    const QString manifestName = QFileInfo(archive).completeBaseName() + ".vsxml";
    bool complete = writeMember(&zip, manifestName, manifest.toText());
    // The manifest goes in first; the loop stops at the first member that fails, and later entries
    // are not tried.
    for (int i = 0; complete && i < manifest.vtk_objects.size(); ++i)
        complete = saveVtkObjectInfo(manifest.vtk_objects[i], &zip);
    // The zip is closed before its error is checked, so the check also covers finishing the
    // archive itself.
    zip.close();
    complete = complete && zip.getZipError() == ZIP_OK;
    if (!complete)
    {
        // Discards the temporary file, so whatever was at archive before stays untouched.
        file.cancelWriting();
        return false;
    }
    // commit moves the finished temporary file over archive; a failure here also leaves the old
    // file in place.
    if (!file.commit())
    {
        qWarning("%s(): can't replace '%s'.", "TVszWriter::save", qUtf8Printable(archive));
        return false;
    }
    return true;
}

bool TVszWriter::saveVtkObjectInfo(const TVFVtkObjectInfo& entry, QuaZip* zip) const
{
    QByteArray bytes;
    bool knownType = true;
    // knownType only picks the warning text; both kinds of failure abort the save the same way.
    if (!memberBytes(entry, &bytes, &knownType))
    {
        if (!knownType)
            qWarning("%s(): unsupported file type = %d", "TVszWriter::saveVtkObjectInfo",
                     entry.file_type);
        else
            qWarning("%s(): can't store '%s'.", "TVszWriter::saveVtkObjectInfo",
                     qUtf8Printable(entry.file_name));
        return false;
    }
    if (!writeMember(zip, entry.file_name, bytes))
    {
        qWarning("%s(): can't write '%s'.", "TVszWriter::saveVtkObjectInfo",
                 qUtf8Printable(entry.file_name));
        return false;
    }
    return true;
}
