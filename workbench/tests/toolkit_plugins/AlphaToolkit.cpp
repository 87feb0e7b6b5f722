// A test toolkit offering a small class hierarchy with class information of its own,
// shaped like the system's widgets, decorators and property pages.
#include "ProbeClassTable.h"
#include "TVelaToolkit.h"

// Its DISPLAY_ORDER of 9999 equals the value a class without any class information is given.
// Against TProbeBare, neither of the two compares less.
class TProbeWidget : public QObject
{
    PROBE_CLASS(TProbeWidget, QObject)
    Q_CLASSINFO("DISPLAY_ORDER", "9999")
};

// Carries no class information of its own. TProbeDecorator is marked as used by TProbeWidget, yet
// it is still listed as used by this subclass, next to TProbeInteractor.
class TProbeSubWidget : public TProbeWidget
{
    PROBE_CLASS(TProbeSubWidget, TProbeWidget)
};

// Base of the page classes. Qt class information lookups also search base classes, so its
// DISPLAY_ORDER of 999 is what TProbeSelectionPage ends up with.
class TProbePage : public QObject
{
    PROBE_CLASS(TProbePage, QObject)
    Q_CLASSINFO("DISPLAY_ORDER", "999")
};

// Its own DISPLAY_ORDER of 10 hides the 999 of TProbePage, so it sorts before TProbeSelectionPage.
class TProbePolyPage : public TProbePage
{
    PROBE_CLASS(TProbePolyPage, TProbePage)
    Q_CLASSINFO("DISPLAY_ORDER", "10")
    Q_CLASSINFO("TARGET", "vtkPolyData")
};

// Declares nothing itself, yet answers DISPLAY_ORDER 10 and TARGET vtkPolyData through
// TProbePolyPage. For that reason, TARGET queries for vtkPolyData find it.
class TProbeInheritedPolyPage : public TProbePolyPage
{
    PROBE_CLASS(TProbeInheritedPolyPage, TProbePolyPage)
};

// Only TARGET is set here; for sorting it falls back to the page base's order.
class TProbeSelectionPage : public TProbePage
{
    PROBE_CLASS(TProbeSelectionPage, TProbePage)
    Q_CLASSINFO("TARGET", "vtkSelection")
};

// DISPLAY_ORDER text that is not a number is read as 0, so this page sorts before TStaticClass
// with its 5.
class TProbeOddPage : public TProbePage
{
    PROBE_CLASS(TProbeOddPage, TProbePage)
    Q_CLASSINFO("DISPLAY_ORDER", "first")
    Q_CLASSINFO("TARGET", "vtkPolyData")
};

// Has the poly-data TARGET but is no page. A plain TARGET query lists it; a query restricted to
// subclasses of TProbePage does not.
class TProbeLooseObject : public QObject
{
    PROBE_CLASS(TProbeLooseObject, QObject)
    Q_CLASSINFO("TARGET", "vtkPolyData")
};

// Marked as used by TProbeWidget, and through that also by TProbeSubWidget.
class TProbeDecorator : public QObject
{
    PROBE_CLASS(TProbeDecorator, QObject)
    Q_CLASSINFO("DISPLAY_ORDER", "20")
    Q_CLASSINFO("USED_BY", "TProbeWidget")
};

// Inherits USED_BY from TProbeDecorator, so it is listed wherever its base is.
class TProbeSubDecorator : public TProbeDecorator
{
    PROBE_CLASS(TProbeSubDecorator, TProbeDecorator)
};

// Has the same DISPLAY_ORDER of 20 as TProbeDecorator, so neither compares less than the other. It
// is used by TProbeSubWidget only, not by TProbeWidget.
class TProbeInteractor : public QObject
{
    PROBE_CLASS(TProbeInteractor, QObject)
    Q_CLASSINFO("DISPLAY_ORDER", "20")
    Q_CLASSINFO("USED_BY", "TProbeSubWidget")
};

// Has no class information at all. Lookups return the caller's default, and sorting counts it as
// 9999.
class TProbeBare : public QObject
{
    PROBE_CLASS(TProbeBare, QObject)
};

// BetaToolkit registers a class under this same id, which the manager must warn about once.
class TSharedClass : public QObject
{
    PROBE_CLASS(TSharedClass, QObject)
};

class AlphaToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    // Registers each class with its meta-object and a factory; the table keeps them in the order
    // they are added.
    AlphaToolkit()
    {
        // Deliberately not in id order: the manager's lists must come out sorted.
        table.add("TSharedClass", &TSharedClass::staticMetaObject,
                  &ProbeClassTable::make<TSharedClass>);
        table.add("TProbeWidget", &TProbeWidget::staticMetaObject,
                  &ProbeClassTable::make<TProbeWidget>);
        table.add("TProbeSubWidget", &TProbeSubWidget::staticMetaObject,
                  &ProbeClassTable::make<TProbeSubWidget>);
        table.add("TProbePolyPage", &TProbePolyPage::staticMetaObject,
                  &ProbeClassTable::make<TProbePolyPage>);
        table.add("TProbePage", &TProbePage::staticMetaObject, &ProbeClassTable::make<TProbePage>);
        table.add("TProbeSelectionPage", &TProbeSelectionPage::staticMetaObject,
                  &ProbeClassTable::make<TProbeSelectionPage>);
        table.add("TProbeInheritedPolyPage", &TProbeInheritedPolyPage::staticMetaObject,
                  &ProbeClassTable::make<TProbeInheritedPolyPage>);
        table.add("TProbeOddPage", &TProbeOddPage::staticMetaObject,
                  &ProbeClassTable::make<TProbeOddPage>);
        table.add("TProbeLooseObject", &TProbeLooseObject::staticMetaObject,
                  &ProbeClassTable::make<TProbeLooseObject>);
        table.add("TProbeSubDecorator", &TProbeSubDecorator::staticMetaObject,
                  &ProbeClassTable::make<TProbeSubDecorator>);
        table.add("TProbeDecorator", &TProbeDecorator::staticMetaObject,
                  &ProbeClassTable::make<TProbeDecorator>);
        table.add("TProbeInteractor", &TProbeInteractor::staticMetaObject,
                  &ProbeClassTable::make<TProbeInteractor>);
        table.add("TProbeBare", &TProbeBare::staticMetaObject, &ProbeClassTable::make<TProbeBare>);
        // Listed without a meta-object: the queries must skip it.
        table.add("TProbeNoMeta", nullptr, nullptr);
    }

    // Delegates to the table. The table names each created object AlphaToolkit and returns null
    // for an unknown id or for the entry without a factory.
    QObject* createObject(const QString& classId, QObject* parent) override
    {
        return table.create(classId, parent, "AlphaToolkit");
    }

    // Returns every entry in the order added, including TProbeNoMeta with its null meta-object.
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override { return table.classIds(); }

private:
    ProbeClassTable table;
};

#include "AlphaToolkit.moc"
