// The U3D writer of the publish toolkit, created by class id from the plug-in
// that the toolkit manager loads from bin/plugins.
#include "FixtureBuilder.h"
#include "TVelaDocument.h"
#include "TVelaToolkit.h"
#include "TVelaToolkitMananger.h"
#include "TVelaWriter.h"
#include "U3dTestReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Each test gets a fresh writer, an empty document, a fixture builder and a folder of its own.
class U3dWriterTest : public testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so the tests never run with a null
    // writer.
    void SetUp() override
    {
        // qobject_cast yields null when the created object is not a TVelaWriter. With no parent,
        // the unique_ptr is its only owner.
        writer.reset(qobject_cast<TVelaWriter*>(
            TVelaToolkitMananger::getInst()->createObject("TU3dWriter", nullptr)));
        ASSERT_TRUE(writer) << "TU3dWriter not offered by the loaded toolkits";
        // The process id and test name keep concurrent runs and tests apart, for example
        // "u3d_writer_1234_CanWriteByExtensionIgnoringCase" in the temp directory.
        folder = fs::temp_directory_path() /
                 ("u3d_writer_" + std::to_string(::getpid()) + "_" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier run that had the same process id.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Adds model as the active, visible model of doc.
    int addActive(TVDPolyDataGroupElement model, bool visible = true)
    {
        // The flag is set on the copy before it is added, so the document stores the model already
        // hidden or shown.
        model.visibility = visible;
        int id = doc.addPdge(model);
        // The model added last becomes the active one, which WritesTheActiveMeshWithItsColour
        // relies on.
        doc.setActivePdge(id);
        return id;
    }

    QString path(const std::string& name) const
    {
        return QString::fromStdString((folder / name).string());
    }

    std::unique_ptr<TVelaWriter> writer;
    TVelaDocument doc;
    FixtureBuilder builder;
    fs::path folder;
};
} // namespace

// The lower-case id returning null shows that class ids are matched case-sensitively. The toolkit
// lists exactly one class id.
TEST_F(U3dWriterTest, IsOfferedByThePublishToolkitAlone)
{
    TVelaToolkitMananger* manager = TVelaToolkitMananger::getInst();
    EXPECT_TRUE(manager->listSubclassIds(&TVelaWriter::staticMetaObject).contains("TU3dWriter"));
    TVelaToolkit* toolkit = manager->getToolkit("TU3dWriter");
    ASSERT_TRUE(toolkit);
    QObject* root = dynamic_cast<QObject*>(toolkit);
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->metaObject()->className(), "TPublishToolkit");
    EXPECT_TRUE(root->qt_metacast("TVelaToolkit"));
    EXPECT_TRUE(root->qt_metacast(TVelaToolkit_iid));
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(toolkit->getClassIdList().size(), 1);
    EXPECT_EQ(toolkit->createObject("tu3dwriter", nullptr), nullptr);
    EXPECT_EQ(TVelaToolkitMananger::getClassInfoValue(writer->metaObject(), "DISPLAY_ORDER", ""),
              "22");
    EXPECT_EQ(writer->getFileFilters(), QStringList{"*.u3d"});
    EXPECT_EQ(writer->getFileDescriptions(), QStringList{"Universal 3D File"});
}

TEST_F(U3dWriterTest, CanWriteByExtensionIgnoringCase)
{
    // "model.u3dx" shows the extension must end the name, and "u3d" shows that a bare name without
    // a dot is refused.
    const std::vector<std::pair<QString, bool>> cases = {
        {"model.u3d", true},   {"MODEL.U3D", true},  {"a.U3d", true},
        {"model.u3dx", false}, {"model.obj", false}, {"u3d", false}};
    for (const auto& c : cases)
        EXPECT_EQ(writer->canWrite(c.first), c.second) << c.first.toStdString();
}

TEST_F(U3dWriterTest, CheckDocumentRefusesMissingOrHiddenActiveModels)
{
    // The preset text shows that a successful check leaves reason unchanged, as checked further
    // down.
    QString reason = "untouched";
    EXPECT_FALSE(writer->checkDocument(nullptr, &doc, reason));
    EXPECT_EQ(reason, "There is no active model.");

    int hidden = addActive(builder.model("hidden"), false);
    EXPECT_FALSE(writer->checkDocument(nullptr, &doc, reason));
    EXPECT_EQ(reason, "The active model should be visible.");

    doc.setPdgeVisibility(hidden, true);
    reason = "untouched";
    EXPECT_TRUE(writer->checkDocument(nullptr, &doc, reason));
    EXPECT_EQ(reason, "untouched");
}

TEST_F(U3dWriterTest, WritesTheActiveMeshWithItsColour)
{
    vtkNew<vtkSphereSource> sphere;
    sphere->Update();
    TVDPolyDataGroupElement model = builder.model("sphere");
    model.modelPolyData = builder.adopt(sphere->GetOutput()->NewInstance());
    model.modelPolyData->DeepCopy(sphere->GetOutput());
    model.modelProperty->SetColor(0.2, 0.4, 0.6);
    // A five-point model is added first and the sphere last, so the write must take the active
    // model and not the first one.
    addActive(builder.model("other", 5), true);
    addActive(model);

    ASSERT_TRUE(writer->write(path("sphere.u3d"), &doc));
    U3dTestFile file = readU3dTestFile((folder / "sphere.u3d").string());
    // The mesh is stored under "Mesh", and its point and triangle counts match the sphere
    // output's.
    const U3dTestModel& mesh = file.models.at("Mesh");
    EXPECT_EQ(static_cast<vtkIdType>(mesh.positions.size()),
              sphere->GetOutput()->GetNumberOfPoints());
    EXPECT_EQ(static_cast<vtkIdType>(mesh.triangles.size()),
              sphere->GetOutput()->GetNumberOfPolys());
    EXPECT_FLOAT_EQ(file.materialDiffuse[0], 0.2f);
    EXPECT_FLOAT_EQ(file.materialDiffuse[2], 0.6f);
}

TEST_F(U3dWriterTest, WritesAPointModelUnderTheNameLessItsLastFourCharacters)
{
    addActive(builder.model("points", 7));
    // "scan.U3D" loses its last four characters, so the exporter gets "scan" and writes "scan.u3d"
    // in lower case.
    ASSERT_TRUE(writer->write(path("scan.U3D"), &doc));
    EXPECT_EQ(
        readU3dTestFile((folder / "scan.u3d").string()).models.at("PointSet").positions.size(), 7u);

    // "noextension" has 11 characters. Dropping the last 4 leaves "noexten", which is written as
    // "noexten.u3d".
    ASSERT_TRUE(writer->write(path("noextension"), &doc));
    EXPECT_TRUE(fs::exists(folder / "noexten.u3d"));
}

TEST_F(U3dWriterTest, WriteReportsExporterFailures)
{
    EXPECT_FALSE(writer->write(path("nothing.u3d"), &doc)); // no active model
    addActive(builder.model("points", 3));
    // A missing subfolder makes the write fail, and the writer does not create that folder.
    EXPECT_FALSE(writer->write(path("missing/folder.u3d"), &doc));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(U3dWriterTest, CarriesKoreanTranslationsWithoutInstallingThem)
{
    EXPECT_TRUE(QFile::exists(":/Translations/PublishToolkit_en.qm"));
    ASSERT_TRUE(QFile::exists(":/Translations/PublishToolkit_ko.qm"));
    // Nothing installed them: the texts stay as written.
    EXPECT_EQ(writer->getFileDescriptions(), QStringList{"Universal 3D File"});

    // The translator is loaded locally and never installed, so the writer's texts stay
    // untranslated while lookups still work by the "TU3dWriter" context.
    QTranslator korean;
    ASSERT_TRUE(korean.load(":/Translations/PublishToolkit_ko.qm"));
    EXPECT_EQ(korean.translate("TU3dWriter", "Universal 3D File"),
              QString::fromUtf8("유니버설 3D 파일"));
    EXPECT_EQ(korean.translate("TU3dWriter", "There is no active model."),
              QString::fromUtf8("활성 모델이 없습니다."));
    EXPECT_FALSE(korean.translate("TU3dWriter", "The active model should be visible.").isEmpty());
}

TEST_F(U3dWriterTest, WithoutADisplayWriteFailsInsteadOfAborting)
{
    addActive(builder.model("points", 3));
    // The old value is kept so DISPLAY can be restored, but only when it was set before.
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    const bool written = writer->write(path("headless.u3d"), &doc);
    // Restoring before the checks keeps the display for later tests even when an expectation
    // fails.
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    // The writer reports failure and leaves no partial file behind.
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(folder / "headless.u3d"));
}
