/*
 * Tests the plugin base classes through the toolkit manager: the class-info defaults each base
 * declares or inherits, how subclasses are listed and ordered by DISPLAY_ORDER, and how readers,
 * writers and polyData property pages behave when used only through their base interfaces. Every
 * object is made by class id through the manager and held by a unique_ptr, so the test owns it. In
 * the reader and writer test, the document the reader produces is what the writer then checks and
 * writes, so the reader steps must succeed first.
 */
#include "FixtureBuilder.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaInteractor.h"
#include "TVelaPolyDataDecorator.h"
#include "TVelaProperty.h"
#include "TVelaReader.h"
#include "TVelaRenderWidget.h"
#include "TVelaRendererDecorator.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"
#include "TVtkPolyDataProperty.h"
#include "TVtkSelectionProperty.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QWidget>

#include <vtkPolyData.h>

#include <algorithm>
#include <memory>

namespace
{
TVelaToolkitMananger* manager()
{
    return TVelaToolkitMananger::getInst();
}

// Builds an object by class id with no parent and keeps it only if it casts to T; an object of
// another type is deleted, so a wrong id or type gives an empty pointer rather than a leak.
template <typename T> std::unique_ptr<T> create(const QString& classId)
{
    QObject* obj = manager()->createObject(classId, nullptr);
    T* typed = qobject_cast<T*>(obj);
    if (!typed)
        delete obj;
    return std::unique_ptr<T>(typed);
}

QString info(const QMetaObject* mo, const char* key)
{
    return TVelaToolkitMananger::getClassInfoValue(mo, key, "<none>");
}
} // namespace

TEST(BaseClassInformation, DefaultsOfEveryBase)
{
    struct Case
    {
        const QMetaObject* mo;
        const char* key;
        const char* value;
    };
    // Each row queries its own metaobject, so inherited values are checked too; TVelaProperty
    // itself has no TARGET while both of its subclasses shown here do.
    const Case cases[] = {
        {&TVelaReader::staticMetaObject, "DISPLAY_ORDER", "999"},
        {&TVelaWriter::staticMetaObject, "DISPLAY_ORDER", "999"},
        {&TVelaProperty::staticMetaObject, "DISPLAY_ORDER", "999"},
        {&TVtkPolyDataProperty::staticMetaObject, "DISPLAY_ORDER", "999"},
        {&TVtkPolyDataProperty::staticMetaObject, "TARGET", "vtkPolyData"},
        {&TVtkSelectionProperty::staticMetaObject, "TARGET", "vtkSelection"},
        {&TVelaProperty::staticMetaObject, "TARGET", "<none>"},
        {&TVelaInteractor::staticMetaObject, "DISPLAY_ORDER", "999"},
        {&TVelaRendererDecorator::staticMetaObject, "DISPLAY_ORDER", "9999"},
        {&TVelaPolyDataDecorator::staticMetaObject, "DISPLAY_ORDER", "999"},
        {&TVelaPolyDataDecorator::staticMetaObject, "ACTION_TEXT", ""},
        {&TVelaPolyDataDecorator::staticMetaObject, "ACTION_TOOLTIP", ""},
        {&TVelaRenderWidget::staticMetaObject, "DISPLAY_ORDER", "9999"},
        {&TVelaFilter::staticMetaObject, "DISPLAY_ORDER", "9999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info(c.mo, c.key), QString(c.value)) << c.mo->className() << " " << c.key;
    // TVelaRenderWidget derives from QWidget directly, with no class in between.
    EXPECT_STREQ(TVelaRenderWidget::staticMetaObject.superClass()->className(), "QWidget");
}

TEST(ReaderWriterBases, ReadersSortByDisplayOrderWithTheInheritedDefault)
{
    EXPECT_EQ(manager()->listSubclassIds(&TVelaReader::staticMetaObject),
              (QStringList{"TPlainReader", "TTestReader"}));
    auto plain = create<TVelaReader>("TPlainReader");
    auto ordered = create<TVelaReader>("TTestReader");
    auto widget = create<TVelaRenderWidget>("TTestRenderWidget");
    ASSERT_TRUE(plain && ordered && widget);
    QList<QObject*> objects{widget.get(), plain.get(), ordered.get()};
    // The input starts with the widget, so the expected result needs the test reader's order below
    // the plain reader's inherited default and the widget's order above it; stable_sort keeps any
    // ties in input order.
    std::stable_sort(objects.begin(), objects.end(),
                     &TVelaToolkitMananger::compareLessThanDisplayOrder);
    EXPECT_EQ(objects, (QList<QObject*>{ordered.get(), plain.get(), widget.get()}));
}

TEST(ReaderWriterBases, ReaderAndWriterWorkThroughTheBaseInterface)
{
    QTemporaryDir dir;
    // The upper-case extension checks that canRead matches the lower-case "*.tst" filter
    // regardless of case.
    const QString path = dir.filePath("models.TST");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left\nright\n");
    }
    auto reader = create<TVelaReader>("TTestReader");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->getFileFilters(), QStringList{"*.tst"});
    EXPECT_EQ(reader->getFileDescriptions().size(), reader->getFileFilters().size());
    EXPECT_TRUE(reader->canRead(path));
    EXPECT_FALSE(reader->canRead("mesh.obj"));
    std::unique_ptr<TVelaDocument> doc(reader->read(path));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->parent(), nullptr) << "the caller owns the document";
    // Each input line becomes one model, so two lines give two models.
    ASSERT_EQ(doc->getNumOfPdges(), 2);
    // A missing file makes read return null rather than an empty document.
    EXPECT_EQ(reader->read(dir.filePath("missing.tst")), nullptr);

    auto writer = create<TVelaWriter>("TTestWriter");
    ASSERT_NE(writer, nullptr);
    QWidget host;
    QString reason;
    // With no active model the check fails and fills in the reason text.
    EXPECT_FALSE(writer->checkDocument(&host, doc.get(), reason));
    EXPECT_EQ(reason, QString("There is no active model."));
    // Activating the model at position 1 by its object id is enough for the check to pass, even
    // with no parent widget.
    doc->setActivePdge(doc->getPdgeObjId(1));
    reason.clear();
    EXPECT_TRUE(writer->checkDocument(nullptr, doc.get(), reason));
    EXPECT_TRUE(reason.isEmpty());
    const QString out = dir.filePath("out.tst");
    EXPECT_TRUE(writer->canWrite(out));
    ASSERT_TRUE(writer->write(out, doc.get()));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The output holds both input lines although only the second model is active.
    EXPECT_EQ(written.readAll(), QByteArray("left\nright\n"));
}

TEST(PropertyPageBases, PagesAreFoundByTargetAndSortedByDisplayOrder)
{
    // Only pages whose TARGET is vtkPolyData are listed; no selection page is registered, so that
    // lookup is empty.
    const QStringList polyPages = manager()->listSubclassIdsByClassInfo(
        "TARGET", "vtkPolyData", &TVtkPolyDataProperty::staticMetaObject);
    EXPECT_EQ(polyPages, (QStringList{"TBlankPage", "TPointCountPage"}));
    EXPECT_TRUE(manager()
                    ->listSubclassIdsByClassInfo("TARGET", "vtkSelection",
                                                 &TVtkSelectionProperty::staticMetaObject)
                    .isEmpty());

    auto count = create<TVtkPolyDataProperty>("TPointCountPage");
    auto blank = create<TVtkPolyDataProperty>("TBlankPage");
    ASSERT_TRUE(count && blank);
    // The blank page sorts before the point-count page.
    EXPECT_TRUE(TVelaToolkitMananger::compareLessThanDisplayOrder(blank.get(), count.get()));
    EXPECT_EQ(count->getTitle(), QString("Points"));
    EXPECT_EQ(count->getTooltip(), QString("Number of points"));
    EXPECT_TRUE(blank->getTitle().isEmpty());

    FixtureBuilder fixtures;
    vtkPolyData* pd = fixtures.polyData(5);
    // No root item exists before a target is set; setTarget builds it, with the point count of the
    // 5-point mesh in column 1.
    EXPECT_EQ(count->getRootItem(), nullptr);
    count->setTarget(pd);
    blank->setTarget(pd);
    EXPECT_EQ(count->getTarget(), pd);
    ASSERT_NE(count->getRootItem(), nullptr);
    EXPECT_EQ(count->getRootItem()->text(1), QString("5"));
    EXPECT_EQ(blank->getRootItem(), nullptr) << "a page that never builds a root item";

    // The default handlers accept every forwarded tree signal and do nothing.
    QTreeWidgetItem* item = count->getRootItem();
    // Each handler is given a null tree widget; the unchanged text checked afterwards is the proof
    // that none of them touched the item.
    count->handleItemExpanded(nullptr, item);
    count->handleItemDoubleClicked(nullptr, item, 0);
    count->handleItemActivated(nullptr, item, 0);
    count->handleItemChanged(nullptr, item, 1);
    count->handleItemClicked(nullptr, item, 0);
    count->handleItemCollapsed(nullptr, item);
    count->handleItemEntered(nullptr, item, 0);
    count->handleItemPressed(nullptr, item, 0);
    EXPECT_EQ(count->getRootItem()->text(1), QString("5"));
}
