#ifndef TVSZWRITER_H
#define TVSZWRITER_H

#include "TVelaWriter.h"

class QuaZip;
class TVsxmlFile;
class TVFVtkObjectInfo;

// Saves a whole document as a document archive (".vsz"): a zip holding the XML
// manifest and one member per VTK object the elements refer to.
class TVszWriter : public TVelaWriter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    explicit TVszWriter(QObject* parent = nullptr);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    // Every document can be archived, also an empty one.
    bool checkDocument(QWidget* parent, const TVelaDocument* doc, QString& reason) override;
    bool canWrite(const QString& fileName) override;
    // False when the archive could not be written completely; the file that was at
    // fileName before is then left as it was.
    bool write(const QString& fileName, const TVelaDocument* doc) override;

    // Writes the zip under a temporary name next to archive and moves it over
    // archive only when every member was written.
    bool save(const QString& archive, const TVsxmlFile& manifest) const;
    // Writes one member into the open zip.
    bool saveVtkObjectInfo(const TVFVtkObjectInfo& entry, QuaZip* zip) const;
};

#endif
