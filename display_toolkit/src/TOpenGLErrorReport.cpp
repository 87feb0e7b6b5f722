/*
 * Drains the error queue of the window's OpenGL context, only when that context is current, and
 * reports the codes in hex as a single warning.
 */
#include <vtk_glew.h>

#include "TOpenGLErrorReport.h"

#include <vtkRenderWindow.h>
#include <vtkSetGet.h>

#include <sstream>

void reportOpenGLErrors(vtkRenderWindow* window, const char* where)
{
    if (!window || !window->IsCurrent())
        return;
    std::ostringstream codes;
    int count = 0;
    for (GLenum code = glGetError(); code != GL_NO_ERROR && count < 16; code = glGetError())
        codes << (count++ ? ", 0x" : "0x") << std::hex << code;
    if (count > 0)
        vtkGenericWarningMacro(<< where << ": OpenGL errors " << codes.str());
}
