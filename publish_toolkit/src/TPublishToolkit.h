#ifndef TPUBLISHTOOLKIT_H
#define TPUBLISHTOOLKIT_H

#include "TVelaToolkit.h"

#include <QObject>

// The publish toolkit: offers the U3D writer. Its translations are carried as
// resources only; it installs no translator.
class TPublishToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    TPublishToolkit();

    QObject* createObject(const QString& classId, QObject* parent) override;
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override;
};

#endif
