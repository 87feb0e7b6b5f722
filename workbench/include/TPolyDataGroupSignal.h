#ifndef TPOLYDATAGROUPSIGNAL_H
#define TPOLYDATAGROUPSIGNAL_H

#include <QMetaType>

// Kind of change reported by TVelaDocument::polyDataGroupUpdated.
enum TPolyDataGroupSignal
{
    PDG_ADDED = 0,
    PDG_CHANGED = 1,
    PDG_DELETED = 2,
    PDG_ACTIVE_CHANGED = 3
};

// Kind of change reported by TVelaDocument::imageDataGroupUpdated.
enum TImageDataGroupSignal
{
    IDG_ADDED = 0,
    IDG_CHANGED = 1,
    IDG_DELETED = 2,
    IDG_ACTIVE_CHANGED = 3
};

// Declared so that the document signals work with queued connections and QSignalSpy.
Q_DECLARE_METATYPE(TPolyDataGroupSignal)
Q_DECLARE_METATYPE(TImageDataGroupSignal)

#endif
