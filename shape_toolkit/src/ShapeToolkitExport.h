#ifndef SHAPETOOLKITEXPORT_H
#define SHAPETOOLKITEXPORT_H

// The plug-in hides its symbols; the classes a host may create from the loaded
// plug-in itself are marked with this.
#define SHAPETOOLKIT_EXPORT __attribute__((visibility("default")))

#endif
