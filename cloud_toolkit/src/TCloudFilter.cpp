/*
 * Shared helpers for the cloud toolkit's filters, built on TToolkitFilter's parameter rows in
 * paramSet. The read methods fill rows 0 and 1 from the document before a run. executeFilter code
 * then reads those rows through paramPdge and reads the settings rows by index, so the order in
 * which a constructor adds rows fixes the indexes used here. alignPointToPoint gives rows 0 and 1
 * to the ICP kernel and hands its matrix to moveByMatrix. findHoleFaces reads rows 0 to 2, and
 * appendCellSelectionResult pushes a new parameter onto outputResults.
 */
#include "TCloudFilter.h"

#include "TVelaDocument.h"
#include "TVelaParameter.h"
#include "VTKUtil.h"
#include "vtkMeshHoleFindFilter.h"
#include "vtkPclICPAlignmentFilter.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <vtkIdTypeArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkTransform.h>

#include <cmath>

TCloudFilter::TCloudFilter(QObject* parent) : TToolkitFilter(parent) {}

QString TCloudFilter::text(const char* source) const
{
    // metaObject() is virtual, so the context is the class name of the most derived class
    // declaring Q_OBJECT, and each filter's own translations apply.
    return QCoreApplication::translate(metaObject()->className(), source);
}

void TCloudFilter::addInputModelParam()
{
    addModelParam("InputPolyData", text("InputPolyData"), text("InputPolyData"));
}

bool TCloudFilter::readActiveModelWithNormals(TVelaDocument* doc, bool requireVisible)
{
    // A null document fails before any check runs, and no message is shown.
    if (!doc || !checkEnvActivePdge(doc, requireVisible))
        return false;
    const TVDPolyDataGroupElement active = createParamValActivePdge(doc);
    // A missing poly data counts the same as missing normals and gets the same box.
    if (!active.modelPolyData || !active.modelPolyData->GetPointData()->GetNormals())
    {
        QMessageBox::information(nullptr, name,
                                 text("Active polygonal mesh has no normals for points. Calculate "
                                      "point normals first."),
                                 QMessageBox::Ok);
        return false;
    }
    // Row 0 is filled only once both checks have passed.
    paramSet[0]->setParamValPdge(active);
    return true;
}

bool TCloudFilter::readActiveAndOtherVisibleModel(TVelaDocument* doc)
{
    if (!doc || !checkEnvVisiblePdgeList(doc, 2, 2, true, false, false))
        return false;
    const QList<TVDPolyDataGroupElement> visible = createParamValVisiblePdgeList(doc);
    const int activeId = doc->getActivePdgeObjId();
    // The list is read at 0 and 1, so this needs the check above to have admitted exactly two
    // models. When entry 0 is not the active one, entry 1 is taken as active.
    const int active = visible[0].objId == activeId ? 0 : 1;
    paramSet[0]->setParamValPdge(visible[active]);
    paramSet[1]->setParamValPdge(visible[1 - active]);
    return true;
}

void TCloudFilter::addPointToPointSettings(double leafSize, int iterations, double distance,
                                           int samples)
{
    // The rows are added in this order, which alignPointToPoint reads as first, first + 1, first +
    // 2 and first + 3.
    addParam("LeafSize", text("LeafSize"), text("LeafSize (desc)"), TVP_DOUBLE, leafSize)
        .doubleLineEdit(0.001, 100.0);
    addParam("MaximumIterations", text("MaximumIterations"), text("MaximumIterations (desc)"),
             TVP_INT, iterations)
        .intLineEdit(100, 10000);
    addParam("MaxCorrespondenceDistance", text("MaxCorrespondenceDistance"),
             text("MaxCorrespondenceDistance (desc)"), TVP_DOUBLE, distance)
        .doubleLineEdit(0.01, 100.0);
    addParam("MaximumSamples", text("MaximumSamples"), text("MaximumSamples (desc)"), TVP_INT,
             samples)
        .intLineEdit(100, 1000000);
}

bool TCloudFilter::alignPointToPoint(int first, TVDPolyDataGroupElement& moved,
                                     const char* function)
{
    // Row 0 is the moving model and row 1 the fixed target.
    const TVDPolyDataGroupElement source = paramPdge(0);
    vtkNew<vtkPclICPAlignmentFilter> icp;
    icp->SetInputData(source.modelPolyData);
    icp->SetTarget(paramPdge(1).modelPolyData);
    // For example, with the two model rows at 0 and 1 and these settings added after them, first
    // is 2 and the settings come from rows 2 to 5.
    icp->SetLeafSize(paramSet[first]->getParamValDouble());
    icp->SetMaximumIterations(paramSet[first + 1]->getParamValInt());
    icp->SetMaxCorrespondenceDistance(paramSet[first + 2]->getParamValDouble());
    icp->SetMaximumSamples(paramSet[first + 3]->getParamValInt());
    if (!updateAlgorithm(icp, function))
        return false;
    // No matrix is taken when the kernel's update failed.
    return moveByMatrix(source, icp->GetAlignMatrix(), moved, function);
}

bool TCloudFilter::moveByMatrix(const TVDPolyDataGroupElement& source, vtkMatrix4x4* matrix,
                                TVDPolyDataGroupElement& moved, const char* function)
{
    bool finite = matrix != nullptr;
    // Element i is at row i / 4, column i % 4, so i = 6 is row 1, column 2. The loop stops at the
    // first non-finite value, and a null matrix skips it entirely.
    for (int i = 0; finite && i < 16; ++i)
        finite = std::isfinite(matrix->GetElement(i / 4, i % 4));
    if (!finite)
    {
        qWarning("%s(): the alignment gave no usable matrix, no result.", function);
        return false;
    }
    vtkNew<vtkTransform> transform;
    // Identity followed by Concatenate leaves the transform equal to the matrix.
    transform->Identity();
    transform->Concatenate(matrix);
    // moved starts as the whole source element; only its geometry and selection are changed after
    // this.
    moved = source;
    VTKUtil::applyTransformToPdge(&moved, transform, &vtkObjects);
    // The source's selection is dropped, so the moved result carries none.
    moved.modelSelection = nullptr;
    return true;
}

vtkPolyData* TCloudFilter::findHoleFaces(const char* function)
{
    vtkPolyData* reference = paramPdge(1).modelPolyData;
    // An empty reference stops here, before the hole finder runs.
    if (!reference || reference->GetNumberOfPoints() < 1)
    {
        qWarning("%s(): the reference model has no points, no result.", function);
        return nullptr;
    }
    vtkNew<vtkMeshHoleFindFilter> finder;
    // Port 0 takes row 0's mesh and port 1 the reference points, and row 2 gives the threshold.
    finder->SetInputData(0, paramPdge(0).modelPolyData);
    finder->SetInputData(1, reference);
    finder->SetholeThreshold(paramSet[2]->getParamValInt());
    if (!updateAlgorithm(finder, function))
        return nullptr;
    vtkPolyData* faces = copyOutput(finder);
    return hasResultPoints(faces, function) ? faces : nullptr;
}

void TCloudFilter::appendCellSelectionResult(vtkPolyData* mesh, vtkIdTypeArray* cells)
{
    vtkNew<vtkSelection> selection;
    // The selection goes to registerVtkObject because the local vtkNew drops its own reference on
    // return.
    registerVtkObject(selection);
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(vtkSelectionNode::CELL);
    node->SetContentType(vtkSelectionNode::INDICES);
    // The indices are cell ids of mesh.
    node->SetSelectionList(cells);
    selection->AddNode(node);
    auto* result = new TVelaParameter;
    result->setParamType(TVP_PDGE);
    // The result keeps row 0's element, apart from the geometry mesh and the new selection.
    result->setParamValPdge(createParamValPdge(paramPdge(0), mesh, selection));
    outputResults.append(result);
}
