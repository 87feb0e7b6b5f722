/*
 * Declares the camera-motion mode: slots for the toolbar buttons and for key-press and end-pick
 * events from each view's interactor, plus the two selection paths an end pick leads to. Its state
 * is the widget, the hidden toolbar, the current selection mode, one connections object for all
 * views and one range selection style per view.
 */
#ifndef TCAMERAINTERACTOR_H
#define TCAMERAINTERACTOR_H

#include "TVelaInteractor.h"
#include "TViewEntries.h"

#include <QList>

class QToolBar;
class TPolyDataRenderWidget;
class vtkEventQtSlotConnect;
class vtkObject;
class vtkVelaRangeSelectionStyle;

// The default mode: camera motion, six standard views, zoom steps, and rectangle
// selection of points or cells with invert and delete.
class TCameraInteractor : public TVelaInteractor
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "1")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TCameraInteractor(QObject* parent = nullptr);
    ~TCameraInteractor() override;

    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

    // Counts style entries, one per view, including the one added in the constructor.
    int getViewEntryCount() const { return styles.size(); }

public slots:
    void handleActionResetViewTriggered();
    void handleActionViewFrontTriggered();
    void handleActionViewRearTriggered();
    void handleActionViewLeftTriggered();
    void handleActionViewRightTriggered();
    void handleActionViewTopTriggered();
    void handleActionViewBottomTriggered();
    void handleActionZoomResetTriggered();
    void handleActionZoomInTriggered();
    void handleActionZoomOutTriggered();
    void handleActionAllPointSelectionModeToggled(bool checked);
    void handleActionAllCellSelectionModeToggled(bool checked);
    void handleActionOnlyVisiblePointSelectionModeToggled(bool checked);
    void handleActionOnlyVisibleCellSelectionModeToggled(bool checked);
    void handleActionInvertSelectionTriggered();
    void handleEndPickEventFired(vtkObject* caller, unsigned long event_id, void* client_data,
                                 void* call_data);
    void handleKeyPressEventFired(vtkObject* caller, unsigned long event_id, void* client_data,
                                  void* call_data);
    void handleUpdateInteractorAdded() override;
    void handleUpdateInteractorRemoved(int id) override;

protected:
    // Geometric selection that also reaches hidden points or cells.
    void performInvisibleTooSelection(vtkObject* caller, unsigned long event_id, void* client_data,
                                      void* call_data);
    // Selection of only what is drawn, through the hardware selector.
    void performVisibleOnlySelection(vtkObject* caller, unsigned long event_id, void* client_data,
                                     void* call_data);

private:
    void buildToolBar();
    void connectInteractor(vtkObject* interactor);
    void setStandardView(const double position[3], const double viewUp[3]);
    void scaleMotionFactor(double factor, bool absolute);

    TPolyDataRenderWidget* widget;
    QToolBar* toolbar;
    // Holds one of the SelectionMode values defined in the source file.
    int selectionMode;
    // Shared by every view; Disconnect by interactor drops both of that view's connections.
    vtkEventQtSlotConnect* connections;
    // One range selection style per view.
    TViewEntries<vtkVelaRangeSelectionStyle*> styles;
    // True from activation to deactivation; checked when a view is added.
    bool active;
};

#endif
