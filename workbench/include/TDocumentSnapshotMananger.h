#ifndef TDOCUMENTSNAPSHOTMANANGER_H
#define TDOCUMENTSNAPSHOTMANANGER_H

#include "workbench_export.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class TVelaDocument;

// Undo/redo over whole-document snapshots of the live document. A snapshot shares
// the live document's VTK objects (nothing is deep-copied). The host creates the
// singleton before any filter run or interactive edit.
// The manager alone knows which state matches the saved file: every state, shown or
// kept, carries a generation, equal for states of equal content, and the generation
// shown when the modified flag was last cleared (a save) is the saved one. Undo and
// redo show a state as saved exactly when it has that generation, and announce
// modifiedChanged whenever they change the flag.
// A save also gives its file name to every kept state since the document was last
// opened or made new, so that undo and redo never bring back a name whose file holds
// another state; states of an earlier document keep theirs. A name set without a save
// is undone and redone like any other change.
// When the document is destroyed, both lists empty: nothing is left to undo or redo.
class WORKBENCH_EXPORT TDocumentSnapshotMananger : public QObject
{
    Q_OBJECT

public:
    // Makes a new manager for doc the singleton; maxSnapshots below 1 counts as 1.
    static TDocumentSnapshotMananger* createInst(TVelaDocument* doc, int maxSnapshots,
                                                 QObject* parent);
    // Null before createInst and once the singleton is deleted (also by its parent).
    static TDocumentSnapshotMananger* getInst();
    static void deleteInst();

    // where: the qualified name of the calling function, for the log.
    void takeSnapshot(const QString& where);
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;

    ~TDocumentSnapshotMananger() override;

private:
    TDocumentSnapshotMananger(TVelaDocument* doc, int maxSnapshots, QObject* parent);
    TVelaDocument* newCopyOfLiveDocument();
    void deleteSnapshot(TVelaDocument* snapshot);
    void clearLists();
    // Copies the snapshot into the live document.
    void restore(const TVelaDocument& snapshot);

    // The live document's own changes; the manager's restores are not among them.
    void handleLiveContentChanged(bool replaced);
    void handleLiveModifiedChanged();
    void handleLiveSaved();
    // Every kept state's modified flag says whether it is the saved state.
    void updateSnapshotFlags();
    void refreshRedoHead();

    // Not owned; a QPointer so that a deleted live document is noticed.
    QPointer<TVelaDocument> liveDocument;
    int maxSnapshots;
    QList<TVelaDocument*> undoList;
    QList<TVelaDocument*> redoList;

    bool restoring = false;
    // Whether the live document changed since the last undo or redo: the head of the
    // redo list then no longer holds the state shown.
    bool liveChangedSinceRestore = false;
    quint64 lastGeneration = 0;
    quint64 liveGeneration = 0;
    // 0: no state matches a file.
    quint64 savedGeneration = 0;
    // Counts the documents opened or made new in the live document.
    quint64 lastOpening = 0;
    quint64 liveOpening = 0;
    struct KeptState
    {
        quint64 generation = 0;
        quint64 opening = 0;
    };
    QHash<const TVelaDocument*, KeptState> keptStates;

    static TDocumentSnapshotMananger* m_singleton;
};

#endif
