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

template <typename T> void releaseAll(QList<T*>& objects)
{
    for (T* object : objects)
        if (object)
            object->Delete();
    objects.clear();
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
    vtkRenderer* renderer = newRenderer();
    renderers.append(renderer);
    viewer->renderWindow()->AddRenderer(renderer);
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
    for (int i = 0; i < renderers.size(); ++i)
        if (i < splitWindows->getNumOfWindows())
            splitWindows->getWindows().at(i)->renderWindow()->RemoveRenderer(renderers[i]);
    releaseAll(renderers);
    delete splitWindows;
}

void TPolyDataRenderWidget::associateDocument(TVelaDocument* doc)
{
    if (document)
        disconnect(document, nullptr, this, nullptr);
    TVelaRenderWidget::associateDocument(doc);
    if (!doc)
        return;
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
    for (vtkRenderer* renderer : renderers)
        if (vtkRenderWindowInteractor* interactor = renderer->GetRenderWindow()->GetInteractor())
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
    const int p = currentPosition();
    if (age.objId != 0 && p >= 0 && p < age.assemblies.size())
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
    for (auto it = actorGroups.cbegin(); it != actorGroups.cend(); ++it)
        if (it->assemblies.contains(const_cast<vtkAssembly*>(assembly)))
            return it.key();
    return 0;
}

int TPolyDataRenderWidget::getObjIdOfModelActor(const vtkProp* prop) const
{
    if (!prop)
        return 0;
    for (auto it = actorGroups.cbegin(); it != actorGroups.cend(); ++it)
        for (const vtkActor* actor : it->modelActors)
            if (actor && actor == prop)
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
    const int p = currentPosition();
    const int id = splitWindows->getCurrentId();
    vtkRenderer* renderer = renderers.takeAt(p);
    for (TRWActorGroupElement& age : actorGroups)
    {
        renderer->RemoveViewProp(age.assemblies[p]);
        age.assemblies.takeAt(p)->Delete();
        age.modelActors.takeAt(p)->Delete();
        if (vtkProp3D* sel = age.modelSelActors.takeAt(p))
            sel->Delete();
    }
    for (QList<AssemblyPart>& parts : assemblyParts)
        for (AssemblyPart& part : parts)
            part.perView.takeAt(p)->Delete();
    renderer->GetRenderWindow()->RemoveRenderer(renderer);
    renderer->Delete();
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
    auto it = actorGroups.find(objId);
    if (it == actorGroups.end())
        return 0;
    AssemblyPart part;
    part.handle = ++lastPartHandle;
    part.makePart = makePart;
    for (vtkAssembly* assembly : it->assemblies)
    {
        vtkProp3D* prop = makePart();
        assembly->AddPart(prop);
        part.perView.append(prop);
    }
    assemblyParts[objId].append(part);
    return part.handle;
}

void TPolyDataRenderWidget::removeAssemblyPart(int objId, int handle)
{
    auto parts = assemblyParts.find(objId);
    if (parts == assemblyParts.end())
        return;
    const TRWActorGroupElement age = actorGroups.value(objId);
    for (int i = 0; i < parts->size(); ++i)
    {
        if ((*parts)[i].handle != handle)
            continue;
        AssemblyPart part = parts->takeAt(i);
        for (int v = 0; v < part.perView.size(); ++v)
        {
            if (v < age.assemblies.size())
                age.assemblies[v]->RemovePart(part.perView[v]);
            part.perView[v]->Delete();
        }
        break;
    }
}

vtkProp3D* TPolyDataRenderWidget::getAssemblyPart(int objId, int handle) const
{
    const int p = currentPosition();
    for (const AssemblyPart& part : assemblyParts.value(objId))
        if (part.handle == handle && p >= 0 && p < part.perView.size())
            return part.perView[p];
    return nullptr;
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
    for (vtkRenderer* renderer : renderers)
        renderer->ResetCamera();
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
            for (vtkRenderer* renderer : renderers)
                renderer->ResetCamera();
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
            for (vtkAssembly* assembly : age.assemblies)
                assembly->SetVisibility(pdge->visibility);
            if (assemblySetVisibility)
                setGroupInRenderers(age, pdge->visibility);
            changed = true;
        }
        if (pdge->modelPolyData != old.modelPolyData)
        {
            removePolyDataDecorators(obj_id);
            deleteModelActor(&age);
            createModelActor(&age, pdge);
            changed = true;
        }
        if (pdge->modelSelection != old.modelSelection)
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
            for (vtkActor* actor : age.modelActors)
            {
                actor->SetProperty(pdge->modelProperty);
                actor->SetBackfaceProperty(age.backProperty);
            }
            changed = true;
        }
        if (pdge->modelVisibility != old.modelVisibility)
        {
            for (vtkActor* actor : age.modelActors)
                actor->SetVisibility(pdge->modelVisibility);
            for (vtkProp3D* sel : age.modelSelActors)
                if (sel)
                    sel->SetVisibility(pdge->modelVisibility);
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
    for (AssemblyPart& part : assemblyParts[objId])
        releaseAll(part.perView);
    assemblyParts.remove(objId);
    releaseAll(age.modelActors);
    releaseAll(age.modelSelActors);
    releaseAll(age.assemblies);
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
    if (age->assemblies.isEmpty())
    {
        for (int v = 0; v < renderers.size(); ++v)
            appendViewProps(age);
        return;
    }
    for (int v = 0; v < age->assemblies.size(); ++v)
    {
        vtkActor* actor = newModelActor(age);
        age->assemblies[v]->AddPart(actor);
        age->modelActors[v] = actor;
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
    for (int v = 0; v < age->assemblies.size(); ++v)
    {
        vtkProp3D* sel = newModelSelActor(age);
        age->assemblies[v]->AddPart(sel);
        age->modelSelActors[v] = sel;
    }
}

void TPolyDataRenderWidget::deleteModelActor(TRWActorGroupElement* age)
{
    for (int v = 0; v < age->modelActors.size(); ++v)
    {
        if (!age->modelActors[v])
            continue;
        age->assemblies[v]->RemovePart(age->modelActors[v]);
        age->modelActors[v]->Delete();
        age->modelActors[v] = nullptr;
    }
}

void TPolyDataRenderWidget::deleteModelSelActor(TRWActorGroupElement* age)
{
    for (int v = 0; v < age->modelSelActors.size(); ++v)
    {
        if (!age->modelSelActors[v])
            continue;
        age->assemblies[v]->RemovePart(age->modelSelActors[v]);
        age->modelSelActors[v]->Delete();
        age->modelSelActors[v] = nullptr;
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

    vtkRenderer* renderer = newRenderer();
    renderers.append(renderer);
    for (TRWActorGroupElement& age : actorGroups)
    {
        appendViewProps(&age);
        if (assemblySetVisibility && age.pdge.visibility)
            renderer->AddViewProp(age.assemblies.last());
    }
    for (auto it = assemblyParts.begin(); it != assemblyParts.end(); ++it)
        for (AssemblyPart& part : *it)
        {
            vtkProp3D* prop = part.makePart();
            actorGroups[it.key()].assemblies.last()->AddPart(prop);
            part.perView.append(prop);
        }
    viewer->renderWindow()->AddRenderer(renderer);
    vtkCamera* newCamera = renderer->GetActiveCamera();
    newCamera->SetPosition(position);
    newCamera->SetFocalPoint(focal);
    newCamera->SetViewUp(viewUp);

    splitWindows->updateAllWindows();
    updateWidget();
    emit updateInteractorAdd();
    emit updateDecoratorAdd();
}

void TPolyDataRenderWidget::appendViewProps(TRWActorGroupElement* age)
{
    vtkAssembly* assembly = vtkAssembly::New();
    assembly->SetVisibility(age->pdge.visibility);
    assembly->SetUserMatrix(age->matrix);
    vtkActor* actor = newModelActor(age);
    assembly->AddPart(actor);
    vtkProp3D* sel = age->selectionPolyData ? newModelSelActor(age) : nullptr;
    if (sel)
        assembly->AddPart(sel);
    age->assemblies.append(assembly);
    age->modelActors.append(actor);
    age->modelSelActors.append(sel);
    const int v = age->assemblies.size() - 1;
    // While the widget is being built the renderer of a new view is appended later.
    if (v < renderers.size() && assemblySetVisibility && age->pdge.visibility &&
        age->assemblies.size() == renderers.size())
        renderers[v]->AddViewProp(assembly);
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
    for (int v = 0; v < age.assemblies.size() && v < renderers.size(); ++v)
    {
        if (add)
            renderers[v]->AddViewProp(age.assemblies[v]);
        else
            renderers[v]->RemoveViewProp(age.assemblies[v]);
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
