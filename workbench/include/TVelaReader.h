#ifndef TVELAREADER_H
#define TVELAREADER_H

#include "workbench_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TVelaDocument;

// Base of the file readers that toolkits offer. The host lists the formats, picks a
// reader by file name and reads the file into a new document.
class WORKBENCH_EXPORT TVelaReader : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "999")

public:
    explicit TVelaReader(QObject* parent = nullptr);
    ~TVelaReader() override;

    // File-name patterns such as "*.obj", one per format.
    virtual QStringList getFileFilters() = 0;
    // One description per pattern, in the same order.
    virtual QStringList getFileDescriptions() = 0;
    // By the file name's extension, ignoring letter case.
    virtual bool canRead(const QString& fileName) = 0;
    // A new document owned by the caller; null when reading failed.
    virtual TVelaDocument* read(const QString& fileName) = 0;

    // False, with the warning every reader gives for it, when fileName is missing, a
    // folder or not readable: such a file is not "malformed", it was never read.
    static bool openableForReading(const char* function, const QString& fileName);
};

#endif
