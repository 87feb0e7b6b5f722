/*
 * Attaches one shared callback to the ErrorEvent of each watched object; the callback finds the
 * watch through its client data, counts the error and forwards the message, and the destructor
 * removes each observer by its stored tag.
 */
#include "TVtkErrorWatch.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObject.h>
#include <vtkOutputWindow.h>

TVtkErrorWatch::TVtkErrorWatch()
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

void TVtkErrorWatch::onError(vtkObject*, unsigned long, void* clientData, void* callData)
{
    auto* self = static_cast<TVtkErrorWatch*>(clientData);
    ++self->errors;
    // A null message still counts as an error.
    if (callData)
        vtkOutputWindowDisplayErrorText(static_cast<const char*>(callData));
}
