/*
 * Exercises TPolyDataRenderWidget against a TVelaDocument through the shared DisplayFixture. It
 * covers model visibility, nested splits and closes, the selection highlight part, assembly-set
 * visibility, deletion, property and poly data changes across views, the highlight after a baked
 * movement, behaviour after the document is deleted, and the protected model helpers reached
 * through a subclass. Most tests add spheres and change the document, then read the widget's
 * per-model record from getAge() and the props in each view's renderer, sometimes counting drawn
 * pixels of a given colour.
 */
#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"
#include "WarningLog.h"

#include <QAction>
#include <QApplication>
#include <QSplitter>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkIdTypeArray.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkProp3D.h>
#include <vtkProp3DCollection.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
bool inRenderer(vtkRenderer* renderer, vtkProp* prop)
{
    return renderer->HasViewProp(prop);
}

// Builds a one-node selection of point indices. The selection and node hold their own references,
// so the list and node outlive the vtkNew holders when this function returns.
vtkSmartPointer<vtkSelection> pointSelection(std::initializer_list<vtkIdType> ids)
{
    vtkNew<vtkIdTypeArray> list;
    for (vtkIdType id : ids)
        list->InsertNextValue(id);
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(vtkSelectionNode::POINT);
    node->SetContentType(vtkSelectionNode::INDICES);
    node->SetSelectionList(list);
    auto selection = vtkSmartPointer<vtkSelection>::New();
    selection->AddNode(node);
    return selection;
}

// Returns the class name of the widget's parent, which tells the split container apart from a
// nested splitter.
const char* parentClass(QWidget* w)
{
    return w->parentWidget()->metaObject()->className();
}
} // namespace

TEST(RenderWidget, HiddenModelShowsAfterVisibilityAlone)
{
    DisplayFixture f;
    f.addSphere("red", -2, 0, 0, 1, 1, 0, 0);
    f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    const int blue = f.addSphere("blue", 2, 0, 0, 1, 0, 0, 1);
    // The model is hidden before the widget is told of the document change, so its assembly must
    // stay out of the renderer and no blue pixels may be drawn.
    f.document()->setPdgeVisibility(blue, false);
    f.widget()->handleDocumentChanged(f.document());
    EXPECT_FALSE(inRenderer(f.renderer(0), f.widget()->getAssembly(blue)));
    EXPECT_EQ(f.countPixels(0, 0, 0, 1), 0);
    EXPECT_GT(f.countPixels(0, 0, 1, 0), 100);

    // Only the visibility changes here, with no handleDocumentChanged call, and the assembly must
    // still come back.
    f.document()->setPdgeVisibility(blue, true);
    EXPECT_TRUE(inRenderer(f.renderer(0), f.widget()->getAssembly(blue)));
    EXPECT_GT(f.countPixels(0, 0, 0, 1), 100);
}

TEST(RenderWidget, ThreeSplitsNestAndEveryViewShowsEveryModel)
{
    DisplayFixture f;
    const int green = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.widget()->splitSidebySide();
    f.widget()->splitSidebySide();
    f.widget()->splitSidebySide();
    QApplication::processEvents();
    // Ids count up from 0, and the newest view is the current one.
    EXPECT_EQ(f.widget()->getViewIds(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(f.widget()->getCurrentViewId(), 3);
    ASSERT_EQ(f.widget()->getRenderers().size(), 4);
    // View 0 sits directly in the split container, while view 1 sits in a splitter that is itself
    // a child of that container.
    EXPECT_STREQ(parentClass(f.view(0)), "TVelaSplitWindows");
    EXPECT_STREQ(parentClass(f.view(1)), "TVelaSplitter");
    EXPECT_EQ(f.view(1)->parentWidget()->parentWidget(), f.view(0)->parentWidget());
    // The new view comes first in its inner splitter.
    auto* inner = qobject_cast<QSplitter*>(f.view(3)->parentWidget());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->indexOf(f.view(3)), 0);
    EXPECT_EQ(inner->indexOf(f.view(2)), 1);
    EXPECT_EQ(inner->parentWidget(), f.view(1)->parentWidget());

    f.widget()->updateWidget();
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(countPropsOf<vtkAssembly>(f.renderer(v)), 1) << "view " << v;
        EXPECT_GT(f.countPixels(v, 0, 1, 0), 20) << "view " << v;
    }
    // Each view has its own assembly; all share the model's matrix.
    const TRWActorGroupElement age = f.widget()->getAge(green);
    ASSERT_EQ(age.assemblies.size(), 4);
    for (vtkAssembly* a : age.assemblies)
    {
        // Because every assembly shares the model's matrix object, moving the model in one view
        // moves it in all of them.
        EXPECT_EQ(a->GetUserMatrix(), age.matrix);
        EXPECT_EQ(f.widget()->getObjId(a), green);
    }
    // age.assembly is the one at position 3, the newest view, which is also the current view.
    EXPECT_EQ(age.assembly, age.assemblies[3]);
}

TEST(RenderWidget, ClosingAMiddleViewKeepsTheOthersPaired)
{
    DisplayFixture f;
    const int green = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.widget()->splitSidebySide();
    f.widget()->splitUpandDown();
    f.makeCurrent(1);
    ASSERT_EQ(f.widget()->getCurrentViewId(), 1);
    // A side-by-side split followed by an up-and-down split gives three views; closing id 1 leaves
    // ids 0 and 2 and makes 0 current.
    f.widget()->closeCurrentWindow();
    QApplication::processEvents();
    EXPECT_EQ(f.widget()->getViewIds(), (QList<int>{0, 2}));
    EXPECT_EQ(f.widget()->getCurrentViewId(), 0);
    ASSERT_EQ(f.widget()->getRenderers().size(), 2);
    const TRWActorGroupElement age = f.widget()->getAge(green);
    ASSERT_EQ(age.assemblies.size(), 2);
    f.widget()->updateWidget();
    for (int v = 0; v < 2; ++v)
    {
        EXPECT_TRUE(inRenderer(f.renderer(v), age.assemblies[v]));
        // Each remaining Qt view still draws through its own renderer's window.
        EXPECT_EQ(f.view(v)->renderWindow(), f.renderer(v)->GetRenderWindow());
        EXPECT_GT(f.countPixels(v, 0, 1, 0), 20) << "view " << v;
    }
    // A later split takes the largest id plus one.
    f.widget()->splitSidebySide();
    EXPECT_EQ(f.widget()->getViewIds(), (QList<int>{0, 2, 3}));

    // Each close makes the first view current: 3 goes, then 0; the last view stays.
    f.widget()->closeCurrentWindow();
    EXPECT_EQ(f.widget()->getCurrentViewId(), 0);
    f.widget()->closeCurrentWindow();
    f.widget()->closeCurrentWindow();
    QApplication::processEvents();
    EXPECT_EQ(f.widget()->getViewIds(), (QList<int>{2}));
    // Position 0 is now view id 2, which must still draw the model.
    EXPECT_GT(f.countPixels(0, 0, 1, 0), 20);
}

TEST(RenderWidget, SelectionAddsARedUnpickablePartAndClearingRemovesIt)
{
    DisplayFixture f;
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    // Selecting three point ids gives the assembly a second part for the highlight.
    f.document()->setPdgeModelSelection(id, pointSelection({0, 1, 2}));
    TRWActorGroupElement age = f.widget()->getAge(id);
    ASSERT_TRUE(age.modelSelActor);
    EXPECT_EQ(age.assembly->GetParts()->GetNumberOfItems(), 2);
    auto* sel = vtkActor::SafeDownCast(age.modelSelActor);
    ASSERT_TRUE(sel);
    EXPECT_FALSE(sel->GetPickable());
    // The highlight is drawn as red at 0.7 opacity with points of size 3, and it cannot be picked.
    EXPECT_DOUBLE_EQ(sel->GetProperty()->GetOpacity(), 0.7);
    EXPECT_DOUBLE_EQ(sel->GetProperty()->GetPointSize(), 3.0);
    EXPECT_DOUBLE_EQ(sel->GetProperty()->GetColor()[0], 1.0);

    // An unchanged selection keeps its actor; new poly data clears the selection.
    TVDPolyDataGroupElement e = *f.document()->getPdge(id);
    e.name = "renamed";
    // Changing only the name through setPdge must not rebuild the highlight.
    f.document()->setPdge(e);
    EXPECT_EQ(f.widget()->getAge(id).modelSelActor, age.modelSelActor);
    vtkActor* oldModelActor = age.modelActor;
    vtkNew<vtkPolyData> replaced;
    replaced->DeepCopy(f.document()->getPdgeModelPolyData(id));
    // A deep copy counts as new poly data, so the model actor is rebuilt and the selection is
    // dropped along with its highlight part.
    f.document()->setPdgeModelPolyData(id, replaced);
    age = f.widget()->getAge(id);
    EXPECT_NE(age.modelActor, oldModelActor);
    EXPECT_EQ(age.modelSelActor, nullptr);
    EXPECT_EQ(age.assembly->GetParts()->GetNumberOfItems(), 1);

    // Setting a selection and then clearing it returns the assembly to its single model part.
    f.document()->setPdgeModelSelection(id, pointSelection({4}));
    f.document()->setPdgeModelSelection(id, nullptr);
    EXPECT_EQ(f.widget()->getAge(id).modelSelActor, nullptr);
    EXPECT_EQ(f.widget()->getAge(id).assembly->GetParts()->GetNumberOfItems(), 1);
}

TEST(RenderWidget, AssemblySetVisibilityKeepsAssembliesOutOfTheRenderers)
{
    DisplayFixture f;
    // When this is turned off before the model exists, the assembly is built but not added to the
    // renderer; turning it on adds it.
    f.widget()->setAssemblySetVisibility(false);
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    EXPECT_FALSE(inRenderer(f.renderer(0), f.widget()->getAssembly(id)));
    f.widget()->setAssemblySetVisibility(true);
    EXPECT_TRUE(inRenderer(f.renderer(0), f.widget()->getAssembly(id)));
}

TEST(RenderWidget, DeletedModelLeavesNoGroup)
{
    DisplayFixture f;
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    // With two views, the deletion must remove the assembly from each renderer and drop the whole
    // record.
    f.widget()->splitUpandDown();
    f.document()->deletePdge(id);
    EXPECT_EQ(f.widget()->getAssembly(id), nullptr);
    EXPECT_EQ(f.widget()->getAge(id).objId, 0);
    EXPECT_EQ(countPropsOf<vtkAssembly>(f.renderer(0)), 0);
    EXPECT_EQ(countPropsOf<vtkAssembly>(f.renderer(1)), 0);
}

TEST(RenderWidget, NewPropertyAndNewDataReachEveryView)
{
    DisplayFixture f;
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.widget()->splitSidebySide();
    vtkNew<vtkProperty> red;
    red->SetColor(0.8, 0.4, 0.0);
    // Each view's model actor shares the same property object. The backface has its own unlit
    // property, whose red is 0.2 against the front's 0.8.
    f.document()->setPdgeModelProperty(id, red);
    TRWActorGroupElement age = f.widget()->getAge(id);
    for (vtkActor* actor : age.modelActors)
    {
        EXPECT_EQ(actor->GetProperty(), red.GetPointer());
        EXPECT_NEAR(actor->GetBackfaceProperty()->GetColor()[0], 0.2, 1e-9);
        EXPECT_FALSE(actor->GetBackfaceProperty()->GetLighting());
    }
    // New poly data rebuilds the model actors and drops the model's decorators.
    f.document()->setActivePdge(id);
    f.widget()->updatePolyDataDecoratorActions();
    for (QAction* a : f.widget()->getPolyDataDecoratorActions())
        if (a->data().toString() == "TShowPointNormalPDDecorator")
            a->setChecked(true);
    ASSERT_EQ(age.assemblies[1]->GetParts()->GetNumberOfItems(), 2);
    vtkNew<vtkPolyData> replaced;
    replaced->DeepCopy(f.document()->getPdgeModelPolyData(id));
    f.document()->setPdgeModelPolyData(id, replaced);
    age = f.widget()->getAge(id);
    for (int v = 0; v < 2; ++v)
    {
        EXPECT_EQ(age.assemblies[v]->GetParts()->GetNumberOfItems(), 1);
        EXPECT_EQ(age.modelActors[v]->GetMapper()->GetInput(), replaced.GetPointer());
    }
    // After the refresh no decorator action is checked, because the new data dropped the
    // decorator.
    f.widget()->updatePolyDataDecoratorActions();
    for (QAction* a : f.widget()->getPolyDataDecoratorActions())
        EXPECT_FALSE(a->isChecked());
}

TEST(RenderWidget, SelectionHighlightFollowsABakedMovementInEveryView)
{
    DisplayFixture f;
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    const std::initializer_list<vtkIdType> picked = {0, 1, 2, 5, 9, 40};
    f.document()->setPdgeModelSelection(id, pointSelection(picked));
    f.widget()->splitSidebySide();
    f.activateInteractor("TActorInteractor");
    // Moves the model by (2, -1, 0) through its shared matrix while the actor mode is on;
    // switching back to the camera mode bakes the move into the document's poly data.
    f.widget()->getAssemblyMatrix(id)->SetElement(0, 3, 2.0);
    f.widget()->getAssemblyMatrix(id)->SetElement(1, 3, -1.0);
    f.activateInteractor("TCameraInteractor");

    vtkPolyData* moved = f.document()->getPdgeModelPolyData(id);
    ASSERT_TRUE(f.document()->getPdgeModelSelection(id));
    // The expected highlight bounds are the box around the picked points, read from the moved poly
    // data. The box starts inverted so that the first point sets every bound.
    double want[6] = {VTK_DOUBLE_MAX,  -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX,
                      -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX,  -VTK_DOUBLE_MAX};
    for (const vtkIdType i : picked)
    {
        const double* p = moved->GetPoint(i);
        for (int c = 0; c < 3; ++c)
        {
            want[2 * c] = std::min(want[2 * c], p[c]);
            want[2 * c + 1] = std::max(want[2 * c + 1], p[c]);
        }
    }
    const TRWActorGroupElement age = f.widget()->getAge(id);
    // There is one highlight per view, and each must sit on the moved points.
    ASSERT_EQ(age.modelSelActors.size(), 2);
    for (vtkProp3D* sel : age.modelSelActors)
    {
        ASSERT_TRUE(sel);
        const double* b = sel->GetBounds();
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(b[k], want[k], 1e-6) << k;
    }
}

namespace
{
// The widget's own messages, beyond the lines that report a mode switched on or off.
QStringList ownMessages(const WarningLog& log)
{
    // Keeps messages that name the widget, an interactor or a renderer decorator, skipping
    // mode-switch reports; a message that contains more than one owner string is added once for
    // each match.
    QStringList own;
    for (const QString& text : log.messages())
    {
        if (text.contains(QLatin1String("::onObject")) ||
            text.contains(QLatin1String("::activateObject")))
            continue;
        for (const char* owner : {"TPolyDataRenderWidget", "Interactor::", "RendererDecorator::"})
            if (text.contains(QLatin1String(owner)))
                own.append(text);
    }
    return own;
}
} // namespace

// A host may delete the document while the widget shows it: every action then does
// nothing, reports nothing and reads nothing of the document (checked under the
// address sanitizer as well).
TEST(RenderWidget, SurvivesEveryActionOnceItsDocumentIsDeleted)
{
    DisplayFixture f(600, 400);
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.document()->setActivePdge(a);
    f.document()->setPdgeModelSelection(a, pointSelection({0, 1, 2}));
    f.widget()->splitSidebySide();
    f.activateInteractor("TActorInteractor");
    f.widget()->getAssemblyMatrix(a)->SetElement(0, 3, 1.0);

    f.deleteDocument();
    // From here on the widget must have let go of the document: it holds no document, and its
    // models have no record and no assembly.
    EXPECT_EQ(f.widget()->getDocument(), nullptr);
    EXPECT_EQ(f.widget()->getAge(a).objId, 0);
    EXPECT_EQ(f.widget()->getAssembly(a), nullptr);

    ModalAutoCloser closer;
    WarningLog messages(true);
    // Leaving the actor mode bakes the movement; then selection, invert and Delete.
    f.activateInteractor("TCameraInteractor");
    f.dragRight(0, 10, 10, 290, 390);
    f.invoke("TCameraInteractor", "handleActionInvertSelectionTriggered");
    f.makeCurrent(0);
    f.keyClick(0, Qt::Key_Delete);
    // Point pairs: a line's end, both alignments, and the reset on leaving the mode.
    f.activateInteractor("TPointPairSelectionInteractor");
    QObject* pairs = f.hosted("TPointPairSelectionInteractor");
    // Calls the point-pair slot directly with null arguments; the assertion only checks that a
    // slot with this signature exists.
    ASSERT_TRUE(QMetaObject::invokeMethod(pairs, "handleEndInteractionEventFired",
                                          Q_ARG(vtkObject*, nullptr), Q_ARG(unsigned long, 0),
                                          Q_ARG(void*, nullptr), Q_ARG(void*, nullptr)));
    f.invoke("TPointPairSelectionInteractor", "handleActionAlignInitiallyTriggered");
    f.invoke("TPointPairSelectionInteractor", "handleActionAlignMoreTriggered");
    f.activateInteractor("TCameraInteractor");
    // Arranging on and off.
    f.activateInteractor("TPDArrangeRendererDecorator");
    f.activateInteractor("TPDArrangeRendererDecorator");
    f.widget()->resetMovedAssemblies();
    f.widget()->closeCurrentWindow();
    f.widget()->splitUpandDown();
    f.widget()->updateWidget();
    f.widget()->associateDocument(nullptr);
    QApplication::processEvents();
    // On failure, every kept message is printed.
    EXPECT_TRUE(ownMessages(messages).isEmpty()) << ownMessages(messages).join('\n').toStdString();
    // Only the point-pair mode's own warning about the visible models.
    for (const ModalAutoCloser::Record& r : closer.records())
        EXPECT_EQ(r.text, "Only 2 visible models are allowed.");
}

namespace
{
// A host's subclass reaching the widget's model helpers.
class HelperProbe : public TPolyDataRenderWidget
{
public:
    using TPolyDataRenderWidget::createModelActor;
    using TPolyDataRenderWidget::createModelSelActor;
    using TPolyDataRenderWidget::deleteModelActor;
    using TPolyDataRenderWidget::deleteModelSelActor;
};
} // namespace

TEST(RenderWidget, ModelHelpersWarnAboutAModelThatIsNotShownAndMakeNothing)
{
    TVelaDocument doc;
    TVDPolyDataGroupElement e = sphereModel("shown", 0, 0, 0, 1, 0, 1, 0);
    vtkSmartPointer<vtkSelection> selection = pointSelection({0, 1});
    e.modelSelection = selection;
    const int shown = doc.addPdge(e);
    HelperProbe probe;
    probe.associateDocument(&doc);
    TRWActorGroupElement absent;
    // This id has no record in the widget, because the document holds only the shown model.
    absent.objId = shown + 7;
    WarningLog log;
    probe.createModelActor(&absent, &e);
    probe.createModelSelActor(&absent, &e);
    probe.deleteModelActor(&absent);
    probe.deleteModelSelActor(&absent);
    probe.createModelActor(nullptr, &e);
    // Each helper's warning is its qualified name followed by this text, for example
    // TPolyDataRenderWidget::deleteModelActor(): model N is not shown, where N is the absent id.
    const QString why = QString("(): model %1 is not shown").arg(absent.objId);
    for (const char* helper :
         {"createModelActor", "createModelSelActor", "deleteModelActor", "deleteModelSelActor"})
        EXPECT_TRUE(log.contains(QString("TPolyDataRenderWidget::") + helper + why)) << helper;
    EXPECT_TRUE(log.contains("TPolyDataRenderWidget::createModelActor(): no model given"));
    EXPECT_EQ(probe.getAssembly(absent.objId), nullptr);
    EXPECT_EQ(probe.getAge(absent.objId).objId, 0);
    // Only the shown model's assembly is in the first view, so the failed calls added nothing.
    EXPECT_EQ(countPropsOf<vtkAssembly>(probe.getRenderers().value(0)), 1);
    // The shown model's record is the helpers' to rebuild.
    TRWActorGroupElement age = probe.getAge(shown);
    probe.deleteModelActor(&age);
    EXPECT_EQ(probe.getAge(shown).modelActor, nullptr);
    probe.createModelActor(&age, doc.getPdge(shown));
    ASSERT_NE(probe.getAge(shown).modelActor, nullptr);
    // The rebuilt actor joins the assembly beside its other part and draws the poly data that the
    // test added.
    EXPECT_EQ(probe.getAge(shown).assembly->GetParts()->GetNumberOfItems(), 2);
    EXPECT_EQ(probe.getAge(shown).modelActor->GetMapper()->GetInput(), e.modelPolyData);
    // The test releases its own references once it is done.
    e.modelPolyData->Delete();
    e.modelProperty->Delete();
}
