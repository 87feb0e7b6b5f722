// The storage toolkit as the toolkit manager loads it from the plugins folder.
#include "StorageTestSupport.h"

#include "TVelaReader.h"
#include "TVelaToolkit.h"
#include "TVelaWriter.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPluginLoader>

namespace
{
// The plug-in is looked for in a "plugins" folder beside the test executable.
QString pluginPath()
{
    return QCoreApplication::applicationDirPath() + "/plugins/libStorageToolkit.so";
}

// One expected row per toolkit class: its id, the base class it must inherit, and its
// DISPLAY_ORDER class info.
struct ToolkitClass
{
    const char* classId;
    const char* base;
    const char* displayOrder;
};

// The order matters, because ListsItsSevenClassesInOrder compares getClassIdList against these
// rows by index.
const ToolkitClass toolkitClasses[] = {
    {"TBasicFileReader", "TVelaReader", "1"},
    {"TBasicFileWriter", "TVelaWriter", "1"},
    {"TOrloLineLaserReader", "TVelaReader", "23"},
    {"TObjReader", "TVelaReader", "20"},
    {"TObjWriter", "TVelaWriter", "20"},
    {"TVszReader", "TVelaReader", "1"},
    {"TVszWriter", "TVelaWriter", "1"},
};
} // namespace

TEST(StorageToolkit, PluginMetadataNamesTheToolkit)
{
    // metaData() reads the plug-in's metadata without loading the library; only instance() below
    // loads it.
    QPluginLoader loader(pluginPath());
    const QJsonObject meta = loader.metaData();
    ASSERT_FALSE(meta.isEmpty()) << pluginPath().toStdString();
    EXPECT_EQ(meta.value("IID").toString(), QString(TVelaToolkit_metadata_iid));
    EXPECT_EQ(meta.value("className").toString(), QString("TVelaCoreToolkit"));
    // No metadata of its own: moc leaves the empty object out.
    EXPECT_TRUE(meta.value("MetaData").toObject().isEmpty());

    QObject* root = loader.instance();
    ASSERT_NE(root, nullptr) << loader.errorString().toStdString();
    EXPECT_NE(root->qt_metacast("TVelaCoreToolkit"), nullptr);
    EXPECT_NE(root->qt_metacast("TVelaToolkit"), nullptr);
    EXPECT_NE(root->qt_metacast(TVelaToolkit_iid), nullptr);
    // One instance per loaded plug-in.
    EXPECT_EQ(QPluginLoader(pluginPath()).instance(), root);
}

TEST(StorageToolkit, ListsItsSevenClassesInOrder)
{
    // The manager is a singleton, and the toolkit is found through any class id it offers;
    // "TBasicFileReader" is one of them.
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    TVelaToolkit* toolkit = manager->getToolkit("TBasicFileReader");
    ASSERT_NE(toolkit, nullptr) << "the storage toolkit was not loaded from the plugins folder";

    const QList<QPair<QString, const QMetaObject*>> list = toolkit->getClassIdList();
    // Seven is the number of rows in toolkitClasses, so every row is checked and no extra class is
    // allowed.
    ASSERT_EQ(list.size(), 7);
    for (int i = 0; i < 7; ++i)
    {
        const ToolkitClass& expected = toolkitClasses[i];
        SCOPED_TRACE(expected.classId);
        EXPECT_EQ(list[i].first, QString(expected.classId));
        ASSERT_NE(list[i].second, nullptr);
        EXPECT_STREQ(list[i].second->className(), expected.classId);
        // Every class id must lead back to this same toolkit object.
        EXPECT_EQ(manager->getToolkit(expected.classId), toolkit);
        EXPECT_TRUE(
            TVelaToolkitMananger::checkInheritanceByMetaObject(list[i].second, expected.base));
        // The empty default makes a missing DISPLAY_ORDER show up as "", which fails against every
        // expected value.
        EXPECT_EQ(TVelaToolkitMananger::getClassInfoValue(list[i].second, "DISPLAY_ORDER", ""),
                  QString(expected.displayOrder));
    }
}

TEST(StorageToolkit, CreatesEachClassByExactIdWithTheGivenParent)
{
    TVelaToolkit* toolkit = TVelaToolkitMananger::getInst()->getToolkit("TBasicFileReader");
    ASSERT_NE(toolkit, nullptr);
    QObject parent;
    for (const ToolkitClass& c : toolkitClasses)
    {
        SCOPED_TRACE(c.classId);
        // The parent outlives the loop and deletes the created objects when the test ends.
        QObject* obj = toolkit->createObject(c.classId, &parent);
        ASSERT_NE(obj, nullptr);
        EXPECT_STREQ(obj->metaObject()->className(), c.classId);
        EXPECT_EQ(obj->parent(), &parent);
    }
    // The count shows that each created object went under the given parent.
    EXPECT_EQ(parent.children().size(), 7);

    // Lookup is exact. A different case, a trailing space, an empty id, and the toolkit's own
    // class name all give null and add no child.
    for (const char* id : {"tbasicfilereader", "TBasicFileReader ", "", "TVelaCoreToolkit"})
        EXPECT_EQ(toolkit->createObject(id, &parent), nullptr) << id;
    EXPECT_EQ(parent.children().size(), 7);
}

TEST(StorageToolkit, ReadersAndWritersAreFoundByBaseClass)
{
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    // Every class must appear in exactly one of the two lists, the one that matches its base.
    const QStringList readers = manager->listSubclassIds(&TVelaReader::staticMetaObject);
    const QStringList writers = manager->listSubclassIds(&TVelaWriter::staticMetaObject);
    for (const ToolkitClass& c : toolkitClasses)
    {
        const bool isReader = QString(c.base) == "TVelaReader";
        EXPECT_EQ(readers.contains(c.classId), isReader) << c.classId;
        EXPECT_EQ(writers.contains(c.classId), !isReader) << c.classId;
    }
}
