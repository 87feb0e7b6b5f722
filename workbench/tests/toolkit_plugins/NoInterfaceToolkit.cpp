// Declares the toolkit IID but its root object does not implement the interface.
#include "TVelaToolkitGlobal.h"

#include <QObject>
#include <QtPlugin>

class NoInterfaceToolkit : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
};

#include "NoInterfaceToolkit.moc"
