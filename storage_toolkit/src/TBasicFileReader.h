#ifndef TBASICFILEREADER_H
#define TBASICFILEREADER_H

#include "TVelaReader.h"

// Reads one file of the VTK family (legacy, XML, STL, PLY, x y z points and the
// legacy scan file ".vsf") into a new document with one model per data set.
class TBasicFileReader : public TVelaReader
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    explicit TBasicFileReader(QObject* parent = nullptr);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    bool canRead(const QString& fileName) override;
    // Null, with a warning naming the file, when the format is not known, the file
    // cannot be read, or it holds no points.
    TVelaDocument* read(const QString& fileName) override;
};

#endif
