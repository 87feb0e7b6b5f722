#ifndef TVTKERRORWATCH_H
#define TVTKERRORWATCH_H

#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkCallbackCommand;
class vtkObject;

// Counts the VTK error events of the objects it watches. Several VTK readers,
// writers and exporters report a failure only through their error output, so
// this is how the toolkit notices them. Each message is still passed on to VTK's
// output window, which an observer would otherwise silence.
class TVtkErrorWatch
{
public:
    TVtkErrorWatch();
    ~TVtkErrorWatch();
    TVtkErrorWatch(const TVtkErrorWatch&) = delete;
    TVtkErrorWatch& operator=(const TVtkErrorWatch&) = delete;

    void watch(vtkObject* object);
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
    int errors = 0;
};

#endif
