#ifndef VTKPOINTSETCONSISTENTNORMALORIENTATION_H
#define VTKPOINTSETCONSISTENTNORMALORIENTATION_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>
#include <vtkTimeStamp.h>

#include <queue>
#include <vector>

class vtkFloatArray;
class vtkKdTree;
class vtkPoints;

// Makes the point normals of a point cloud consistent: the first point of each
// connected group is turned towards a view point beyond the maximum corner of the
// bounding box, and its orientation spreads over nearest neighbours, most similar
// normals first. Neighbours whose normals are nearly perpendicular are not linked.
class SHAPEKERNEL_EXPORT vtkPointSetConsistentNormalOrientation : public vtkPolyDataAlgorithm
{
public:
    static vtkPointSetConsistentNormalOrientation* New();
    vtkTypeMacro(vtkPointSetConsistentNormalOrientation, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // k of the nearest-neighbour queries; the queried point itself is among the k.
    vtkSetClampMacro(NumberOfNeighbors, unsigned int, 1, VTK_INT_MAX);
    vtkGetMacro(NumberOfNeighbors, unsigned int);

    // Neighbour search over the input points; one is made when none is set. The tree
    // is (re)built from the input points whenever they differ from the ones it holds.
    void SetKdTree(vtkKdTree* tree);
    vtkGetObjectMacro(KdTree, vtkKdTree);

protected:
    vtkPointSetConsistentNormalOrientation();
    ~vtkPointSetConsistentNormalOrientation() override;

    // One link of the propagation queue: the target takes the source's orientation.
    struct WeightedTargetVector
    {
        double sourcePoint[3];
        int sourceId;
        double targetPoint[3];
        int targetId;
        double weight;
        bool operator<(const WeightedTargetVector& other) const { return weight < other.weight; }
    };
    using TargetQueue = std::priority_queue<WeightedTargetVector>;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    void SetViewPoint(const double bounds[6]);
    void PropagateNeighborsToBuffer(const double x[3], int sourceId, vtkFloatArray* normals,
                                    const std::vector<char>& visited, TargetQueue& queue);

    unsigned int NumberOfNeighbors = 10;
    double ViewPoint[3] = {0.0, 0.0, 0.0};
    vtkKdTree* KdTree = nullptr;

private:
    void UpdateKdTree(vtkPoints* points);

    vtkPoints* TreePoints = nullptr; // what the tree was last built from (not owned)
    vtkTimeStamp TreeBuildTime;

    vtkPointSetConsistentNormalOrientation(const vtkPointSetConsistentNormalOrientation&) = delete;
    void operator=(const vtkPointSetConsistentNormalOrientation&) = delete;
};

#endif
