#ifndef TVELAWRITER_H
#define TVELAWRITER_H

#include "workbench_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;
class TVelaDocument;

// Base of the file writers that toolkits offer. The host asks a writer whether it can
// write the document (and why not), then writes it to a file.
class WORKBENCH_EXPORT TVelaWriter : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "999")

public:
    explicit TVelaWriter(QObject* parent = nullptr);
    ~TVelaWriter() override;

    virtual QStringList getFileFilters() = 0;
    virtual QStringList getFileDescriptions() = 0;
    // False with a translated explanation in reason. parent is the host's widget for
    // anything the writer might show; the writers of the system do not use it.
    virtual bool checkDocument(QWidget* parent, const TVelaDocument* doc, QString& reason) = 0;
    // By the file name's extension, ignoring letter case.
    virtual bool canWrite(const QString& fileName) = 0;
    // True when the file was written.
    virtual bool write(const QString& fileName, const TVelaDocument* doc) = 0;
};

#endif
