/*
 * Merges the listed models into one new model that is added beside them. The constructor declares
 * a single parameter, the model list. updateParamsFromEnv refuses a missing document or a failed
 * visible-model check, and otherwise fills that list with the visible models. executeFilter
 * appends each listed model that has poly data and copies the output into a registered poly data
 * with a default property. Only when the document's active model has marker points does it also
 * append the markers of each listed model that has some, and the finished element goes to the
 * document through appendPdgeResult.
 */
#include "TAppendPolyDataFilter.h"

#include "TVelaDocument.h"
#include "TVelaParameter.h"
#include "VTKUtil.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <vtkAppendPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

namespace
{
const char* const function = "TAppendPolyDataFilter::executeFilter";

// A null element, missing marker poly data and marker data without points all count as no markers.
bool hasMarkerPoints(const TVDPolyDataGroupElement* e)
{
    return e && e->markerPolyData && e->markerPolyData->GetNumberOfPoints() > 0;
}
} // namespace

TAppendPolyDataFilter::TAppendPolyDataFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("AppendPolyDataFilter"), 3, tr("Merge Visible Polygonal Models"),
                   tr("Appends one or more polygonal datasets into a single polygonal dataset."));
    addParam("PolyDataList", tr("PolyDataList"), tr("PolyDataList"), TVP_PDGE_LIST,
             QVariant::fromValue(QList<TVDPolyDataGroupElement>()));
}

bool TAppendPolyDataFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvVisiblePdgeList(doc, 1, 999, false, false, false))
        return false;
    paramSet[0]->setParamValPdgeList(createParamValVisiblePdgeList(doc));
    return true;
}

void TAppendPolyDataFilter::executeFilter(TVelaDocument* doc)
{
    // The merged model is always a new one; the inputs stay.
    outputPolicy = TVF_ADDING;
    const QList<TVDPolyDataGroupElement> models = paramSet[0]->getParamValPdgeList();
    TVDPolyDataGroupElement merged;
    merged.name = tr("merged");

    vtkNew<vtkAppendPolyData> append;
    for (const TVDPolyDataGroupElement& e : models)
        if (e.modelPolyData)
            append->AddInputData(e.modelPolyData);
    // Elements without poly data are skipped; when none are left, nothing runs and no result is
    // added.
    if (append->GetNumberOfInputConnections(0) == 0)
    {
        qWarning("%s(): no models to merge, no result.", function);
        return;
    }
    if (!updateAlgorithm(append, function))
        return;
    vtkNew<vtkPolyData> model;
    registerVtkObject(model);
    // ShallowCopy shares the append output's arrays, so the result keeps them after the appender
    // is released at the end of the method.
    model->ShallowCopy(append->GetOutput());
    if (!hasResultPoints(model, function))
        return;
    merged.modelPolyData = model;

    vtkNew<vtkProperty> property;
    VTKUtil::updatePropertyOfPolyDataInDefault(model, property);
    registerVtkObject(property);
    merged.modelProperty = property;

    // The run has locked the listed models, the active one among them: its markers
    // are looked at whatever its lock flag.
    if (!hasMarkerPoints(doc ? doc->getPdge(doc->getActivePdgeObjId()) : nullptr))
    {
        QMessageBox::warning(
            nullptr, name,
            QCoreApplication::translate("TVelaFilter", "The active model has no marker."),
            QMessageBox::Ok);
    }
    else
    {
        vtkNew<vtkAppendPolyData> markerAppend;
        for (const TVDPolyDataGroupElement& e : models)
            if (hasMarkerPoints(&e))
                markerAppend->AddInputData(e.markerPolyData);
        // A failed marker merge still leaves the merged model, just without markers.
        if (markerAppend->GetNumberOfInputConnections(0) > 0 &&
            updateAlgorithm(markerAppend, function))
        {
            vtkNew<vtkPolyData> markers;
            registerVtkObject(markers);
            markers->ShallowCopy(markerAppend->GetOutput());
            merged.markerPolyData = markers;
        }
    }

    appendPdgeResult(merged, function);
}
