/*
 * Holds one model entry: its geometry, selection, property, marker and image-frame lists as raw
 * VTK pointers, plus texture ids that refer to images by number rather than by reference. Copies
 * are memberwise, so they share those pointers without taking references. registerAllVtkObjects
 * and unregisterAllVtkObjects visit the same members and lists, so each register call by an owner
 * must be matched by one unregister call on an element holding the same pointers.
 */
#include "TVDPolyDataGroupElement.h"

#include <vtkDataArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>

namespace
{
// Register with a null owner adds one plain reference count.
template <typename T> void registerIfSet(T* obj)
{
    if (obj)
        obj->Register(nullptr);
}

template <typename T> void unregisterIfSet(T* obj)
{
    if (obj)
        obj->UnRegister(nullptr);
}
} // namespace

TVDPolyDataGroupElement::TVDPolyDataGroupElement()
    : objId(0), lockFlag(false), visibility(true), modelPolyData(nullptr), modelSelection(nullptr),
      modelProperty(nullptr), modelTextureObjId(0), modelVisibility(true), markerPolyData(nullptr),
      imageFrameVisibility(false)
{
}

TVDPolyDataGroupElement::TVDPolyDataGroupElement(const TVDPolyDataGroupElement& other) = default;
TVDPolyDataGroupElement&
TVDPolyDataGroupElement::operator=(const TVDPolyDataGroupElement& other) = default;
TVDPolyDataGroupElement::~TVDPolyDataGroupElement() = default;

// Null entries are skipped everywhere: files read later can hold gaps.
void TVDPolyDataGroupElement::registerAllVtkObjects() const
{
    registerIfSet(modelPolyData);
    registerIfSet(modelSelection);
    registerIfSet(modelProperty);
    registerIfSet(markerPolyData);
    // Every entry of each list is counted, so an object listed twice gains two references and
    // loses two on unregister.
    for (vtkPolyData* pd : imageFramePolyDatas)
        registerIfSet(pd);
    for (vtkMatrix4x4* k : imageFrameKs)
        registerIfSet(k);
    for (vtkMatrix4x4* rt : imageFrameRTs)
        registerIfSet(rt);
    for (vtkProperty* p : imageFrameProperties)
        registerIfSet(p);
    for (vtkDataArray* a : dataArrays)
        registerIfSet(a);
}

void TVDPolyDataGroupElement::unregisterAllVtkObjects() const
{
    unregisterIfSet(modelPolyData);
    unregisterIfSet(modelSelection);
    unregisterIfSet(modelProperty);
    unregisterIfSet(markerPolyData);
    for (vtkPolyData* pd : imageFramePolyDatas)
        unregisterIfSet(pd);
    for (vtkMatrix4x4* k : imageFrameKs)
        unregisterIfSet(k);
    for (vtkMatrix4x4* rt : imageFrameRTs)
        unregisterIfSet(rt);
    for (vtkProperty* p : imageFrameProperties)
        unregisterIfSet(p);
    for (vtkDataArray* a : dataArrays)
        unregisterIfSet(a);
}
