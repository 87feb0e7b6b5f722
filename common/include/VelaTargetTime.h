#ifndef VELATARGETTIME_H
#define VELATARGETTIME_H

#include <vtkObject.h>

#include <algorithm>

// Filters that align their input onto a Target held outside the pipeline: a target
// changed in place must make the filter run again, so its modification time counts
// as the filter's own.
inline vtkMTimeType withTargetTime(vtkMTimeType filterTime, vtkObject* target)
{
    return target ? std::max(filterTime, target->GetMTime()) : filterTime;
}

#endif
