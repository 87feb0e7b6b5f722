#ifndef TWORKFLOWTOOLKIT_H
#define TWORKFLOWTOOLKIT_H

#include "TVelaToolkit.h"

#include <QObject>

// The workflow toolkit: composite filters that chain other toolkits' filters by
// class id, and the model information page.
class TWorkflowToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    TWorkflowToolkit();

    QObject* createObject(const QString& classId, QObject* parent) override;
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override;
};

#endif
