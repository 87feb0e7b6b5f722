#ifndef TVTKERRORWATCH_H
#define TVTKERRORWATCH_H

#include "workbench_export.h"

#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkAlgorithm;
class vtkCallbackCommand;
class vtkObject;

// Counts the VTK error events of the objects it watches while it lives. Many VTK
// readers, writers and exporters report a failure only through their error output
// (the writers still return 1), so this is how callers notice them.
class WORKBENCH_EXPORT TVtkErrorWatch
{
public:
    // An observer silences VTK's own error output; forwarded messages still reach it.
    // Silenced is for probing, where errors are expected.
    enum Messages
    {
        ForwardMessages,
        SilenceMessages
    };

    explicit TVtkErrorWatch(Messages messages = ForwardMessages);
    ~TVtkErrorWatch();
    TVtkErrorWatch(const TVtkErrorWatch&) = delete;
    TVtkErrorWatch& operator=(const TVtkErrorWatch&) = delete;

    // A null object is ignored.
    void watch(vtkObject* object);
    // The algorithm and its executive, which reports the algorithm's failed requests.
    void watchAlgorithm(vtkAlgorithm* algorithm);
    bool failed() const { return errors > 0; }

private:
    static void onError(vtkObject*, unsigned long, void* clientData, void* callData);

    struct Watched
    {
        vtkSmartPointer<vtkObject> object;
        unsigned long tag;
    };
    vtkNew<vtkCallbackCommand> callback;
    std::vector<Watched> watched;
    Messages messages;
    int errors = 0;
};

#endif
