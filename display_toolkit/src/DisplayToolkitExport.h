#ifndef DISPLAYTOOLKITEXPORT_H
#define DISPLAYTOOLKITEXPORT_H

// Symbols are hidden by default; the classes hosts may link against are marked.
#define DISPLAYTOOLKIT_EXPORT __attribute__((visibility("default")))

#endif
