/*
 * Builds and drives the default interaction mode of a TPolyDataRenderWidget. Camera presets and
 * zoom steps act on the main renderer, while one range selection style per view turns a dragged
 * rectangle into a point or cell selection on a model of the document. associateRenderWidget must
 * run first: it builds the hidden toolbar and ties the style entries to the widget. Activation
 * then attaches the toolbar, installs each view's style and connects key-press and end-pick events
 * through the single connections object. An end pick is routed by selectionMode either to a
 * frustum extraction that also reaches hidden geometry or to a hardware selector that sees only
 * drawn pixels, and Delete keeps what the selection leaves out as the model's new mesh.
 */
#include "TCameraInteractor.h"

#include "TDocumentSnapshotMananger.h"
#include "TPolyDataRenderWidget.h"
#include "TVelaDocument.h"
#include "VTKUtil.h"
#include "vtkVelaRangeSelectionStyle.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMessageBox>
#include <QToolBar>
#include <QtDebug>

#include <vtkActor.h>
#include <vtkAreaPicker.h>
#include <vtkAssembly.h>
#include <vtkCamera.h>
#include <vtkCellData.h>
#include <vtkEventQtSlotConnect.h>
#include <vtkExtractPolyDataGeometry.h>
#include <vtkHardwareSelector.h>
#include <vtkIdFilter.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlanes.h>
#include <vtkPolyData.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>
#include <vtkVertexGlyphFilter.h>

#include <iostream>
#include <vector>

namespace
{
// Values of selectionMode, set by the four checkable toolbar actions; the first two select by
// geometry inside the rectangle, the last two by what the hardware selector finds on screen.
enum SelectionMode
{
    AllPoints = 0,
    AllCells = 1,
    VisiblePoints = 2,
    VisibleCells = 3
};

// One toolbar button: untranslated text and tooltip, an icon file name under the ":/Resources/"
// prefix, and an old-style SLOT signature; an entry whose fields are all null stands for a
// separator.
struct ToolEntry
{
    const char* text;
    const char* toolTip;
    const char* icon;
    const char* slot;
};
} // namespace

// On removal of a view, the deleter disconnects that style's interactor before deleting the style,
// so no queued event reaches a freed style; it can use connections because that member is
// declared, and so built, before styles.
TCameraInteractor::TCameraInteractor(QObject* parent)
    : TVelaInteractor(parent), widget(nullptr), toolbar(nullptr), selectionMode(AllPoints),
      connections(vtkEventQtSlotConnect::New()),
      styles([](int) { return vtkVelaRangeSelectionStyle::New(); },
             [this](int, vtkVelaRangeSelectionStyle*& style)
             {
                 if (vtkRenderWindowInteractor* interactor = style->GetInteractor())
                     connections->Disconnect(interactor);
                 style->Delete();
             }),
      active(false)
{
    action->setText(tr("Camera Motion"));
    action->setToolTip(tr("Moves the camera."));
    action->setIcon(QIcon(":/Resources/TCameraInteractor.png"));
    // The first view is there before any widget.
    styles.add(0);
}

TCameraInteractor::~TCameraInteractor()
{
    // Styles are cleared before connections is deleted, because each deleter still calls
    // connections->Disconnect.
    styles.clear();
    connections->Delete();
}

void TCameraInteractor::associateRenderWidget(QObject* object)
{
    // Any object that is not a TPolyDataRenderWidget leaves widget null and no toolbar built, so
    // activation then only sets active.
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
    if (!widget)
        return;
    buildToolBar();
    styles.follow(widget);
    // These signals only rebind interactors; handleUpdateInteractorAdded does nothing unless this
    // mode is active.
    connect(widget, &TPolyDataRenderWidget::updateInteractorAdd, this,
            &TCameraInteractor::handleUpdateInteractorAdded);
    connect(widget, &TPolyDataRenderWidget::updateInteractorRemove, this,
            &TCameraInteractor::handleUpdateInteractorRemoved);
}

void TCameraInteractor::buildToolBar()
{
    // Parented to the widget and hidden until onObjectActivated attaches it.
    toolbar = new QToolBar(widget);
    toolbar->hide();
    const ToolEntry views[] = {
        {QT_TR_NOOP("Camera Reset"), QT_TR_NOOP("Reset camera to show all models."),
         "actionResetView.png", SLOT(handleActionResetViewTriggered())},
        {QT_TR_NOOP("Front View"), QT_TR_NOOP("Show the front of an object."),
         "actionViewFront.svg", SLOT(handleActionViewFrontTriggered())},
        {QT_TR_NOOP("Rear View"), QT_TR_NOOP("Show the rear of an object."), "actionViewRear.svg",
         SLOT(handleActionViewRearTriggered())},
        {QT_TR_NOOP("Left Side View"), QT_TR_NOOP("Show the left side of an object."),
         "actionViewLeft.svg", SLOT(handleActionViewLeftTriggered())},
        {QT_TR_NOOP("Right Side View"), QT_TR_NOOP("Show the right side of an object."),
         "actionViewRight.svg", SLOT(handleActionViewRightTriggered())},
        {QT_TR_NOOP("Top View"), QT_TR_NOOP("Show the top of an object."), "actionViewTop.svg",
         SLOT(handleActionViewTopTriggered())},
        {QT_TR_NOOP("Bottom Side View"), QT_TR_NOOP("Show the bottom of an object."),
         "actionViewBottom.svg", SLOT(handleActionViewBottomTriggered())},
        {nullptr, nullptr, nullptr, nullptr},
        {QT_TR_NOOP("Reset Zoom"), QT_TR_NOOP("Reset the camera zoom by default."),
         "actionZoomReset.svg", SLOT(handleActionZoomResetTriggered())},
        {QT_TR_NOOP("Zoom In"), QT_TR_NOOP("Zoom in the camera."), "actionZoomIn.svg",
         SLOT(handleActionZoomInTriggered())},
        {QT_TR_NOOP("Zoom Out"), QT_TR_NOOP("Zoom out the camera."), "actionZoomOut.svg",
         SLOT(handleActionZoomOutTriggered())},
        {nullptr, nullptr, nullptr, nullptr},
    };
    // Entries are added in table order; the null entries become separators, so the last one puts a
    // separator between the zoom buttons and the selection modes.
    for (const ToolEntry& e : views)
    {
        if (!e.text)
        {
            toolbar->addSeparator();
            continue;
        }
        // QT_TR_NOOP only marks the strings, so tr() does the translation here; actions are
        // children of the interactor, not of the toolbar.
        auto* a = new QAction(QIcon(QString(":/Resources/") + e.icon), tr(e.text), this);
        a->setToolTip(tr(e.toolTip));
        // String-based connect because the table holds SLOT strings; a mistyped signature only
        // shows up as a run-time warning, not a compile error.
        connect(a, SIGNAL(triggered()), this, e.slot);
        toolbar->addAction(a);
    }
    const ToolEntry modes[] = {
        {QT_TR_NOOP("All Point Selection"), QT_TR_NOOP("Switch into all point selection mode."),
         "actionAllPointSelectionMode.png", SLOT(handleActionAllPointSelectionModeToggled(bool))},
        {QT_TR_NOOP("All Cell Selection"), QT_TR_NOOP("Switch into all cell selection mode."),
         "actionAllCellSelectionMode.png", SLOT(handleActionAllCellSelectionModeToggled(bool))},
        {QT_TR_NOOP("Visible Point Selection"),
         QT_TR_NOOP("Switch into only visible point selection mode."),
         "actionOnlyVisiblePointSelectionMode.png",
         SLOT(handleActionOnlyVisiblePointSelectionModeToggled(bool))},
        {QT_TR_NOOP("Visible Cell Selection"),
         QT_TR_NOOP("Switch into only visible cell selection mode."),
         "actionOnlyVisibleCellSelectionMode.png",
         SLOT(handleActionOnlyVisibleCellSelectionModeToggled(bool))},
    };
    // The group is exclusive, so checking one mode unchecks the previous one, which fires
    // toggled(false) on it; the handlers ignore false.
    auto* modeGroup = new QActionGroup(this);
    for (const ToolEntry& e : modes)
    {
        auto* a = new QAction(QIcon(QString(":/Resources/") + e.icon), tr(e.text), this);
        a->setToolTip(tr(e.toolTip));
        a->setCheckable(true);
        modeGroup->addAction(a);
        connect(a, SIGNAL(toggled(bool)), this, e.slot);
        toolbar->addAction(a);
    }
    // Checking the first action fires its toggled(true), which sets AllPoints, the same value the
    // constructor gave.
    modeGroup->actions().first()->setChecked(true);
    toolbar->addSeparator();
    auto* invert =
        new QAction(QIcon(":/Resources/actionInvertSelection.png"), tr("Invert Selection"), this);
    invert->setToolTip(tr("Invert the selection"));
    connect(invert, &QAction::triggered, this,
            &TCameraInteractor::handleActionInvertSelectionTriggered);
    toolbar->addAction(invert);
}

void TCameraInteractor::connectInteractor(vtkObject* interactor)
{
    // Both events go through one connections object, so a single Disconnect(interactor) drops them
    // together.
    connections->Connect(interactor, vtkCommand::KeyPressEvent, this,
                         SLOT(handleKeyPressEventFired(vtkObject*, unsigned long, void*, void*)));
    connections->Connect(interactor, vtkCommand::EndPickEvent, this,
                         SLOT(handleEndPickEventFired(vtkObject*, unsigned long, void*, void*)));
}

void TCameraInteractor::onObjectActivated()
{
    // Set before the widget check so a view added later still knows this mode is current.
    active = true;
    if (!widget || !toolbar)
        return;
    widget->attachToolBar(toolbar);
    // For every view, install that view's own style and connect its events; a view without a style
    // entry is warned about and skipped.
    for (const int viewId : widget->getViewIds())
    {
        vtkRenderWindowInteractor* interactor =
            widget->getViewRenderer(viewId)->GetRenderWindow()->GetInteractor();
        vtkVelaRangeSelectionStyle** style = styles.find(viewId);
        if (!style)
            qWarning("%s(): view %d has no style", "TCameraInteractor::onObjectActivated", viewId);
        if (!interactor || !style)
            continue;
        interactor->SetInteractorStyle(*style);
        connectInteractor(interactor);
    }
    qDebug("%s(): num_connections = %d", "TCameraInteractor::onObjectActivated",
           connections->GetNumberOfConnections());
}

void TCameraInteractor::onObjectDeactivated()
{
    active = false;
    if (!widget || !toolbar)
        return;
    // Only the event connections are dropped; the styles stay set on the interactors.
    widget->dettachToolBar(toolbar);
    for (vtkRenderer* renderer : widget->getRenderers())
        if (vtkRenderWindowInteractor* interactor = renderer->GetRenderWindow()->GetInteractor())
            connections->Disconnect(interactor);
    qDebug("%s(): num_connections = %d", "TCameraInteractor::onObjectDeactivated",
           connections->GetNumberOfConnections());
}

// Only the main renderer's camera is reset.
void TCameraInteractor::handleActionResetViewTriggered()
{
    if (!widget)
        return;
    widget->getMainRenderer()->ResetCamera();
    widget->updateWidget();
}

// Places the camera on a unit direction from the origin, looking at it, then ResetCamera keeps
// that direction but moves focal point and distance so all visible props fit; for Front the camera
// sits on +Z looking down -Z with +Y up.
void TCameraInteractor::setStandardView(const double position[3], const double viewUp[3])
{
    if (!widget)
        return;
    vtkRenderer* renderer = widget->getMainRenderer();
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(position[0], position[1], position[2]);
    camera->SetViewUp(viewUp[0], viewUp[1], viewUp[2]);
    renderer->ResetCamera();
    widget->updateWidget();
}

void TCameraInteractor::handleActionViewFrontTriggered()
{
    const double position[3] = {0, 0, 1}, up[3] = {0, 1, 0};
    setStandardView(position, up);
}

void TCameraInteractor::handleActionViewRearTriggered()
{
    const double position[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    setStandardView(position, up);
}

void TCameraInteractor::handleActionViewLeftTriggered()
{
    const double position[3] = {-1, 0, 0}, up[3] = {0, 1, 0};
    setStandardView(position, up);
}

void TCameraInteractor::handleActionViewRightTriggered()
{
    const double position[3] = {1, 0, 0}, up[3] = {0, 1, 0};
    setStandardView(position, up);
}

void TCameraInteractor::handleActionViewTopTriggered()
{
    // Camera on +Y looking down; up is -Z, so the front side (+Z) appears at the bottom of the
    // screen.
    const double position[3] = {0, 1, 0}, up[3] = {0, 0, -1};
    setStandardView(position, up);
}

void TCameraInteractor::handleActionViewBottomTriggered()
{
    // Camera on -Y looking up; up is +Z, so the front side appears at the top.
    const double position[3] = {0, -1, 0}, up[3] = {0, 0, 1};
    setStandardView(position, up);
}

// Changes the motion factor only when the main window's style is a
// vtkInteractorStyleTrackballCamera or derives from it; otherwise nothing happens. Absolute sets
// the value, relative multiplies it: from 10, one zoom-in gives 10 / 1.5, about 6.67.
void TCameraInteractor::scaleMotionFactor(double factor, bool absolute)
{
    vtkRenderWindowInteractor* interactor = widget->getMainRenderWindow()->GetInteractor();
    auto* style =
        interactor
            ? vtkInteractorStyleTrackballCamera::SafeDownCast(interactor->GetInteractorStyle())
            : nullptr;
    if (style)
        style->SetMotionFactor(absolute ? factor : style->GetMotionFactor() * factor);
}

void TCameraInteractor::handleActionZoomResetTriggered()
{
    if (!widget)
        return;
    // 30 degrees is vtkCamera's default view angle, which undoes the angle changes made by Zoom on
    // a perspective camera; 10 is the trackball style's default motion factor.
    widget->getMainRenderer()->GetActiveCamera()->SetViewAngle(30.0);
    scaleMotionFactor(10.0, true);
    widget->updateWidget();
}

void TCameraInteractor::handleActionZoomInTriggered()
{
    if (!widget)
        return;
    // For a perspective camera Zoom(1.5) divides the view angle, 30 to 20 degrees, and the motion
    // factor shrinks by the same ratio.
    widget->getMainRenderer()->GetActiveCamera()->Zoom(1.5);
    scaleMotionFactor(1.0 / 1.5, false);
    widget->updateWidget();
}

void TCameraInteractor::handleActionZoomOutTriggered()
{
    if (!widget)
        return;
    // Zoom(2/3) takes the angle from 20 back to 30, while the factor is multiplied by 1.1, so one
    // step in and one out leaves it at about 7.33; only Reset Zoom returns it to 10.
    widget->getMainRenderer()->GetActiveCamera()->Zoom(2.0 / 3.0);
    scaleMotionFactor(1.1, false);
    widget->updateWidget();
}

void TCameraInteractor::handleActionAllPointSelectionModeToggled(bool checked)
{
    qDebug("%s(): checked = %d", "TCameraInteractor::handleActionAllPointSelectionModeToggled",
           checked);
    // Only the toggle to checked changes the mode.
    if (checked)
        selectionMode = AllPoints;
}

void TCameraInteractor::handleActionAllCellSelectionModeToggled(bool checked)
{
    qDebug("%s(): checked = %d", "TCameraInteractor::handleActionAllCellSelectionModeToggled",
           checked);
    if (checked)
        selectionMode = AllCells;
}

void TCameraInteractor::handleActionOnlyVisiblePointSelectionModeToggled(bool checked)
{
    qDebug("%s(): checked = %d",
           "TCameraInteractor::handleActionOnlyVisiblePointSelectionModeToggled", checked);
    if (checked)
        selectionMode = VisiblePoints;
}

void TCameraInteractor::handleActionOnlyVisibleCellSelectionModeToggled(bool checked)
{
    qDebug("%s(): checked = %d",
           "TCameraInteractor::handleActionOnlyVisibleCellSelectionModeToggled", checked);
    if (checked)
        selectionMode = VisibleCells;
}

// Inverts the active model's selection by flipping the INVERSE flag on each node instead of
// computing the complement set.
void TCameraInteractor::handleActionInvertSelectionTriggered()
{
    TVelaDocument* doc = widget ? widget->getDocument() : nullptr;
    if (!doc)
        return;
    qDebug("%s(): triggered", "TCameraInteractor::handleActionInvertSelectionTriggered");
    const int objId = doc ? doc->getActivePdgeObjId() : 0;
    // Object id 0 means there is no active model.
    if (objId == 0)
        return;
    vtkSelection* current = doc->getPdgeModelSelection(objId);
    vtkNew<vtkSelection> inverted;
    // With no selection at all, an inverted empty point index list is stored, which selects every
    // point.
    if (!current)
    {
        vtkNew<vtkSelectionNode> node;
        node->SetFieldType(vtkSelectionNode::POINT);
        node->SetContentType(vtkSelectionNode::INDICES);
        vtkNew<vtkIdTypeArray> none;
        node->SetSelectionList(none);
        node->GetProperties()->Set(vtkSelectionNode::INVERSE(), 1);
        inverted->AddNode(node);
    }
    else
    {
        for (unsigned int i = 0; i < current->GetNumberOfNodes(); ++i)
        {
            vtkSelectionNode* old = current->GetNode(i);
            vtkNew<vtkSelectionNode> node;
            node->ShallowCopy(old);
            // A node without the INVERSE key counts as not inverted, so it becomes inverted.
            const int inverse = old->GetProperties()->Has(vtkSelectionNode::INVERSE())
                                    ? old->GetProperties()->Get(vtkSelectionNode::INVERSE())
                                    : 0;
            node->GetProperties()->Set(vtkSelectionNode::INVERSE(), inverse ? 0 : 1);
            inverted->AddNode(node);
        }
    }
    // The document gets a new selection object; the current one is not modified.
    doc->setPdgeModelSelection(objId, inverted);
}

void TCameraInteractor::handleEndPickEventFired(vtkObject* caller, unsigned long event_id,
                                                void* client_data, void* call_data)
{
    // AllPoints and AllCells use the geometric frustum path, which ignores occlusion; the two
    // visible modes use the hardware selector.
    if (selectionMode == AllPoints || selectionMode == AllCells)
        performInvisibleTooSelection(caller, event_id, client_data, call_data);
    else
        performVisibleOnlySelection(caller, event_id, client_data, call_data);
}

void TCameraInteractor::handleKeyPressEventFired(vtkObject* caller, unsigned long, void*, void*)
{
    // caller is the interactor of the view that received the key.
    auto* interactor = vtkRenderWindowInteractor::SafeDownCast(caller);
    TVelaDocument* doc = widget ? widget->getDocument() : nullptr;
    if (!interactor || !doc)
        return;
    const char* keySym = interactor->GetKeySym();
    qDebug("%s(): pressed key: %d (=%s)", "TCameraInteractor::handleKeyPressEventFired",
           interactor->GetKeyCode(), keySym ? keySym : "");
    // Only the key symbol "Delete" acts, compared as an exact string.
    if (!keySym || QLatin1String(keySym) != QLatin1String("Delete"))
        return;
    const int objId = doc ? doc->getActivePdgeObjId() : 0;
    // Nothing happens without an active model that has a selection.
    if (objId == 0 || !doc->getPdgeModelSelection(objId))
        return;
    vtkNew<vtkPolyData> remaining;
    // remaining receives the part of the model the selection does not cover.
    VTKUtil::applyInverseSelectionToPolyData(doc->getPdgeModelPolyData(objId),
                                             doc->getPdgeModelSelection(objId), remaining);
    remaining->Print(std::cerr);
    // The snapshot is taken before the mesh is replaced so it holds the mesh as it was; without a
    // snapshot manager the deletion still happens.
    if (TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst())
        snapshots->takeSnapshot("TCameraInteractor::handleKeyPressEventFired");
    doc->setPdgeModelPolyData(objId, remaining);
}

namespace
{
// The view a selection runs in: the one whose interactor fired, not the current one.
struct PickView
{
    // Null when no document, no renderer, a renderer not among the widget's, or a style that is
    // not a range selection style; both selection paths stop then.
    vtkVelaRangeSelectionStyle* style = nullptr;
    vtkRenderer* renderer = nullptr;
    int position = -1; // among the widget's renderers
};

// Falls back to the main window's interactor when caller is not an interactor, and uses only the
// first renderer of that window.
PickView pickView(TPolyDataRenderWidget* widget, vtkObject* caller)
{
    PickView view;
    if (!widget || !widget->getDocument())
        return view;
    auto* interactor = vtkRenderWindowInteractor::SafeDownCast(caller);
    if (!interactor)
        interactor = widget->getMainRenderWindow()->GetInteractor();
    vtkRenderWindow* window = interactor ? interactor->GetRenderWindow() : nullptr;
    if (!window || !window->GetRenderers()->GetFirstRenderer())
        return view;
    view.renderer = window->GetRenderers()->GetFirstRenderer();
    // This position later indexes the model's per-view actors in performVisibleOnlySelection.
    view.position = widget->getRenderers().indexOf(view.renderer);
    if (view.position >= 0)
        view.style = vtkVelaRangeSelectionStyle::SafeDownCast(interactor->GetInteractorStyle());
    return view;
}

// The model under the style's rectangle in that view; 0 when none.
int pickedModel(TPolyDataRenderWidget* widget, const PickView& view, const char* where)
{
    // Display coordinates of the two rectangle corners, in whatever order the drag made them.
    const int* s = view.style->GetStartPosition();
    const int* e = view.style->GetEndPosition();
    vtkProp3D* prop = VTKUtil::pickPropWithinRect(s[0], s[1], e[0], e[1], view.renderer);
    qDebug("%s(): prop = %p", where, static_cast<void*>(prop));
    auto* assembly = vtkAssembly::SafeDownCast(prop);
    qDebug("%s(): assembly = %p", where, static_cast<void*>(assembly));
    // Only an assembly the widget maps to an object id with polydata counts as a hit; anything
    // else returns 0.
    if (!assembly)
        return 0;
    const int objId = widget->getObjId(assembly);
    TVelaDocument* doc = widget->getDocument();
    if (objId == 0 || !doc || !doc->getPdgeModelPolyData(objId))
    {
        qDebug("%s(): assembly %p isn't associated with polydata", where,
               static_cast<void*>(assembly));
        return 0;
    }
    return objId;
}
} // namespace

// Selects points or cells of the picked model lying inside the rectangle's view frustum, including
// those hidden behind other geometry.
void TCameraInteractor::performInvisibleTooSelection(vtkObject* caller, unsigned long, void*, void*)
{
    const char* where = "TCameraInteractor::performInvisibleTooSelection";
    const PickView view = pickView(widget, caller);
    vtkVelaRangeSelectionStyle* style = view.style;
    if (!style)
        return;
    const int objId = pickedModel(widget, view, where);
    if (objId == 0)
        return;
    TVelaDocument* doc = widget->getDocument();
    // A locked model gets a message box and its selection is left unchanged.
    if (doc->getPdgeLockFlag(objId))
    {
        QMessageBox::information(widget, tr("Camera Motion Interactor"),
                                 tr("The current mesh is locked."), QMessageBox::Ok);
        return;
    }
    const int* s = style->GetStartPosition();
    const int* e = style->GetEndPosition();
    vtkNew<vtkAreaPicker> areaPicker;
    // AreaPick is run only to build the frustum from the rectangle; the props it picks are not
    // used.
    areaPicker->AreaPick(s[0], s[1], e[0], e[1], view.renderer);

    // The data is moved by the assembly's matrix so the frustum test matches positions on screen,
    // while ids still refer to the unmoved mesh.
    vtkNew<vtkTransform> transform;
    transform->SetMatrix(widget->getAssemblyMatrix(objId));
    vtkNew<vtkTransformFilter> moved;
    moved->SetInputData(doc->getPdgeModelPolyData(objId));
    moved->SetTransform(transform);
    vtkNew<vtkVertexGlyphFilter> vertices;
    vtkNew<vtkIdFilter> ids;
    // For points, the vertex glyph filter makes one vertex cell per point, in point order, so cell
    // ids equal point ids; this is why the cell data array is read below in both modes.
    if (selectionMode == AllPoints)
    {
        vertices->SetInputConnection(moved->GetOutputPort());
        ids->SetInputConnection(vertices->GetOutputPort());
    }
    else
    {
        ids->SetInputConnection(moved->GetOutputPort());
    }
    ids->SetPointIdsArrayName("OriginalIds");
    ids->SetCellIdsArrayName("OriginalIds");
    vtkNew<vtkExtractPolyDataGeometry> extract;
    extract->SetInputConnection(ids->GetOutputPort());
    // The frustum planes act as the implicit function, keeping the cells inside the rectangle's
    // volume.
    extract->SetImplicitFunction(areaPicker->GetFrustum());
    extract->Update();

    vtkDataArray* found = extract->GetOutput()->GetCellData()->GetArray("OriginalIds");
    const vtkIdType n = found ? found->GetNumberOfTuples() : 0;
    qDebug("%s(): num_selected_points (or cells) = %ld", where, static_cast<long>(n));
    // An empty rectangle clears the model's selection instead of keeping the old one.
    if (n == 0)
    {
        doc->setPdgeModelSelection(objId, nullptr);
        return;
    }
    vtkNew<vtkIdTypeArray> list;
    // The ids are copied out of the pipeline output into the list the selection keeps.
    list->DeepCopy(found);
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(selectionMode == AllPoints ? vtkSelectionNode::POINT
                                                  : vtkSelectionNode::CELL);
    node->SetContentType(vtkSelectionNode::INDICES);
    node->SetSelectionList(list);
    if (selectionMode == AllPoints)
        node->GetProperties()->Set(vtkSelectionNode::CONTAINING_CELLS(), 0);
    vtkNew<vtkSelection> selection;
    selection->AddNode(node);
    selection->Print(std::cerr);
    doc->setPdgeModelSelection(objId, selection);
    // The picked model becomes active, so invert and delete act on it next.
    doc->setActivePdge(objId);
}

// Renders only the picked model's actor for this view and lets the hardware selector read back
// which points or cells its pixels show.
void TCameraInteractor::performVisibleOnlySelection(vtkObject* caller, unsigned long, void*, void*)
{
    const char* where = "TCameraInteractor::performVisibleOnlySelection";
    const PickView view = pickView(widget, caller);
    vtkVelaRangeSelectionStyle* style = view.style;
    if (!style)
        return;
    const int objId = pickedModel(widget, view, where);
    if (objId == 0)
        return;
    TVelaDocument* doc = widget->getDocument();
    if (doc->getPdgeLockFlag(objId))
    {
        qDebug("%s(): the pdge (%d) is currently locked.", where, objId);
        return;
    }
    vtkRenderer* renderer = view.renderer;
    // value() yields null when the model has no actor for this view position, and the method
    // stops.
    vtkActor* modelActor = widget->getAge(objId).modelActors.value(view.position);
    if (!modelActor)
        return;
    // Smart pointers keep every prop alive while it is off the renderer, so they can be added back
    // afterwards.
    std::vector<vtkSmartPointer<vtkProp>> removed;
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    while (vtkProp* prop = props->GetNextProp())
        removed.emplace_back(prop);
    renderer->RemoveAllViewProps();
    // The lone actor is drawn outside its assembly: give it the displayed movement.
    modelActor->SetUserMatrix(widget->getAssemblyMatrix(objId));
    renderer->AddActor(modelActor);

    const int* s = style->GetStartPosition();
    const int* e = style->GetEndPosition();
    // Orders the corners min to max whatever the drag direction: a drag from (300, 40) to (100,
    // 200) gives (100, 40, 300, 200).
    const unsigned int area[4] = {static_cast<unsigned int>(std::min(s[0], e[0])),
                                  static_cast<unsigned int>(std::min(s[1], e[1])),
                                  static_cast<unsigned int>(std::max(s[0], e[0])),
                                  static_cast<unsigned int>(std::max(s[1], e[1]))};
    qDebug("%s(): area = (%d, %d, %d, %d)", where, area[0], area[1], area[2], area[3]);
    vtkNew<vtkHardwareSelector> selector;
    selector->SetRenderer(renderer);
    selector->SetArea(area[0], area[1], area[2], area[3]);
    selector->SetFieldAssociation(selectionMode == VisiblePoints
                                      ? vtkDataObject::FIELD_ASSOCIATION_POINTS
                                      : vtkDataObject::FIELD_ASSOCIATION_CELLS);
    vtkRenderWindow* window = renderer->GetRenderWindow();
    // Buffer swapping is off during the selector's render passes so they are not shown, then
    // restored to its previous setting.
    const vtkTypeBool swap = window->GetSwapBuffers();
    window->SwapBuffersOff();
    vtkSmartPointer<vtkSelection> result;
    // Select returns a new reference, which TakeReference adopts without adding another.
    result.TakeReference(selector->Select());
    window->SetSwapBuffers(swap);

    // The view's props are restored before the result is checked, so they come back even when
    // nothing was selected.
    renderer->RemoveActor(modelActor);
    modelActor->SetUserMatrix(nullptr);
    for (const vtkSmartPointer<vtkProp>& prop : removed)
        renderer->AddViewProp(prop);

    if (!result)
    {
        qDebug("%s(): selection is NULL.", where);
        return;
    }
    qDebug("%s(): num_selection_nodes = %d", where, result->GetNumberOfNodes());
    for (unsigned int i = 0; i < result->GetNumberOfNodes(); ++i)
    {
        vtkSelectionNode* node = result->GetNode(i);
        auto* prop = vtkProp::SafeDownCast(node->GetProperties()->Get(vtkSelectionNode::PROP()));
        // Nodes whose prop is not a model actor are skipped; each owning model gets its own
        // one-node selection and becomes active, so with several nodes the last one ends active.
        const int owner = widget->getObjIdOfModelActor(prop);
        if (owner == 0)
            continue;
        vtkNew<vtkSelectionNode> copy;
        copy->ShallowCopy(node);
        vtkNew<vtkSelection> selection;
        selection->AddNode(copy);
        doc->setPdgeModelSelection(owner, selection);
        doc->setActivePdge(owner);
    }
}

void TCameraInteractor::handleUpdateInteractorAdded()
{
    // The view lifecycle made the new view's style; the new view is the current one.
    if (!widget || !active)
        return;
    // The new view is looked up by the current view id, since it is the current one.
    vtkVelaRangeSelectionStyle** style = styles.find(widget->getCurrentViewId());
    if (!style)
    {
        qWarning("%s(): view %d has no style", "TCameraInteractor::handleUpdateInteractorAdded",
                 widget->getCurrentViewId());
        return;
    }
    if (vtkRenderWindowInteractor* interactor = widget->getMainRenderWindow()->GetInteractor())
    {
        interactor->SetInteractorStyle(*style);
        connectInteractor(interactor);
    }
}

void TCameraInteractor::handleUpdateInteractorRemoved(int)
{
    // The view lifecycle released the closed view's style while the view was closing.
}
