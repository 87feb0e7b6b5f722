#ifndef PROCESSWIDESTATE_H
#define PROCESSWIDESTATE_H

// The one way in to the VTK classes that keep state shared between their instances or
// with the whole process. Each such object is made, run and destroyed while the
// process's one lock (ProcessLocaleGuard's) is held, so one of them works at a time,
// and the process locale is put back after each:
//     ProcessWideState::run<vtkPLYWriter>([&](vtkPLYWriter* writer) { ... });
// Nothing else makes these classes.
//
// The classes, and what they share:
// - vtkGenericDataObjectReader, vtkGenericDataObjectWriter and vtkSimplePointsWriter
//   (all vtkDataReader and vtkDataWriter subclasses): they open and close their files
//   through std::locale::global, which sets the C++ and the C library's locale of the
//   whole process.
// - vtkPLYReader and vtkPLYWriter: VTK's PLY library allocates through one heap for the
//   process, a file-scope pointer made when any file opens and freed when any closes,
//   so one file's close frees another's memory.
// - vtkRenderWindow, the off-screen window the OBJ and U3D exports render through (on
//   X11 a vtkXOpenGLRenderWindow): while it makes its GL context it sets Xlib's error
//   handler for the whole process and notes errors in file-scope flags. The exporters
//   that walk it (vtkOBJExporter, vtkMeshPublisher) run inside the same call, and
//   vtkMeshPublisher probes the X display under the same lock.
// - vtkOutputWindow, where every VTK message of the process goes: one object made on
//   first use, without a lock of its own. The system does not make it; the messages it
//   forwards (TVtkErrorWatch) reach it under the same lock.
//
// Read and found to keep nothing shared, so called directly and side by side:
// vtkSTLReader, vtkSTLWriter, vtkOBJReader, vtkXMLGenericDataObjectReader,
// vtkXMLDataSetWriter, vtkXMLMultiBlockDataWriter, vtkPNGReader, vtkPNGWriter,
// vtkJPEGReader, pcl::PCDReader and pcl::PCDWriter (their streams carry the classic
// locale of their own; PCL's console level is only read). What a writer keeps in its
// input, a cell array's cursor or the value ranges cached in an array, is kept in the
// export's own copy (TExportCopy.h).
// The system's own parsers and writers share nothing either.

#include "ProcessLocaleGuard.h"

#include <vtkNew.h>

#include <utility>

class ProcessWideState
{
public:
    // Makes a T, hands it to work and destroys it, all under the lock; returns what
    // work returns. Calls may nest.
    template <typename T, typename Work> static auto run(Work&& work)
    {
        const ProcessLocaleGuard processWide;
        vtkNew<T> object;
        return std::forward<Work>(work)(object.GetPointer());
    }
};

#endif
