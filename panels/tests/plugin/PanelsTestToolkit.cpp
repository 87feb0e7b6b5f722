// Render widgets, per-model decorators, a filter and property pages for the panels'
// tests. Every object writes what happens to it into the shared test log.
#include "PanelsTestLog.h"

#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaPolyDataDecorator.h"
#include "TVelaRenderWidget.h"
#include "TVelaToolkit.h"
#include "TVtkPolyDataProperty.h"
#include "TVtkSelectionProperty.h"

#include <QAction>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>

namespace
{
// For a class declared with Q_OBJECT this gives its own name, e.g. "TPanelsTestNormalsDecoratorA"
// rather than the base class.
QString nameOf(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className());
}
} // namespace

// Shared base of the two test views: building decorators and interactors is left to the toolkits,
// and the update and interactor-style hooks do nothing, so nothing is rendered.
class TPanelsTestRenderWidget : public TVelaRenderWidget
{
public:
    explicit TPanelsTestRenderWidget(QWidget* parent) : TVelaRenderWidget(parent) {}
    void buildRendererDecorators() override { buildRendererDecoratorsFromToolkits(); }
    void buildInteractors() override { buildInteractorsFromToolkits(); }
    void updateWidget() override {}
    void setAllViewerInteractorStyle(vtkInteractorObserver*) override {}
};

class TPanelsTestRenderWidgetA : public TPanelsTestRenderWidget
{
    Q_OBJECT

public:
    // The inherited action gets a readable text; tests call trigger on it to make this view the
    // active one.
    explicit TPanelsTestRenderWidgetA(QWidget* parent = nullptr) : TPanelsTestRenderWidget(parent)
    {
        action->setText("View A");
    }
};

class TPanelsTestRenderWidgetB : public TPanelsTestRenderWidget
{
    Q_OBJECT

public:
    explicit TPanelsTestRenderWidgetB(QWidget* parent = nullptr) : TPanelsTestRenderWidget(parent)
    {
        action->setText("View B");
    }
};

// Logs "<class> on <id>" when made for a model and "<class> off <id>" when deleted.
class TPanelsTestDecorator : public TVelaPolyDataDecorator
{
public:
    using TVelaPolyDataDecorator::TVelaPolyDataDecorator;
    // Logs the name recorded by associateRenderWidget together with objId. If
    // associateRenderWidget was never called, the name part is empty.
    ~TPanelsTestDecorator() override { panelsLog(QString("%1 off %2").arg(loggedName).arg(objId)); }
    // The name is captured here, so the "on" line carries it only when this call comes before
    // associateObjId.
    void associateRenderWidget(QObject*) override { loggedName = nameOf(this); }
    void associateObjId(int id) override
    {
        // The base records the id first; then a line such as "TPanelsTestNormalsDecoratorA on 2"
        // is logged.
        TVelaPolyDataDecorator::associateObjId(id);
        panelsLog(QString("%1 on %2").arg(loggedName).arg(id));
    }

private:
    QString loggedName;
};

// Declares a decorator class whose class info ties it, through USED_BY, to one render widget class
// name, and gives it a display order and an action text. The tooltip is built by literal
// concatenation, e.g. "Normals A" gives "Normals A tip".
#define PANELS_TEST_DECORATOR(Class, Widget, Order, Text)                                          \
    class Class : public TPanelsTestDecorator                                                      \
    {                                                                                              \
        Q_OBJECT                                                                                   \
        Q_CLASSINFO("USED_BY", Widget)                                                             \
        Q_CLASSINFO("DISPLAY_ORDER", Order)                                                        \
        Q_CLASSINFO("ACTION_TEXT", Text)                                                           \
        Q_CLASSINFO("ACTION_TOOLTIP", Text " tip")                                                 \
                                                                                                   \
    public:                                                                                        \
        explicit Class(QObject* parent) : TPanelsTestDecorator(parent) {}                          \
    };

// Each of the two views gets two decorators, one with order "1" and one with order "2", under
// distinct texts.
PANELS_TEST_DECORATOR(TPanelsTestNormalsDecoratorA, "TPanelsTestRenderWidgetA", "1", "Normals A")
PANELS_TEST_DECORATOR(TPanelsTestMarkersDecoratorA, "TPanelsTestRenderWidgetA", "2", "Markers A")
PANELS_TEST_DECORATOR(TPanelsTestNormalsDecoratorB, "TPanelsTestRenderWidgetB", "1", "Normals B")
PANELS_TEST_DECORATOR(TPanelsTestMarkersDecoratorB, "TPanelsTestRenderWidgetB", "2", "Markers B")

// Hands back a copy of the active model (a new poly data over the same points).
class TPanelsTestCopyFilter : public TVelaFilter
{
    Q_OBJECT

public:
    // Declares one input parameter of type TVP_PDGE; updateParamsFromEnv and executeFilter reach
    // it as paramSet[0].
    explicit TPanelsTestCopyFilter(QObject* parent) : TVelaFilter(parent)
    {
        name = "Panels Test Copy";
        auto* p = new TVelaParameter;
        p->setName("InputPolyData");
        p->setDispName("InputPolyData");
        p->setParamType(TVP_PDGE);
        paramSet.append(p);
    }

    // Returns false for a null document or when checkEnvActivePdge refuses; otherwise the active
    // model becomes the input.
    bool updateParamsFromEnv(TVelaDocument* doc) override
    {
        if (!doc || !checkEnvActivePdge(doc, false))
            return false;
        paramSet[0]->setParamValPdge(createParamValActivePdge(doc));
        return true;
    }

    void executeFilter(TVelaDocument*) override
    {
        const TVDPolyDataGroupElement in = paramSet[0]->getParamValPdge();
        vtkNew<vtkPolyData> copy;
        // ShallowCopy makes the new poly data share the input's data arrays rather than
        // duplicating them.
        copy->ShallowCopy(in.modelPolyData);
        registerVtkObject(copy);
        auto* result = new TVelaParameter;
        result->setParamType(TVP_PDGE);
        // The output group element is built from the input element with the copy in place of its
        // poly data and a null third argument; it is appended to outputResults as one TVP_PDGE
        // result.
        result->setParamValPdge(createParamValPdge(in, copy, nullptr));
        outputResults.append(result);
    }
};

// What every test page does with the forwarded item signals: log them.
template <typename Base> class TPanelsTestPage : public Base
{
public:
    // Each page adds one to "pagesCreated" and to "pagesAlive"; the destructor takes "pagesAlive"
    // back down, which the fixture checks at teardown.
    explicit TPanelsTestPage(QObject* parent, const QString& name) : Base(parent)
    {
        this->title = name;
        addToPanelsCounter("pagesCreated", 1);
        addToPanelsCounter("pagesAlive", 1);
    }
    ~TPanelsTestPage() override
    {
        // Deleting a null pointer does nothing, so pages that never built a root item are handled
        // too.
        delete this->rootItem;
        addToPanelsCounter("pagesAlive", -1);
    }

    void handleItemExpanded(QTreeWidget*, QTreeWidgetItem* item) override
    {
        // Expand and collapse carry no column, so -1 keeps the column out of the log line.
        logHandler("expanded", item, -1);
    }
    void handleItemDoubleClicked(QTreeWidget*, QTreeWidgetItem* item, int column) override
    {
        logHandler("doubleClicked", item, column);
    }
    void handleItemActivated(QTreeWidget*, QTreeWidgetItem* item, int column) override
    {
        logHandler("activated", item, column);
    }
    void handleItemClicked(QTreeWidget*, QTreeWidgetItem* item, int column) override
    {
        logHandler("clicked", item, column);
    }
    void handleItemCollapsed(QTreeWidget*, QTreeWidgetItem* item) override
    {
        logHandler("collapsed", item, -1);
    }
    void handleItemPressed(QTreeWidget*, QTreeWidgetItem* item, int column) override
    {
        logHandler("pressed", item, column);
    }

protected:
    // A root item titled after the page, with the page under the first user role.
    QTreeWidgetItem* newRootItem(const QString& text)
    {
        // Any earlier root is deleted, so calling setTarget again rebuilds the rows instead of
        // adding to them.
        delete this->rootItem;
        this->rootItem = new QTreeWidgetItem;
        this->rootItem->setText(0, text);
        // The page pointer is stored under UserRole, and the value 0 under UserRole + 1.
        this->rootItem->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(this));
        this->rootItem->setData(0, Qt::UserRole + 1, 0);
        // ShowIndicator draws the expand arrow whether or not the item has children yet.
        this->rootItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return this->rootItem;
    }

    void addRow(const QString& label, const QString& value)
    {
        // Rows hang under rootItem, so newRootItem must come first; otherwise the row has no
        // parent item. The label goes in column 0 and the value in column 1.
        auto* row = new QTreeWidgetItem(this->rootItem);
        row->setText(0, label);
        row->setText(1, value);
    }

private:
    void logHandler(const char* what, QTreeWidgetItem* item, int column)
    {
        // For example, page "Info" receiving a click on row "# Points" in column 1 logs "Info
        // clicked # Points 1", while expanding its root logs "Info expanded Info".
        QString line = QString("%1 %2 %3").arg(this->title, QLatin1String(what), item->text(0));
        if (column >= 0)
            line += QString(" %1").arg(column);
        panelsLog(line);
    }
};

// Built like the model information page: rows filled in setTarget.
class TPanelsTestInfoPage : public TPanelsTestPage<TVtkPolyDataProperty>
{
    Q_OBJECT

public:
    explicit TPanelsTestInfoPage(QObject* parent) : TPanelsTestPage(parent, "Info")
    {
        // Also counted on its own, so a test can tell how many information pages were made.
        addToPanelsCounter("infoPagesCreated", 1);
    }

    void setTarget(vtkPolyData* pd) override
    {
        target = pd;
        newRootItem(title);
        // Two rows are built from the target: its point count and its vertex count.
        addRow("# Points", QString::number(pd->GetNumberOfPoints()));
        addRow("# Vertices", QString::number(pd->GetNumberOfVerts()));
    }
};

// Sorts before the information page.
class TPanelsTestSummaryPage : public TPanelsTestPage<TVtkPolyDataProperty>
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "5")

public:
    explicit TPanelsTestSummaryPage(QObject* parent) : TPanelsTestPage(parent, "Summary") {}

    void setTarget(vtkPolyData* pd) override
    {
        target = pd;
        newRootItem(title);
        addRow("Points", QString::number(pd->GetNumberOfPoints()));
    }
};

// Never builds a root item.
class TPanelsTestNullRootPage : public TPanelsTestPage<TVtkPolyDataProperty>
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    explicit TPanelsTestNullRootPage(QObject* parent) : TPanelsTestPage(parent, "NullRoot") {}

    // Keeps the target but leaves rootItem null, so the panel has no item to show for this page.
    void setTarget(vtkPolyData* pd) override { target = pd; }
};

class TPanelsTestSelectionPage : public TPanelsTestPage<TVtkSelectionProperty>
{
    Q_OBJECT

public:
    explicit TPanelsTestSelectionPage(QObject* parent) : TPanelsTestPage(parent, "Selection") {}

    void setTarget(vtkSelection* selection, vtkPolyData* pd) override
    {
        target = selection;
        polyData = pd;
        newRootItem(title);
        addRow("Nodes", QString::number(selection->GetNumberOfNodes()));
        // A null poly data shows as -1 instead of a point count.
        addRow("Model points", QString::number(pd ? pd->GetNumberOfPoints() : -1));
    }
};

// Listed as a page class, but the toolkit creates something else for it.
class TPanelsTestImpostorPage : public TPanelsTestPage<TVtkPolyDataProperty>
{
    Q_OBJECT

public:
    // Its metaobject is listed under "TPanelsTestImpostorPage", but createObject never constructs
    // it.
    explicit TPanelsTestImpostorPage(QObject* parent) : TPanelsTestPage(parent, "Impostor") {}
    void setTarget(vtkPolyData*) override {}
};

class TPanelsTestImpostor : public QObject
{
    Q_OBJECT

public:
    explicit TPanelsTestImpostor(QObject* parent) : QObject(parent)
    {
        // "impostorsAlive" counts the live objects, so a test can check that whoever asked for one
        // deleted it.
        addToPanelsCounter("impostorsAlive", 1);
    }
    ~TPanelsTestImpostor() override { addToPanelsCounter("impostorsAlive", -1); }
};

class TPanelsTestToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    // Dispatches on the exact class id. Render widgets get parent only if it is a QWidget,
    // otherwise a null parent. Any other id gives nullptr.
    QObject* createObject(const QString& classId, QObject* parent) override
    {
        auto* widgetParent = qobject_cast<QWidget*>(parent);
        if (classId == "TPanelsTestRenderWidgetA")
            return new TPanelsTestRenderWidgetA(widgetParent);
        if (classId == "TPanelsTestRenderWidgetB")
            return new TPanelsTestRenderWidgetB(widgetParent);
        if (classId == "TPanelsTestNormalsDecoratorA")
            return new TPanelsTestNormalsDecoratorA(parent);
        if (classId == "TPanelsTestMarkersDecoratorA")
            return new TPanelsTestMarkersDecoratorA(parent);
        if (classId == "TPanelsTestNormalsDecoratorB")
            return new TPanelsTestNormalsDecoratorB(parent);
        if (classId == "TPanelsTestMarkersDecoratorB")
            return new TPanelsTestMarkersDecoratorB(parent);
        if (classId == "TPanelsTestCopyFilter")
            return new TPanelsTestCopyFilter(parent);
        if (classId == "TPanelsTestInfoPage")
            return new TPanelsTestInfoPage(parent);
        if (classId == "TPanelsTestSummaryPage")
            return new TPanelsTestSummaryPage(parent);
        if (classId == "TPanelsTestNullRootPage")
            return new TPanelsTestNullRootPage(parent);
        if (classId == "TPanelsTestSelectionPage")
            return new TPanelsTestSelectionPage(parent);
        // The page's id yields a plain QObject, not a property page.
        if (classId == "TPanelsTestImpostorPage")
            return new TPanelsTestImpostor(parent);
        return nullptr;
    }

    // Pairs each id that createObject accepts with a metaobject. The impostor id is paired with
    // the page's metaobject, not with that of the object actually created.
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override
    {
        return {{"TPanelsTestRenderWidgetA", &TPanelsTestRenderWidgetA::staticMetaObject},
                {"TPanelsTestRenderWidgetB", &TPanelsTestRenderWidgetB::staticMetaObject},
                {"TPanelsTestNormalsDecoratorA", &TPanelsTestNormalsDecoratorA::staticMetaObject},
                {"TPanelsTestMarkersDecoratorA", &TPanelsTestMarkersDecoratorA::staticMetaObject},
                {"TPanelsTestNormalsDecoratorB", &TPanelsTestNormalsDecoratorB::staticMetaObject},
                {"TPanelsTestMarkersDecoratorB", &TPanelsTestMarkersDecoratorB::staticMetaObject},
                {"TPanelsTestCopyFilter", &TPanelsTestCopyFilter::staticMetaObject},
                {"TPanelsTestInfoPage", &TPanelsTestInfoPage::staticMetaObject},
                {"TPanelsTestSummaryPage", &TPanelsTestSummaryPage::staticMetaObject},
                {"TPanelsTestNullRootPage", &TPanelsTestNullRootPage::staticMetaObject},
                {"TPanelsTestSelectionPage", &TPanelsTestSelectionPage::staticMetaObject},
                {"TPanelsTestImpostorPage", &TPanelsTestImpostorPage::staticMetaObject}};
    }
};

#include "PanelsTestToolkit.moc"
