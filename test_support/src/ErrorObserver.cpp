/*
 * Collects the messages of error and warning events into separate lists, which tests read and
 * search.
 */
#include "ErrorObserver.h"

void ErrorObserver::observe(vtkObject* obj)
{
    obj->AddObserver(vtkCommand::ErrorEvent, this);
    obj->AddObserver(vtkCommand::WarningEvent, this);
}

void ErrorObserver::Execute(vtkObject*, unsigned long eventId, void* callData)
{
    // A null message is stored as an empty string.
    const std::string text = callData ? static_cast<const char*>(callData) : "";
    if (eventId == vtkCommand::ErrorEvent)
        errors.push_back(text);
    else if (eventId == vtkCommand::WarningEvent)
        warnings.push_back(text);
}

bool ErrorObserver::errorContains(const std::string& text) const
{
    for (const std::string& e : errors)
        if (e.find(text) != std::string::npos)
            return true;
    return false;
}

void ErrorObserver::clear()
{
    errors.clear();
    warnings.clear();
}
