/*
 * Builds small VTK objects for tests and bundles them into document group elements. polyData lays
 * points along the x axis, each with its own vertex cell. imageData fills an RGB image with a
 * repeating byte pattern, and selection selects point index 0. Every object made with New() goes
 * through adopt before it is returned. model and image fill a named element by calling polyData,
 * property and imageData.
 */
#include "FixtureBuilder.h"

#include <vtkCellArray.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

vtkPolyData* FixtureBuilder::polyData(int numPoints)
{
    vtkNew<vtkPoints> points;
    vtkNew<vtkCellArray> verts;
    for (vtkIdType i = 0; i < numPoints; ++i)
    {
        points->InsertNextPoint(static_cast<double>(i), 0.0, 0.0);
        // InsertNextCell reads the id through a pointer, so point i gets vertex cell i. With
        // numPoints of zero or less, both arrays stay empty.
        verts->InsertNextCell(1, &i);
    }
    vtkPolyData* pd = adopt(vtkPolyData::New());
    pd->SetPoints(points);
    pd->SetVerts(verts);
    return pd;
}

vtkImageData* FixtureBuilder::imageData(int width, int height)
{
    vtkImageData* image = adopt(vtkImageData::New());
    image->SetDimensions(width, height, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    auto* p = static_cast<unsigned char*>(image->GetScalarPointer());
    for (int i = 0; i < width * height * 3; ++i)
        p[i] = static_cast<unsigned char>(i * 37);
    return image;
}

vtkProperty* FixtureBuilder::property()
{
    return adopt(vtkProperty::New());
}

vtkSelection* FixtureBuilder::selection()
{
    vtkNew<vtkIdTypeArray> ids;
    ids->InsertNextValue(0);
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(vtkSelectionNode::POINT);
    node->SetContentType(vtkSelectionNode::INDICES);
    node->SetSelectionList(ids);
    vtkSelection* selection = adopt(vtkSelection::New());
    selection->AddNode(node);
    return selection;
}

TVDPolyDataGroupElement FixtureBuilder::model(const QString& name, int numPoints)
{
    TVDPolyDataGroupElement e;
    e.name = name;
    e.modelPolyData = polyData(numPoints);
    e.modelProperty = property();
    return e;
}

TVDImageDataGroupElement FixtureBuilder::image(const QString& name)
{
    TVDImageDataGroupElement e;
    e.name = name;
    e.mainImageData = imageData();
    return e;
}
