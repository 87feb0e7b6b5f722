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

namespace
{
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

} // namespace

TPolyDataRenderWidget::TPolyDataRenderWidget(QWidget* parent)
    : TVelaRenderWidget(parent), layout(new QVBoxLayout(this)),
      splitWindows(new TVelaSplitWindows(this)), assemblySetVisibility(true), lastPartHandle(0)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitWindows);
    auto* viewer = new TVelaViewer(splitWindows);
    splitWindows->addWindow(viewer, Qt::Horizontal);
    viewer->setFocusPolicy(Qt::StrongFocus);
    ViewRecord view;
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

TPolyDataRenderWidget::~TPolyDataRenderWidget()
{
    // Renderer decorators, per-model decorators, interactors; each list in its order.
    const QList<TVelaRendererDecorator*> decorators = rendererDecorators;
    rendererDecorators.clear();
    qDeleteAll(decorators);
    deleteHostedObjects();
    for (const int objId : actorGroups.keys())
        deleteAge(objId);
    for (int i = 0; i < views.size(); ++i)
    {
        if (i < splitWindows->getNumOfWindows())
            splitWindows->getWindows().at(i)->renderWindow()->RemoveRenderer(views[i].renderer);
        views[i].renderer->Delete();
    }
    views.clear();
    delete splitWindows;
}

void TPolyDataRenderWidget::associateDocument(TVelaDocument* doc)
{
    if (document)
        disconnect(document, nullptr, this, nullptr);
    TVelaRenderWidget::associateDocument(doc);
    if (!doc)
        return;
    // The groups refer to the document's data: they go with it.
    connect(doc, &QObject::destroyed, this, [this] { handleDocumentChanged(nullptr); });
    connect(doc, &TVelaDocument::documentChanged, this,
            &TPolyDataRenderWidget::handleDocumentChanged);
    connect(doc, &TVelaDocument::polyDataGroupUpdated, this,
            &TPolyDataRenderWidget::handlePolyDataGroupUpdated);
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

void TPolyDataRenderWidget::setAllViewerInteractorStyle(vtkInteractorObserver* style)
{
    for (const ViewRecord& view : views)
        if (vtkRenderWindowInteractor* interactor =
                view.renderer->GetRenderWindow()->GetInteractor())
            interactor->SetInteractorStyle(style);
}

vtkRenderWindow* TPolyDataRenderWidget::getMainRenderWindow()
{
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

TRWActorGroupElement TPolyDataRenderWidget::getAge(int objId) const
{
    TRWActorGroupElement age = actorGroups.value(objId);
    if (age.objId == 0)
        return age;
    for (const ViewRecord& view : views)
    {
        const ModelProps props = view.models.value(objId);
        age.assemblies.append(props.assembly);
        age.modelActors.append(props.modelActor);
        age.modelSelActors.append(props.modelSelActor);
    }
    const int p = currentPosition();
    if (p >= 0 && p < age.assemblies.size())
    {
        age.assembly = age.assemblies[p];
        age.modelActor = age.modelActors[p];
        age.modelSelActor = age.modelSelActors[p];
    }
    return age;
}

vtkAssembly* TPolyDataRenderWidget::getAssembly(int objId) const
{
    return getAge(objId).assembly;
}

int TPolyDataRenderWidget::getObjId(const vtkAssembly* assembly) const
{
    if (!assembly)
        return 0;
    for (const ViewRecord& view : views)
        for (auto it = view.models.cbegin(); it != view.models.cend(); ++it)
            if (it->assembly == assembly)
                return it.key();
    return 0;
}

int TPolyDataRenderWidget::getObjIdOfModelActor(const vtkProp* prop) const
{
    if (!prop)
        return 0;
    for (const ViewRecord& view : views)
        for (auto it = view.models.cbegin(); it != view.models.cend(); ++it)
            if (it->modelActor && it->modelActor == prop)
                return it.key();
    return 0;
}

vtkMatrix4x4* TPolyDataRenderWidget::getAssemblyMatrix(int objId) const
{
    return actorGroups.value(objId).matrix;
}

void TPolyDataRenderWidget::resetAssemblyMatrix(int objId)
{
    if (vtkMatrix4x4* matrix = getAssemblyMatrix(objId))
        matrix->Identity();
}

void TPolyDataRenderWidget::resetMovedAssemblies()
{
    for (int i = 0; document && i < document->getNumOfPdges(); ++i)
    {
        vtkMatrix4x4* matrix = getAssemblyMatrix(document->getPdgeObjId(i));
        if (matrix && !VTKUtil::isIdentity(matrix))
            matrix->Identity();
    }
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
    for (const TVelaViewer* viewer : splitWindows->getWindows())
        ids.append(viewer->getId());
    return ids;
}

int TPolyDataRenderWidget::getCurrentViewId() const
{
    return splitWindows->getCurrentId();
}

bool TPolyDataRenderWidget::getAssemblySetVisibility() const
{
    return assemblySetVisibility;
}

void TPolyDataRenderWidget::setAssemblySetVisibility(bool visible)
{
    if (visible == assemblySetVisibility)
        return;
    assemblySetVisibility = visible;
    for (const TRWActorGroupElement& age : actorGroups)
        if (age.pdge.visibility)
            setGroupInRenderers(age, visible);
}

void TPolyDataRenderWidget::closeCurrentWindow()
{
    if (splitWindows->getNumOfWindows() <= 1)
        return;
    const int id = splitWindows->getCurrentId();
    ViewRecord view = views.takeAt(currentPosition());
    for (ModelProps& props : view.models)
    {
        view.renderer->RemoveViewProp(props.assembly);
        releaseViewProps(props);
    }
    view.renderer->GetRenderWindow()->RemoveRenderer(view.renderer);
    view.renderer->Delete();
    splitWindows->closeWindow(id);
    // Focus follows the view that is now current.
    if (TVelaViewer* current = splitWindows->getCurrentWindow())
        current->setFocus(Qt::OtherFocusReason);
    emit updateInteractorRemove(id);
    emit updateDecoratorRemove(id);
}

void TPolyDataRenderWidget::splitSidebySide()
{
    split(Qt::Horizontal);
}

void TPolyDataRenderWidget::splitUpandDown()
{
    split(Qt::Vertical);
}

int TPolyDataRenderWidget::addAssemblyPart(int objId, const std::function<vtkProp3D*()>& makePart)
{
    if (!actorGroups.contains(objId))
        return 0;
    AssemblyPart part;
    part.handle = ++lastPartHandle;
    part.makePart = makePart;
    for (ViewRecord& view : views)
    {
        auto props = view.models.find(objId);
        if (props == view.models.end())
            continue;
        vtkProp3D* prop = makePart();
        props->assembly->AddPart(prop);
        props->parts.insert(part.handle, prop);
    }
    assemblyParts[objId].append(part);
    return part.handle;
}

void TPolyDataRenderWidget::removeAssemblyPart(int objId, int handle)
{
    auto parts = assemblyParts.find(objId);
    if (parts == assemblyParts.end())
        return;
    for (int i = 0; i < parts->size(); ++i)
    {
        if ((*parts)[i].handle != handle)
            continue;
        parts->removeAt(i);
        for (ViewRecord& view : views)
        {
            auto props = view.models.find(objId);
            if (props == view.models.end())
                continue;
            if (vtkProp3D* prop = props->parts.take(handle))
            {
                props->assembly->RemovePart(prop);
                prop->Delete();
            }
        }
        break;
    }
}

vtkProp3D* TPolyDataRenderWidget::getAssemblyPart(int objId, int handle) const
{
    const int p = currentPosition();
    if (p < 0 || p >= views.size())
        return nullptr;
    return views[p].models.value(objId).parts.value(handle);
}

void TPolyDataRenderWidget::handleDocumentChanged(TVelaDocument* doc)
{
    const QList<TVelaPolyDataDecorator*> decorators = polyDataDecorators;
    polyDataDecorators.clear();
    qDeleteAll(decorators);
    for (const int objId : actorGroups.keys())
        deleteAge(objId);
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
    const TVDPolyDataGroupElement* pdge = doc ? doc->getPdge(obj_id) : nullptr;
    if (sig == PDG_ADDED && pdge && !actorGroups.contains(obj_id))
    {
        addAge(obj_id, pdge);
        if (pdge->visibility)
            for (const ViewRecord& view : views)
                view.renderer->ResetCamera();
        updateWidget();
        const TRWActorGroupElement age = getAge(obj_id);
        qDebug("%s(): %d: %s added: model_actor = %p, assembly = %p",
               "TPolyDataRenderWidget::handlePolyDataGroupUpdated", obj_id, qPrintable(pdge->name),
               static_cast<void*>(age.modelActor), static_cast<void*>(age.assembly));
    }
    else if (sig == PDG_CHANGED && pdge && actorGroups.contains(obj_id))
    {
        TRWActorGroupElement& age = actorGroups[obj_id];
        const TVDPolyDataGroupElement old = age.pdge;
        bool changed = false;
        if (pdge->visibility != old.visibility)
        {
            age.pdge.visibility = pdge->visibility;
            for (const ViewRecord& view : views)
                if (vtkAssembly* assembly = view.models.value(obj_id).assembly)
                    assembly->SetVisibility(pdge->visibility);
            if (assemblySetVisibility)
                setGroupInRenderers(age, pdge->visibility);
            changed = true;
        }
        const bool newGeometry = pdge->modelPolyData != old.modelPolyData;
        if (newGeometry)
        {
            removePolyDataDecorators(obj_id);
            deleteModelActor(&age);
            createModelActor(&age, pdge);
            changed = true;
        }
        // The highlight is extracted from the geometry: new geometry (a baked movement)
        // under the same selection needs it extracted again.
        if (pdge->modelSelection != old.modelSelection || (newGeometry && pdge->modelSelection))
        {
            deleteModelSelActor(&age);
            createModelSelActor(&age, pdge);
            changed = true;
        }
        if (pdge->modelProperty != old.modelProperty)
        {
            if (age.backProperty)
                age.backProperty->Delete();
            age.backProperty = newBackProperty(pdge->modelProperty);
            for (const ViewRecord& view : views)
                if (vtkActor* actor = view.models.value(obj_id).modelActor)
                {
                    actor->SetProperty(pdge->modelProperty);
                    actor->SetBackfaceProperty(age.backProperty);
                }
            changed = true;
        }
        if (pdge->modelVisibility != old.modelVisibility)
        {
            for (const ViewRecord& view : views)
            {
                const ModelProps props = view.models.value(obj_id);
                if (props.modelActor)
                    props.modelActor->SetVisibility(pdge->modelVisibility);
                if (props.modelSelActor)
                    props.modelSelActor->SetVisibility(pdge->modelVisibility);
            }
            changed = true;
        }
        if (pdge->markerPolyData != old.markerPolyData)
        {
            removePolyDataDecorators(obj_id);
            changed = true;
        }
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
    for (TVelaInteractor* interactor : interactors)
        interactor->handlePolyDataGroupUpdated(doc, sig, obj_id);
    reportOpenGLErrors("after TPolyDataRenderWidget::handlePolyDataGroupUpdated");
}

void TPolyDataRenderWidget::handleWindowInteratorChanged() {}

void TPolyDataRenderWidget::addAge(int objId, const TVDPolyDataGroupElement* pdge)
{
    if (!pdge)
        return;
    TRWActorGroupElement age;
    age.objId = objId;
    age.pdge = *pdge;
    age.matrix = vtkMatrix4x4::New();
    createModelActor(&age, pdge);
    createModelSelActor(&age, pdge);
    if (assemblySetVisibility && pdge->visibility)
        setGroupInRenderers(age, true);
    actorGroups.insert(objId, age);
}

void TPolyDataRenderWidget::deleteAge(int objId)
{
    auto it = actorGroups.find(objId);
    if (it == actorGroups.end())
        return;
    TRWActorGroupElement& age = *it;
    if (assemblySetVisibility && age.pdge.visibility)
        setGroupInRenderers(age, false);
    for (ViewRecord& view : views)
    {
        auto props = view.models.find(objId);
        if (props == view.models.end())
            continue;
        releaseViewProps(*props);
        view.models.erase(props);
    }
    assemblyParts.remove(objId);
    if (age.selectionPolyData)
        age.selectionPolyData->Delete();
    if (age.backProperty)
        age.backProperty->Delete();
    age.matrix->Delete();
    actorGroups.erase(it);
}

void TPolyDataRenderWidget::createModelActor(TRWActorGroupElement* age,
                                             const TVDPolyDataGroupElement* pdge)
{
    age->pdge.modelPolyData = pdge->modelPolyData;
    age->pdge.modelProperty = pdge->modelProperty;
    age->pdge.modelVisibility = pdge->modelVisibility;
    if (age->backProperty)
        age->backProperty->Delete();
    age->backProperty = newBackProperty(pdge->modelProperty);
    for (ViewRecord& view : views)
    {
        auto props = view.models.find(age->objId);
        if (props == view.models.end())
        {
            // A new group: the view's whole set of props.
            addViewProps(view, *age);
            continue;
        }
        props->modelActor = newModelActor(age);
        props->assembly->AddPart(props->modelActor);
    }
}

void TPolyDataRenderWidget::createModelSelActor(TRWActorGroupElement* age,
                                                const TVDPolyDataGroupElement* pdge)
{
    age->pdge.modelSelection = pdge->modelSelection;
    if (!pdge->modelSelection || !pdge->modelPolyData)
        return;
    age->selectionPolyData = vtkPolyData::New();
    VTKUtil::applySelectionToPolyData(pdge->modelPolyData, pdge->modelSelection,
                                      age->selectionPolyData);
    for (ViewRecord& view : views)
    {
        auto props = view.models.find(age->objId);
        if (props == view.models.end())
            continue;
        props->modelSelActor = newModelSelActor(age);
        props->assembly->AddPart(props->modelSelActor);
    }
}

void TPolyDataRenderWidget::deleteModelActor(TRWActorGroupElement* age)
{
    for (ViewRecord& view : views)
    {
        auto props = view.models.find(age->objId);
        if (props == view.models.end() || !props->modelActor)
            continue;
        props->assembly->RemovePart(props->modelActor);
        props->modelActor->Delete();
        props->modelActor = nullptr;
    }
}

void TPolyDataRenderWidget::deleteModelSelActor(TRWActorGroupElement* age)
{
    for (ViewRecord& view : views)
    {
        auto props = view.models.find(age->objId);
        if (props == view.models.end() || !props->modelSelActor)
            continue;
        props->assembly->RemovePart(props->modelSelActor);
        props->modelSelActor->Delete();
        props->modelSelActor = nullptr;
    }
    if (age->selectionPolyData)
        age->selectionPolyData->Delete();
    age->selectionPolyData = nullptr;
}

void TPolyDataRenderWidget::removePolyDataDecorators(int objId)
{
    for (int i = polyDataDecorators.size() - 1; i >= 0; --i)
        if (polyDataDecorators[i]->getObjId() == objId)
            delete polyDataDecorators.takeAt(i);
}

int TPolyDataRenderWidget::currentPosition() const
{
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
    vtkCamera* camera = getMainRenderer()->GetActiveCamera();
    double position[3], focal[3], viewUp[3];
    camera->GetPosition(position);
    camera->GetFocalPoint(focal);
    camera->GetViewUp(viewUp);

    auto* viewer = new TVelaViewer(splitWindows);
    splitWindows->addWindow(viewer, orientation);
    viewer->setFocusPolicy(Qt::StrongFocus);

    ViewRecord view;
    view.renderer = newRenderer();
    for (const TRWActorGroupElement& age : actorGroups)
    {
        addViewProps(view, age);
        if (assemblySetVisibility && age.pdge.visibility)
            view.renderer->AddViewProp(view.models.value(age.objId).assembly);
    }
    views.append(view);
    viewer->renderWindow()->AddRenderer(view.renderer);
    vtkCamera* newCamera = view.renderer->GetActiveCamera();
    newCamera->SetPosition(position);
    newCamera->SetFocalPoint(focal);
    newCamera->SetViewUp(viewUp);

    splitWindows->updateAllWindows();
    // The keyboard follows the new current view, so focus and current view agree.
    viewer->setFocus(Qt::OtherFocusReason);
    updateWidget();
    emit updateInteractorAdd();
    emit updateDecoratorAdd();
}

void TPolyDataRenderWidget::addViewProps(ViewRecord& view, const TRWActorGroupElement& age)
{
    ModelProps props;
    props.assembly = vtkAssembly::New();
    props.assembly->SetVisibility(age.pdge.visibility);
    props.assembly->SetUserMatrix(age.matrix);
    props.modelActor = newModelActor(&age);
    props.assembly->AddPart(props.modelActor);
    if (age.selectionPolyData)
    {
        props.modelSelActor = newModelSelActor(&age);
        props.assembly->AddPart(props.modelSelActor);
    }
    for (const AssemblyPart& part : assemblyParts.value(age.objId))
    {
        vtkProp3D* prop = part.makePart();
        props.assembly->AddPart(prop);
        props.parts.insert(part.handle, prop);
    }
    view.models.insert(age.objId, props);
}

void TPolyDataRenderWidget::releaseViewProps(ModelProps& props)
{
    for (vtkProp3D* part : props.parts)
        part->Delete();
    props.parts.clear();
    if (props.modelSelActor)
        props.modelSelActor->Delete();
    if (props.modelActor)
        props.modelActor->Delete();
    // The assembly drops its parts' last references.
    props.assembly->Delete();
    props = ModelProps();
}

vtkActor* TPolyDataRenderWidget::newModelActor(const TRWActorGroupElement* age) const
{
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

void TPolyDataRenderWidget::setGroupInRenderers(const TRWActorGroupElement& age, bool add) const
{
    for (const ViewRecord& view : views)
    {
        vtkAssembly* assembly = view.models.value(age.objId).assembly;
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
