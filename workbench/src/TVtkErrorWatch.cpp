#include "TVtkErrorWatch.h"

#include "ProcessLocaleGuard.h"

#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkExecutive.h>
#include <vtkObject.h>
#include <vtkOutputWindow.h>

#include <mutex>

TVtkErrorWatch::TVtkErrorWatch(Messages messages) : messages(messages)
{
    callback->SetClientData(this);
    callback->SetCallback(&TVtkErrorWatch::onError);
}

TVtkErrorWatch::~TVtkErrorWatch()
{
    for (const Watched& w : watched)
        w.object->RemoveObserver(w.tag);
}

void TVtkErrorWatch::watch(vtkObject* object)
{
    if (object)
        watched.push_back({object, object->AddObserver(vtkCommand::ErrorEvent, callback)});
}

void TVtkErrorWatch::watchAlgorithm(vtkAlgorithm* algorithm)
{
    if (!algorithm)
        return;
    watch(algorithm);
    watch(algorithm->GetExecutive());
}

void TVtkErrorWatch::onError(vtkObject*, unsigned long, void* clientData, void* callData)
{
    auto* self = static_cast<TVtkErrorWatch*>(clientData);
    ++self->errors;
    if (self->messages == ForwardMessages && callData)
    {
        // VTK's output window is one object for the process, made on first use and
        // without a lock of its own: readers and writers on several threads report
        // through it one at a time.
        const std::lock_guard<std::recursive_mutex> lock(ProcessLocaleGuard::mutex());
        vtkOutputWindowDisplayErrorText(static_cast<const char*>(callData));
    }
}
