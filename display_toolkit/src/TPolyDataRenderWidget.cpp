/*
 * Shows the models of a document in one or more split views, each view with its own renderer and
 * its own assembly, actors and parts per model, all built over one shared record per model. That
 * record holds the display matrix, the arrangement, the back-face property and the extracted
 * selection geometry. Each model is shown at matrix = arrangement x operator movement, and every
 * view's assembly uses that one matrix. Document signals drive the work: handleDocumentChanged
 * rebuilds every model, and handlePolyDataGroupUpdated adds, patches or deletes one. Both forward
 * the signal to the hosted interactors only after the widget's own state is updated. Splitting
 * adds a view with fresh props for each model, and closing the current view announces its removal
 * before its props and renderer are freed.
 */
#include "TPolyDataRenderWidget.h"

#include "TOpenGLErrorReport.h"

#include "TVelaDocument.h"
#include "TVelaInteractor.h"
#include "TVelaPolyDataDecorator.h"
#include "TVelaRendererDecorator.h"
#include "TVelaSplitWindows.h"
#include "TVelaViewer.h"
#include "VTKUtil.h"

#include <QAction>
#include <QIcon>
#include <QVBoxLayout>
#include <QtDebug>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>

namespace
{
// Returns a new reference that the caller owns; the widget deletes the previous one each time it
// makes another. The colour is a quarter of the model's, so a model of (0.8, 0.4, 0.2) gets back
// faces of (0.2, 0.1, 0.05). Without a model property the default colour stays.
vtkProperty* newBackProperty(vtkProperty* modelProperty)
{
    vtkProperty* back = vtkProperty::New();
    if (modelProperty)
    {
        const double* c = modelProperty->GetColor();
        back->SetColor(0.25 * c[0], 0.25 * c[1], 0.25 * c[2]);
    }
    back->LightingOff();
    return back;
}

// Compares elements exactly with no tolerance, so a matrix that differs only by round-off does not
// count as the same.
bool sameMatrix(const vtkMatrix4x4* a, const vtkMatrix4x4* b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a->GetElement(i, j) != b->GetElement(i, j))
                return false;
    return true;
}

// The operator's movement M of a model shown at matrix = arrangement x M. Exact where
// it matters: an unmoved model gets the identity itself, not an inverse's round-off.
void operatorMovement(const TRWActorGroupElement& age, vtkMatrix4x4* movement)
{
    // For example, a model whose matrix still equals its arrangement has not been moved by the
    // operator, and the inverse is not computed at all.
    if (sameMatrix(age.matrix, age.arrangement))
    {
        movement->Identity();
        return;
    }
    // Since matrix = arrangement x M, multiplying the matrix by the arrangement's inverse from the
    // left leaves M.
    vtkNew<vtkMatrix4x4> inverse;
    vtkMatrix4x4::Invert(age.arrangement, inverse);
    vtkNew<vtkMatrix4x4> product;
    vtkMatrix4x4::Multiply4x4(inverse, age.matrix, product);
    movement->DeepCopy(product);
}

} // namespace

// Starts with a single view. Its viewer id keys the model props in every record, and the part
// handle counter starts at 0, so the first handle given out is 1.
TPolyDataRenderWidget::TPolyDataRenderWidget(QWidget* parent)
    : TVelaRenderWidget(parent), layout(new QVBoxLayout(this)),
      splitWindows(new TVelaSplitWindows(this)), assemblySetVisibility(true), lastPartHandle(0),
      shownDocument(nullptr)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitWindows);
    auto* viewer = new TVelaViewer(splitWindows);
    splitWindows->addWindow(viewer, Qt::Horizontal);
    viewer->setFocusPolicy(Qt::StrongFocus);
    // The view is recorded before its renderer goes into the window, so the views list and the
    // split windows gain the view together.
    ViewRecord view;
    view.id = viewer->getId();
    view.renderer = newRenderer();
    views.append(view);
    viewer->renderWindow()->AddRenderer(view.renderer);
    connect(splitWindows, &TVelaSplitWindows::updateWindowInteractor, this,
            &TPolyDataRenderWidget::handleWindowInteratorChanged);
    action->setText(tr("Basic Mesh View Widget"));
    action->setToolTip(tr("Basic Mesh View Widget"));
    action->setIcon(QIcon(":/Resources/TPolyDataRenderWidget.png"));
    action->setData(QVariant::fromValue<QObject*>(this));
}

// The renderer decorator list is copied and emptied before deletion, so nothing being deleted can
// be reached through the widget's list. The document watch is cut so that the shown document's
// later destruction cannot call back into this widget. Models go before the renderers that show
// them, and the split windows go last.
TPolyDataRenderWidget::~TPolyDataRenderWidget()
{
    // Renderer decorators, per-model decorators, interactors; each list in its order.
    const QList<TVelaRendererDecorator*> decorators = rendererDecorators;
    rendererDecorators.clear();
    qDeleteAll(decorators);
    deleteHostedObjects();
    disconnect(shownDocumentGone);
    for (const int objId : models.keys())
        deleteAge(objId);
    for (const ViewRecord& view : views)
    {
        // A viewer that is already gone is skipped, but the renderer is still deleted.
        if (TVelaViewer* viewer = splitWindows->getWindow(view.id))
            viewer->renderWindow()->RemoveRenderer(view.renderer);
        view.renderer->Delete();
    }
    views.clear();
    delete splitWindows;
}

// Every connection from the previous document to this widget is cut, including the destroyed
// watch. The watch on the shown document is renewed right after the base class takes the new
// document.
void TPolyDataRenderWidget::associateDocument(TVelaDocument* doc)
{
    if (document)
        disconnect(document, nullptr, this, nullptr);
    TVelaRenderWidget::associateDocument(doc);
    // Cut with the rest above; the shown models still go with their document.
    watchShownDocument(shownDocument);
    if (!doc)
        return;
    connect(doc, &TVelaDocument::documentChanged, this,
            &TPolyDataRenderWidget::handleDocumentChanged);
    connect(doc, &TVelaDocument::polyDataGroupUpdated, this,
            &TPolyDataRenderWidget::handlePolyDataGroupUpdated);
    // The shown models are rebuilt from the new document at once, not at its next signal.
    handleDocumentChanged(doc);
}

void TPolyDataRenderWidget::buildRendererDecorators()
{
    buildRendererDecoratorsFromToolkits();
}

void TPolyDataRenderWidget::buildInteractors()
{
    buildInteractorsFromToolkits();
}

void TPolyDataRenderWidget::updateWidget()
{
    renderAllViews();
}

// Gives one style object to every view's interactor; views whose window has no interactor yet are
// skipped.
void TPolyDataRenderWidget::setAllViewerInteractorStyle(vtkInteractorObserver* style)
{
    for (const ViewRecord& view : views)
        if (vtkRenderWindowInteractor* interactor =
                view.renderer->GetRenderWindow()->GetInteractor())
            interactor->SetInteractorStyle(style);
}

vtkRenderWindow* TPolyDataRenderWidget::getMainRenderWindow()
{
    // Both getters follow the split windows' current viewer and return null when there is none.
    TVelaViewer* viewer = splitWindows->getCurrentWindow();
    return viewer ? viewer->renderWindow() : nullptr;
}

vtkRenderer* TPolyDataRenderWidget::getMainRenderer() const
{
    TVelaViewer* viewer = splitWindows->getCurrentWindow();
    if (!viewer || !viewer->renderWindow())
        return nullptr;
    return viewer->renderWindow()->GetRenderers()->GetFirstRenderer();
}

void TPolyDataRenderWidget::attachToolBar(QWidget* toolbar)
{
    layout->insertWidget(0, toolbar);
    toolbar->show();
}

void TPolyDataRenderWidget::dettachToolBar(QWidget* toolbar)
{
    toolbar->hide();
    layout->removeWidget(toolbar);
}

// Returns a copy of the shared record with per-view lists in views order. The current view's props
// also go into the single fields. A view without props for the model adds null entries, and an
// unknown id gives a default element.
TRWActorGroupElement TPolyDataRenderWidget::getAge(int objId) const
{
    const auto model = models.constFind(objId);
    if (model == models.cend())
        return TRWActorGroupElement();
    TRWActorGroupElement age = model->shared;
    const int current = splitWindows->getCurrentId();
    for (const ViewRecord& view : views)
    {
        const ModelProps props = model->views.value(view.id);
        age.assemblies.append(props.assembly);
        age.modelActors.append(props.modelActor);
        age.modelSelActors.append(props.modelSelActor);
        if (view.id == current)
        {
            age.assembly = props.assembly;
            age.modelActor = props.modelActor;
            age.modelSelActor = props.modelSelActor;
        }
    }
    return age;
}

vtkAssembly* TPolyDataRenderWidget::getAssembly(int objId) const
{
    return getAge(objId).assembly;
}

// Searches every model's props in every view and returns 0 for null or unknown props; object id 0
// never names a shown model here.
int TPolyDataRenderWidget::getObjId(const vtkAssembly* assembly) const
{
    if (!assembly)
        return 0;
    for (auto model = models.cbegin(); model != models.cend(); ++model)
        for (const ModelProps& props : model->views)
            if (props.assembly == assembly)
                return model.key();
    return 0;
}

int TPolyDataRenderWidget::getObjIdOfModelActor(const vtkProp* prop) const
{
    if (!prop)
        return 0;
    for (auto model = models.cbegin(); model != models.cend(); ++model)
        for (const ModelProps& props : model->views)
            if (props.modelActor && props.modelActor == prop)
                return model.key();
    return 0;
}

vtkMatrix4x4* TPolyDataRenderWidget::getAssemblyMatrix(int objId) const
{
    const auto model = models.constFind(objId);
    return model == models.cend() ? nullptr : model->shared.matrix;
}

void TPolyDataRenderWidget::resetAssemblyMatrix(int objId)
{
    const auto model = models.find(objId);
    if (model == models.end())
        return;
    // Untouched when unmoved: the views need not draw anything anew.
    for (vtkMatrix4x4* matrix : {model->shared.arrangement, model->shared.matrix})
        if (!VTKUtil::isIdentity(matrix))
            matrix->Identity();
}

// The operator movement is taken from the old arrangement before it is replaced, so the movement
// is kept. For example, an old arrangement translating by (10,0,0) and a movement of (0,2,0) give
// a matrix of (10,2,0). A new arrangement of (0,0,5) then gives (0,2,5), and a null placement
// gives (0,2,0).
void TPolyDataRenderWidget::setArrangement(int objId, const vtkMatrix4x4* placement)
{
    const auto model = models.find(objId);
    if (model == models.end())
        return;
    TRWActorGroupElement& age = model->shared;
    vtkNew<vtkMatrix4x4> movement;
    operatorMovement(age, movement);
    if (placement)
        age.arrangement->DeepCopy(placement);
    else
        age.arrangement->Identity();
    vtkNew<vtkMatrix4x4> shown;
    vtkMatrix4x4::Multiply4x4(age.arrangement, movement, shown);
    // DeepCopy marks the matrix modified, so every view's assembly draws anew.
    age.matrix->DeepCopy(shown);
}

// Returns false for an unknown model or a null output matrix, leaving the output untouched.
bool TPolyDataRenderWidget::getOperatorMovement(int objId, vtkMatrix4x4* movement) const
{
    const auto model = models.constFind(objId);
    if (model == models.cend() || !movement)
        return false;
    operatorMovement(model->shared, movement);
    return true;
}

// After this the matrix equals the arrangement, so operatorMovement yields an exact identity.
void TPolyDataRenderWidget::resetOperatorMovement(int objId)
{
    const auto model = models.find(objId);
    if (model == models.end())
        return;
    const TRWActorGroupElement& age = model->shared;
    if (!sameMatrix(age.matrix, age.arrangement))
        age.matrix->DeepCopy(age.arrangement);
}

// Draws every view except the one whose window belongs to the moving interactor, and skips views
// without a window.
void TPolyDataRenderWidget::showModelMotion(vtkRenderWindowInteractor* moving)
{
    for (const ViewRecord& view : views)
    {
        vtkRenderWindow* window = view.renderer->GetRenderWindow();
        if (!window || window->GetInteractor() == moving)
            continue;
        // A model moved toward this view's camera would cross its near plane and show
        // cut open; the moving view's own style fits only its own camera.
        view.renderer->ResetCameraClippingRange();
        window->Render();
    }
}

void TPolyDataRenderWidget::resetOperatorMovements()
{
    // Walks the document's models, not the widget's records; ids without a record are ignored by
    // the reset call. The views are drawn once at the end.
    for (int i = 0; document && i < document->getNumOfPdges(); ++i)
        resetOperatorMovement(document->getPdgeObjId(i));
    updateWidget();
}

void TPolyDataRenderWidget::resetMovedAssemblies()
{
    for (int i = 0; document && i < document->getNumOfPdges(); ++i)
        resetAssemblyMatrix(document->getPdgeObjId(i));
    updateWidget();
}

QList<vtkRenderer*> TPolyDataRenderWidget::getRenderers() const
{
    QList<vtkRenderer*> renderers;
    for (const ViewRecord& view : views)
        renderers.append(view.renderer);
    return renderers;
}

QList<int> TPolyDataRenderWidget::getViewIds() const
{
    QList<int> ids;
    for (const ViewRecord& view : views)
        ids.append(view.id);
    return ids;
}

vtkRenderer* TPolyDataRenderWidget::getViewRenderer(int viewId) const
{
    for (const ViewRecord& view : views)
        if (view.id == viewId)
            return view.renderer;
    return nullptr;
}

int TPolyDataRenderWidget::getCurrentViewId() const
{
    return splitWindows->getCurrentId();
}

bool TPolyDataRenderWidget::getAssemblySetVisibility() const
{
    return assemblySetVisibility;
}

// Only models that are themselves visible are added or removed. A hidden model stays out of the
// renderers either way, and an unchanged flag returns early so no assembly is added twice.
void TPolyDataRenderWidget::setAssemblySetVisibility(bool visible)
{
    if (visible == assemblySetVisibility)
        return;
    assemblySetVisibility = visible;
    for (const ModelRecord& model : models)
        if (model.shared.pdge.visibility)
            setGroupInRenderers(model, visible);
}

void TPolyDataRenderWidget::closeCurrentWindow()
{
    // The last remaining view is never closed.
    if (splitWindows->getNumOfWindows() <= 1)
        return;
    const int id = splitWindows->getCurrentId();
    // The view is found by the current window's position in the split windows' list, so the views
    // list must keep the same order as that list.
    const ViewRecord view = views.takeAt(currentPosition());
    // The closing view stays whole, renderer in its window, until every interactor and
    // decorator has let go of it: the window may only go after that.
    vtkSmartPointer<vtkRenderWindow> window = view.renderer->GetRenderWindow();
    splitWindows->closeWindow(id);
    // Focus follows the view that is now current.
    if (TVelaViewer* current = splitWindows->getCurrentWindow())
        current->setFocus(Qt::OtherFocusReason);
    // The signals go out while the closing view's renderer and props still exist, so listeners can
    // detach from them.
    emit viewClosing(id);
    emit updateInteractorRemove(id);
    emit updateDecoratorRemove(id);
    // Each model's assembly leaves the renderer before its props are freed and the view's entry is
    // erased from the record.
    for (ModelRecord& model : models)
    {
        auto props = model.views.find(id);
        if (props == model.views.end())
            continue;
        view.renderer->RemoveViewProp(props->assembly);
        releaseViewProps(*props);
        model.views.erase(props);
    }
    if (window)
        window->RemoveRenderer(view.renderer);
    view.renderer->Delete();
}

void TPolyDataRenderWidget::splitSidebySide()
{
    split(Qt::Horizontal);
}

void TPolyDataRenderWidget::splitUpandDown()
{
    split(Qt::Vertical);
}

// Returns 0 for an unknown model, else a handle that grows by one per call. makePart runs once for
// each existing view and is kept, so views split off later get their own part too. The widget owns
// each returned prop and deletes it when the part or the view goes.
int TPolyDataRenderWidget::addAssemblyPart(int objId, const std::function<vtkProp3D*()>& makePart)
{
    const auto model = models.find(objId);
    if (model == models.end())
        return 0;
    AssemblyPart part;
    part.handle = ++lastPartHandle;
    part.makePart = makePart;
    for (ModelProps& props : model->views)
    {
        vtkProp3D* prop = makePart();
        props.assembly->AddPart(prop);
        props.parts.insert(part.handle, prop);
    }
    model->parts.append(part);
    return part.handle;
}

void TPolyDataRenderWidget::removeAssemblyPart(int objId, int handle)
{
    const auto model = models.find(objId);
    if (model == models.end())
        return;
    // An unknown handle changes nothing; a known one loses its prop in every view that has it.
    for (int i = 0; i < model->parts.size(); ++i)
    {
        if (model->parts[i].handle != handle)
            continue;
        model->parts.removeAt(i);
        for (ModelProps& props : model->views)
            if (vtkProp3D* prop = props.parts.take(handle))
            {
                props.assembly->RemovePart(prop);
                prop->Delete();
            }
        break;
    }
}

vtkProp3D* TPolyDataRenderWidget::getAssemblyPart(int objId, int handle) const
{
    const auto model = models.constFind(objId);
    if (model == models.cend())
        return nullptr;
    // Reads the current view's part; null where the model has no props there or the handle is
    // unknown.
    return model->views.value(splitWindows->getCurrentId()).parts.value(handle);
}

// The per-model decorators go before the models they were made for. Models are then added in the
// document's order and each camera is reset to frame them. Interactors are told last, so they see
// the rebuilt widget; a null document leaves no models at all.
void TPolyDataRenderWidget::handleDocumentChanged(TVelaDocument* doc)
{
    const QList<TVelaPolyDataDecorator*> decorators = polyDataDecorators;
    polyDataDecorators.clear();
    qDeleteAll(decorators);
    for (const int objId : models.keys())
        deleteAge(objId);
    watchShownDocument(doc);
    if (doc)
    {
        for (int i = 0; i < doc->getNumOfPdges(); ++i)
        {
            const int objId = doc->getPdgeObjId(i);
            addAge(objId, doc->getPdge(objId));
            const TRWActorGroupElement age = getAge(objId);
            qDebug("%s(): %d: %s: model_actor = %p, assembly = %p",
                   "TPolyDataRenderWidget::handleDocumentChanged", objId, qPrintable(age.pdge.name),
                   static_cast<void*>(age.modelActor), static_cast<void*>(age.assembly));
        }
    }
    for (const ViewRecord& view : views)
        view.renderer->ResetCamera();
    updateWidget();
    for (TVelaInteractor* interactor : interactors)
        interactor->handleDocumentChanged(doc);
}

void TPolyDataRenderWidget::handlePolyDataGroupUpdated(TVelaDocument* doc, TPolyDataGroupSignal sig,
                                                       int obj_id)
{
    reportOpenGLErrors("before TPolyDataRenderWidget::handlePolyDataGroupUpdated");
    // An added model is ignored when it is already shown or has no element; a changed one is
    // ignored when it is not shown. A deletion is handled even without an element.
    const TVDPolyDataGroupElement* pdge = doc ? doc->getPdge(obj_id) : nullptr;
    if (sig == PDG_ADDED && pdge && !models.contains(obj_id))
    {
        addAge(obj_id, pdge);
        // Cameras are reset only for a visible new model, so adding a hidden one keeps every view
        // as it was.
        if (pdge->visibility)
            for (const ViewRecord& view : views)
                view.renderer->ResetCamera();
        updateWidget();
        const TRWActorGroupElement age = getAge(obj_id);
        qDebug("%s(): %d: %s added: model_actor = %p, assembly = %p",
               "TPolyDataRenderWidget::handlePolyDataGroupUpdated", obj_id, qPrintable(pdge->name),
               static_cast<void*>(age.modelActor), static_cast<void*>(age.assembly));
    }
    else if (sig == PDG_CHANGED && pdge && models.contains(obj_id))
    {
        ModelRecord& model = *models.find(obj_id);
        TRWActorGroupElement& age = model.shared;
        // A copy is taken because buildModelActors and buildSelectionActors overwrite fields of
        // the record; every test below compares with the values from before this update.
        const TVDPolyDataGroupElement old = age.pdge;
        bool changed = false;
        if (pdge->visibility != old.visibility)
        {
            age.pdge.visibility = pdge->visibility;
            for (const ModelProps& props : model.views)
                props.assembly->SetVisibility(pdge->visibility);
            if (assemblySetVisibility)
                setGroupInRenderers(model, pdge->visibility);
            changed = true;
        }
        // New geometry drops the model's decorators together with its actors. buildModelActors
        // adds the new actors to each view's assembly and also remakes the back property.
        const bool newGeometry = pdge->modelPolyData != old.modelPolyData;
        if (newGeometry)
        {
            removePolyDataDecorators(obj_id);
            dropModelActors(model);
            buildModelActors(model, pdge);
            changed = true;
        }
        // The highlight is extracted from the geometry: new geometry (a baked movement)
        // under the same selection needs it extracted again.
        if (pdge->modelSelection != old.modelSelection || (newGeometry && pdge->modelSelection))
        {
            dropSelectionActors(model);
            buildSelectionActors(model, pdge);
            changed = true;
        }
        // The widget's reference to the old back property is released; each actor already given it
        // holds its own reference until the new one replaces it.
        if (pdge->modelProperty != old.modelProperty)
        {
            if (age.backProperty)
                age.backProperty->Delete();
            age.backProperty = newBackProperty(pdge->modelProperty);
            for (const ModelProps& props : model.views)
                if (vtkActor* actor = props.modelActor)
                {
                    actor->SetProperty(pdge->modelProperty);
                    actor->SetBackfaceProperty(age.backProperty);
                }
            changed = true;
        }
        if (pdge->modelVisibility != old.modelVisibility)
        {
            for (const ModelProps& props : model.views)
            {
                if (props.modelActor)
                    props.modelActor->SetVisibility(pdge->modelVisibility);
                if (props.modelSelActor)
                    props.modelSelActor->SetVisibility(pdge->modelVisibility);
            }
            changed = true;
        }
        // Changed marker data only deletes the model's decorators.
        if (pdge->markerPolyData != old.markerPolyData)
        {
            removePolyDataDecorators(obj_id);
            changed = true;
        }
        // The whole element is copied last, so the next signal is compared against this update.
        age.pdge = *pdge;
        if (changed)
            updateWidget();
        const TRWActorGroupElement current = getAge(obj_id);
        qDebug("%s(): %d: %s updated: model_actor = %p, assembly = %p",
               "TPolyDataRenderWidget::handlePolyDataGroupUpdated", obj_id, qPrintable(pdge->name),
               static_cast<void*>(current.modelActor), static_cast<void*>(current.assembly));
    }
    else if (sig == PDG_DELETED)
    {
        removePolyDataDecorators(obj_id);
        deleteAge(obj_id);
        updateWidget();
    }
    // Interactors are told of every signal, including ones the widget ignored.
    for (TVelaInteractor* interactor : interactors)
        interactor->handlePolyDataGroupUpdated(doc, sig, obj_id);
    reportOpenGLErrors("after TPolyDataRenderWidget::handlePolyDataGroupUpdated");
}

// Does nothing when the split windows report a new interactor.
void TPolyDataRenderWidget::handleWindowInteratorChanged() {}

void TPolyDataRenderWidget::addAge(int objId, const TVDPolyDataGroupElement* pdge)
{
    // A null element or an id that is already shown adds nothing; the latter also logs a warning.
    if (!pdge)
        return;
    if (models.contains(objId))
    {
        qWarning("%s(): model %d is shown already", "TPolyDataRenderWidget::addAge", objId);
        return;
    }
    // vtkMatrix4x4::New starts as the identity, so a new model is unmoved and unarranged.
    ModelRecord& model = *models.insert(objId, ModelRecord());
    model.shared.objId = objId;
    model.shared.pdge = *pdge;
    model.shared.matrix = vtkMatrix4x4::New();
    model.shared.arrangement = vtkMatrix4x4::New();
    // The shared state first; each view's props are made over it.
    buildModelActors(model, pdge);
    buildSelectionActors(model, pdge);
    for (const ViewRecord& view : views)
        addViewProps(view, model);
    if (assemblySetVisibility && pdge->visibility)
        setGroupInRenderers(model, true);
}

// The assemblies leave the renderers before their props are freed, and the shared matrices, which
// each assembly uses as its user matrix, are deleted last.
void TPolyDataRenderWidget::deleteAge(int objId)
{
    auto it = models.find(objId);
    if (it == models.end())
        return;
    ModelRecord& model = *it;
    if (assemblySetVisibility && model.shared.pdge.visibility)
        setGroupInRenderers(model, false);
    for (ModelProps& props : model.views)
        releaseViewProps(props);
    TRWActorGroupElement& age = model.shared;
    if (age.selectionPolyData)
        age.selectionPolyData->Delete();
    if (age.backProperty)
        age.backProperty->Delete();
    age.matrix->Delete();
    age.arrangement->Delete();
    models.erase(it);
}

void TPolyDataRenderWidget::createModelActor(TRWActorGroupElement* age,
                                             const TVDPolyDataGroupElement* pdge)
{
    // These four wrappers find the record through the element's object id and only log a warning
    // for a null element or a model that is not shown.
    if (ModelRecord* model = findRecord(age, "TPolyDataRenderWidget::createModelActor"))
        buildModelActors(*model, pdge);
}

void TPolyDataRenderWidget::createModelSelActor(TRWActorGroupElement* age,
                                                const TVDPolyDataGroupElement* pdge)
{
    if (ModelRecord* model = findRecord(age, "TPolyDataRenderWidget::createModelSelActor"))
        buildSelectionActors(*model, pdge);
}

void TPolyDataRenderWidget::deleteModelActor(TRWActorGroupElement* age)
{
    if (ModelRecord* model = findRecord(age, "TPolyDataRenderWidget::deleteModelActor"))
        dropModelActors(*model);
}

void TPolyDataRenderWidget::deleteModelSelActor(TRWActorGroupElement* age)
{
    if (ModelRecord* model = findRecord(age, "TPolyDataRenderWidget::deleteModelSelActor"))
        dropSelectionActors(*model);
}

TPolyDataRenderWidget::ModelRecord*
TPolyDataRenderWidget::findRecord(const TRWActorGroupElement* age, const char* where)
{
    if (!age)
    {
        qWarning("%s(): no model given", where);
        return nullptr;
    }
    const auto it = models.find(age->objId);
    if (it == models.end())
    {
        qWarning("%s(): model %d is not shown", where, age->objId);
        return nullptr;
    }
    return &*it;
}

// Adds new actors without dropping existing ones, so callers drop them first, as the geometry
// branch of handlePolyDataGroupUpdated does. The back property is remade from the given element's
// property.
void TPolyDataRenderWidget::buildModelActors(ModelRecord& model,
                                             const TVDPolyDataGroupElement* pdge)
{
    if (!pdge)
        return;
    TRWActorGroupElement& age = model.shared;
    age.pdge.modelPolyData = pdge->modelPolyData;
    age.pdge.modelProperty = pdge->modelProperty;
    age.pdge.modelVisibility = pdge->modelVisibility;
    if (age.backProperty)
        age.backProperty->Delete();
    age.backProperty = newBackProperty(pdge->modelProperty);
    for (ModelProps& props : model.views)
    {
        props.modelActor = newModelActor(&age);
        props.assembly->AddPart(props.modelActor);
    }
}

void TPolyDataRenderWidget::buildSelectionActors(ModelRecord& model,
                                                 const TVDPolyDataGroupElement* pdge)
{
    if (!pdge)
        return;
    TRWActorGroupElement& age = model.shared;
    // The selection is recorded even when nothing is built. Without a selection or geometry no
    // actor is made, and the selection geometry stays as dropSelectionActors left it.
    age.pdge.modelSelection = pdge->modelSelection;
    if (!pdge->modelSelection || !pdge->modelPolyData)
        return;
    // One extracted geometry is shared by the selection actor of every view.
    age.selectionPolyData = vtkPolyData::New();
    VTKUtil::applySelectionToPolyData(pdge->modelPolyData, pdge->modelSelection,
                                      age.selectionPolyData);
    for (ModelProps& props : model.views)
    {
        props.modelSelActor = newModelSelActor(&age);
        props.assembly->AddPart(props.modelSelActor);
    }
}

void TPolyDataRenderWidget::dropModelActors(ModelRecord& model)
{
    for (ModelProps& props : model.views)
    {
        if (!props.modelActor)
            continue;
        props.assembly->RemovePart(props.modelActor);
        props.modelActor->Delete();
        props.modelActor = nullptr;
    }
}

// The actors go first, then the shared geometry they were drawn from; the null pointer marks it
// absent for addViewProps.
void TPolyDataRenderWidget::dropSelectionActors(ModelRecord& model)
{
    for (ModelProps& props : model.views)
    {
        if (!props.modelSelActor)
            continue;
        props.assembly->RemovePart(props.modelSelActor);
        props.modelSelActor->Delete();
        props.modelSelActor = nullptr;
    }
    TRWActorGroupElement& age = model.shared;
    if (age.selectionPolyData)
        age.selectionPolyData->Delete();
    age.selectionPolyData = nullptr;
}

void TPolyDataRenderWidget::removePolyDataDecorators(int objId)
{
    // Walks backwards so that takeAt does not shift entries still to be visited.
    for (int i = polyDataDecorators.size() - 1; i >= 0; --i)
        if (polyDataDecorators[i]->getObjId() == objId)
            delete polyDataDecorators.takeAt(i);
}

int TPolyDataRenderWidget::currentPosition() const
{
    // Gives -1 when the current window is not in the list.
    return splitWindows->getWindows().indexOf(splitWindows->getCurrentWindow());
}

vtkRenderer* TPolyDataRenderWidget::newRenderer() const
{
    vtkRenderer* renderer = vtkRenderer::New();
    renderer->SetBackground(0.3, 0.3, 0.3);
    renderer->SetBackground2(0.6, 0.6, 0.6);
    renderer->GradientBackgroundOn();
    return renderer;
}

void TPolyDataRenderWidget::split(Qt::Orientation orientation)
{
    // Needs a current view with a renderer; its camera's position, focus, up direction and
    // clipping range are copied to the new view.
    vtkCamera* camera = getMainRenderer()->GetActiveCamera();
    double position[3], focal[3], viewUp[3], clipping[2];
    camera->GetPosition(position);
    camera->GetFocalPoint(focal);
    camera->GetViewUp(viewUp);
    camera->GetClippingRange(clipping);

    auto* viewer = new TVelaViewer(splitWindows);
    splitWindows->addWindow(viewer, orientation);
    viewer->setFocusPolicy(Qt::StrongFocus);

    ViewRecord view;
    view.id = viewer->getId();
    view.renderer = newRenderer();
    // The new view gets props for each model, but an assembly goes into its renderer only while
    // both the global flag and the model's own visibility are on.
    for (ModelRecord& model : models)
    {
        addViewProps(view, model);
        if (assemblySetVisibility && model.shared.pdge.visibility)
            view.renderer->AddViewProp(model.views.value(view.id).assembly);
    }
    views.append(view);
    viewer->renderWindow()->AddRenderer(view.renderer);
    vtkCamera* newCamera = view.renderer->GetActiveCamera();
    newCamera->SetPosition(position);
    newCamera->SetFocalPoint(focal);
    newCamera->SetViewUp(viewUp);
    // VTK's default range is far too deep: the pickers would find points of models
    // behind the one under the cursor. With nothing visible the copied range stays.
    newCamera->SetClippingRange(clipping);
    view.renderer->ResetCameraClippingRange();

    // The signals go out after the new view is drawn and registered in the views list, so
    // listeners can find its renderer by id.
    splitWindows->updateAllWindows();
    // The keyboard follows the new current view, so focus and current view agree.
    viewer->setFocus(Qt::OtherFocusReason);
    updateWidget();
    emit viewAdded(view.id);
    emit updateInteractorAdd();
    emit updateDecoratorAdd();
}

void TPolyDataRenderWidget::addViewProps(const ViewRecord& view, ModelRecord& model)
{
    const TRWActorGroupElement& age = model.shared;
    ModelProps props;
    // The assembly's user matrix is the shared matrix, so changing it moves the model in every
    // view at once.
    props.assembly = vtkAssembly::New();
    props.assembly->SetVisibility(age.pdge.visibility);
    props.assembly->SetUserMatrix(age.matrix);
    props.modelActor = newModelActor(&age);
    props.assembly->AddPart(props.modelActor);
    // A selection actor is made only when the shared selection geometry exists.
    if (age.selectionPolyData)
    {
        props.modelSelActor = newModelSelActor(&age);
        props.assembly->AddPart(props.modelSelActor);
    }
    // Each registered part is made afresh for this view and keyed by its handle, so parts can be
    // removed per handle later.
    for (const AssemblyPart& part : model.parts)
    {
        vtkProp3D* prop = part.makePart();
        props.assembly->AddPart(prop);
        props.parts.insert(part.handle, prop);
    }
    model.views.insert(view.id, props);
}

void TPolyDataRenderWidget::releaseViewProps(ModelProps& props)
{
    // The widget's references go first; the assembly's Delete then lets go of its own references
    // to its parts.
    for (vtkProp3D* part : props.parts)
        part->Delete();
    props.parts.clear();
    if (props.modelSelActor)
        props.modelSelActor->Delete();
    if (props.modelActor)
        props.modelActor->Delete();
    // The assembly drops its parts' last references.
    props.assembly->Delete();
    // The props are reset to empty so no freed pointer stays in them.
    props = ModelProps();
}

vtkActor* TPolyDataRenderWidget::newModelActor(const TRWActorGroupElement* age) const
{
    // The actor keeps its own reference to the mapper, so it survives the end of the vtkNew scope.
    // The model's property object is shared by its actors in every view, so a colour change shows
    // everywhere.
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputData(age->pdge.modelPolyData);
    vtkActor* actor = vtkActor::New();
    actor->SetMapper(mapper);
    if (age->pdge.modelProperty)
        actor->SetProperty(age->pdge.modelProperty);
    actor->SetBackfaceProperty(age->backProperty);
    actor->SetVisibility(age->pdge.modelVisibility);
    return actor;
}

vtkProp3D* TPolyDataRenderWidget::newModelSelActor(const TRWActorGroupElement* age) const
{
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputData(age->selectionPolyData);
    // The static mapper does not update its input before each render, and the selection actor is
    // not pickable, so picks reach the model actor beneath it.
    mapper->StaticOn();
    mapper->ScalarVisibilityOff();
    vtkActor* actor = vtkActor::New();
    actor->SetMapper(mapper);
    actor->PickableOff();
    actor->GetProperty()->SetPointSize(3.0);
    actor->GetProperty()->SetColor(1, 0, 0);
    actor->GetProperty()->SetOpacity(0.7);
    actor->SetVisibility(age->pdge.modelVisibility);
    return actor;
}

void TPolyDataRenderWidget::setGroupInRenderers(const ModelRecord& model, bool add) const
{
    // Views in which the model has no assembly are skipped.
    for (const ViewRecord& view : views)
    {
        vtkAssembly* assembly = model.views.value(view.id).assembly;
        if (!assembly)
            continue;
        if (add)
            view.renderer->AddViewProp(assembly);
        else
            view.renderer->RemoveViewProp(assembly);
    }
}

void TPolyDataRenderWidget::renderAllViews()
{
    splitWindows->updateAllWindows();
}

void TPolyDataRenderWidget::reportOpenGLErrors(const char* where)
{
    ::reportOpenGLErrors(getMainRenderWindow(), where);
}

void TPolyDataRenderWidget::watchShownDocument(TVelaDocument* doc)
{
    // The models refer to the document's data: they go with it, whether or not it is
    // still the associated one.
    disconnect(shownDocumentGone);
    shownDocument = doc;
    if (doc)
        shownDocumentGone =
            connect(doc, &QObject::destroyed, this, [this] { handleDocumentChanged(nullptr); });
}
