/*
 * Reads a .vsz zip archive into a new TVelaDocument. load finds the manifest member, parses it
 * into a TVsxmlFile, reads each member it lists into a VTK object through readCurrentMember and
 * the reader for its content code, and then lets the manifest point its records at those objects.
 * readArchive hands the records to ElementBuilder, which adds images before models, replaces
 * clashing or non-positive object ids and remaps texture ids to match. A member that cannot be
 * read leaves a null object, and the builder drops or replaces those parts instead of failing the
 * whole read.
 */
#include "TVszReader.h"

#include "ClassicNumericScope.h"
#include "ProcessWideState.h"
#include "ShapeKernelInput.h"
#include "TLegacyDataCheck.h"
#include "TStorageUtil.h"
#include "TVFVtkObjectInfo.h"
#include "TVFVtkProperty.h"
#include "TVelaDocument.h"
#include "TVelaTexture.h"
#include "TVsxmlFile.h"
#include "TVszXml.h"
#include "TVtkErrorWatch.h"
#include "VTKUtil.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <QtDebug>

#include <quazip.h>
#include <quazipfile.h>

#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkGenericDataObjectReader.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPNGReader.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>

#include <algorithm>

namespace
{
const char* const loadVoiFunction = "TVszReader::loadVtkObjectInfo";

// The bytes of the zip's current member; false when it cannot be read whole or
// would not fit in memory as one block. The size a member's header declares is
// not trusted: deflate expands at most about 1032 times, so a member claiming more
// than 1100 times its compressed size is refused, and the bytes are read in
// chunks, so memory grows only with what really comes out.
bool readCurrentMember(QuaZip* zip, QByteArray* bytes)
{
    // Opens the member that zip currently points at, so the caller must select it first.
    QuaZipFile member(zip);
    if (!member.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = member.usize();
    const qint64 compressed = member.csize();
    if (size < 0 || compressed < 0 || size > TVFVtkObjectInfo::maxMemberSize ||
        size > 1100 * std::max<qint64>(compressed, 1))
        return false;
    // Reads in 1 MiB chunks.
    constexpr qint64 chunk = qint64(1) << 20;
    bytes->clear();
    bool whole = true;
    for (;;)
    {
        const qint64 offset = bytes->size();
        // One byte beyond the declared size shows a member that holds more.
        const qint64 wanted = std::min(chunk, size + 1 - offset);
        // Reached only after size + 1 bytes have arrived, which means the member holds more than
        // declared. With a size of 10, the first read asks for 11; a member that gives 10 then
        // asks for 1, gets 0 and stops as whole.
        if (wanted <= 0)
        {
            whole = false;
            break;
        }
        // The int cast holds because offset + wanted never exceeds size + 1, and size is capped
        // below 2^31.
        bytes->resize(static_cast<int>(offset + wanted));
        const qint64 got = member.read(bytes->data() + offset, wanted);
        // Trims the buffer back to what was actually read, including on a failed read.
        bytes->resize(static_cast<int>(offset + std::max<qint64>(got, 0)));
        if (got < 0)
            whole = false;
        if (got <= 0)
            break;
    }
    // A member that ends early is rejected just like one that runs long.
    whole = whole && bytes->size() == size;
    member.close();
    // Closing checks the CRC of what was read.
    return whole && member.getZipError() == UNZ_OK;
}

vtkSmartPointer<vtkObject> readPolyData(const QByteArray& bytes, const QString& memberName)
{
    QString reason;
    // Checks the declared counts against the bytes before VTK allocates for them.
    if (!TLegacyDataCheck::plausible(bytes, &reason))
    {
        qDebug("%s(): '%s' can't be read: %s.", loadVoiFunction, qUtf8Printable(memberName),
               qUtf8Printable(reason));
        return nullptr;
    }
    // VTK's legacy reader switches the process locale, from a string too.
    return ProcessWideState::run<vtkGenericDataObjectReader>(
        [&](vtkGenericDataObjectReader* reader) -> vtkSmartPointer<vtkObject>
        {
            // Errors VTK reports while reading count as failure even when an output exists.
            TVtkErrorWatch errors;
            errors.watch(reader);
            // Reads from the byte buffer, so no file is needed.
            reader->ReadFromInputStringOn();
            reader->SetBinaryInputString(bytes.constData(), bytes.size());
            reader->Update();
            if (errors.failed() || !reader->GetOutput())
                return nullptr;
            // The generic reader can yield any data kind; only poly data is accepted here.
            vtkPolyData* output = vtkPolyData::SafeDownCast(reader->GetOutput());
            if (!output)
            {
                qDebug("%s(): '%s' holds %s data, not poly data.", loadVoiFunction,
                       qUtf8Printable(memberName),
                       qUtf8Printable(TStorageUtil::dataKind(reader->GetOutput())));
                return nullptr;
            }
            // Cells that name missing points or arrays shorter than the points would be
            // read past by the first filter that touches the model.
            if ((output->GetPoints() || output->GetNumberOfCells() > 0) &&
                !ShapeKernelInput::isSound(reader, output))
            {
                qDebug("%s(): '%s' holds cells or arrays that do not fit its points.",
                       loadVoiFunction, qUtf8Printable(memberName));
                return nullptr;
            }
            // A copy of its own, free of the reader's pipeline.
            vtkNew<vtkPolyData> pd;
            pd->ShallowCopy(output);
            return pd.Get();
        });
}

vtkSmartPointer<vtkObject> readProperty(const QByteArray& bytes, const QString& memberName)
{
    QDomDocument doc;
    if (!TVszXml::parse(bytes, loadVoiFunction, memberName, &doc))
        return nullptr;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("TVFVtkProperty"))
    {
        qDebug("%s(): this is not a TVFVtkProperty structure.", loadVoiFunction);
        return nullptr;
    }
    // Settings the member does not carry keep the values of a new property.
    vtkNew<vtkProperty> property;
    // The new property's current values serve as defaults, and read overlays the keys the member
    // carries.
    TVFVtkProperty::read(root, TVFVtkProperty::fromVtkProperty(property)).applyTo(property);
    return property.Get();
}

vtkSmartPointer<vtkObject> readMatrix(const QByteArray& bytes, const QString& memberName)
{
    // Exactly 16 doubles of 8 bytes, 128 bytes, with no header.
    if (bytes.size() != 16 * 8)
    {
        qDebug("%s(): '%s' holds %d bytes, not a 4x4 matrix.", loadVoiFunction,
               qUtf8Printable(memberName), bytes.size());
        return nullptr;
    }
    QDataStream stream(bytes);
    TVFVtkObjectInfo::prepareBinaryStream(stream);
    vtkNew<vtkMatrix4x4> m;
    // Fills the matrix row by row: the sixth double in the stream becomes element (1, 1).
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double value = 0;
            stream >> value;
            m->SetElement(i, j, value);
        }
    return m.Get();
}

template <typename Array, typename Stored>
vtkSmartPointer<vtkObject> readArray(const QByteArray& bytes, const QString& memberName)
{
    // A 4-byte qint32 component count followed by an 8-byte qint64 tuple count.
    constexpr qint64 headerSize = 4 + 8;
    QDataStream stream(bytes);
    TVFVtkObjectInfo::prepareBinaryStream(stream);
    qint32 components = 0;
    qint64 tuples = 0;
    stream >> components >> tuples;
    // The counts must describe exactly the values that follow.
    const qint64 valueBytes = static_cast<qint64>(bytes.size()) - headerSize;
    const qint64 tupleBytes = static_cast<qint64>(components) * qint64(sizeof(Stored));
    // components < 1 is tested before the modulo, and || stops at it, so tupleBytes is never zero
    // there.
    if (stream.status() != QDataStream::Ok || components < 1 || tuples < 0 ||
        valueBytes % tupleBytes != 0 || valueBytes / tupleBytes != tuples)
    {
        qDebug("%s(): '%s' holds %d bytes, not %d components of %lld tuples.", loadVoiFunction,
               qUtf8Printable(memberName), bytes.size(), components,
               static_cast<long long>(tuples));
        return nullptr;
    }
    vtkNew<Array> array;
    array->SetNumberOfComponents(components);
    array->SetNumberOfTuples(tuples);
    for (qint64 t = 0; t < tuples; ++t)
        for (int c = 0; c < components; ++c)
        {
            Stored value = 0;
            stream >> value;
            // Stored values are converted to the array's own type, so a float array stored as
            // doubles is narrowed here.
            array->SetTypedComponent(t, c, static_cast<typename Array::ValueType>(value));
        }
    return array.Get();
}

vtkSmartPointer<vtkObject> readPng(const QByteArray& bytes, const QString& memberName)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // Decodes the bytes with Qt first, so VTK never opens data that is not a PNG.
    if (!TStorageUtil::decodablePicture(&buffer, "png"))
    {
        qDebug("%s(): '%s' is not a readable PNG image.", loadVoiFunction,
               qUtf8Printable(memberName));
        return nullptr;
    }
    // VTK's PNG reader wants a file; the member's name never becomes one.
    QTemporaryFile file(QDir::tempPath() + "/vsz_image_XXXXXX.png");
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return nullptr;
    const QString tempName = file.fileName();
    qDebug("%s(): temp_file_name = %s", loadVoiFunction, qUtf8Printable(tempName));
    // Closing flushes the file and leaves it on disk, so the reader can open it by name.
    file.close();

    vtkNew<vtkPNGReader> reader;
    TVtkErrorWatch errors;
    errors.watch(reader);
    const QByteArray path = QFile::encodeName(tempName);
    if (!reader->CanReadFile(path.constData()))
        return nullptr;
    reader->SetFileName(path.constData());
    reader->Update();
    vtkImageData* output = reader->GetOutput();
    // An image with no points counts as unreadable.
    if (errors.failed() || !output || output->GetNumberOfPoints() == 0)
        return nullptr;
    vtkNew<vtkImageData> image;
    // A copy of its own, free of the reader's pipeline.
    image->ShallowCopy(output);
    return image.Get();
}

// Object ids for records in order: a positive id that no earlier record holds is kept;
// the others get ids by the document's allocation rule, after every kept id is taken,
// so the kept ones stay what the archive says.
QList<int> assignedIds(const QList<int>& storedIds)
{
    // First pass: keeps the first positive occurrence of each id and marks the rest as 0.
    QSet<int> used;
    QList<int> ids;
    for (int id : storedIds)
    {
        const bool keep = id > 0 && !used.contains(id);
        ids.append(keep ? id : 0);
        if (keep)
            used.insert(id);
    }
    // Second pass: each 0 gets the lowest free id below the current maximum, or maximum + 1 when
    // none is free. Stored [3, 3, 0, 5] gives [3, 1, 2, 5].
    for (int& id : ids)
    {
        if (id != 0)
            continue;
        const int max = used.isEmpty() ? 0 : *std::max_element(used.cbegin(), used.cend());
        int fresh = max + 1;
        if (max >= 2)
            for (int candidate = 1; candidate < max; ++candidate)
                if (!used.contains(candidate))
                {
                    fresh = candidate;
                    break;
                }
        id = fresh;
        used.insert(id);
    }
    return ids;
}

void warnReassigned(const char* kind, int stored, int assigned)
{
    // Logs only the records whose id changed.
    if (stored != assigned)
        qWarning("%s(): %s id %d is in use or not positive; it becomes %d.", "TVszReader::read",
                 kind, stored, assigned);
}

// Builds the elements from the records: images first, so that models find their
// textures. Maps each stored image id to the id that image got.
class ElementBuilder
{
public:
    explicit ElementBuilder(TVelaDocument* doc) : doc(doc) {}

    void addImages(const QList<TVFIdgeInfo>& records)
    {
        QList<int> stored;
        for (const TVFIdgeInfo& r : records)
            stored.append(r.obj_id);
        const QList<int> ids = assignedIds(stored);
        for (int i = 0; i < records.size(); ++i)
        {
            const TVFIdgeInfo& r = records[i];
            warnReassigned("image", r.obj_id, ids[i]);
            // Texture id 0 means none, whatever image was stored under 0.
            if (r.obj_id != 0 && !imageIds.contains(r.obj_id))
                imageIds.insert(r.obj_id, ids[i]);
            TVDImageDataGroupElement e;
            e.objId = ids[i];
            e.name = r.name;
            e.visibility = r.visibility;
            e.mainImageData = r.main_id;
            e.mainVisibility = r.main_visibility;
            // Each record becomes an element, even one whose image could not be read.
            doc->addIdge(e);
        }
    }

    void addModels(const QList<TVFPdgeInfo>& records)
    {
        QList<int> stored;
        for (const TVFPdgeInfo& r : records)
            stored.append(r.obj_id);
        const QList<int> ids = assignedIds(stored);
        for (int i = 0; i < records.size(); ++i)
        {
            warnReassigned("model", records[i].obj_id, ids[i]);
            addModel(records[i], ids[i]);
        }
    }

private:
    // The id of the image the stored texture id meant; 0 when it can mean none.
    int imageId(int storedId) const
    {
        // A stored id with no image record is kept if it is positive; applyTexture then finds no
        // image and does nothing.
        if (imageIds.contains(storedId))
            return imageIds.value(storedId);
        return storedId > 0 ? storedId : 0;
    }

    void applyTexture(vtkProperty* property, int imageObjId)
    {
        const TVDImageDataGroupElement* image = doc->getIdge(imageObjId);
        // A texture is set only when the property, the image element and its main image all exist.
        if (!property || !image || !image->mainImageData)
            return;
        property->SetTexture(TVELA_TEXTURE_UNIT0, doc->getIdgeMainTextureSafe(imageObjId));
    }

    void addModel(const TVFPdgeInfo& r, int objId)
    {
        TVDPolyDataGroupElement e;
        e.objId = objId;
        e.name = r.name;
        e.visibility = r.visibility;
        e.modelPolyData = r.model_pd;
        e.modelProperty = r.model_prop;
        // The rest of the system counts on both.
        vtkNew<vtkPolyData> emptyPolyData;
        vtkNew<vtkProperty> defaultProperty;
        if (!e.modelPolyData)
        {
            qDebug("%s(): model %d has no poly data; it gets an empty one.", "TVszReader::read",
                   objId);
            e.modelPolyData = emptyPolyData;
        }
        if (!e.modelProperty)
        {
            qDebug("%s(): model %d has no property; it gets the default one.", "TVszReader::read",
                   objId);
            VTKUtil::updatePropertyOfPolyDataInDefault(e.modelPolyData, defaultProperty);
            e.modelProperty = defaultProperty;
        }
        e.modelTextureObjId = imageId(r.model_texture_obj_id);
        e.modelVisibility = r.model_visibility;
        e.markerPolyData = r.marker_pd;
        addFrames(r, &e);
        e.imageFrameVisibility = r.image_frame_visibility;
        // Arrays whose members failed to load are dropped by key, and the rest keep their names.
        for (auto it = r.data_arrays.cbegin(); it != r.data_arrays.cend(); ++it)
            if (it.value())
                e.dataArrays.insert(it.key(), it.value());
            else
                qDebug("%s(): model %d drops its array '%s', which could not be read.",
                       "TVszReader::read", objId, qUtf8Printable(it.key()));

        // Runs after addFrames, so the frame lists here are the kept frames with their ids already
        // remapped.
        if (e.modelTextureObjId != 0)
            applyTexture(e.modelProperty, e.modelTextureObjId);
        for (int j = 0; j < e.imageFrameProperties.size(); ++j)
            if (e.imageFrameTextureObjIds[j] != 0)
                applyTexture(e.imageFrameProperties[j], e.imageFrameTextureObjIds[j]);
        doc->addPdge(e);
    }

    // Frames need their poly data and property; the lists run in parallel, so a list
    // longer than the others is cut.
    void addFrames(const TVFPdgeInfo& r, TVDPolyDataGroupElement* e)
    {
        // Each frame j takes the entry j from every list, so only the shortest length can be used.
        const int frames =
            std::min({r.image_frame_pds.size(), r.image_frame_ks.size(), r.image_frame_rts.size(),
                      r.image_frame_props.size(), r.image_frame_texture_obj_ids.size()});
        if (frames !=
            std::max({r.image_frame_pds.size(), r.image_frame_ks.size(), r.image_frame_rts.size(),
                      r.image_frame_props.size(), r.image_frame_texture_obj_ids.size()}))
            qDebug("%s(): the image frame lists of model %d differ in length; %d frames are "
                   "kept.",
                   "TVszReader::read", e->objId, frames);
        for (int j = 0; j < frames; ++j)
        {
            // Frames missing poly data or a property are skipped, but null K and RT matrices are
            // kept; a frame's texture id moves with it, so later frames shift down.
            if (!r.image_frame_pds[j] || !r.image_frame_props[j])
            {
                qDebug("%s(): model %d drops image frame %d, which could not be read.",
                       "TVszReader::read", e->objId, j);
                continue;
            }
            e->imageFramePolyDatas.append(r.image_frame_pds[j]);
            e->imageFrameKs.append(r.image_frame_ks[j]);
            e->imageFrameRTs.append(r.image_frame_rts[j]);
            e->imageFrameProperties.append(r.image_frame_props[j]);
            e->imageFrameTextureObjIds.append(imageId(r.image_frame_texture_obj_ids[j]));
        }
    }

    TVelaDocument* doc;
    QHash<int, int> imageIds;
};
} // namespace

TVszReader::TVszReader(QObject* parent) : TVelaReader(parent) {}

QStringList TVszReader::getFileFilters()
{
    return {QStringLiteral("*.vsz")};
}

QStringList TVszReader::getFileDescriptions()
{
    return {tr("Vela Scan File")};
}

// Decides by file suffix alone, without opening the file.
bool TVszReader::canRead(const QString& fileName)
{
    return TStorageUtil::hasSuffix(fileName, ".vsz");
}

TVelaDocument* TVszReader::read(const QString& fileName)
{
    const ClassicNumericScope classic;
    return TStorageUtil::guardedRead("TVszReader::read", fileName,
                                     [&] { return readArchive(fileName); });
}

// The manifest's objects are used only if load succeeds; otherwise no document is created.
TVelaDocument* TVszReader::readArchive(const QString& fileName)
{
    if (!openableForReading("TVszReader::read", fileName))
        return nullptr;
    TVsxmlFile manifest;
    if (!load(fileName, &manifest))
    {
        qWarning("%s(): can't load '%s'.", "TVszReader::read", qUtf8Printable(fileName));
        return nullptr;
    }
    // Images must come before models so that models find their textures and their texture ids get
    // remapped.
    auto* doc = new TVelaDocument;
    ElementBuilder builder(doc);
    builder.addImages(manifest.idges);
    builder.addModels(manifest.pdges);
    // The document holds its own references now.
    manifest.vtk_objects.clear();
    doc->setFileName(fileName);
    // A freshly read document starts out unmodified.
    doc->setModified(false);
    return doc;
}

bool TVszReader::load(const QString& archive, TVsxmlFile* manifest) const
{
    // A missing file is reported apart from one that cannot be opened.
    if (!QFileInfo::exists(archive))
    {
        qWarning("%s(): '%s' doesn't exist.", "TVszReader::load", qUtf8Printable(archive));
        return false;
    }
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip))
    {
        // A file that opens but holds no zip (an empty one too) is damaged, not locked.
        QFile file(archive);
        // Tells a damaged file apart from one that could not be opened at all.
        if (QFileInfo(archive).isFile() && file.open(QIODevice::ReadOnly))
            qWarning("%s(): can't read %s: malformed file", "TVszReader::load",
                     qUtf8Printable(archive));
        else
            qWarning("%s(): can't open '%s' for reading.", "TVszReader::load",
                     qUtf8Printable(archive));
        return false;
    }

    // The manifest is named after the archive; an archive renamed since keeps the
    // old name inside, so any ".vsxml" member will do.
    QString manifestName = QFileInfo(archive).completeBaseName() + ".vsxml";
    // For "scan.v2.vsz", completeBaseName gives "scan.v2", so the member looked for first is
    // "scan.v2.vsxml".
    if (!zip.setCurrentFile(manifestName, QuaZip::csSensitive) || !zip.hasCurrentFile())
    {
        manifestName.clear();
        // Takes the first ".vsxml" member in the zip's list order, matched regardless of case.
        for (const QString& name : zip.getFileNameList())
            if (name.endsWith(QLatin1String(".vsxml"), Qt::CaseInsensitive))
            {
                manifestName = name;
                break;
            }
        if (manifestName.isEmpty() || !zip.setCurrentFile(manifestName, QuaZip::csSensitive))
        {
            qDebug("%s(): internal structure broken: no vsxml in '%s'", "TVszReader::load",
                   qUtf8Printable(archive));
            return false;
        }
    }
    QByteArray text;
    // The manifest goes through the same size and CRC checks as every other member.
    if (!readCurrentMember(&zip, &text))
    {
        qDebug("%s(): can't read '%s' in '%s'.", "TVszReader::load", qUtf8Printable(manifestName),
               qUtf8Printable(archive));
        return false;
    }
    QDomDocument dom;
    if (!TVszXml::parse(text, "TVszReader::load", manifestName, &dom))
        return false;
    const QDomElement root = dom.documentElement();
    if (root.tagName() != QLatin1String("TVsxmlFile"))
    {
        qDebug("%s(): this is not a Vsxml structure.", "TVszReader::load");
        return false;
    }

    *manifest = TVsxmlFile::read(root);
    // A member that fails only logs and keeps a null object; the read goes on with the others.
    for (TVFVtkObjectInfo& entry : manifest->vtk_objects)
        if (!loadVtkObjectInfo(&zip, &entry))
            qDebug("%s(): voi error: %s", "TVszReader::load", qUtf8Printable(entry.file_name));
    // The zip is closed before the records are resolved, since all objects are already in memory.
    zip.close();
    manifest->resolveObjects();
    return true;
}

bool TVszReader::loadVtkObjectInfo(QuaZip* zip, TVFVtkObjectInfo* entry) const
{
    // Reset first, so every failure path below leaves a null object.
    entry->object = nullptr;
    const QString& name = entry->file_name;
    if (name.isEmpty() || !zip->setCurrentFile(name, QuaZip::csSensitive) || !zip->hasCurrentFile())
    {
        qDebug("%s(): voi error: '%s' not found.", loadVoiFunction, qUtf8Printable(name));
        return false;
    }
    QByteArray bytes;
    if (!readCurrentMember(zip, &bytes))
    {
        qDebug("%s(): voi error: '%s' can't be read.", loadVoiFunction, qUtf8Printable(name));
        return false;
    }
    // Float arrays are stored as doubles, int arrays as 32-bit and id arrays as 64-bit values.
    switch (entry->file_type)
    {
    case TVFVtkObjectInfo::PolyDataType:
        entry->object = readPolyData(bytes, name);
        break;
    case TVFVtkObjectInfo::PropertyType:
        entry->object = readProperty(bytes, name);
        break;
    case TVFVtkObjectInfo::MatrixType:
        entry->object = readMatrix(bytes, name);
        break;
    case TVFVtkObjectInfo::FloatArrayType:
        entry->object = readArray<vtkFloatArray, double>(bytes, name);
        break;
    case TVFVtkObjectInfo::DoubleArrayType:
        entry->object = readArray<vtkDoubleArray, double>(bytes, name);
        break;
    case TVFVtkObjectInfo::IntArrayType:
        entry->object = readArray<vtkIntArray, qint32>(bytes, name);
        break;
    case TVFVtkObjectInfo::IdTypeArrayType:
        entry->object = readArray<vtkIdTypeArray, qint64>(bytes, name);
        break;
    case TVFVtkObjectInfo::ImageDataType:
        entry->object = readPng(bytes, name);
        break;
    // UnknownType and any code not listed here end up here, with no object.
    default:
        qWarning("%s(): unsupported file type = %d", loadVoiFunction, entry->file_type);
        return false;
    }
    return entry->object != nullptr;
}
