#ifndef TOBJREADER_H
#define TOBJREADER_H

#include "TVelaReader.h"

// Reads a Wavefront OBJ file into a new document as one model and, when a PNG,
// JPEG or BMP picture of the same base name lies beside it, one image element
// used as the model's texture.
class TObjReader : public TVelaReader
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "20")

public:
    explicit TObjReader(QObject* parent = nullptr);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    bool canRead(const QString& fileName) override;
    // Null, with a warning naming the file, when the OBJ file cannot be read or
    // holds no points. A texture that cannot be decoded is skipped with a warning.
    TVelaDocument* read(const QString& fileName) override;

private:
    TVelaDocument* readFile(const QString& fileName);
};

#endif
