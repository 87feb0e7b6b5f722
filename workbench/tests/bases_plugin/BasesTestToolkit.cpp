// A toolkit of tiny render widgets, interactors, decorators, readers, writers and
// property pages for the tests of the Workbench's bases. Every object writes what
// happens to it into the shared test log.
#include "BasesTestLog.h"

#include "TVelaDocument.h"
#include "TVelaInteractor.h"
#include "TVelaPolyDataDecorator.h"
#include "TVelaReader.h"
#include "TVelaRenderWidget.h"
#include "TVelaRendererDecorator.h"
#include "TVelaToolkit.h"
#include "TVelaWriter.h"
#include "TVtkPolyDataProperty.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidgetItem>

#include <vtkPolyData.h>

namespace
{
// Reads the class name from the meta-object, so it is the nearest class with Q_OBJECT: a
// TZoomInteractor logs "TZoomInteractor", not its template base, and a TTestRenderWidget logs its
// own name rather than TLoggingRenderWidget.
QString nameOf(const QObject* o)
{
    return QString::fromLatin1(o->metaObject()->className());
}
} // namespace

// Builds what it hosts the standard way and logs redraws and activation.
class TLoggingRenderWidget : public TVelaRenderWidget
{
public:
    explicit TLoggingRenderWidget(QWidget* parent) : TVelaRenderWidget(parent) {}
    // Both build steps defer to the toolkit-driven builders, so what a widget hosts comes only
    // from the USED_BY and DISPLAY_ORDER metadata of the listed classes.
    void buildRendererDecorators() override { buildRendererDecoratorsFromToolkits(); }
    void buildInteractors() override { buildInteractorsFromToolkits(); }
    // Logs instead of rendering, so the tests can count redraws.
    void updateWidget() override { basesLog("updateWidget"); }
    void setAllViewerInteractorStyle(vtkInteractorObserver*) override {}
    void updatePolyDataDecoratorVisible(int objId) override
    {
        basesLog(QString("visible %1").arg(objId));
    }

protected:
    // The entry is written before the base call, so in the log it comes before anything the base's
    // handling causes to be logged.
    void onObjectActivated() override
    {
        basesLog(nameOf(this) + " on");
        TVelaRenderWidget::onObjectActivated();
    }
    void onObjectDeactivated() override
    {
        basesLog(nameOf(this) + " off");
        TVelaRenderWidget::onObjectDeactivated();
    }
};

// Hosts everything whose USED_BY is "TTestRenderWidget".
class TTestRenderWidget : public TLoggingRenderWidget
{
    Q_OBJECT

public:
    // The widget's action text is set here; TEmptyRenderWidget leaves its own unset.
    explicit TTestRenderWidget(QWidget* parent = nullptr) : TLoggingRenderWidget(parent)
    {
        action->setText("Test View");
    }
};

// A widget no interactor or decorator names.
class TEmptyRenderWidget : public TLoggingRenderWidget
{
    Q_OBJECT

public:
    explicit TEmptyRenderWidget(QWidget* parent = nullptr) : TLoggingRenderWidget(parent) {}
};

// Replaces association and activation with logging only: unlike the render widget, the base
// versions are never called, so these objects keep no state from those calls.
template <typename Base> class TLoggingMode : public Base
{
public:
    using Base::Base;
    void associateRenderWidget(QObject* widget) override
    {
        basesLog(nameOf(this) + " associate " + nameOf(widget));
    }
    void onObjectActivated() override { basesLog(nameOf(this) + " on"); }
    void onObjectDeactivated() override { basesLog(nameOf(this) + " off"); }
};

// DISPLAY_ORDER 10 puts Zoom before Pan and Spin, which both have 20.
class TZoomInteractor : public TLoggingMode<TVelaInteractor>
{
    Q_OBJECT
    Q_CLASSINFO("USED_BY", "TTestRenderWidget")
    Q_CLASSINFO("DISPLAY_ORDER", "10")

public:
    explicit TZoomInteractor(QObject* parent) : TLoggingMode(parent) { action->setText("Zoom"); }
};

class TPanInteractor : public TLoggingMode<TVelaInteractor>
{
    Q_OBJECT
    Q_CLASSINFO("USED_BY", "TTestRenderWidget")
    Q_CLASSINFO("DISPLAY_ORDER", "20")

public:
    explicit TPanInteractor(QObject* parent) : TLoggingMode(parent) { action->setText("Pan"); }
};

// Same DISPLAY_ORDER as TPanInteractor: stays behind it (class-id order).
class TSpinInteractor : public TLoggingMode<TVelaInteractor>
{
    Q_OBJECT
    Q_CLASSINFO("USED_BY", "TTestRenderWidget")
    Q_CLASSINFO("DISPLAY_ORDER", "20")

public:
    explicit TSpinInteractor(QObject* parent) : TLoggingMode(parent) { action->setText("Spin"); }
};

// Hosted by another widget class only.
class TForeignInteractor : public TLoggingMode<TVelaInteractor>
{
    Q_OBJECT
    Q_CLASSINFO("USED_BY", "TSomeOtherRenderWidget")
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    // Sets no action text, since no TTestRenderWidget should ever host it.
    explicit TForeignInteractor(QObject* parent) : TLoggingMode(parent) {}
};

class TAxesDecorator : public TLoggingMode<TVelaRendererDecorator>
{
    Q_OBJECT
    Q_CLASSINFO("USED_BY", "TTestRenderWidget")
    Q_CLASSINFO("DISPLAY_ORDER", "2")

public:
    explicit TAxesDecorator(QObject* parent) : TLoggingMode(parent) { action->setText("Axes"); }
};

// Has DISPLAY_ORDER 1, so it sorts ahead of TAxesDecorator (2) although it is listed after it.
class TGridDecorator : public TLoggingMode<TVelaRendererDecorator>
{
    Q_OBJECT
    Q_CLASSINFO("USED_BY", "TTestRenderWidget")
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    explicit TGridDecorator(QObject* parent) : TLoggingMode(parent) { action->setText("Grid"); }
    // The only decorator here that starts hidden; the others keep the base default.
    bool getDefaultVisibility() const override { return false; }
};

template <typename Base> class TLoggingPdDecorator : public Base
{
public:
    using Base::Base;
    // The class name is taken while the object is whole: a destructor sees only bases.
    ~TLoggingPdDecorator() override
    {
        // If associateRenderWidget was never called, loggedName is empty and the entry begins with
        // " deleted".
        basesLog(loggedName + QString(" deleted %1").arg(this->objId));
    }
    void associateRenderWidget(QObject* widget) override
    {
        loggedName = nameOf(this);
        basesLog(loggedName + " associate " + nameOf(widget));
    }
    // The base runs first, so the id it records is in place before the entry is logged and before
    // the destructor later reports this->objId.
    void associateObjId(int objId) override
    {
        Base::associateObjId(objId);
        basesLog(loggedName + QString(" model %1").arg(objId));
    }

private:
    QString loggedName;
};

class TNormalsDecorator : public TLoggingPdDecorator<TVelaPolyDataDecorator>
{
    Q_OBJECT
    Q_CLASSINFO("USED_BY", "TTestRenderWidget")
    Q_CLASSINFO("DISPLAY_ORDER", "9")
    Q_CLASSINFO("ACTION_TEXT", "Normals")
    Q_CLASSINFO("ACTION_TOOLTIP", "Show the point normals")

public:
    explicit TNormalsDecorator(QObject* parent) : TLoggingPdDecorator(parent) {}
};

// Declares no DISPLAY_ORDER or tooltip, unlike TNormalsDecorator, to exercise the defaults.
class TMarkersDecorator : public TLoggingPdDecorator<TVelaPolyDataDecorator>
{
    Q_OBJECT
    Q_CLASSINFO("USED_BY", "TTestRenderWidget")
    Q_CLASSINFO("ACTION_TEXT", "Markers")

public:
    explicit TMarkersDecorator(QObject* parent) : TLoggingPdDecorator(parent) {}
};

// Reads "*.tst" files: one model per line.
class TTstFileReader : public TVelaReader
{
public:
    explicit TTstFileReader(QObject* parent) : TVelaReader(parent) {}
    QStringList getFileFilters() override { return {"*.tst"}; }
    QStringList getFileDescriptions() override { return {"Test files"}; }
    // Judges by suffix alone and ignores case: "MODEL.TST" is accepted without opening the file.
    bool canRead(const QString& fileName) override
    {
        return fileName.endsWith(".tst", Qt::CaseInsensitive);
    }
    // Returns nullptr on a wrong suffix or a failed open; otherwise the caller gets a new
    // document, even one with no models when every line is blank.
    TVelaDocument* read(const QString& fileName) override
    {
        QFile f(fileName);
        if (!canRead(fileName) || !f.open(QIODevice::ReadOnly))
            return nullptr;
        auto* doc = new TVelaDocument;
        // Splitting on '\n' and trimming also drops a trailing '\r'; for example "a\r\n\n  b \n"
        // gives two models, named "a" and "b".
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
            {
                TVDPolyDataGroupElement e;
                e.name = QString::fromUtf8(line.trimmed());
                doc->addPdge(e);
            }
        doc->setFileName(fileName);
        return doc;
    }
};

// DISPLAY_ORDER 5 against TPlainReader's none lets the tests check how readers are ordered when
// one lacks the setting.
class TTestReader : public TTstFileReader
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "5")

public:
    explicit TTestReader(QObject* parent) : TTstFileReader(parent) {}
};

// Declares no DISPLAY_ORDER of its own.
class TPlainReader : public TTstFileReader
{
    Q_OBJECT

public:
    explicit TPlainReader(QObject* parent) : TTstFileReader(parent) {}
};

// Writes the model names of a document with an active model, one per line.
class TTestWriter : public TVelaWriter
{
    Q_OBJECT

public:
    explicit TTestWriter(QObject* parent) : TVelaWriter(parent) {}
    QStringList getFileFilters() override { return {"*.tst"}; }
    QStringList getFileDescriptions() override { return {"Test files"}; }
    // Fails with a translated reason for a null document or one without an active model; write()
    // does not repeat this check.
    bool checkDocument(QWidget*, const TVelaDocument* doc, QString& reason) override
    {
        if (!doc || !doc->getActivePdge())
        {
            reason = tr("There is no active model.");
            return false;
        }
        return true;
    }
    bool canWrite(const QString& fileName) override
    {
        return fileName.endsWith(".tst", Qt::CaseInsensitive);
    }
    // Writes every model, not just the active one, mapping each index to its object id before
    // reading the name.
    bool write(const QString& fileName, const TVelaDocument* doc) override
    {
        QFile f(fileName);
        if (!doc || !f.open(QIODevice::WriteOnly))
            return false;
        for (int i = 0; i < doc->getNumOfPdges(); ++i)
            f.write(doc->getPdgeName(doc->getPdgeObjId(i)).toUtf8() + "\n");
        return true;
    }
};

// Shows the point count of its target.
class TPointCountPage : public TVtkPolyDataProperty
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "50")

public:
    explicit TPointCountPage(QObject* parent) : TVtkPolyDataProperty(parent)
    {
        title = "Points";
        tooltip = "Number of points";
    }
    // The page deletes the item it built in setTarget; it stays null until setTarget is called.
    ~TPointCountPage() override { delete rootItem; }
    // The root item is made on the first call only; later calls just update column 1, and a null
    // target shows 0.
    void setTarget(vtkPolyData* pd) override
    {
        target = pd;
        if (!rootItem)
            rootItem = new QTreeWidgetItem(QStringList{title});
        rootItem->setText(1, QString::number(pd ? pd->GetNumberOfPoints() : 0));
    }
};

// Never builds a root item.
class TBlankPage : public TVtkPolyDataProperty
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "3")

public:
    explicit TBlankPage(QObject* parent) : TVtkPolyDataProperty(parent) {}
    // Stores the target but never builds rootItem, so the tests can check how a page without a
    // root item is handled.
    void setTarget(vtkPolyData* pd) override { target = pd; }
};

class BasesTestToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    // Render widgets need a QWidget parent: if parent is not a widget, qobject_cast yields null
    // and the widget is created without a parent. Unknown ids return nullptr.
    QObject* createObject(const QString& classId, QObject* parent) override
    {
        auto* parentWidget = qobject_cast<QWidget*>(parent);
        if (classId == "TTestRenderWidget")
            return new TTestRenderWidget(parentWidget);
        if (classId == "TEmptyRenderWidget")
            return new TEmptyRenderWidget(parentWidget);
// #name turns the macro argument into a string, so each class id matches its class name exactly.
#define CREATE(name)                                                                               \
    if (classId == #name)                                                                          \
        return new name(parent);
        CREATE(TZoomInteractor)
        CREATE(TPanInteractor)
        CREATE(TSpinInteractor)
        CREATE(TForeignInteractor)
        CREATE(TAxesDecorator)
        CREATE(TGridDecorator)
        CREATE(TNormalsDecorator)
        CREATE(TMarkersDecorator)
        CREATE(TTestReader)
        CREATE(TPlainReader)
        CREATE(TTestWriter)
        CREATE(TPointCountPage)
        CREATE(TBlankPage)
#undef CREATE
        // "TGhostInteractor" is listed but never made; "TMisfitInteractor" makes a
        // decorator: the widget must cope with both.
        if (classId == "TMisfitInteractor")
            return new TGridDecorator(parent);
        return nullptr;
    }

    // TGhostInteractor and TMisfitInteractor borrow other classes' meta-objects, so their listed
    // metadata is Pan's and Spin's. createObject returns nullptr for the first and a decorator for
    // the second.
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override
    {
        return {
            {"TTestRenderWidget", &TTestRenderWidget::staticMetaObject},
            {"TEmptyRenderWidget", &TEmptyRenderWidget::staticMetaObject},
            {"TZoomInteractor", &TZoomInteractor::staticMetaObject},
            {"TPanInteractor", &TPanInteractor::staticMetaObject},
            {"TSpinInteractor", &TSpinInteractor::staticMetaObject},
            {"TForeignInteractor", &TForeignInteractor::staticMetaObject},
            {"TGhostInteractor", &TPanInteractor::staticMetaObject},
            {"TMisfitInteractor", &TSpinInteractor::staticMetaObject},
            {"TAxesDecorator", &TAxesDecorator::staticMetaObject},
            {"TGridDecorator", &TGridDecorator::staticMetaObject},
            {"TNormalsDecorator", &TNormalsDecorator::staticMetaObject},
            {"TMarkersDecorator", &TMarkersDecorator::staticMetaObject},
            {"TTestReader", &TTestReader::staticMetaObject},
            {"TPlainReader", &TPlainReader::staticMetaObject},
            {"TTestWriter", &TTestWriter::staticMetaObject},
            {"TPointCountPage", &TPointCountPage::staticMetaObject},
            {"TBlankPage", &TBlankPage::staticMetaObject},
        };
    }
};

#include "BasesTestToolkit.moc"
