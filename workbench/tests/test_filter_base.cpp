// TVelaFilter's precondition checks, parameter builders, lock walk and run sequence,
// through a filter defined here.
#include "FixtureBuilder.h"
#include "ModalAutoCloser.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaTexture.h"

#include <QAction>

#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSelection.h>
#include <vtkTexture.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Exposes TVelaFilter's protected checks and builders to the tests, and lets each test supply the
// execute body through onExecute.
class ProbeFilter : public TVelaFilter
{
    Q_OBJECT

public:
    // The name set here is the title the tests expect on every warning box, "Probe".
    explicit ProbeFilter(QObject* parent = nullptr) : TVelaFilter(parent) { name = "Probe"; }

    using TVelaFilter::checkEnvActivePdge;
    using TVelaFilter::checkEnvActivePdgeMarker;
    using TVelaFilter::checkEnvActivePdgeModelSelection;
    using TVelaFilter::checkEnvPdgeSensorPositions;
    using TVelaFilter::checkEnvPolyDataPointNormals;
    using TVelaFilter::checkEnvVisiblePdgeList;
    using TVelaFilter::createParamValActivePdge;
    using TVelaFilter::createParamValPdge;
    using TVelaFilter::createParamValVisiblePdgeList;
    using TVelaFilter::registerVtkObject;

    // Appends a parameter with the given name and type to paramSet and returns it, so the caller
    // can set its value; paramSet keeps the order in which parameters are added.
    TVelaParameter* addParam(const QString& paramName, TVPParamType type)
    {
        auto* p = new TVelaParameter;
        p->setName(paramName);
        p->setParamType(type);
        paramSet.append(p);
        return p;
    }

    // With no onExecute set, a run does nothing between the framework's own lock, unlock and
    // signal steps.
    void executeFilter(TVelaDocument* doc) override
    {
        if (onExecute)
            onExecute(doc);
    }

    std::function<void(TVelaDocument*)> onExecute;
};

// Five models: 1 active, 2 with selection and markers, 3 hidden, 4 locked, 5 plain.
class FilterBaseTest : public testing::Test
{
protected:
    // The tests address the models by ids 1 to 5, matching the order in which they are added here.
    void SetUp() override
    {
        for (const char* n : {"one", "two", "three", "four", "five"})
            doc.addPdge(builder.model(n));
        doc.setActivePdge(1);
        doc.setPdgeModelSelection(2, builder.selection());
        doc.setPdgeMarkerPolyData(2, builder.polyData(2));
        doc.setPdgeVisibility(3, false);
        doc.setPdgeLockFlag(4, true);
    }

    // Declared first, builder is destroyed last, after doc and filter, which may still point at
    // objects it made.
    FixtureBuilder builder;
    TVelaDocument doc;
    ProbeFilter filter;
};
} // namespace

// Each check against the document fixture: passes, or fails with exactly one
// warning box titled with the filter's name.
TEST_F(FilterBaseTest, PreconditionChecksShowTheirTexts)
{
    // One precondition case: a setUp applied to a fresh copy of the fixture document, the check to
    // run, and the warning text it must show.
    struct Case
    {
        const char* what;
        std::function<void(TVelaDocument&)> setUp;
        std::function<bool(ProbeFilter&, TVelaDocument&)> check;
        QString failure; // empty: the check passes
    };
    using F = ProbeFilter;
    using D = TVelaDocument;
    // activate(id) returns a setUp that makes the given model active; activate(0) leaves no active
    // model, as the "no active" case expects.
    auto activate = [](int id) { return [id](D& d) { d.setActivePdge(id); }; };
    auto nothing = [](D&) {};
    const QList<Case> cases = {
        {"active", nothing, [](F& f, D& d) { return f.checkEnvActivePdge(&d, true); }, ""},
        {"no active", activate(0), [](F& f, D& d) { return f.checkEnvActivePdge(&d, false); },
         "No unlocked active model."},
        {"null document", nothing, [](F& f, D&) { return f.checkEnvActivePdge(nullptr, false); },
         "No unlocked active model."},
        {"locked active, visibility not required", activate(4),
         [](F& f, D& d) { return f.checkEnvActivePdge(&d, false); }, "No unlocked active model."},
        {"hidden active", activate(3), [](F& f, D& d) { return f.checkEnvActivePdge(&d, true); },
         "The active model is not visible."},
        {"hidden active, visibility not required", activate(3),
         [](F& f, D& d) { return f.checkEnvActivePdge(&d, false); }, ""},
        {"no marker", nothing, [](F& f, D& d) { return f.checkEnvActivePdgeMarker(&d, true); },
         "The active model has no marker."},
        {"marker", activate(2), [](F& f, D& d) { return f.checkEnvActivePdgeMarker(&d, true); },
         ""},
        {"hidden marker model",
         [](D& d)
         {
             d.setActivePdge(2);
             // Model 2 has a marker, so hiding it is the only reason this check fails.
             d.setPdgeVisibility(2, false);
         },
         [](F& f, D& d) { return f.checkEnvActivePdgeMarker(&d, true); },
         "The active model is not visible."},
        {"no selection", nothing,
         [](F& f, D& d) { return f.checkEnvActivePdgeModelSelection(&d, false); },
         "The active model has no selection."},
        {"locked selection model",
         [](D& d)
         {
             d.setActivePdge(2);
             // Model 2 has a selection, yet locking it makes the check report none: a locked
             // active model counts as absent.
             d.setPdgeLockFlag(2, true);
         },
         [](F& f, D& d) { return f.checkEnvActivePdgeModelSelection(&d, false); },
         "The active model has no selection."},
        {"selection", activate(2),
         [](F& f, D& d) { return f.checkEnvActivePdgeModelSelection(&d, true); }, ""},
        // Visible and unlocked: 1, 2 and 5.
        {"three visible of 2..2", nothing,
         [](F& f, D& d) { return f.checkEnvVisiblePdgeList(&d, 2, 2, false, false, false); },
         "Too few or too many visible models."},
        {"three visible of 3..3", nothing,
         [](F& f, D& d) { return f.checkEnvVisiblePdgeList(&d, 3, 3, true, false, false); }, ""},
        {"selection required", nothing,
         [](F& f, D& d) { return f.checkEnvVisiblePdgeList(&d, 1, 9, false, true, false); },
         "Some visible models have no selection."},
        {"markers required", nothing,
         [](F& f, D& d) { return f.checkEnvVisiblePdgeList(&d, 1, 9, false, false, true); },
         "Some visible models have no markers."},
        {"selection tested before markers", activate(2),
         [](F& f, D& d) { return f.checkEnvVisiblePdgeList(&d, 1, 9, false, true, true); },
         "Some visible models have no selection."},
        {"active must be visible", activate(3),
         [](F& f, D& d) { return f.checkEnvVisiblePdgeList(&d, 3, 3, true, false, false); },
         "The active model is not visible."},
        {"count tested before the active model", activate(3),
         [](F& f, D& d) { return f.checkEnvVisiblePdgeList(&d, 1, 2, true, false, false); },
         "Too few or too many visible models."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case copies the fixture document, so a setUp change never reaches the next case.
        TVelaDocument d;
        d.copy(doc);
        c.setUp(d);
        // A fresh closer for each case means its count covers only the boxes from this one check.
        ModalAutoCloser closer;
        const bool passed = c.check(filter, d);
        EXPECT_EQ(passed, c.failure.isEmpty());
        if (c.failure.isEmpty())
        {
            EXPECT_EQ(closer.count(), 0);
            continue;
        }
        // ASSERT stops this case on a wrong box count before records()[0] is read.
        ASSERT_EQ(closer.count(), 1);
        EXPECT_EQ(closer.records()[0].className, "QMessageBox");
        EXPECT_EQ(closer.records()[0].title, "Probe");
        EXPECT_EQ(closer.records()[0].text, c.failure);
        EXPECT_EQ(closer.records()[0].icon, QMessageBox::Warning);
    }
}

// The sensor check fails with one text while the "ctw_indices" point array is missing and with
// another while the "model_ctw" data array is missing; the normals check fails until the array is
// set as the active normals.
TEST_F(FilterBaseTest, SensorPositionAndNormalChecks)
{
    TVDPolyDataGroupElement e = builder.model("sensor");
    vtkPolyData* pd = e.modelPolyData;
    vtkNew<vtkDoubleArray> poses;
    poses->SetNumberOfComponents(16);
    vtkNew<vtkIntArray> indices;
    indices->SetName("ctw_indices");
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    normals->SetNumberOfTuples(pd->GetNumberOfPoints());
    normals->Fill(0.0);

    ModalAutoCloser closer;
    // No "ctw_indices" point array yet, so this fails with the first text.
    EXPECT_FALSE(filter.checkEnvPdgeSensorPositions(&e));
    pd->GetPointData()->AddArray(indices);
    EXPECT_FALSE(filter.checkEnvPdgeSensorPositions(&e));
    e.dataArrays.insert("model_ctw", poses);
    // With both arrays present, the check passes and shows no box, even though the poses array
    // holds no tuples.
    EXPECT_TRUE(filter.checkEnvPdgeSensorPositions(&e));
    EXPECT_FALSE(filter.checkEnvPolyDataPointNormals(pd));
    pd->GetPointData()->AddArray(normals); // present, but not the active normals
    EXPECT_FALSE(filter.checkEnvPolyDataPointNormals(pd));
    pd->GetPointData()->SetNormals(normals);
    EXPECT_TRUE(filter.checkEnvPolyDataPointNormals(pd));

    // Only the four failing checks add a box, so four texts are expected, in call order.
    QStringList texts;
    for (const ModalAutoCloser::Record& r : closer.records())
        texts.append(r.text);
    EXPECT_EQ(texts,
              (QStringList{"No sensor position information.", "No sensor position coordinates.",
                           "No point normals.", "No point normals."}));
}

TEST_F(FilterBaseTest, BuildersTreatLockedModelsAsAbsent)
{
    // A locked active model yields an element with objId 0, and the visible list leaves out hidden
    // model 3 and locked model 4.
    EXPECT_EQ(filter.createParamValActivePdge(&doc).objId, 1);
    doc.setActivePdge(4);
    EXPECT_EQ(filter.createParamValActivePdge(&doc).objId, 0);

    QList<int> ids;
    for (const TVDPolyDataGroupElement& e : filter.createParamValVisiblePdgeList(&doc))
        ids.append(e.objId);
    EXPECT_EQ(ids, (QList<int>{1, 2, 5}));
}

TEST_F(FilterBaseTest, ResultModelsGetANewPropertyOnlyWhenAdded)
{
    // source copies model 2's element, so its modelProperty is the document's own property, and
    // the opacity set here changes that object.
    const TVDPolyDataGroupElement source = *doc.getPdge(2);
    source.modelProperty->SetOpacity(0.25);
    vtkPolyData* geometry = builder.polyData(7);
    vtkSelection* selection = builder.selection();

    TVDPolyDataGroupElement added;
    {
        ProbeFilter adding;
        // Under the default policy, the result keeps the source's id, name and marker, takes the
        // new geometry and selection, and gets a fresh property copied from the source.
        added = adding.createParamValPdge(source, geometry, selection);
        EXPECT_EQ(added.objId, 2);
        EXPECT_EQ(added.name, "two");
        EXPECT_EQ(added.markerPolyData, source.markerPolyData);
        EXPECT_EQ(added.modelPolyData, geometry);
        EXPECT_EQ(added.modelSelection, selection);
        ASSERT_NE(added.modelProperty, source.modelProperty);
        EXPECT_DOUBLE_EQ(added.modelProperty->GetOpacity(), 0.25);
        // Held by the filter alone until the document takes it.
        EXPECT_EQ(added.modelProperty->GetReferenceCount(), 1);
        added.modelProperty->Register(nullptr);
    }
    EXPECT_EQ(added.modelProperty->GetReferenceCount(), 1); // the filter let go
    added.modelProperty->UnRegister(nullptr);

    ProbeFilter replacing;
    // Under TVF_REPLACING, the result shares the source's property instead of getting a copy.
    replacing.setOutputPolicy(TVF_REPLACING);
    const TVDPolyDataGroupElement replaced =
        replacing.createParamValPdge(source, geometry, nullptr);
    EXPECT_EQ(replaced.modelProperty, source.modelProperty);
    EXPECT_EQ(replaced.modelSelection, nullptr);
}

// A textured source property is copied with its texture, and the texture's
// references stay balanced when the copy goes away.
TEST_F(FilterBaseTest, ResultPropertyCopiesTheTextureWithItsReference)
{
    const TVDPolyDataGroupElement source = *doc.getPdge(2);
    vtkNew<vtkTexture> texture;
    // The texture goes onto the document's property through source, so it is removed at the end to
    // leave the fixture as it was.
    source.modelProperty->SetTexture(TVELA_TEXTURE_UNIT0, texture);
    const int before = texture->GetReferenceCount();
    {
        ProbeFilter adding;
        const TVDPolyDataGroupElement added =
            adding.createParamValPdge(source, builder.polyData(3), nullptr);
        EXPECT_EQ(added.modelProperty->GetTexture(TVELA_TEXTURE_UNIT0), texture.Get());
        // The copied property holds one more reference on the texture, which is released when the
        // copy is destroyed at the end of the scope.
        EXPECT_EQ(texture->GetReferenceCount(), before + 1);
    }
    EXPECT_EQ(texture->GetReferenceCount(), before);
    source.modelProperty->RemoveTexture(TVELA_TEXTURE_UNIT0);
}

// Model 1 and the list {2, 4, 5}: 4 is already locked by an outer run and must stay
// locked; a parameter naming a deleted model is neither locked nor unlocked.
TEST_F(FilterBaseTest, ExecuteLocksAndUnlocksOnlyWhatItLocked)
{
    // Model 4 is already locked and model 3 is deleted before the run, so only models 1, 2 and 5
    // should emit a lock and an unlock; the int parameter takes no part in locking.
    filter.addParam("InputPolyData", TVP_PDGE)->setParamValPdge(*doc.getPdge(1));
    QList<TVDPolyDataGroupElement> list = {*doc.getPdge(2), *doc.getPdge(4), *doc.getPdge(5)};
    filter.addParam("Models", TVP_PDGE_LIST)->setParamValPdgeList(list);
    filter.addParam("Count", TVP_INT)->setParamValInt(3);
    filter.addParam("Gone", TVP_PDGE)->setParamValPdge(*doc.getPdge(3));
    doc.deletePdge(3);

    QStringList events;
    QObject::connect(&filter, &TVelaFilter::filterBegun,
                     [&](TVelaFilter* f)
                     { events << (f == &filter ? "begun" : "begun by another"); });
    QObject::connect(&filter, &TVelaFilter::filterEnded,
                     [&](TVelaFilter* f)
                     { events << (f == &filter ? "ended" : "ended by another"); });
    QObject::connect(&doc, &TVelaDocument::polyDataGroupUpdated,
                     [&](TVelaDocument*, TPolyDataGroupSignal sig, int id)
                     {
                         // Each update is logged with the model's lock state at the moment the
                         // signal arrives.
                         events << QString("%1 %2 %3")
                                       .arg(sig == PDG_CHANGED ? "changed" : "other")
                                       .arg(id)
                                       .arg(doc.getPdgeLockFlag(id) ? "locked" : "unlocked");
                     });
    QList<int> lockedWhileRunning;
    filter.onExecute = [&](TVelaDocument* d)
    {
        events << "execute";
        for (int id : {1, 2, 4, 5})
            if (d->getPdgeLockFlag(id))
                lockedWhileRunning << id;
    };
    // Locking and unlocking must not change the document's modified flag.
    const bool modified = doc.isModified();

    filter.execute(&doc);

    EXPECT_EQ(events, (QStringList{"begun", "changed 1 locked", "changed 2 locked",
                                   "changed 5 locked", "execute", "changed 1 unlocked",
                                   "changed 2 unlocked", "changed 5 unlocked", "ended"}));
    // Model 4 was locked before the run, so every input model is locked while executeFilter runs.
    EXPECT_EQ(lockedWhileRunning, (QList<int>{1, 2, 4, 5}));
    EXPECT_TRUE(doc.getPdgeLockFlag(4));
    EXPECT_EQ(doc.isModified(), modified);

    // A second run of the same filter locks and unlocks again.
    events.clear();
    // The second run emits the same nine events: begun, three locks, execute, three unlocks and
    // ended.
    filter.execute(&doc);
    EXPECT_EQ(events.size(), 9);
    EXPECT_FALSE(doc.getPdgeLockFlag(1));
}

TEST_F(FilterBaseTest, OutputResultsCanBeClearedForAnotherRun)
{
    // Each run appends one result.
    struct Appender : ProbeFilter
    {
        // Results are not cleared between runs, so the count grows by one on each execute until
        // clearOutputResults is called; a null document is accepted here.
        void executeFilter(TVelaDocument*) override { outputResults.append(new TVelaParameter); }
    } appender;
    appender.execute(nullptr);
    appender.execute(nullptr);
    EXPECT_EQ(appender.getNumOfOutputResults(), 2);
    appender.clearOutputResults();
    EXPECT_EQ(appender.getNumOfOutputResults(), 0);
    appender.execute(nullptr);
    EXPECT_EQ(appender.getNumOfOutputResults(), 1);
}

TEST_F(FilterBaseTest, ParametersByNameActionAndRegisteredObjects)
{
    // getParam returns the first parameter whose name matches exactly, so the lower-case lookup
    // finds none.
    auto* first = filter.addParam("Same", TVP_INT);
    filter.addParam("Same", TVP_DOUBLE);
    EXPECT_EQ(filter.getParam("Same"), first);
    EXPECT_EQ(filter.getParam("same"), nullptr);
    // The filter's action carries the filter itself as its QObject* data.
    EXPECT_EQ(filter.getAction()->data().value<QObject*>(), &filter);

    // vtkNew holds one reference, and each registerVtkObject call adds one, duplicates included (1
    // to 3); destroying the owner releases both.
    vtkNew<vtkPolyData> held;
    {
        ProbeFilter owner;
        owner.registerVtkObject(held);
        owner.registerVtkObject(held);
        EXPECT_EQ(held->GetReferenceCount(), 3);
    }
    EXPECT_EQ(held->GetReferenceCount(), 1);
}

#include "test_filter_base.moc"
