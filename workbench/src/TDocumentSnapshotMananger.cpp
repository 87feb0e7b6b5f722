#include "TDocumentSnapshotMananger.h"

#include "TVelaDocument.h"

#include <QScopedValueRollback>

#include <algorithm>

TDocumentSnapshotMananger* TDocumentSnapshotMananger::m_singleton = nullptr;

TDocumentSnapshotMananger::TDocumentSnapshotMananger(TVelaDocument* doc, int maxSnapshots,
                                                     QObject* parent)
    : QObject(parent), liveDocument(doc), maxSnapshots(std::max(1, maxSnapshots))
{
    if (!doc)
        return;
    liveGeneration = ++lastGeneration;
    liveOpening = ++lastOpening;
    // A new or freshly opened document is what its file holds.
    if (!doc->isModified())
        savedGeneration = liveGeneration;
    connect(doc, &TVelaDocument::documentChanged, this, [this] { handleLiveContentChanged(true); });
    connect(doc, &TVelaDocument::polyDataGroupUpdated, this,
            [this] { handleLiveContentChanged(false); });
    connect(doc, &TVelaDocument::imageDataGroupUpdated, this,
            [this] { handleLiveContentChanged(false); });
    connect(doc, &TVelaDocument::fileNameChanged, this,
            [this]
            {
                if (!restoring)
                    liveChangedSinceRestore = true;
            });
    connect(doc, &TVelaDocument::modifiedChanged, this,
            &TDocumentSnapshotMananger::handleLiveModifiedChanged);
    connect(doc, &TVelaDocument::markedUnmodified, this,
            &TDocumentSnapshotMananger::handleLiveSaved);
    // Snapshots of a document that is gone can never be restored.
    connect(doc, &QObject::destroyed, this, &TDocumentSnapshotMananger::clearLists);
}

void TDocumentSnapshotMananger::handleLiveContentChanged(bool replaced)
{
    if (restoring || !liveDocument)
        return;
    liveChangedSinceRestore = true;
    if (liveDocument->isModified())
    {
        liveGeneration = ++lastGeneration;
    }
    else if (replaced)
    {
        // Replaced by an unmodified content: a new document or an opened file.
        liveGeneration = ++lastGeneration;
        liveOpening = ++lastOpening;
        savedGeneration = liveGeneration;
        updateSnapshotFlags();
    }
    // Otherwise an unmodified document changed only in what is not saved (visibility,
    // locks): it still shows the saved state.
}

void TDocumentSnapshotMananger::handleLiveModifiedChanged()
{
    // A cleared flag is a save, heard through markedUnmodified.
    if (restoring || !liveDocument || !liveDocument->isModified())
        return;
    liveChangedSinceRestore = true;
    liveGeneration = ++lastGeneration;
}

void TDocumentSnapshotMananger::handleLiveSaved()
{
    if (restoring || !liveDocument)
        return;
    liveChangedSinceRestore = true;
    // The state shown is now what the file holds. Every state of this document takes
    // the file's name: one still carrying an older name would let Save write over a
    // file the user kept.
    savedGeneration = liveGeneration;
    const QString fileName = liveDocument->getFileName();
    for (const QList<TVelaDocument*>* list : {&undoList, &redoList})
        for (TVelaDocument* snapshot : *list)
            if (keptStates.value(snapshot).opening == liveOpening)
                snapshot->setFileName(fileName);
    updateSnapshotFlags();
}

void TDocumentSnapshotMananger::updateSnapshotFlags()
{
    for (const QList<TVelaDocument*>* list : {&undoList, &redoList})
        for (TVelaDocument* snapshot : *list)
            snapshot->setModified(keptStates.value(snapshot).generation != savedGeneration);
}

void TDocumentSnapshotMananger::deleteSnapshot(TVelaDocument* snapshot)
{
    keptStates.remove(snapshot);
    delete snapshot;
}

void TDocumentSnapshotMananger::clearLists()
{
    for (TVelaDocument* snapshot : undoList)
        deleteSnapshot(snapshot);
    undoList.clear();
    for (TVelaDocument* snapshot : redoList)
        deleteSnapshot(snapshot);
    redoList.clear();
}

void TDocumentSnapshotMananger::restore(const TVelaDocument& snapshot)
{
    const bool wasModified = liveDocument->isModified();
    {
        // Hosts hear the flag change; the manager does not take it for a save.
        const QScopedValueRollback<bool> guard(restoring, true);
        liveDocument->copy(snapshot);
        const KeptState state = keptStates.value(&snapshot);
        liveGeneration = state.generation;
        liveOpening = state.opening;
        if (liveDocument->isModified() != wasModified)
            emit liveDocument->modifiedChanged(liveDocument);
    }
    liveChangedSinceRestore = false;
}

void TDocumentSnapshotMananger::refreshRedoHead()
{
    // The head stands for the state shown; keep what was changed since it was shown.
    if (redoList.isEmpty() || !liveChangedSinceRestore)
        return;
    deleteSnapshot(redoList.takeFirst());
    redoList.prepend(newCopyOfLiveDocument());
    liveChangedSinceRestore = false;
}

TDocumentSnapshotMananger::~TDocumentSnapshotMananger()
{
    // Deleted by its Qt parent as well: never leave getInst() dangling.
    if (m_singleton == this)
        m_singleton = nullptr;
    clearLists();
}

TDocumentSnapshotMananger* TDocumentSnapshotMananger::createInst(TVelaDocument* doc,
                                                                 int maxSnapshots, QObject* parent)
{
    m_singleton = new TDocumentSnapshotMananger(doc, maxSnapshots, parent);
    return m_singleton;
}

TDocumentSnapshotMananger* TDocumentSnapshotMananger::getInst()
{
    return m_singleton;
}

void TDocumentSnapshotMananger::deleteInst()
{
    delete m_singleton; // the destructor clears m_singleton
    m_singleton = nullptr;
}

TVelaDocument* TDocumentSnapshotMananger::newCopyOfLiveDocument()
{
    auto* doc = new TVelaDocument(nullptr);
    doc->copy(*liveDocument);
    keptStates.insert(doc, {liveGeneration, liveOpening});
    doc->setModified(liveGeneration != savedGeneration);
    return doc;
}

void TDocumentSnapshotMananger::takeSnapshot(const QString& where)
{
    qDebug("%s(): document snapshot in %s().", "TDocumentSnapshotMananger::takeSnapshot",
           qUtf8Printable(where));
    if (!liveDocument)
    {
        qWarning("%s(): the live document no longer exists.",
                 "TDocumentSnapshotMananger::takeSnapshot");
        return;
    }
    while (undoList.size() >= maxSnapshots)
        deleteSnapshot(undoList.takeFirst());
    undoList.append(newCopyOfLiveDocument());
    while (!redoList.isEmpty())
        deleteSnapshot(redoList.takeLast());
}

void TDocumentSnapshotMananger::undo()
{
    if (undoList.isEmpty() || !liveDocument)
        return;
    // Keep the state being left so that redo can bring it back.
    if (redoList.isEmpty())
        redoList.prepend(newCopyOfLiveDocument());
    else
        refreshRedoHead();
    redoList.prepend(undoList.takeLast());
    restore(*redoList.first());
}

void TDocumentSnapshotMananger::redo()
{
    if (redoList.size() < 2 || !liveDocument)
        return;
    refreshRedoHead();
    undoList.append(redoList.takeFirst());
    restore(*redoList.first());
}

bool TDocumentSnapshotMananger::canUndo() const
{
    return !undoList.isEmpty();
}

bool TDocumentSnapshotMananger::canRedo() const
{
    return redoList.size() > 1;
}
