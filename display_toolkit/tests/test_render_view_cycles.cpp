/*
 * Splits a widget into three views and then closes two of them, thirty times over, with every
 * renderer decorator on and the active mode rotating; after each cycle it checks that a Census of
 * the widget returns to its starting value. census() walks the widget's renderers to count
 * renderers, 3-D props and window renderers, then reads the per-view entry counts of three hosted
 * interactors and two per-view decorators through their headers. Census equality and its stream
 * operator let EXPECT_EQ compare whole snapshots and print them when they differ.
 */
#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"
#include "TActorInteractor.h"
#include "TCameraInteractor.h"
#include "TPerViewRendererDecorator.h"
#include "TPointPairSelectionInteractor.h"

#include <vtkProp3D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <gtest/gtest.h>

#include <ostream>

namespace
{
const char* const perViewDecorators[] = {"TFloorGridRendererDecorator",
                                         "TCentral3DAxisRendererDecorator"};

// What the widget and its parts hold; equal before and after balanced splits and
// closes.
struct Census
{
    int renderers = 0;
    int props = 0;
    int windowRenderers = 0;
    // Holds the three interactors followed by the two decorators, in the order census() appends
    // them; equality compares this order as well.
    QList<int> entries;

    bool operator==(const Census& o) const
    {
        return renderers == o.renderers && props == o.props &&
               windowRenderers == o.windowRenderers && entries == o.entries;
    }
};

std::ostream& operator<<(std::ostream& os, const Census& c)
{
    os << "renderers " << c.renderers << ", props " << c.props << ", window renderers "
       << c.windowRenderers << ", entries";
    for (int e : c.entries)
        os << ' ' << e;
    return os;
}

Census census(DisplayFixture& f)
{
    Census c;
    for (vtkRenderer* renderer : f.widget()->getRenderers())
    {
        ++c.renderers;
        // Models and decorations; the corner marker's outline is 2-D.
        c.props += countPropsOf<vtkProp3D>(renderer);
        // Counts every renderer attached to each view's render window, so a renderer left behind
        // in a window would show up here even after the widget stops listing it.
        c.windowRenderers += renderer->GetRenderWindow()->GetRenderers()->GetNumberOfItems();
    }
    // The classes live in the plug-in; their counts are read through the headers.
    c.entries << static_cast<TCameraInteractor*>(f.hosted("TCameraInteractor"))->getViewEntryCount()
              << static_cast<TActorInteractor*>(f.hosted("TActorInteractor"))->getViewEntryCount()
              << static_cast<TPointPairSelectionInteractor*>(
                     f.hosted("TPointPairSelectionInteractor"))
                     ->getViewEntryCount();
    for (const char* name : perViewDecorators)
        c.entries << static_cast<TPerViewRendererDecorator*>(f.hosted(name))->getViewEntryCount();
    return c;
}

} // namespace

TEST(ViewLifecycle, SplitsAndClosesGiveBackEveryRendererPropAndEntry)
{
    // Small views: thirty cycles draw a few hundred frames.
    DisplayFixture f(240, 160);
    f.addSphere("green", -2, 0, 0, 1, 0, 1, 0);
    f.addSphere("blue", 2, 0, 0, 1, 0, 0, 1);
    f.setEveryRendererDecorator(true);
    const char* modes[] = {"TCameraInteractor", "TActorInteractor",
                           "TPointPairSelectionInteractor"};
    ModalAutoCloser closer;
    const Census start = census(f);
    ASSERT_EQ(start.renderers, 1);
    for (int cycle = 0; cycle < 30; ++cycle)
    {
        // Cycles 0, 1 and 2 select the camera, actor and point-pair modes, and the pattern
        // repeats, so each mode is active for ten cycles.
        f.activateInteractor(modes[cycle % 3]);
        // Odd cycles split side by side twice; even cycles split up and down and then side by
        // side.
        if (cycle % 2)
            f.widget()->splitSidebySide();
        else
            f.widget()->splitUpandDown();
        f.widget()->splitSidebySide();
        const Census split = census(f);
        EXPECT_EQ(split.renderers, 3) << cycle;
        for (int e : split.entries)
            EXPECT_EQ(e, 3) << cycle;
        // Which views close turns with the cycle: the newest, the first, a middle one.
        f.makeCurrent(cycle % 3);
        f.widget()->closeCurrentWindow();
        // Closed views are deleted later, so running those deletions before counting keeps them
        // out of the census.
        f.runDeferredDeletions();
        // The second close picks position 0 or 1 among the two views that remain: cycle 4 first
        // closes position 4 % 3 = 1, then (4 / 3) % 2 = 1, which is position 1 again.
        f.makeCurrent((cycle / 3) % 2);
        f.widget()->closeCurrentWindow();
        f.runDeferredDeletions();
        f.widget()->updateWidget();
        EXPECT_EQ(census(f), start) << cycle;
        EXPECT_EQ(f.windowsWithMarker(), 1) << cycle;
    }
    f.activateInteractor("TCameraInteractor");
    EXPECT_EQ(census(f), start);
    // No modal dialog appeared in any of the thirty cycles.
    EXPECT_EQ(closer.count(), 0);
}
