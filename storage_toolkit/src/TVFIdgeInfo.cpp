/*
 * Moves one image element's manifest record between its fields and an XML item through TVszXml,
 * under the same five keys both ways; main_id is never written and stays null after read.
 */
#include "TVFIdgeInfo.h"

#include "TVszXml.h"

void TVFIdgeInfo::appendTo(QDomElement& item) const
{
    TVszXml::appendInt(item, QStringLiteral("obj_id"), obj_id);
    TVszXml::appendString(item, QStringLiteral("name"), name);
    TVszXml::appendBool(item, QStringLiteral("visibility"), visibility);
    TVszXml::appendString(item, QStringLiteral("main_id_file_name"), main_id_file_name);
    TVszXml::appendBool(item, QStringLiteral("main_visibility"), main_visibility);
}

// Each key here must match the spelling used in appendTo, or that field always reads back as its
// default.
TVFIdgeInfo TVFIdgeInfo::read(const QDomElement& item)
{
    TVFIdgeInfo info;
    info.obj_id = TVszXml::readInt(item, QStringLiteral("obj_id"), 0);
    info.name = TVszXml::readString(item, QStringLiteral("name"), QString());
    info.visibility = TVszXml::readBool(item, QStringLiteral("visibility"), false);
    info.main_id_file_name =
        TVszXml::readString(item, QStringLiteral("main_id_file_name"), QString());
    info.main_visibility = TVszXml::readBool(item, QStringLiteral("main_visibility"), false);
    return info;
}
