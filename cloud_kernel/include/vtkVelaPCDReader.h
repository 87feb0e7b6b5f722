#ifndef VTKVELAPCDREADER_H
#define VTKVELAPCDREADER_H

#include "cloudkernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Reads a PCD point cloud file into the kernel's point-set shape: points, one vertex
// per point, "Normals" when the file has normal fields, "RGB" when it has colour.
// Files whose header is missing, inconsistent or promises more data than the file holds
// are refused with a VTK error and an empty output.
class CLOUDKERNEL_EXPORT vtkVelaPCDReader : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaPCDReader* New();
    vtkTypeMacro(vtkVelaPCDReader, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkSetStringMacro(FileName);
    vtkGetStringMacro(FileName);

protected:
    vtkVelaPCDReader();
    ~vtkVelaPCDReader() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    char* FileName = nullptr;

private:
    vtkVelaPCDReader(const vtkVelaPCDReader&) = delete;
    void operator=(const vtkVelaPCDReader&) = delete;
};

#endif
