// Saves that cannot complete return false and leave the archive that was there.
#include "VszTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkUnsignedCharArray.h>

#include <unistd.h>

namespace
{
// Returns an empty array when the file cannot be opened, so a missing archive never compares equal
// to the non-empty bytes saved in SetUp.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists hidden entries too, sorted by name, so any temporary or partial file left beside the
// archive makes the result differ from the single "work.vsz".
QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class VszSave : public testing::Test
{
protected:
    // Writes a one-model document named "kept" and keeps its bytes; every test then checks that a
    // failing save leaves exactly these bytes.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        vtkNew<vtkPoints> points;
        points->InsertNextPoint(0, 0, 0);
        pd->SetPoints(points);
        TVDPolyDataGroupElement m;
        m.objId = 1;
        m.name = "kept";
        m.modelPolyData = pd;
        m.modelProperty = prop;
        doc.addPdge(m);
        file = dir.filePath("work.vsz");
        ASSERT_TRUE(writeVsz(file, doc));
        old = fileBytes(file);
        ASSERT_FALSE(old.isEmpty());
    }

    // A second model whose named array has no member layout: its member fails,
    // after the manifest and the first model's members went into the zip.
    void addUnstorableModel()
    {
        colours->SetName("colours");
        colours->InsertNextValue(1);
        TVDPolyDataGroupElement m;
        m.objId = 2;
        m.modelPolyData = pd;
        m.modelProperty = prop;
        m.dataArrays.insert("colours", colours);
        doc.addPdge(m);
    }

    QTemporaryDir dir;
    TVelaDocument doc;
    vtkNew<vtkPolyData> pd;
    vtkNew<vtkProperty> prop;
    vtkNew<vtkUnsignedCharArray> colours;
    QString file;
    QByteArray old;
};
} // namespace

TEST_F(VszSave, AMemberThatCannotBeWrittenLeavesTheOldArchive)
{
    addUnstorableModel();
    // Created after the unstorable model is added, so the count covers only warnings from the
    // failing save.
    MessageLog log;
    EXPECT_FALSE(writeVsz(file, doc));
    EXPECT_EQ(
        log.count(QtWarningMsg, {"TVszWriter::saveVtkObjectInfo", "unsupported file type = 0"}), 1);
    EXPECT_EQ(fileBytes(file), old);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"work.vsz"});
    // Reading the file back shows that the old archive still opens and holds only the first model.
    std::unique_ptr<TVelaDocument> back = readVsz(file);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getNumOfPdges(), 1);
    EXPECT_EQ(back->getPdgeName(1), "kept");
}

TEST_F(VszSave, ImagesThatPngCannotHoldFailTheSave)
{
    struct ImageCase
    {
        const char* name;
        int width, height, depth, type, components;
    };
    // Each case is an image the writer cannot store as a PNG: no pixels, float samples, more than
    // four channels, or more than one slice.
    const ImageCase cases[] = {
        {"no pixels", 0, 0, 0, VTK_UNSIGNED_CHAR, 3},
        {"float pixels", 2, 2, 1, VTK_FLOAT, 1},
        {"five components", 2, 2, 1, VTK_UNSIGNED_CHAR, 5},
        {"a volume", 2, 2, 2, VTK_UNSIGNED_CHAR, 3},
    };
    for (const ImageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TVelaDocument imageDoc;
        vtkNew<vtkImageData> image;
        image->SetDimensions(c.width, c.height, c.depth);
        // The empty case skips allocation because there are no pixels to allocate or fill.
        if (c.width > 0)
        {
            image->AllocateScalars(c.type, c.components);
            // Zero-filling gives the scalars defined values, so only the image's shape or type can
            // make the save fail.
            image->GetPointData()->GetScalars()->Fill(0);
        }
        TVDImageDataGroupElement e;
        e.mainImageData = image;
        imageDoc.addIdge(e);
        EXPECT_FALSE(writeVsz(file, imageDoc));
        // Every case writes over the fixture's archive, so each must leave the original bytes in
        // place.
        EXPECT_EQ(fileBytes(file), old);
    }
}

TEST_F(VszSave, ANewArchiveThatFailsLeavesNoFile)
{
    addUnstorableModel();
    // No file of this name exists yet, so a failed save must not leave a partial one behind.
    const QString fresh = dir.filePath("fresh.vsz");
    EXPECT_FALSE(writeVsz(fresh, doc));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"work.vsz"});
}

TEST_F(VszSave, AMissingFolderOrAFolderInTheWayFails)
{
    MessageLog log;
    EXPECT_FALSE(writeVsz(dir.filePath("no/such/folder/x.vsz"), doc));
    // A directory now sits at the target path; the save must fail and leave that directory as it
    // was.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("taken.vsz")));
    EXPECT_FALSE(writeVsz(dir.filePath("taken.vsz"), doc));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.vsz")).isDir());
    // Each of the two failed opens logs one such warning, hence the count of 2.
    EXPECT_EQ(log.count(QtWarningMsg, {"TVszWriter::save", "for writing"}), 2);
}

TEST_F(VszSave, AReadOnlyFolderLeavesTheOldArchive)
{
    // Root ignores permission bits, so the folder would stay writable and no failure would occur.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const QFileDevice::Permissions rw = QFile::permissions(dir.path());
    // The owner may list and enter the folder but not create files in it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool written = writeVsz(file, doc);
    // Permissions are restored before any expectation runs, so the temporary folder can still be
    // removed afterwards.
    QFile::setPermissions(dir.path(), rw);
    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(file), old);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"work.vsz"});
}

TEST_F(VszSave, AReadOnlyArchiveIsLeftAsItWas)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    // The rename makes the document differ from the archive, so a save that got through would
    // change its bytes.
    doc.setPdgeName(1, "renamed");
    EXPECT_FALSE(writeVsz(file, doc));
    EXPECT_EQ(fileBytes(file), old);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"work.vsz"});
}
