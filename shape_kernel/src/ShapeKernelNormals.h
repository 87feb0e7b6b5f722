#ifndef SHAPEKERNELNORMALS_H
#define SHAPEKERNELNORMALS_H

#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkSmartPointer.h>

// Normals handling shared by the kernel's normal filters. Every normals array the
// kernel makes is float, 3 components, named "Normals": VTK's append filter drops
// normals whose names or types differ between its inputs.
namespace ShapeKernelNormals
{

// Normals can be read per point only when they have 3 components and one tuple per point.
inline bool matchPoints(vtkDataArray* normals, vtkIdType numberOfPoints)
{
    return normals && normals->GetNumberOfComponents() == 3 &&
           normals->GetNumberOfTuples() == numberOfPoints;
}

inline vtkSmartPointer<vtkFloatArray> makeArray(vtkIdType numberOfTuples)
{
    auto normals = vtkSmartPointer<vtkFloatArray>::New();
    normals->SetNumberOfComponents(3);
    normals->SetNumberOfTuples(numberOfTuples);
    normals->SetName("Normals");
    return normals;
}

// The copy is converted to float; the name is set after the copy, which carries the source's.
inline vtkSmartPointer<vtkFloatArray> copyAsFloat(vtkDataArray* source)
{
    auto normals = vtkSmartPointer<vtkFloatArray>::New();
    normals->DeepCopy(source);
    normals->SetName("Normals");
    return normals;
}

} // namespace ShapeKernelNormals

#endif
