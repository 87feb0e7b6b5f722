#ifndef TCLOUDTOOLKIT_H
#define TCLOUDTOOLKIT_H

#include "TVelaToolkit.h"

#include <QObject>

// The cloud toolkit: the cloud kernel's filters on the active model, the PCD reader
// and writer, the PCL registration filters and the hole filters.
class TCloudToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    TCloudToolkit();

    QObject* createObject(const QString& classId, QObject* parent) override;
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override;
};

#endif
