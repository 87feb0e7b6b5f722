#ifndef TVSZREADER_H
#define TVSZREADER_H

#include "TVelaReader.h"

class QuaZip;
class TVsxmlFile;
class TVFVtkObjectInfo;

// Reads a document archive (".vsz"): the XML manifest and one zip member per VTK
// object, rebuilt into a new document with the stored ids, flags and textures.
class TVszReader : public TVelaReader
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    explicit TVszReader(QObject* parent = nullptr);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    bool canRead(const QString& fileName) override;
    // Null when the file is missing, is not a zip, or its manifest is missing or
    // broken; damaged members only leave holes in an otherwise sound document.
    TVelaDocument* read(const QString& fileName) override;

    // Reads the manifest and every member into manifest; false when the archive or
    // its manifest cannot be read.
    bool load(const QString& archive, TVsxmlFile* manifest) const;
    // Reads one member into the entry's object (null on failure).
    bool loadVtkObjectInfo(QuaZip* zip, TVFVtkObjectInfo* entry) const;

private:
    TVelaDocument* readArchive(const QString& fileName);
};

#endif
