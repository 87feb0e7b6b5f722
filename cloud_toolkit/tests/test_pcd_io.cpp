// The PCD reader and writer as a host uses them: a round trip under a Korean file
// name that PCL's own reader also reads, and the refusals of files and documents
// that cannot be read or written.
#include "CloudToolkitTestSupport.h"
#include "QtGTestPrinters.h"
#include "TVelaDocument.h"
#include "TVelaReader.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pcl/io/pcd_io.h>
#include <pcl/point_types.h>

#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
class PcdIoTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary directory, so the file names used by the tests never
        // collide between tests and are gone when the fixture is destroyed.
        ASSERT_TRUE(dir.isValid());
        auto* m = TVelaToolkitMananger::getInst();
        // qobject_cast yields null when creation fails or the object is of another type, so the
        // assertion below catches both cases before any test body dereferences reader or writer.
        reader.reset(qobject_cast<TVelaReader*>(m->createObject("TPcdReader", nullptr)));
        writer.reset(qobject_cast<TVelaWriter*>(m->createObject("TPcdWriter", nullptr)));
        // A failed ASSERT in SetUp skips the test body, so every test may use reader and writer
        // without checking them.
        ASSERT_TRUE(reader && writer) << "the cloud toolkit was not loaded from bin/plugins";
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes raw bytes, including invalid PCD content, so the reader can be fed files that the
    // writer would never produce.
    void writeText(const QString& name, const QByteArray& text) const
    {
        QFile f(path(name));
        // ASSERT inside a void helper only returns from the helper; the calling test goes on, and
        // its later read fails on the missing file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir;
    std::unique_ptr<TVelaReader> reader;
    std::unique_ptr<TVelaWriter> writer;
};

TEST_F(PcdIoTest, FormatsAndNames)
{
    EXPECT_EQ(reader->getFileFilters(), QStringList({"*.pcd"}));
    EXPECT_EQ(reader->getFileDescriptions(), QStringList({"Point Cloud Library File"}));
    EXPECT_EQ(writer->getFileFilters(), QStringList({"*.pcd"}));
    // Matching goes by the last suffix and ignores case: "model.PCD" is accepted and a full path
    // is fine, but "model.pcd.txt" ends in txt and "model.ply" in ply, so both are refused.
    EXPECT_TRUE(reader->canRead("model.PCD"));
    EXPECT_TRUE(writer->canWrite("/a/b/model.pcd"));
    EXPECT_FALSE(reader->canRead("model.pcd.txt"));
    EXPECT_FALSE(writer->canWrite("model.ply"));
}

TEST_F(PcdIoTest, RoundTripUnderAKoreanNameThatPclReadsToo)
{
    auto cloud = CloudTest::spherePoints(300, 1.5, true);
    TVelaDocument doc;
    doc.setActivePdge(doc.addPdge(CloudTest::model("scan", cloud)));
    // A non-ASCII name with a space and an inner dot; the expected model name keeps ".v2", so the
    // reader strips only the final ".pcd".
    const QString file = path(QString::fromUtf8("스캔 결과.v2.pcd"));
    QString reason;
    // checkDocument must pass before write; the document has one visible active model, which is
    // what the writer requires.
    ASSERT_TRUE(writer->checkDocument(nullptr, &doc, reason));
    ASSERT_TRUE(writer->write(file, &doc));

    pcl::PointCloud<pcl::PointXYZ> direct;
    // QFile::encodeName gives the path in the file system's 8-bit encoding, so PCL's std::string
    // API opens the same file Qt wrote; loadPCDFile returns 0 on success.
    ASSERT_EQ(pcl::io::loadPCDFile(QFile::encodeName(file).toStdString(), direct), 0);
    ASSERT_EQ(direct.size(), 300u);
    // PCD stores XYZ as float, so the source double is narrowed to float before comparing.
    EXPECT_FLOAT_EQ(direct[7].y, float(cloud->GetPoint(7)[1]));

    std::unique_ptr<TVelaDocument> read(reader->read(file));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->getNumOfPdges(), 1);
    const int id = read->getPdgeObjId(0);
    EXPECT_EQ(read->getPdgeName(id), QString::fromUtf8("스캔 결과.v2"));
    vtkPolyData* pd = read->getPdgeModelPolyData(id);
    ASSERT_EQ(pd->GetNumberOfPoints(), 300);
    // The points must come back in the same order and within 1e-6 of the originals.
    EXPECT_LT(CloudTest::maxPointDistance(pd, cloud), 1e-6);
    // The reader attaches a display property to the model it creates.
    EXPECT_TRUE(read->getPdgeModelProperty(id));
}

TEST_F(PcdIoTest, AnEmptyCloudReadsAsOneModelWithoutPoints)
{
    // A valid header declaring zero points; the reader must still return a document with one
    // model, not null.
    writeText("empty.pcd", "VERSION .7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\n"
                           "WIDTH 0\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 0\nDATA ascii\n");
    std::unique_ptr<TVelaDocument> read(reader->read(path("empty.pcd")));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->getNumOfPdges(), 1);
    EXPECT_EQ(read->getPdgeModelPolyData(read->getPdgeObjId(0))->GetNumberOfPoints(), 0);
}

// Four failures: an empty file, text that is no PCD header, a binary body declaring 5 points but
// holding only 2 bytes, and a path that does not exist.
TEST_F(PcdIoTest, FilesThatCannotBeReadGiveNoDocument)
{
    writeText("zero.pcd", "");
    writeText("garbage.pcd", "this is no point cloud\n\x01\x02\x03");
    writeText("truncated.pcd", "VERSION .7\nFIELDS x y z\nSIZE 4 4 4\nTYPE F F F\nCOUNT 1 1 1\n"
                               "WIDTH 5\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 5\n"
                               "DATA binary\n\x01\x02");
    for (const char* name : {"zero.pcd", "garbage.pcd", "truncated.pcd", "missing.pcd"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(reader->read(path(name)), nullptr);
    }
}

TEST_F(PcdIoTest, WriterRefusesDocumentsWithoutAVisibleActiveModel)
{
    TVelaDocument doc;
    QString reason;
    // With no model at all, the refusal reason names the missing active model.
    EXPECT_FALSE(writer->checkDocument(nullptr, &doc, reason));
    EXPECT_EQ(reason, "There is no active model.");
    EXPECT_FALSE(writer->write(path("none.pcd"), &doc));
    // A refused write must not leave an empty or partial file behind.
    EXPECT_FALSE(QFileInfo::exists(path("none.pcd")));

    auto cloud = CloudTest::spherePoints(20, 1.0, false);
    TVDPolyDataGroupElement hidden = CloudTest::model("hidden", cloud);
    hidden.visibility = false;
    doc.setActivePdge(doc.addPdge(hidden));
    // The same document now has an active model, but hiding it changes the refusal reason.
    EXPECT_FALSE(writer->checkDocument(nullptr, &doc, reason));
    EXPECT_EQ(reason, "The active model should be visible.");

    // A folder that does not exist.
    EXPECT_FALSE(writer->write(path("no/such/folder/x.pcd"), &doc));
}
} // namespace
