#include "VTKUtil.h"

#include "TDocumentSnapshotMananger.h"
#include "TVelaFilter.h"
#include "TVelaToolkitMananger.h"

#include <QCursor>
#include <QGuiApplication>

#include <memory>

namespace
{
// The wait cursor shows while the filter runs, also when it throws.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

void VTKUtil::runFilter(const QString& classId, TVelaDocument* doc, bool showDialog,
                        QWidget* parent, bool replacing)
{
    QObject* object = TVelaToolkitMananger::getInst()->createObject(classId, nullptr);
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(object));
    if (!filter)
    {
        // The display toolkit runs other toolkits' filters by id: never crash on one.
        qDebug("%s(): %s is not the class id of a filter.", "VTKUtil::runFilter",
               qPrintable(classId));
        delete object;
        return;
    }
    if (!filter->updateParamsFromEnv(doc))
    {
        qDebug("%s(): updateParamsFromEnv() failed.", "VTKUtil::runFilter");
        return;
    }
    filter->setOutputPolicy(replacing ? TVF_REPLACING : TVF_ADDING);
    if (showDialog && !filter->showParamSettingDialog(doc, parent))
    {
        qDebug("%s(): showParamSettingDialog() cancelled.", "VTKUtil::runFilter");
        return;
    }

    WaitCursor waitCursor;
    // The undo point lies before execute: some filters write the document while
    // they run, and one undo must return to the state before the run.
    if (TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst())
        snapshots->takeSnapshot("VTKUtil::runFilter");
    filter->execute(doc);
    filter->applyOutputResultsToEnv(doc);
    filter.reset();
}
