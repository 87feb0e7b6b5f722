#ifndef TSHAPETOOLKIT_H
#define TSHAPETOOLKIT_H

#include "TVelaToolkit.h"

#include <QObject>

// The shape toolkit: the mesh and point-set filters over VTK, the shape kernel and
// the toolkit's own ICP engine and quantiser.
class TShapeToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    TShapeToolkit();

    QObject* createObject(const QString& classId, QObject* parent) override;
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override;
};

#endif
