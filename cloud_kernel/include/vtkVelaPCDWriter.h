#ifndef VTKVELAPCDWRITER_H
#define VTKVELAPCDWRITER_H

#include "cloudkernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Writes poly data as a binary compressed PCD file. The point type follows the arrays
// present: "Normals" gives normal fields, "RGB" (else "Colors") gives colour fields.
// A failed write is reported through VTK's error mechanism.
class CLOUDKERNEL_EXPORT vtkVelaPCDWriter : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaPCDWriter* New();
    vtkTypeMacro(vtkVelaPCDWriter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkSetStringMacro(FileName);
    vtkGetStringMacro(FileName);

protected:
    vtkVelaPCDWriter();
    ~vtkVelaPCDWriter() override;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    char* FileName = nullptr;

private:
    vtkVelaPCDWriter(const vtkVelaPCDWriter&) = delete;
    void operator=(const vtkVelaPCDWriter&) = delete;
};

#endif
