/*
 * Moves one model element's manifest record between its fields and an XML item through TVszXml,
 * with each stored field under a key spelt like the field. Only ids, names, flags and file names
 * are stored. The VTK pointers, the image frame pointer lists and data_arrays are never written,
 * and after read they stay null or empty.
 */
#include "TVFPdgeInfo.h"

#include "TVszXml.h"

void TVFPdgeInfo::appendTo(QDomElement& item) const
{
    TVszXml::appendInt(item, QStringLiteral("obj_id"), obj_id);
    TVszXml::appendString(item, QStringLiteral("name"), name);
    TVszXml::appendBool(item, QStringLiteral("visibility"), visibility);
    TVszXml::appendString(item, QStringLiteral("model_pd_file_name"), model_pd_file_name);
    TVszXml::appendString(item, QStringLiteral("model_prop_file_name"), model_prop_file_name);
    // The texture is stored as an int id like obj_id, while the model's poly data, property and
    // marker are stored by file name.
    TVszXml::appendInt(item, QStringLiteral("model_texture_obj_id"), model_texture_obj_id);
    TVszXml::appendBool(item, QStringLiteral("model_visibility"), model_visibility);
    TVszXml::appendString(item, QStringLiteral("marker_pd_file_name"), marker_pd_file_name);
    // The four image frame name lists are written one after another, and nothing here compares
    // their lengths with each other or with image_frame_texture_obj_ids.
    TVszXml::appendStringList(item, QStringLiteral("image_frame_pd_file_names"),
                              image_frame_pd_file_names);
    TVszXml::appendStringList(item, QStringLiteral("image_frame_k_file_names"),
                              image_frame_k_file_names);
    TVszXml::appendStringList(item, QStringLiteral("image_frame_rt_file_names"),
                              image_frame_rt_file_names);
    TVszXml::appendStringList(item, QStringLiteral("image_frame_prop_file_names"),
                              image_frame_prop_file_names);
    TVszXml::appendIntList(item, QStringLiteral("image_frame_texture_obj_ids"),
                           image_frame_texture_obj_ids);
    TVszXml::appendBool(item, QStringLiteral("image_frame_visibility"), image_frame_visibility);
    TVszXml::appendStringMap(item, QStringLiteral("data_array_file_names"), data_array_file_names);
}

// Each key is read on its own, so a record lacking one key still loads every other field, and only
// that one takes its default.
TVFPdgeInfo TVFPdgeInfo::read(const QDomElement& item)
{
    TVFPdgeInfo info;
    info.obj_id = TVszXml::readInt(item, QStringLiteral("obj_id"), 0);
    info.name = TVszXml::readString(item, QStringLiteral("name"), QString());
    info.visibility = TVszXml::readBool(item, QStringLiteral("visibility"), false);
    info.model_pd_file_name =
        TVszXml::readString(item, QStringLiteral("model_pd_file_name"), QString());
    info.model_prop_file_name =
        TVszXml::readString(item, QStringLiteral("model_prop_file_name"), QString());
    info.model_texture_obj_id = TVszXml::readInt(item, QStringLiteral("model_texture_obj_id"), 0);
    info.model_visibility = TVszXml::readBool(item, QStringLiteral("model_visibility"), false);
    info.marker_pd_file_name =
        TVszXml::readString(item, QStringLiteral("marker_pd_file_name"), QString());
    // The lists come back exactly as stored, one by one. Index i in two of them refers to the same
    // frame only if the record was written with the lists kept aligned.
    info.image_frame_pd_file_names =
        TVszXml::readStringList(item, QStringLiteral("image_frame_pd_file_names"));
    info.image_frame_k_file_names =
        TVszXml::readStringList(item, QStringLiteral("image_frame_k_file_names"));
    info.image_frame_rt_file_names =
        TVszXml::readStringList(item, QStringLiteral("image_frame_rt_file_names"));
    info.image_frame_prop_file_names =
        TVszXml::readStringList(item, QStringLiteral("image_frame_prop_file_names"));
    info.image_frame_texture_obj_ids =
        TVszXml::readIntList(item, QStringLiteral("image_frame_texture_obj_ids"));
    info.image_frame_visibility =
        TVszXml::readBool(item, QStringLiteral("image_frame_visibility"), false);
    info.data_array_file_names =
        TVszXml::readStringMap(item, QStringLiteral("data_array_file_names"));
    return info;
}
