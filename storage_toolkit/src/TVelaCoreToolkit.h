#ifndef TVELACORETOOLKIT_H
#define TVELACORETOOLKIT_H

#include "TVelaToolkit.h"

#include <QObject>

// The storage toolkit: the system's readers and writers, created by class id.
// It carries no translations and installs no translator.
class TVelaCoreToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    TVelaCoreToolkit() = default;

    QObject* createObject(const QString& classId, QObject* parent) override;
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override;
};

#endif
