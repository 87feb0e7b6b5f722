#ifndef TDISPLAYTOOLKIT_H
#define TDISPLAYTOOLKIT_H

#include "TVelaToolkit.h"

#include <QObject>

// The display toolkit: the 3-D render widget and what it hosts.
class TDisplayToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    TDisplayToolkit();

    QObject* createObject(const QString& classId, QObject* parent) override;
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override;
};

#endif
