// Tiny filters run by class id in the filter-run tests. What they see while they
// run is left as dynamic properties on the document, for the tests to read.
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkit.h"
#include "TVelaToolkitMananger.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <new>
#include <stdexcept>

namespace
{
TVelaParameter* modelParameter(const QString& name)
{
    auto* p = new TVelaParameter;
    p->setName(name);
    p->setDispName(name);
    p->setParamType(TVP_PDGE);
    return p;
}

} // namespace

// Base of the test filters: one model parameter filled from the active model, and a
// count of destroyed filters on the application object.
class TFilterRunTestBase : public TVelaFilter
{
    Q_OBJECT

public:
    explicit TFilterRunTestBase(QObject* parent) : TVelaFilter(parent)
    {
        name = "Filter Run Test";
        paramSet.append(modelParameter("InputPolyData"));
    }
    ~TFilterRunTestBase() override
    {
        QCoreApplication* app = QCoreApplication::instance();
        app->setProperty("destroyedFilters", app->property("destroyedFilters").toInt() + 1);
    }

    bool updateParamsFromEnv(TVelaDocument* doc) override
    {
        if (!doc || !checkEnvActivePdge(doc, false))
            return false;
        paramSet[0]->setParamValPdge(createParamValActivePdge(doc));
        return true;
    }

protected:
    // What a run sees of its input and of the undo history.
    void observe(TVelaDocument* doc, const QString& prefix)
    {
        const int id = paramSet[0]->getParamValPdge().objId;
        doc->setProperty(qPrintable(prefix + "Locked"),
                         doc->getPdge(id) && doc->getPdgeLockFlag(id));
        TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
        doc->setProperty(qPrintable(prefix + "CanUndo"), snapshots && snapshots->canUndo());
        doc->setProperty(qPrintable(prefix + "WaitCursor"),
                         QGuiApplication::overrideCursor() &&
                             QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    }

    void appendCopyResult()
    {
        const TVDPolyDataGroupElement in = paramSet[0]->getParamValPdge();
        vtkNew<vtkPolyData> copy;
        if (in.modelPolyData)
            copy->ShallowCopy(in.modelPolyData);
        registerVtkObject(copy);
        auto* result = new TVelaParameter;
        result->setParamType(TVP_PDGE);
        result->setParamValPdge(createParamValPdge(in, copy, nullptr));
        outputResults.append(result);
    }
};

// One result: a copy of the active model. It has a dialog row ("Scale").
class TFilterRunTestCopyFilter : public TFilterRunTestBase
{
    Q_OBJECT

public:
    explicit TFilterRunTestCopyFilter(QObject* parent) : TFilterRunTestBase(parent)
    {
        shortDesc = "Copy of the active model";
        auto* scale = new TVelaParameter;
        scale->setName("Scale");
        scale->setDispName("Scale");
        scale->setParamType(TVP_DOUBLE);
        scale->setParamValDouble(1.0 / 3.0);
        scale->setRepType(TVP_REP_LINE_EDIT);
        scale->setRepValDoubleLineEdit(0.0, 10.0);
        paramSet.append(scale);
    }

    void executeFilter(TVelaDocument* doc) override
    {
        observe(doc, "run");
        doc->setProperty("runScale", paramSet[1]->getParamValDouble());
        appendCopyResult();
    }
};

// Writes the document while it runs and hands back nothing.
class TFilterRunTestRenamingFilter : public TFilterRunTestBase
{
    Q_OBJECT

public:
    using TFilterRunTestBase::TFilterRunTestBase;

    void executeFilter(TVelaDocument* doc) override
    {
        doc->setPdgeName(paramSet[0]->getParamValPdge().objId, "renamed while running");
    }
};

class TFilterRunTestThrowingFilter : public TFilterRunTestBase
{
    Q_OBJECT

public:
    using TFilterRunTestBase::TFilterRunTestBase;

    void executeFilter(TVelaDocument* doc) override
    {
        observe(doc, "run");
        throw std::runtime_error("filter failed");
    }
};

// Appends its result, then fails an allocation, as VTK and PCL do when a setting asks
// for more memory than there is.
class TFilterRunTestOutOfMemoryFilter : public TFilterRunTestBase
{
    Q_OBJECT

public:
    using TFilterRunTestBase::TFilterRunTestBase;

    void executeFilter(TVelaDocument* doc) override
    {
        observe(doc, "run");
        appendCopyResult();
        throw std::bad_alloc();
    }
};

// Results the document cannot take (a plane, a model without geometry), one whose
// model is gone from the document, and one good copy.
class TFilterRunTestOddResultsFilter : public TFilterRunTestBase
{
    Q_OBJECT

public:
    using TFilterRunTestBase::TFilterRunTestBase;

    void executeFilter(TVelaDocument*) override
    {
        vtkNew<vtkPlane> plane;
        registerVtkObject(plane);
        auto* planeResult = new TVelaParameter;
        planeResult->setParamType(TVP_VTK_PLANE);
        planeResult->setParamValVtkPlane(plane);
        outputResults.append(planeResult);

        TVDPolyDataGroupElement empty = paramSet[0]->getParamValPdge();
        empty.modelPolyData = nullptr;
        auto* emptyResult = new TVelaParameter;
        emptyResult->setParamType(TVP_PDGE);
        emptyResult->setParamValPdge(empty);
        outputResults.append(emptyResult);

        appendCopyResult();
        TVDPolyDataGroupElement gone = outputResults.last()->getParamValPdge();
        gone.objId = 99;
        gone.name = "gone";
        auto* goneResult = new TVelaParameter;
        goneResult->setParamType(TVP_PDGE);
        goneResult->setParamValPdge(gone);
        outputResults.append(goneResult);
    }
};

// A composite: runs the copy filter twice as its step on its own input, reusing the
// step's run after clearOutputResults, and hands on the step's result.
class TFilterRunTestCompositeFilter : public TFilterRunTestBase
{
    Q_OBJECT

public:
    using TFilterRunTestBase::TFilterRunTestBase;

    void executeFilter(TVelaDocument* doc) override
    {
        auto* step = qobject_cast<TVelaFilter*>(
            TVelaToolkitMananger::getInst()->createObject("TFilterRunTestCopyFilter", this));
        if (!step)
            return;
        step->getParamSet()->at(0)->setParamVal(paramSet[0]->getParamVal());
        step->execute(doc);
        observe(doc, "afterStep");
        step->clearOutputResults();
        step->execute(doc);
        doc->setProperty("stepResults", step->getNumOfOutputResults());
        auto* result = new TVelaParameter;
        result->setParamType(TVP_PDGE);
        result->setParamVal(step->getOutputResult(0)->getParamVal());
        outputResults.append(result);
        // The step's own geometry must outlive it: the result refers to it.
        TVDPolyDataGroupElement e = result->getParamValPdge();
        registerVtkObject(e.modelPolyData);
        registerVtkObject(e.modelProperty);
        delete step;
    }
};

// Listed by the toolkit but not a filter.
class TFilterRunTestNotAFilter : public QObject
{
    Q_OBJECT

public:
    explicit TFilterRunTestNotAFilter(QObject* parent) : QObject(parent) {}
};

class FilterRunTestToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    QObject* createObject(const QString& classId, QObject* parent) override
    {
        if (classId == "TFilterRunTestCopyFilter")
            return new TFilterRunTestCopyFilter(parent);
        if (classId == "TFilterRunTestRenamingFilter")
            return new TFilterRunTestRenamingFilter(parent);
        if (classId == "TFilterRunTestThrowingFilter")
            return new TFilterRunTestThrowingFilter(parent);
        if (classId == "TFilterRunTestOutOfMemoryFilter")
            return new TFilterRunTestOutOfMemoryFilter(parent);
        if (classId == "TFilterRunTestOddResultsFilter")
            return new TFilterRunTestOddResultsFilter(parent);
        if (classId == "TFilterRunTestCompositeFilter")
            return new TFilterRunTestCompositeFilter(parent);
        if (classId == "TFilterRunTestNotAFilter")
            return new TFilterRunTestNotAFilter(parent);
        return nullptr;
    }

    QList<QPair<QString, const QMetaObject*>> getClassIdList() override
    {
        return {
            {"TFilterRunTestCopyFilter", &TFilterRunTestCopyFilter::staticMetaObject},
            {"TFilterRunTestRenamingFilter", &TFilterRunTestRenamingFilter::staticMetaObject},
            {"TFilterRunTestThrowingFilter", &TFilterRunTestThrowingFilter::staticMetaObject},
            {"TFilterRunTestOutOfMemoryFilter", &TFilterRunTestOutOfMemoryFilter::staticMetaObject},
            {"TFilterRunTestOddResultsFilter", &TFilterRunTestOddResultsFilter::staticMetaObject},
            {"TFilterRunTestCompositeFilter", &TFilterRunTestCompositeFilter::staticMetaObject},
            {"TFilterRunTestNotAFilter", &TFilterRunTestNotAFilter::staticMetaObject}};
    }
};

#include "FilterRunTestToolkit.moc"
