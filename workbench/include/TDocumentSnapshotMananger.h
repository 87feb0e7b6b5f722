#ifndef TDOCUMENTSNAPSHOTMANANGER_H
#define TDOCUMENTSNAPSHOTMANANGER_H

#include "workbench_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class TVelaDocument;

// Undo/redo over whole-document snapshots of the live document. A snapshot shares
// the live document's VTK objects (nothing is deep-copied). The host creates the
// singleton before any filter run or interactive edit. When the document's modified
// flag is cleared (a save), every snapshot held is marked modified; undo and redo
// announce modifiedChanged whenever they change the flag. When the document is
// destroyed, both lists empty: nothing is left to undo or redo.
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
    TVelaDocument* newCopyOfLiveDocument() const;
    void markSnapshotsModified();
    void clearLists();
    // Copies the snapshot into the live document.
    void restore(const TVelaDocument& snapshot);

    // Not owned; a QPointer so that a deleted live document is noticed.
    QPointer<TVelaDocument> liveDocument;
    int maxSnapshots;
    bool restoring = false;
    QList<TVelaDocument*> undoList;
    QList<TVelaDocument*> redoList;

    static TDocumentSnapshotMananger* m_singleton;
};

#endif
