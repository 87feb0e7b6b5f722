/*
 * Builds the archive manifest from a document and turns it into XML text and back. fromDocument
 * walks images and then models, and MemberList gives each distinct VTK object one member entry,
 * named from a printf pattern with the element's id and a list index, while the records keep both
 * the objects and those names. Reading runs the other way: read fills in only names and codes, the
 * reader loads each member's object, and resolveObjects then copies those objects into the records
 * by name.
 */
#include "TVsxmlFile.h"

#include "TVelaDocument.h"
#include "TVszXml.h"

#include <QHash>

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

namespace
{
// Patterns with a single %04d ignore index: "p%04d_model_pd.vtk" with 7 gives
// "p0007_model_pd.vtk", while "p%04d_image_frame_pd_%04d.vtk" with 7 and 2 gives
// "p0007_image_frame_pd_0002.vtk".
QString memberName(const char* pattern, int objId, int index = 0)
{
    return QString::asprintf(pattern, objId, index);
}

// Tested in this order, and the first downcast that succeeds decides the code.
int arrayFileType(vtkDataArray* array)
{
    if (vtkIntArray::SafeDownCast(array))
        return TVFVtkObjectInfo::IntArrayType;
    if (vtkIdTypeArray::SafeDownCast(array))
        return TVFVtkObjectInfo::IdTypeArrayType;
    if (vtkFloatArray::SafeDownCast(array))
        return TVFVtkObjectInfo::FloatArrayType;
    if (vtkDoubleArray::SafeDownCast(array))
        return TVFVtkObjectInfo::DoubleArrayType;
    // No member layout for it: saving such a member fails.
    return TVFVtkObjectInfo::UnknownType;
}

// Collects the members of an archive, one per distinct VTK object.
class MemberList
{
public:
    explicit MemberList(QList<TVFVtkObjectInfo>& members) : members(members) {}

    // The member name of object: its first referrer's name; empty for null.
    QString add(vtkObject* object, const QString& name, int fileType)
    {
        // The empty name goes into the record; objectNamed maps an empty name back to null, so a
        // missing object survives a save and read.
        if (!object)
            return QString("");
        // A pointer seen before returns its first name and adds no member, so a matrix shared by
        // two frames is written once.
        auto found = names.constFind(object);
        if (found != names.constEnd())
            return found.value();
        TVFVtkObjectInfo info;
        info.file_name = name;
        info.file_type = fileType;
        info.object = object;
        members.append(info);
        names.insert(object, name);
        return name;
    }

    // The list index j fills the pattern's second number, and a null object keeps its slot as an
    // empty name, so the name list stays as long as the object list.
    template <typename T>
    QStringList addAll(const QList<T*>& objects, const char* pattern, int objId, int fileType)
    {
        QStringList result;
        for (int j = 0; j < objects.size(); ++j)
            result.append(add(objects[j], memberName(pattern, objId, j), fileType));
        return result;
    }

private:
    QList<TVFVtkObjectInfo>& members;
    QHash<vtkObject*, QString> names;
};

// The main image is stored as PNG under a name built from the element's id.
TVFIdgeInfo idgeInfo(const TVDImageDataGroupElement& e, MemberList& members)
{
    TVFIdgeInfo info;
    info.obj_id = e.objId;
    info.name = e.name;
    info.visibility = e.visibility;
    info.main_id = e.mainImageData;
    info.main_id_file_name = members.add(e.mainImageData, memberName("i%04d_main_id.png", e.objId),
                                         TVFVtkObjectInfo::ImageDataType);
    info.main_visibility = e.mainVisibility;
    return info;
}

// Fills each object field and its member name together, so the record carries both the objects and
// the names that fromDocument later writes out.
TVFPdgeInfo pdgeInfo(const TVDPolyDataGroupElement& e, MemberList& members)
{
    const int id = e.objId;
    TVFPdgeInfo info;
    info.obj_id = id;
    info.name = e.name;
    info.visibility = e.visibility;
    info.model_pd = e.modelPolyData;
    info.model_pd_file_name = members.add(e.modelPolyData, memberName("p%04d_model_pd.vtk", id),
                                          TVFVtkObjectInfo::PolyDataType);
    info.model_prop = e.modelProperty;
    info.model_prop_file_name = members.add(e.modelProperty, memberName("p%04d_model_prop.xml", id),
                                            TVFVtkObjectInfo::PropertyType);
    info.model_texture_obj_id = e.modelTextureObjId;
    info.model_visibility = e.modelVisibility;
    info.marker_pd = e.markerPolyData;
    info.marker_pd_file_name = members.add(e.markerPolyData, memberName("p%04d_marker_pd.vtk", id),
                                           TVFVtkObjectInfo::PolyDataType);
    info.image_frame_pds = e.imageFramePolyDatas;
    info.image_frame_pd_file_names = members.addAll(
        e.imageFramePolyDatas, "p%04d_image_frame_pd_%04d.vtk", id, TVFVtkObjectInfo::PolyDataType);
    info.image_frame_ks = e.imageFrameKs;
    info.image_frame_k_file_names = members.addAll(e.imageFrameKs, "p%04d_image_frame_k_%04d.dat",
                                                   id, TVFVtkObjectInfo::MatrixType);
    info.image_frame_rts = e.imageFrameRTs;
    info.image_frame_rt_file_names = members.addAll(
        e.imageFrameRTs, "p%04d_image_frame_rt_%04d.dat", id, TVFVtkObjectInfo::MatrixType);
    info.image_frame_props = e.imageFrameProperties;
    info.image_frame_prop_file_names =
        members.addAll(e.imageFrameProperties, "p%04d_image_frame_prop_%04d.xml", id,
                       TVFVtkObjectInfo::PropertyType);
    info.image_frame_texture_obj_ids = e.imageFrameTextureObjIds;
    info.image_frame_visibility = e.imageFrameVisibility;
    info.data_arrays = e.dataArrays;
    // position counts entries in the iteration order of dataArrays, so member names follow that
    // order while the record maps each key to its name.
    int position = 0;
    for (auto it = e.dataArrays.cbegin(); it != e.dataArrays.cend(); ++it, ++position)
        info.data_array_file_names.insert(
            it.key(), members.add(it.value(), memberName("p%04d_data_array_%04d.dat", id, position),
                                  arrayFileType(it.value())));
    return info;
}

// Null when no member has that name or its object is of another type, because SafeDownCast rejects
// a mismatch.
template <typename T> T* objectAs(const TVsxmlFile& manifest, const QString& fileName)
{
    return T::SafeDownCast(manifest.objectNamed(fileName));
}

// Keeps a null slot for each name that resolves to nothing, so the list stays parallel to names.
template <typename T> QList<T*> objectsAs(const TVsxmlFile& manifest, const QStringList& names)
{
    QList<T*> objects;
    for (const QString& name : names)
        objects.append(objectAs<T>(manifest, name));
    return objects;
}
} // namespace

// doc must not be null. Images are added before models, so an object shared by both is named after
// the image.
TVsxmlFile TVsxmlFile::fromDocument(const TVelaDocument* doc)
{
    TVsxmlFile manifest;
    manifest.doc_version = 1;
    MemberList members(manifest.vtk_objects);
    // getIdgeObjId turns a position into the id that getIdge looks up.
    for (int i = 0; i < doc->getNumOfIdges(); ++i)
        manifest.idges.append(idgeInfo(*doc->getIdge(doc->getIdgeObjId(i)), members));
    for (int i = 0; i < doc->getNumOfPdges(); ++i)
        manifest.pdges.append(pdgeInfo(*doc->getPdge(doc->getPdgeObjId(i)), members));
    return manifest;
}

QByteArray TVsxmlFile::toText() const
{
    // The root element name must match the one TVszReader::load checks for.
    QDomDocument doc = TVszXml::newDocument(QStringLiteral("TVsxmlFile"));
    QDomElement root = doc.documentElement();
    TVszXml::appendInt(root, QStringLiteral("doc_version"), doc_version);
    // The count given to appendList comes from the list itself, so it always matches the items
    // appended after it.
    QDomElement list = TVszXml::appendList(root, QStringLiteral("vtk_objects"), vtk_objects.size());
    for (const TVFVtkObjectInfo& info : vtk_objects)
    {
        QDomElement item = TVszXml::appendItem(list);
        info.appendTo(item);
    }
    list = TVszXml::appendList(root, QStringLiteral("pdges"), pdges.size());
    for (const TVFPdgeInfo& info : pdges)
    {
        QDomElement item = TVszXml::appendItem(list);
        info.appendTo(item);
    }
    list = TVszXml::appendList(root, QStringLiteral("idges"), idges.size());
    for (const TVFIdgeInfo& info : idges)
    {
        QDomElement item = TVszXml::appendItem(list);
        info.appendTo(item);
    }
    return TVszXml::toText(doc);
}

TVsxmlFile TVsxmlFile::read(const QDomElement& root)
{
    TVsxmlFile manifest;
    // A manifest without doc_version reads as version 0.
    manifest.doc_version = TVszXml::readInt(root, QStringLiteral("doc_version"), 0);
    for (const QDomElement& item : TVszXml::readItems(root, QStringLiteral("vtk_objects")))
        manifest.vtk_objects.append(TVFVtkObjectInfo::read(item));
    for (const QDomElement& item : TVszXml::readItems(root, QStringLiteral("pdges")))
        manifest.pdges.append(TVFPdgeInfo::read(item));
    for (const QDomElement& item : TVszXml::readItems(root, QStringLiteral("idges")))
        manifest.idges.append(TVFIdgeInfo::read(item));
    return manifest;
}

// Linear scan over the entries; with duplicate names, the first entry wins.
vtkObject* TVsxmlFile::objectNamed(const QString& fileName) const
{
    // An empty name stands for a null object and must never match an entry, even one with an empty
    // name.
    if (fileName.isEmpty())
        return nullptr;
    for (const TVFVtkObjectInfo& info : vtk_objects)
        if (info.file_name == fileName)
            return info.object;
    return nullptr;
}

// Must run after the members have been read into vtk_objects; before that every lookup yields
// null.
void TVsxmlFile::resolveObjects()
{
    for (TVFIdgeInfo& info : idges)
        info.main_id = objectAs<vtkImageData>(*this, info.main_id_file_name);
    for (TVFPdgeInfo& info : pdges)
    {
        info.model_pd = objectAs<vtkPolyData>(*this, info.model_pd_file_name);
        info.model_prop = objectAs<vtkProperty>(*this, info.model_prop_file_name);
        info.marker_pd = objectAs<vtkPolyData>(*this, info.marker_pd_file_name);
        info.image_frame_pds = objectsAs<vtkPolyData>(*this, info.image_frame_pd_file_names);
        info.image_frame_ks = objectsAs<vtkMatrix4x4>(*this, info.image_frame_k_file_names);
        info.image_frame_rts = objectsAs<vtkMatrix4x4>(*this, info.image_frame_rt_file_names);
        info.image_frame_props = objectsAs<vtkProperty>(*this, info.image_frame_prop_file_names);
        // Rebuilt from the names so that every key appears with the loaded array, or null when its
        // member could not be read or had another type.
        info.data_arrays.clear();
        for (auto it = info.data_array_file_names.cbegin(); it != info.data_array_file_names.cend();
             ++it)
            info.data_arrays.insert(it.key(), objectAs<vtkDataArray>(*this, it.value()));
    }
}
