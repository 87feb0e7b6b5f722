#ifndef TCAPTURETOOLKIT_H
#define TCAPTURETOOLKIT_H

#include "TVelaToolkit.h"

#include <QObject>

// The capture toolkit offers no class by id: hosts create its render widget through
// the exported constructor. Its translations are carried as resources only; it
// installs no translator.
class TCaptureToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    TCaptureToolkit();

    QObject* createObject(const QString& classId, QObject* parent) override;
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override;
};

#endif
