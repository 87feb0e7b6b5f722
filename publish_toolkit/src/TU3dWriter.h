#ifndef TU3DWRITER_H
#define TU3DWRITER_H

#include "TVelaWriter.h"

// Writes the document's active model (mesh or point set, with its display
// property) as a Universal 3D file through the vtkMeshPublisher exporter.
class TU3dWriter : public TVelaWriter
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "22")

public:
    explicit TU3dWriter(QObject* parent = nullptr);

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    bool checkDocument(QWidget* parent, const TVelaDocument* doc, QString& reason) override;
    bool canWrite(const QString& fileName) override;
    // The exporter is given fileName less its last 4 characters (the ".u3d" of the
    // file filter). False when the exporter failed or no X display is reachable.
    bool write(const QString& fileName, const TVelaDocument* doc) override;
};

#endif
