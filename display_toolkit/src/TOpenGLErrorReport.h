#ifndef TOPENGLERRORREPORT_H
#define TOPENGLERRORREPORT_H

class vtkRenderWindow;

// Collects pending OpenGL errors of the window's context (when it is current) and
// reports up to 16 of them through VTK's generic warning output.
void reportOpenGLErrors(vtkRenderWindow* window, const char* where);

#endif
