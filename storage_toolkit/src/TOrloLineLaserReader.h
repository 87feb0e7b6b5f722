#ifndef TORLOLINELASERREADER_H
#define TORLOLINELASERREADER_H

#include "TVelaReader.h"

#include <QList>

#include <vtkObject.h>
#include <vtkSmartPointer.h>

class TVDPolyDataGroupElement;

// Reads every scan file ("scan_????.txt") of the folder in which the chosen file
// lies into one new document: one model per scan file with its points, the pose of
// each record ("model_ctw") and each point's record index ("ctw_indices"), and the
// marker points of "markers_????.xyz" beside it.
class TOrloLineLaserReader : public TVelaReader
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "23")

public:
    explicit TOrloLineLaserReader(QObject* parent = nullptr);
    ~TOrloLineLaserReader() override;

    QStringList getFileFilters() override;
    QStringList getFileDescriptions() override;
    // By the file's own name (not its folders): "scan_" with four digits and ".txt".
    bool canRead(const QString& fileName) override;
    // Null, with a warning, when no scan file of the folder gave a model.
    TVelaDocument* read(const QString& fileName) override;

    // Parses one scan file into element; false (element untouched) when the file
    // cannot be opened, a record is cut short, or it holds no point. doc is unused.
    bool readScanFile(TVelaDocument* doc, TVDPolyDataGroupElement* element, const QString& path);

private:
    TVelaDocument* readFolder(const QString& fileName);
    void readMarkers(TVDPolyDataGroupElement* element, const QString& markerPath);

    // VTK objects made during a read, kept until the document holds them itself.
    QList<vtkSmartPointer<vtkObject>> heldObjects;
};

#endif
