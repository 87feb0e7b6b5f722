#ifndef TPOLYDATARENDERWIDGET_H
#define TPOLYDATARENDERWIDGET_H

#include "displaytoolkit_export.h"
#include "TPolyDataGroupSignal.h"
#include "TRWActorGroupElement.h"
#include "TVelaRenderWidget.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <functional>

class QVBoxLayout;
class TVelaSplitWindows;
class TVelaViewer;
class vtkAssembly;
class vtkMatrix4x4;
class vtkProp;
class vtkProp3D;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;

// The display toolkit's render widget: every model of the document in views that
// split side by side or one above the other.
class DISPLAYTOOLKIT_EXPORT TPolyDataRenderWidget : public TVelaRenderWidget
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "1")

public:
    explicit TPolyDataRenderWidget(QWidget* parent = nullptr);
    ~TPolyDataRenderWidget() override;

    void associateDocument(TVelaDocument* doc) override;
    void buildRendererDecorators() override;
    void buildInteractors() override;
    void updateWidget() override;
    void setAllViewerInteractorStyle(vtkInteractorObserver* style) override;

    virtual vtkRenderWindow* getMainRenderWindow();
    virtual vtkRenderer* getMainRenderer() const;

    void attachToolBar(QWidget* toolbar);
    void dettachToolBar(QWidget* toolbar);
    // A copy of the model's group with the current view's props; a default group
    // when absent.
    TRWActorGroupElement getAge(int objId) const;
    // The current view's assembly of the model; null when absent.
    vtkAssembly* getAssembly(int objId) const;
    // The model whose group holds the assembly, in any view; 0 when none.
    int getObjId(const vtkAssembly* assembly) const;
    // The model whose model actor, in any view, is prop; 0 when none.
    int getObjIdOfModelActor(const vtkProp* prop) const;
    // The model's whole displayed movement, shared by every view's assembly: the
    // arrangement's placement after the operator's movement. What changes it but
    // setArrangement moves the model as the operator does. Null when absent.
    vtkMatrix4x4* getAssemblyMatrix(int objId) const;
    // Back to no displayed movement, arranged or not.
    void resetAssemblyMatrix(int objId);
    // The arrangement's placement of the model (null: none); the operator's movement
    // stays as it is, before the new placement.
    void setArrangement(int objId, const vtkMatrix4x4* placement);
    // The operator's part of the displayed movement, as it moves the model's data:
    // the identity, exactly, when the operator did not move the model. False when
    // the model is absent.
    bool getOperatorMovement(int objId, vtkMatrix4x4* movement) const;
    // Back to the arrangement's placement alone.
    void resetOperatorMovement(int objId);
    // Every model of the document back to the arrangement's placement alone; redraws.
    void resetOperatorMovements();
    // Every view but the one of that interactor, which draws itself, shows the models
    // where they are now: a model moved in one view moves in every view.
    void showModelMotion(vtkRenderWindowInteractor* moving);
    // Every model of the document back to no displayed movement, arranged or not;
    // redraws.
    void resetMovedAssemblies();
    QList<vtkRenderer*> getRenderers() const;
    // The view ids in the order of the renderers, and the current view's id.
    QList<int> getViewIds() const;
    int getCurrentViewId() const;
    // The renderer of the view with that id; null when no such view is open.
    vtkRenderer* getViewRenderer(int viewId) const;
    bool getAssemblySetVisibility() const;
    void setAssemblySetVisibility(bool visible);
    void closeCurrentWindow();
    void splitSidebySide();
    void splitUpandDown();

    // Extra parts of a model's assemblies (glyphs): makePart is called once for every
    // view, present and later, and each result joins that view's assembly. Returns a
    // handle for removeAssemblyPart; 0 when the model has no group.
    int addAssemblyPart(int objId, const std::function<vtkProp3D*()>& makePart);
    void removeAssemblyPart(int objId, int handle);
    // The current view's part of that handle; null when absent.
    vtkProp3D* getAssemblyPart(int objId, int handle) const;

signals:
    void updateInteractorAdd();
    void updateInteractorRemove(int id);
    void updateDecoratorAdd();
    void updateDecoratorRemove(int id);
    // The one view lifecycle every per-view part follows: a view was added (it is the
    // current one), and a view is closing; it stays whole until every part let go.
    void viewAdded(int id);
    void viewClosing(int id);

public slots:
    virtual void handleDocumentChanged(TVelaDocument* doc);
    virtual void handlePolyDataGroupUpdated(TVelaDocument* doc, TPolyDataGroupSignal sig,
                                            int obj_id);
    void handleWindowInteratorChanged();

protected:
    void addAge(int objId, const TVDPolyDataGroupElement* pdge);
    void deleteAge(int objId);
    void createModelActor(TRWActorGroupElement* age, const TVDPolyDataGroupElement* pdge);
    void createModelSelActor(TRWActorGroupElement* age, const TVDPolyDataGroupElement* pdge);
    void deleteModelActor(TRWActorGroupElement* age);
    void deleteModelSelActor(TRWActorGroupElement* age);
    void removePolyDataDecorators(int objId);

private:
    // An extra part of a model's assemblies: how to make it for a view.
    struct AssemblyPart
    {
        int handle = 0;
        std::function<vtkProp3D*()> makePart;
    };
    // What one view draws of one model; the view owns these props.
    struct ModelProps
    {
        vtkAssembly* assembly = nullptr;
        vtkActor* modelActor = nullptr;
        vtkProp3D* modelSelActor = nullptr;
        QHash<int, vtkProp3D*> parts; // by assembly-part handle
    };
    // Everything the widget keeps of one model: the state its views share (the group's
    // per-view lists stay empty here), how to make its extra parts, and each view's
    // props by view id.
    struct ModelRecord
    {
        TRWActorGroupElement shared;
        QList<AssemblyPart> parts;
        QMap<int, ModelProps> views;
    };
    struct ViewRecord
    {
        int id = 0;
        vtkRenderer* renderer = nullptr;
    };

    int currentPosition() const;
    vtkRenderer* newRenderer() const;
    void split(Qt::Orientation orientation);
    // The record of the model the group names; null, with a warning from where, when
    // the model is not shown.
    ModelRecord* findRecord(const TRWActorGroupElement* age, const char* where);
    // Each view's model actor (and the shared state it is drawn with) made anew, or
    // dropped; likewise the selection actors with the extracted selection.
    void buildModelActors(ModelRecord& model, const TVDPolyDataGroupElement* pdge);
    void buildSelectionActors(ModelRecord& model, const TVDPolyDataGroupElement* pdge);
    static void dropModelActors(ModelRecord& model);
    static void dropSelectionActors(ModelRecord& model);
    // The model's props in that view, made over the group's shared data.
    void addViewProps(const ViewRecord& view, ModelRecord& model);
    static void releaseViewProps(ModelProps& props);
    vtkActor* newModelActor(const TRWActorGroupElement* age) const;
    vtkProp3D* newModelSelActor(const TRWActorGroupElement* age) const;
    void setGroupInRenderers(const ModelRecord& model, bool add) const;
    void watchShownDocument(TVelaDocument* doc);
    void renderAllViews();
    void reportOpenGLErrors(const char* where);

    QVBoxLayout* layout;
    TVelaSplitWindows* splitWindows;
    // In the order of the viewers of the split windows.
    QList<ViewRecord> views;
    bool assemblySetVisibility;
    QHash<int, ModelRecord> models;
    int lastPartHandle;
    // The document whose models are shown, associated or not, and the connection to
    // its destruction.
    TVelaDocument* shownDocument;
    QMetaObject::Connection shownDocumentGone;
};

#endif
