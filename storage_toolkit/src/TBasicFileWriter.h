#ifndef TBASICFILEWRITER_H
#define TBASICFILEWRITER_H

#include "TVelaWriter.h"

// Writes the document's active model to one file of the VTK family: legacy VTK,
// XML poly data, STL, PLY or x y z points.
class TBasicFileWriter : public TVelaWriter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    explicit TBasicFileWriter(QObject* parent = nullptr);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    bool checkDocument(QWidget* parent, const TVelaDocument* doc, QString& reason) override;
    bool canWrite(const QString& fileName) override;
    // False when nothing valid was written: unknown format, no active model, a VTK
    // error, no file afterwards, or an STL file asked of a model without polygons.
    bool write(const QString& fileName, const TVelaDocument* doc) override;
};

#endif
