#ifndef ERROROBSERVER_H
#define ERROROBSERVER_H

#include <vtkCommand.h>
#include <vtkObject.h>

#include <string>
#include <vector>

// Records VTK error and warning events of the objects it observes, so a test can
// assert that an algorithm refused its input cleanly instead of printing to stderr.
class ErrorObserver : public vtkCommand
{
public:
    static ErrorObserver* New() { return new ErrorObserver; }

    // Observes ErrorEvent and WarningEvent of obj.
    void observe(vtkObject* obj);

    void Execute(vtkObject* caller, unsigned long eventId, void* callData) override;

    bool hasError() const { return !errors.empty(); }
    bool hasWarning() const { return !warnings.empty(); }
    const std::vector<std::string>& getErrors() const { return errors; }
    const std::vector<std::string>& getWarnings() const { return warnings; }
    // True when some recorded error message contains text.
    bool errorContains(const std::string& text) const;
    void clear();

private:
    ErrorObserver() = default;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

#endif
