#ifndef FIXTUREBUILDER_H
#define FIXTUREBUILDER_H

#include "TVDImageDataGroupElement.h"
#include "TVDPolyDataGroupElement.h"

#include <QString>

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkImageData;
class vtkPolyData;
class vtkProperty;
class vtkSelection;

// Small VTK data and document elements for tests. The builder keeps one reference
// on everything it creates until it is destroyed, so an object held by one stored
// element has GetReferenceCount() == 2.
class FixtureBuilder
{
public:
    // numPoints points on the x axis (0, 1, 2, ...), one vertex cell each.
    vtkPolyData* polyData(int numPoints = 3);
    // An RGB unsigned-char image.
    vtkImageData* imageData(int width = 2, int height = 2);
    vtkProperty* property();
    // A point-index selection of point 0.
    vtkSelection* selection();
    // A model (id 0) with its own poly data and property.
    TVDPolyDataGroupElement model(const QString& name = "model", int numPoints = 3);
    // An image (id 0) with its own image data and no texture yet.
    TVDImageDataGroupElement image(const QString& name = "image");

    // Keeps obj (whose own reference the caller hands over) alive with the builder.
    template <typename T> T* adopt(T* obj)
    {
        kept.push_back(obj);
        obj->Delete();
        return obj;
    }

private:
    std::vector<vtkSmartPointer<vtkObject>> kept;
};

#endif
