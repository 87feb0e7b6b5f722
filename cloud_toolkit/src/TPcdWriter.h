#ifndef TPCDWRITER_H
#define TPCDWRITER_H

#include "TVelaWriter.h"

// Writes the document's active model to a PCD file.
class TPcdWriter : public TVelaWriter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "21")

public:
    explicit TPcdWriter(QObject* parent);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    bool checkDocument(QWidget* parent, const TVelaDocument* doc, QString& reason) override;
    bool canWrite(const QString& fileName) override;
    // False, writing nothing, without an active model; false when the kernel writer
    // reported an error or left no file.
    bool write(const QString& fileName, const TVelaDocument* doc) override;
};

#endif
