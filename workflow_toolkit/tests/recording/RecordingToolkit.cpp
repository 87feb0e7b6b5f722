// Stand-ins for the other toolkits' filters that the workflow composites drive.
// Each declares the real filter's parameters (RecordingStepTable.h), records what
// it was given and under which policy on the application object ("recordedSteps"),
// and hands on a copy of its input whose field data "RecordedSteps" lists the steps
// the data went through. Switches on the application object: "failingStep" (that
// class id appends no result) and "finderPlane" (origin and normal of the plane the
// finder reports; without it the finder reports none).
#include "RecordingStepTable.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkit.h"

#include <QCoreApplication>
#include <QVariantList>
#include <QVariantMap>

#include <vtkFieldData.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>

namespace
{
// A null pd, a missing array or an array of another type (SafeDownCast gives null) all yield an
// empty list, so data without tags starts a fresh history.
QStringList tagsOf(vtkPolyData* pd)
{
    QStringList tags;
    auto* array =
        pd ? vtkStringArray::SafeDownCast(pd->GetFieldData()->GetAbstractArray("RecordedSteps"))
           : nullptr;
    for (vtkIdType i = 0; array && i < array->GetNumberOfValues(); ++i)
        tags.append(QString::fromStdString(array->GetValue(i)));
    return tags;
}

// Counts are -1 when the model or marker data is null, so an absent part can be told apart from an
// empty one, which gives 0.
QVariantMap describe(const TVDPolyDataGroupElement& e)
{
    return {{"objId", e.objId},
            {"name", e.name},
            {"tags", tagsOf(e.modelPolyData)},
            {"points", e.modelPolyData ? qlonglong(e.modelPolyData->GetNumberOfPoints()) : -1},
            {"markers", e.markerPolyData ? qlonglong(e.markerPolyData->GetNumberOfPoints()) : -1},
            {"selection", e.modelSelection != nullptr}};
}

// Model parameters are logged as summaries built by describe, so the log holds only plain QVariant
// values; every other type logs its stored value.
QVariant recordedValue(const TVelaParameter* p)
{
    if (p->getParamType() == TVP_PDGE)
        return describe(p->getParamValPdge());
    if (p->getParamType() == TVP_PDGE_LIST)
    {
        QVariantList list;
        for (const TVDPolyDataGroupElement& e : p->getParamValPdgeList())
            list.append(describe(e));
        return list;
    }
    return p->getParamVal();
}
} // namespace

// One class serves every id of the table; the step row passed in decides its name and its
// parameters.
class TRecordingStep : public TVelaFilter
{
    Q_OBJECT

public:
    // Parameters are appended in row order, so paramSet[0] is the first row (the input model, or
    // the list for TAppendPolyDataFilter) and paramSet[1] the second.
    TRecordingStep(const RecordingSteps::Step& step, QObject* parent)
        : TVelaFilter(parent), classId(step.classId)
    {
        name = classId;
        for (const RecordingSteps::Param& row : step.params)
        {
            auto* p = new TVelaParameter;
            p->setName(row.name);
            p->setDispName(row.name);
            p->setParamType(row.type);
            if (row.value.isValid())
                p->setParamVal(row.value);
            // Bounds are cast to the parameter's type: "Insert Radius" (TVP_FLOAT, 1.0..1000.0)
            // gets a float line edit, while TVP_DOUBLE rows get a double one.
            if (row.max > row.min)
            {
                p->setRepType(TVP_REP_LINE_EDIT);
                if (row.type == TVP_INT)
                    p->setRepValIntLineEdit(int(row.min), int(row.max));
                else if (row.type == TVP_FLOAT)
                    p->setRepValFloatLineEdit(float(row.min), float(row.max));
                else
                    p->setRepValDoubleLineEdit(row.min, row.max);
            }
            paramSet.append(p);
        }
    }

    // Accepts only when exactly two models are visible (the minimum and maximum passed are both
    // 2); the fourth argument is true only for the Procrustes step.
    bool updateParamsFromEnv(TVelaDocument* doc) override
    {
        const bool procrustes = classId == "TProcrustesAlignmentFilter";
        if (!checkEnvVisiblePdgeList(doc, 2, 2, true, procrustes, false))
            return false;
        const QList<TVDPolyDataGroupElement> visible = createParamValVisiblePdgeList(doc);
        // The active model always goes into the first parameter. Example: with visible ids 4 and 7
        // and 7 active, 7 goes into the first parameter and 4 into the second.
        const bool firstActive = visible[0].objId == doc->getActivePdgeObjId();
        paramSet[0]->setParamValPdge(visible[firstActive ? 0 : 1]);
        paramSet[1]->setParamValPdge(visible[firstActive ? 1 : 0]);
        return true;
    }

    // The run is logged before anything else, so a step named by "failingStep" still shows up in
    // the log. The list is read, extended and written back because the property hands out a copy.
    void executeFilter(TVelaDocument*) override
    {
        QVariantMap params;
        for (const TVelaParameter* p : paramSet)
            params.insert(p->getName(), recordedValue(p));
        QCoreApplication* app = QCoreApplication::instance();
        QVariantList log = app->property("recordedSteps").toList();
        log.append(QVariantMap{{"id", classId}, {"policy", getOutputPolicy()}, {"params", params}});
        app->setProperty("recordedSteps", log);

        // Returning here leaves outputResults empty, which is how a failing step looks to whoever
        // runs it.
        if (app->property("failingStep").toString() == classId)
            return;
        if (classId == "TVelaMarkerFindPlaneFilter")
            appendPlane(app->property("finderPlane").toList());
        else if (classId == "TAppendPolyDataFilter")
            appendMerged();
        else
            appendCopy(paramSet[0]->getParamValPdge());
    }

private:
    void appendResult(const TVDPolyDataGroupElement& e)
    {
        auto* result = new TVelaParameter;
        result->setParamType(TVP_PDGE);
        result->setParamValPdge(e);
        outputResults.append(result);
    }

    // The shallow copy shares the source's geometry but gets new field data of its own, so adding
    // the tag leaves the source's history untouched. The tags are the source's plus this id:
    // source ["A"] run through step B gives ["A", "B"]. A null source gives an empty polydata
    // tagged with this id alone.
    vtkPolyData* taggedCopy(vtkPolyData* source)
    {
        vtkNew<vtkPolyData> copy;
        if (source)
            copy->ShallowCopy(source);
        vtkNew<vtkFieldData> fields;
        vtkNew<vtkStringArray> tags;
        tags->SetName("RecordedSteps");
        const QStringList passed = tagsOf(source) << classId;
        for (const QString& tag : passed)
            tags->InsertNextValue(tag.toStdString());
        fields->AddArray(tags);
        copy->SetFieldData(fields);
        // The object is handed to registerVtkObject before the vtkNew reference is released at
        // return.
        registerVtkObject(copy);
        return copy;
    }

    // Passes the input element, the tagged copy and the input's selection to createParamValPdge.
    void appendCopy(const TVDPolyDataGroupElement& in)
    {
        appendResult(createParamValPdge(in, taggedCopy(in.modelPolyData), in.modelSelection));
    }

    // No geometry is joined. The result is the first element with objId 0, name "merged" and a
    // tagged copy of its model, and an empty list gives no result. The adding policy is set only
    // when a result exists, so the merge is added beside the inputs even when the run asked for
    // replacing.
    void appendMerged()
    {
        const QList<TVDPolyDataGroupElement> list = paramSet[0]->getParamValPdgeList();
        if (list.isEmpty())
            return;
        TVDPolyDataGroupElement merged = list[0];
        merged.objId = 0;
        merged.name = "merged";
        merged.modelPolyData = taggedCopy(list[0].modelPolyData);
        appendResult(merged);
        setOutputPolicy(TVF_ADDING);
    }

    // Expects six numbers, the origin then the normal. Any other count, including the empty list
    // of an unset property, gives no result. NaN values pass through unchanged.
    void appendPlane(const QVariantList& plane)
    {
        if (plane.size() != 6)
            return;
        vtkNew<vtkPlane> p;
        p->SetOrigin(plane[0].toDouble(), plane[1].toDouble(), plane[2].toDouble());
        p->SetNormal(plane[3].toDouble(), plane[4].toDouble(), plane[5].toDouble());
        registerVtkObject(p);
        auto* result = new TVelaParameter;
        result->setParamType(TVP_VTK_PLANE);
        result->setParamValVtkPlane(p);
        outputResults.append(result);
    }

    // Copied from the table row; compared against the "failingStep" property and against the ids
    // that get special results.
    QString classId;
};

class TRecordingToolkit : public QObject, public TVelaToolkit
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TVelaToolkit_metadata_iid)
    Q_INTERFACES(TVelaToolkit)

public:
    // Linear search over the table; an id that is not in it gives null.
    QObject* createObject(const QString& classId, QObject* parent) override
    {
        for (const RecordingSteps::Step& step : RecordingSteps::table())
            if (classId == step.classId)
                return new TRecordingStep(step, parent);
        return nullptr;
    }

    // Every id is reported with TRecordingStep's meta object, since one class backs them all.
    QList<QPair<QString, const QMetaObject*>> getClassIdList() override
    {
        QList<QPair<QString, const QMetaObject*>> list;
        for (const RecordingSteps::Step& step : RecordingSteps::table())
            list.append({step.classId, &TRecordingStep::staticMetaObject});
        return list;
    }
};

#include "RecordingToolkit.moc"
