#ifndef VTKUTIL_H
#define VTKUTIL_H

#include "workbench_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

class QWidget;
class TVDPolyDataGroupElement;
class TVelaDocument;
class vtkAbstractPointLocator;
class vtkAbstractTransform;
class vtkDataObject;
class vtkIdTypeArray;
class vtkMatrix4x4;
class vtkObjectBase;
class vtkPoints;
class vtkPointSet;
class vtkPolyData;
class vtkProp3D;
class vtkProperty;
class vtkRenderer;
class vtkSelection;

// Static helpers shared by the toolkits: file I/O by extension, selections and
// transforms on models, default display properties and property-page formatting.
class WORKBENCH_EXPORT VTKUtil
{
public:
    VTKUtil() = delete;

    // Runs a filter by class id on the document: parameters from the document,
    // optional settings dialog, execution, undo point, results into the document.
    static void runFilter(const QString& classId, TVelaDocument* doc, bool showDialog,
                          QWidget* parent, bool replacing);

    // Display properties: the next colour of the model (or marker) palette.
    static void updatePropertyOfPolyDataInDefault(vtkPolyData* pd, vtkProperty* prop);
    static void updatePropertyOfMarkerPolyData(vtkPolyData* pd, vtkProperty* prop);
    // vtkProperty::DeepCopy that also takes references on the copied textures:
    // VTK 9.1's copies the texture map without them, and the copy's destructor
    // then releases textures it never held. Every property copy goes through here.
    static void deepCopyProperty(vtkProperty* dst, vtkProperty* src);

    // Files, chosen by extension (letter case ignored). A returned object carries one
    // reference that belongs to the caller; null when nothing could be read.
    static vtkDataObject* readGeneralDataObjectFile(const char* path);
    // True only when the writer reported no error and the file exists afterwards.
    static bool writeGeneralDataObjectFile(vtkDataObject* obj, const char* path);
    // Writes poly data or the poly-data blocks of a multi-block set as Wavefront OBJ
    // (path without its last four characters + ".obj" and ".mtl"). Renders off screen.
    static bool writeOBJFile(vtkDataObject* obj, const char* path);

    // Selections: out becomes what sel selects in `in` (empty without a selection),
    // or its complement (a copy of `in` without a selection). `in` is left as it was.
    static void applySelectionToPolyData(vtkPolyData* in, vtkSelection* sel, vtkPolyData* out);
    static void applyInverseSelectionToPolyData(vtkPolyData* in, vtkSelection* sel,
                                                vtkPolyData* out);

    // Transforms the model (and marker) poly data of e. Each new poly data gets one
    // reference that is appended to `created`; the caller gives it back later.
    static void applyTransformToPdge(TVDPolyDataGroupElement* e, vtkAbstractTransform* t,
                                     QList<vtkObjectBase*>* created);
    static bool isIdentity(vtkMatrix4x4* m);

    // Gives every point of dest the point data of the nearest point of source; dest's
    // own arrays win. A given locator must already be built over source.
    static void copyPointDataByDistance(vtkPolyData* dest, vtkPolyData* source,
                                        vtkAbstractPointLocator* locator = nullptr);
    // out's points become the points of `in` listed by ids, in order (ids outside the
    // point range are skipped); no cells and no point data.
    static void extractPointsByIndices(vtkPointSet* in, vtkIdTypeArray* ids, vtkPointSet* out);

    // The first 3-D prop hit at 13 sample points of the rectangle; null when none.
    static vtkProp3D* pickPropWithinRect(int x0, int y0, int x1, int y1, vtkRenderer* renderer);

    // Fixed-point text with thousands separators; fewer decimals for larger values.
    static QString formatNumber(double v);
    static QString formatNumber(float v);
    static QStringList formatNumber(const double* values, int n);
    static QStringList formatNumber(const float* values, int n);

    static void printPointSetPoints(vtkPoints* points, int maxCount);
    static void printPointSetPoints(vtkPoints* points, vtkIdTypeArray* ids, int maxCount);

private:
    // Readers on any thread take colours: each takes its own entry.
    static std::atomic<unsigned int> modelColorCounter;
    static std::atomic<unsigned int> markerColorCounter;
};

#endif
