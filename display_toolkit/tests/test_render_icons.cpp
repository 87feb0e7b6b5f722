// Every icon the toolkits bundle and every icon of the render widget's actions draws
// something: the SVG ones need Qt's SVG image plug-in at run time.
#include "DisplayTestSupport.h"

#include "TVelaToolkitMananger.h"

#include <QAction>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace
{
// Pixels of the icon drawn at 32 x 32 that are not fully transparent.
int drawnPixels(const QIcon& icon)
{
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return drawn;
}
} // namespace

TEST(Icons, EveryBundledIconDraws)
{
    // The toolkits' resources are there once the manager has loaded the plug-ins.
    ASSERT_TRUE(TVelaToolkitMananger::getInst());
    int svg = 0, total = 0;
    QDirIterator it(QStringLiteral(":/Resources"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString name = it.next();
        if (!name.endsWith(".png") && !name.endsWith(".svg"))
            continue;
        ++total;
        svg += name.endsWith(".svg") ? 1 : 0;
        EXPECT_GT(drawnPixels(QIcon(name)), 0) << name.toStdString();
    }
    // The display toolkit's view and zoom buttons and the floor grid are SVG files.
    EXPECT_GE(svg, 10);
    EXPECT_GT(total, svg);
}

TEST(Icons, EveryActionOfTheRenderWidgetHasAnIconThatDraws)
{
    DisplayFixture f;
    QList<QAction*> actions = {f.widget()->getAction()};
    actions += f.widget()->getInteractorActions();
    actions += f.widget()->getRendererDecoratorActions();
    // The tool bars the interactors attach to the widget.
    for (const QAction* hosted : f.widget()->getInteractorActions())
        for (QObject* child : hosted->parent()->children())
            if (auto* action = qobject_cast<QAction*>(child))
                if (!action->isSeparator() && !actions.contains(action))
                    actions.append(action);
    int withIcon = 0;
    for (QAction* action : actions)
    {
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_GT(drawnPixels(action->icon()), 0);
        ++withIcon;
    }
    // The widget, its three interactors and four decorators, the camera tool bar's 15.
    EXPECT_EQ(withIcon, 1 + 3 + 4 + 15);
}
