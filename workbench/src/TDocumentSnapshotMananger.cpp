#include "TDocumentSnapshotMananger.h"

#include "TVelaDocument.h"

#include <algorithm>

TDocumentSnapshotMananger* TDocumentSnapshotMananger::m_singleton = nullptr;

TDocumentSnapshotMananger::TDocumentSnapshotMananger(TVelaDocument* doc, int maxSnapshots,
                                                     QObject* parent)
    : QObject(parent), liveDocument(doc), maxSnapshots(std::max(1, maxSnapshots))
{
    // Once the document is saved, no snapshot matches the file any more: undoing
    // into one must not look saved, or a host would close without asking.
    if (!doc)
        return;
    connect(doc, &TVelaDocument::modifiedChanged, this,
            [this]
            {
                if (!restoring && liveDocument && !liveDocument->isModified())
                    markSnapshotsModified();
            });
    // Snapshots of a document that is gone can never be restored.
    connect(doc, &QObject::destroyed, this, &TDocumentSnapshotMananger::clearLists);
}

void TDocumentSnapshotMananger::clearLists()
{
    qDeleteAll(undoList);
    undoList.clear();
    qDeleteAll(redoList);
    redoList.clear();
}

void TDocumentSnapshotMananger::markSnapshotsModified()
{
    for (TVelaDocument* snapshot : undoList)
        snapshot->setModified(true);
    for (TVelaDocument* snapshot : redoList)
        snapshot->setModified(true);
}

void TDocumentSnapshotMananger::restore(const TVelaDocument& snapshot)
{
    const bool wasModified = liveDocument->isModified();
    restoring = true;
    liveDocument->copy(snapshot);
    restoring = false;
    if (liveDocument->isModified() != wasModified)
        emit liveDocument->modifiedChanged(liveDocument);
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

TVelaDocument* TDocumentSnapshotMananger::newCopyOfLiveDocument() const
{
    auto* doc = new TVelaDocument(nullptr);
    doc->copy(*liveDocument);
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
        delete undoList.takeFirst();
    undoList.append(newCopyOfLiveDocument());
    while (!redoList.isEmpty())
        delete redoList.takeLast();
}

void TDocumentSnapshotMananger::undo()
{
    if (undoList.isEmpty() || !liveDocument)
        return;
    // Keep the state being left so that redo can bring it back.
    if (redoList.isEmpty())
        redoList.prepend(newCopyOfLiveDocument());
    redoList.prepend(undoList.takeLast());
    restore(*redoList.first());
}

void TDocumentSnapshotMananger::redo()
{
    if (redoList.size() < 2 || !liveDocument)
        return;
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
