#ifndef TPCDREADER_H
#define TPCDREADER_H

#include "TVelaReader.h"

// Reads a PCD file into a new document with one model named after the file.
class TPcdReader : public TVelaReader
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "21")

public:
    explicit TPcdReader(QObject* parent);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    bool canRead(const QString& fileName) override;
    // Null when the file is missing, empty, damaged or no PCD file; a valid file of
    // no points gives one model without points.
    TVelaDocument* read(const QString& fileName) override;
};

#endif
