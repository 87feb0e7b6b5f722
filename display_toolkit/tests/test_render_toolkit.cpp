// The toolkit as the manager sees it. The locale is Korean before the manager loads
// the plug-ins, so the toolkit installs its Korean translation.
#include "DisplayTestSupport.h"

#include "TVelaInteractor.h"
#include "TVelaToolkit.h"
#include "TVelaToolkitMananger.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The function-local static runs its lambda once per process, so whichever test calls this first
// sets the default locale, and later calls only return the manager; every test here calls it
// before it touches the toolkit or the fixture.
TVelaToolkitMananger* koreanManager()
{
    static bool once = []
    {
        QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
        return true;
    }();
    Q_UNUSED(once);
    return TVelaToolkitMananger::getInst();
}

// One expected entry of the toolkit's class list: a class id and its DISPLAY_ORDER class-info
// value, which is compared as text.
struct Row
{
    const char* classId;
    const char* displayOrder;
};

// These rows follow the order that getClassIdList must return, and that order is not sorted by
// display order: TCameraInteractor, with order 1, comes after two classes with order 40. Entry 0
// is the widget itself, and the ten entries after it must name the widget in USED_BY.
const Row rows[] = {
    {"TPolyDataRenderWidget", "1"},
    {"T3DAxisRendererDecorator", "10"},
    {"TCentral3DAxisRendererDecorator", "30"},
    {"TPointPairSelectionInteractor", "40"},
    {"TPDArrangeRendererDecorator", "40"},
    {"TCameraInteractor", "1"},
    {"TActorInteractor", "2"},
    {"TShowCellNormalPDDecorator", "20"},
    {"TShowPointNormalPDDecorator", "10"},
    {"TShowMarkersPDDecorator", "30"},
    {"TFloorGridRendererDecorator", "20"},
};
} // namespace

TEST(DisplayToolkit, ListsItsElevenClassesInOrder)
{
    TVelaToolkitMananger* manager = koreanManager();
    TVelaToolkit* toolkit = manager->getToolkit("TPolyDataRenderWidget");
    ASSERT_TRUE(toolkit) << "the display toolkit was not loaded from bin/plugins";
    const QList<QPair<QString, const QMetaObject*>> list = toolkit->getClassIdList();
    ASSERT_EQ(list.size(), 11);
    for (int i = 0; i < 11; ++i)
    {
        const Row& row = rows[i];
        EXPECT_EQ(list[i].first, row.classId);
        EXPECT_STREQ(list[i].second->className(), row.classId);
        EXPECT_EQ(TVelaToolkitMananger::getClassInfoValue(list[i].second, "DISPLAY_ORDER", ""),
                  row.displayOrder)
            << row.classId;
        if (i > 0)
            EXPECT_EQ(TVelaToolkitMananger::getClassInfoValue(list[i].second, "USED_BY", ""),
                      "TPolyDataRenderWidget")
                << row.classId;
        // Only the ten hosted classes are created here, each through the toolkit with no parent;
        // the next test checks how the widget is created.
        if (i == 0)
            continue;
        std::unique_ptr<QObject> obj(toolkit->createObject(row.classId, nullptr));
        ASSERT_TRUE(obj) << row.classId;
        // Matching the meta-object, and not only the name, shows that the factory built exactly
        // the listed class.
        EXPECT_EQ(obj->metaObject(), list[i].second);
    }
    // Lookup by class id is case-sensitive: the lower-case spelling of a listed class returns
    // null, just as an unknown id does.
    EXPECT_EQ(toolkit->createObject("tcamerainteractor", nullptr), nullptr);
    EXPECT_EQ(toolkit->createObject("TNoSuchClass", nullptr), nullptr);
}

// When given a parent that is not a QWidget, the manager returns the widget with no parent, so the
// unique_ptr must delete it. When given a QWidget, that widget becomes the parent and deletes the
// child when host goes out of scope.
TEST(DisplayToolkit, RenderWidgetTakesOnlyAWidgetAsParent)
{
    TVelaToolkitMananger* manager = koreanManager();
    QObject owner;
    std::unique_ptr<QObject> orphan(manager->createObject("TPolyDataRenderWidget", &owner));
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->parent(), nullptr);
    QWidget host;
    QObject* child = manager->createObject("TPolyDataRenderWidget", &host);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->parent(), &host);
}

TEST(DisplayToolkit, SpeaksKoreanAndCarriesItsIcons)
{
    koreanManager();
    // The fixture is built after the locale has been set, so the widget and its hosted classes
    // show the Korean texts checked below.
    DisplayFixture f;
    EXPECT_EQ(f.widget()->getAction()->text(), QString::fromUtf8("기본 메시 보기 위젯"));
    auto* camera = qobject_cast<TVelaInteractor*>(f.hosted("TCameraInteractor"));
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->getAction()->text(), QString::fromUtf8("카메라 이동"));
    QStringList toolTexts;
    for (QToolBar* bar : f.widget()->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            toolTexts << a->text();
    EXPECT_TRUE(toolTexts.contains(QString::fromUtf8("정면 보기")));
    // The actor mode's label has no translation.
    QStringList labels;
    for (QLabel* label : f.widget()->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Press 'c' for camera move or 'a' for actor move"));

    // Per-model decorator actions come in class-id order, untranslated.
    QStringList decorators;
    for (QAction* a : f.widget()->getPolyDataDecoratorActions())
        decorators << a->text();
    EXPECT_EQ(decorators,
              (QStringList{"Show surface normals", "Show markers", "Show point normals"}));

    for (const Row& row : rows)
    {
        // Only the floor grid's icon is an SVG. Classes whose names end in PDDecorator are
        // skipped, so no icon file is checked for them.
        const QString suffix =
            QLatin1String(row.classId) == QLatin1String("TFloorGridRendererDecorator") ? ".svg"
                                                                                       : ".png";
        if (QString(row.classId).endsWith("PDDecorator"))
            continue;
        EXPECT_TRUE(QFile::exists(QString(":/Resources/") + row.classId + suffix)) << row.classId;
    }
    EXPECT_TRUE(QFile::exists(":/Resources/actionViewFront.svg"));
    // Both the Korean and the English translations must be compiled into the resources, not only
    // the one the locale selects.
    EXPECT_TRUE(QFile::exists(":/Translations/DisplayToolkit_ko.qm"));
    EXPECT_TRUE(QFile::exists(":/Translations/DisplayToolkit_en.qm"));
}
