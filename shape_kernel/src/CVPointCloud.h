#ifndef CVPOINTCLOUD_H
#define CVPOINTCLOUD_H

#include "CVObject.h"

#include <vtkMatrix4x4.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkPolyData;

// The pair filter's working copy of one point set: float points and normals, their
// bounding box as stored, and the rigid transform found for them so far.
class CVPointCloud : public CVObject
{
public:
    struct Element
    {
        float point[3];
        float normal[3];
    };

    CVPointCloud();

    void Reset() override;
    void Clear() override;
    void ComputeBounds() override;

    // One element per point of poly (which must have a points object). The point
    // data's normals are taken only when they have one 3-component tuple per point;
    // otherwise every normal is (0, 0, 1). The transform starts as the identity.
    void BuildFrom(vtkPolyData* poly);

    // The element's point mapped by the transform as a position.
    void TransformedPoint(int index, float out[3]) const;

    float minCorner[3];
    float maxCorner[3];
    vtkSmartPointer<vtkMatrix4x4> transform;
    int count = 0;
    std::vector<Element> elements;
};

#endif
