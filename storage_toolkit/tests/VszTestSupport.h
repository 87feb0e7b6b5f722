#ifndef VSZTESTSUPPORT_H
#define VSZTESTSUPPORT_H

// Helpers of the document archive tests: the archive reader and writer created
// through the real plug-in, and zips built or taken apart member by member.

#include "StorageTestSupport.h"

#include "TVelaReader.h"
#include "TVelaWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <memory>

struct ZipMember
{
    QString name;
    QByteArray bytes;
    int method = 0;
};

// Writes a zip holding the members in order; false when QuaZip refused.
inline bool writeZip(const QString& path, const QList<ZipMember>& members)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const ZipMember& m : members)
    {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(m.name)))
            return false;
        file.write(m.bytes);
        file.close();
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

// The members of a zip in directory order (the order they were written in).
inline QList<ZipMember> readZip(const QString& path)
{
    QList<ZipMember> members;
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return members;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile())
    {
        ZipMember m;
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        m.name = info.name;
        m.method = info.method;
        QuaZipFile file(&zip);
        if (file.open(QIODevice::ReadOnly))
            m.bytes = file.readAll();
        members.append(m);
    }
    return members;
}

inline QStringList memberNames(const QList<ZipMember>& members)
{
    QStringList names;
    for (const ZipMember& m : members)
        names.append(m.name);
    return names;
}

inline QByteArray memberBytes(const QList<ZipMember>& members, const QString& name)
{
    for (const ZipMember& m : members)
        if (m.name == name)
            return m.bytes;
    return QByteArray();
}

inline std::unique_ptr<TVelaReader> vszReader()
{
    return createByClassId<TVelaReader>("TVszReader");
}

inline std::unique_ptr<TVelaWriter> vszWriter()
{
    return createByClassId<TVelaWriter>("TVszWriter");
}

inline std::unique_ptr<TVelaDocument> readVsz(const QString& path)
{
    std::unique_ptr<TVelaReader> reader = vszReader();
    return std::unique_ptr<TVelaDocument>(reader ? reader->read(path) : nullptr);
}

inline bool writeVsz(const QString& path, const TVelaDocument& doc)
{
    std::unique_ptr<TVelaWriter> writer = vszWriter();
    return writer && writer->write(path, &doc);
}

#endif
