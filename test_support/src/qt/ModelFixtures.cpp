/*
 * Helpers for test models. model wraps poly data in a visible, named element with a fresh
 * property. transformed returns a shallow copy of the output of a transform filter. rigidMotion
 * builds a transform that rotates and then translates.
 */
#include "ModelFixtures.h"

#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <vector>

namespace ModelFixtures
{
TVDPolyDataGroupElement model(const QString& name, vtkPolyData* pd)
{
    TVDPolyDataGroupElement e;
    e.name = name;
    e.visibility = true;
    e.modelPolyData = pd;
    // The document registers what it stores; these references last the program.
    static std::vector<vtkSmartPointer<vtkProperty>> properties;
    properties.push_back(vtkSmartPointer<vtkProperty>::New());
    e.modelProperty = properties.back();
    return e;
}

vtkSmartPointer<vtkPolyData> transformed(vtkPolyData* pd, vtkAbstractTransform* t)
{
    vtkNew<vtkTransformPolyDataFilter> filter;
    filter->SetInputData(pd);
    filter->SetTransform(t);
    filter->Update();
    auto result = vtkSmartPointer<vtkPolyData>::New();
    // The shallow copy keeps the output's arrays alive after the filter is destroyed on return.
    result->ShallowCopy(filter->GetOutput());
    return result;
}

vtkSmartPointer<vtkTransform> rigidMotion(double angle, double ax, double ay, double az, double tx,
                                          double ty, double tz)
{
    auto t = vtkSmartPointer<vtkTransform>::New();
    // PostMultiply applies operations in call order, so points are rotated first and translated
    // after.
    t->PostMultiply();
    t->RotateWXYZ(angle, ax, ay, az);
    t->Translate(tx, ty, tz);
    return t;
}
} // namespace ModelFixtures
