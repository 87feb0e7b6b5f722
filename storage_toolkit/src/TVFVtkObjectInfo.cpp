/*
 * Gives a manifest member entry its XML form and reads it back, and sets the byte order and double
 * width that binary members use; read falls back to an empty name and UnknownType when a key is
 * missing.
 */
#include "TVFVtkObjectInfo.h"

#include "TVszXml.h"

void TVFVtkObjectInfo::prepareBinaryStream(QDataStream& stream)
{
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

void TVFVtkObjectInfo::appendTo(QDomElement& item) const
{
    TVszXml::appendString(item, QStringLiteral("file_name"), file_name);
    TVszXml::appendInt(item, QStringLiteral("file_type"), file_type);
}

TVFVtkObjectInfo TVFVtkObjectInfo::read(const QDomElement& item)
{
    TVFVtkObjectInfo info;
    info.file_name = TVszXml::readString(item, QStringLiteral("file_name"), QString());
    info.file_type = TVszXml::readInt(item, QStringLiteral("file_type"), UnknownType);
    return info;
}
