#ifndef TOBJWRITER_H
#define TOBJWRITER_H

#include "TVelaWriter.h"

// Exports the document's active model with its display property through VTK's
// OBJ scene exporter: "<prefix>.obj" with the geometry and "<prefix>.mtl" with the
// material. Renders off screen.
class TObjWriter : public TVelaWriter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "20")

public:
    explicit TObjWriter(QObject* parent = nullptr);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    bool checkDocument(QWidget* parent, const TVelaDocument* doc, QString& reason) override;
    bool canWrite(const QString& fileName) override;
    // False when the exporter reported an error or "<prefix>.obj" is missing after.
    bool write(const QString& fileName, const TVelaDocument* doc) override;
};

#endif
