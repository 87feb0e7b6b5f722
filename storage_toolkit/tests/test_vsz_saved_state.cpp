// An opened archive, real filter runs, imports and saves (also under new names), undone
// and redone as a host does: the document shows as saved exactly when it holds what
// its archive holds, and no save writes over a file saved under another name.
#include "FixtureBuilder.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "VszTestSupport.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <vtkPolyData.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The models by name and point count, in order.
QStringList contents(const TVelaDocument& doc)
{
    QStringList models;
    for (int i = 0; i < doc.getNumOfPdges(); ++i)
    {
        const int id = doc.getPdgeObjId(i);
        vtkPolyData* pd = doc.getPdgeModelPolyData(id);
        models << QString("%1:%2").arg(doc.getPdgeName(id)).arg(pd ? pd->GetNumberOfPoints() : -1);
    }
    return models;
}

class SavedArchive : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TVelaToolkitMananger::getInst()->getMetaObject("TCleanPolyDataFilter"))
            << "the shape toolkit was not loaded from bin/plugins";
        ASSERT_TRUE(dir.isValid());
        TVelaDocument scan;
        scan.addPdge(fx.model("scan", 40));
        ASSERT_TRUE(writeVsz(dir.filePath("scan.vsz"), scan));
        open(dir.filePath("scan.vsz"));
    }
    void TearDown() override { TDocumentSnapshotMananger::deleteInst(); }

    // As the host opens a file: a fresh undo history for its content.
    void open(const QString& path)
    {
        std::unique_ptr<TVelaDocument> read = readVsz(path);
        ASSERT_TRUE(read);
        TDocumentSnapshotMananger::deleteInst();
        doc.copy(*read);
        TDocumentSnapshotMananger::createInst(&doc, 20, nullptr);
    }

    void run()
    {
        const int before = doc.getNumOfPdges();
        doc.setActivePdge(doc.getPdgeObjId(0));
        VTKUtil::runFilter("TCleanPolyDataFilter", &doc, false, nullptr, false);
        ASSERT_EQ(doc.getNumOfPdges(), before + 1) << "the filter added its result";
    }

    void save(const QString& path)
    {
        ASSERT_TRUE(writeVsz(path, doc));
        doc.setFileName(path);
        doc.setModified(false);
    }

    // Shown as saved exactly when the document holds what its archive holds.
    void expectSaved(bool saved, const char* where)
    {
        EXPECT_EQ(!doc.isModified(), saved) << where;
        std::unique_ptr<TVelaDocument> file = readVsz(doc.getFileName());
        ASSERT_TRUE(file) << where;
        EXPECT_EQ(contents(doc) == contents(*file), saved) << where;
    }

    void undo() { TDocumentSnapshotMananger::getInst()->undo(); }
    void redo() { TDocumentSnapshotMananger::getInst()->redo(); }

    QTemporaryDir dir;
    FixtureBuilder fx;
    TVelaDocument doc;
};
} // namespace

TEST_F(SavedArchive, RunUndoRedoUndoComesBackToTheOpenedArchive)
{
    expectSaved(true, "opened");
    run();
    expectSaved(false, "run");
    undo();
    expectSaved(true, "undo");
    redo();
    expectSaved(false, "redo");
    undo();
    expectSaved(true, "undo, redo, undo");
    redo();
    run();
    undo();
    undo();
    expectSaved(true, "two runs undone");
    redo();
    redo();
    expectSaved(false, "two runs redone");
}

TEST_F(SavedArchive, SavedAfterARunThenBackAndForth)
{
    run();
    save(dir.filePath("scan.vsz"));
    expectSaved(true, "saved");
    undo();
    expectSaved(false, "undo");
    redo();
    expectSaved(true, "undo, redo");
    undo();
    redo();
    expectSaved(true, "undo, redo twice");
    run();
    expectSaved(false, "a second run");
    undo();
    expectSaved(true, "the second run undone");
}

TEST_F(SavedArchive, SavedUnderANewNameAfterAnUndo)
{
    run();
    run();
    undo();
    save(dir.filePath("copy.vsz"));
    expectSaved(true, "saved as a copy");
    redo();
    expectSaved(false, "redo");
    undo();
    EXPECT_EQ(doc.getFileName(), dir.filePath("copy.vsz"));
    expectSaved(true, "back to the copy");
    undo();
    EXPECT_EQ(doc.getFileName(), dir.filePath("copy.vsz")) << "Save must not write scan.vsz";
    EXPECT_TRUE(doc.isModified()) << "the copy holds another state";
}

TEST_F(SavedArchive, AnImportUndoneAndRedone)
{
    TVelaDocument other;
    other.addPdge(fx.model("other", 7));
    ASSERT_TRUE(writeVsz(dir.filePath("other.vsz"), other));
    std::unique_ptr<TVelaDocument> read = readVsz(dir.filePath("other.vsz"));
    ASSERT_TRUE(read);
    TDocumentSnapshotMananger::getInst()->takeSnapshot("SavedArchive::import");
    doc.import(*read);
    expectSaved(false, "imported");
    undo();
    expectSaved(true, "undo");
    redo();
    expectSaved(false, "redo");
    undo();
    expectSaved(true, "undo, redo, undo");
}

namespace
{
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct NameWalk
{
    const char* name;
    // r a filter run, u undo, R redo, S save under a new name, s save under the
    // document's own name (what Save and the pre-filled Save As dialog write).
    const char* steps;
};

void PrintTo(const NameWalk& w, std::ostream* os)
{
    *os << w.steps;
}

class SavedUnderNewNames : public SavedArchive, public testing::WithParamInterface<NameWalk>
{
};
} // namespace

// After a save under a new name every state carries it, so no later save writes over
// a file the user kept; the flag says whether the file of that name holds the state.
TEST_P(SavedUnderNewNames, EveryStateTakesTheNewName)
{
    QMap<QString, QByteArray> written{
        {dir.filePath("scan.vsz"), bytesOf(dir.filePath("scan.vsz"))}};
    QString name = dir.filePath("scan.vsz");
    // The states undo and redo walk over, by number, and the one the files hold.
    std::vector<int> history{1};
    size_t at = 0;
    int saved = 1;

    const std::string steps = GetParam().steps;
    for (size_t k = 0; k < steps.size(); ++k)
    {
        const std::string where = steps.substr(0, k + 1);
        switch (steps[k])
        {
        case 'r':
            run();
            history.resize(at + 1);
            history.push_back(static_cast<int>(k) + 2);
            ++at;
            break;
        case 'u':
            undo();
            at = at > 0 ? at - 1 : 0;
            break;
        case 'R':
            redo();
            at = std::min(at + 1, history.size() - 1);
            break;
        case 'S':
            name = dir.filePath(QString("name%1.vsz").arg(k));
            save(name);
            written[name] = bytesOf(name);
            saved = history[at];
            break;
        case 's':
            save(doc.getFileName());
            written[doc.getFileName()] = bytesOf(doc.getFileName());
            saved = history[at];
            break;
        default:
            FAIL() << "unknown step " << steps[k];
        }
        ASSERT_EQ(doc.getFileName(), name) << "after " << where;
        expectSaved(history[at] == saved, where.c_str());
        for (auto file = written.begin(); file != written.end(); ++file)
            EXPECT_EQ(bytesOf(file.key()), file.value())
                << qUtf8Printable(file.key()) << " after " << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, SavedUnderNewNames,
                         testing::Values(NameWalk{"AfterAnUndo", "rruSRuRs"},
                                         NameWalk{"AfterARedo", "rruuRSuuRRs"},
                                         NameWalk{"WhileTheOpenedStateIsShown", "ruSRuRs"},
                                         NameWalk{"TwiceInOneWalk", "rrruSRuSuuRRs"}),
                         [](const testing::TestParamInfo<NameWalk>& info)
                         { return info.param.name; });
