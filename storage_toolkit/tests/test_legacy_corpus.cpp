// The basic reader on legacy files beside VTK's legacy reader: every corpus file VTK
// reads without an error gives the model VTK's output gives in canonical form, and
// every file VTK refuses gives no document. The corpus holds files of VTK's writers
// (versions 4.2 and 5.1, ASCII and binary) and hand-written ones with titles and
// array names that look like keywords.
#include "CorpusComparison.h"
#include "StorageTestSupport.h"

#include <QFile>

#include <vtkPolyDataReader.h>

namespace
{
class LegacyCorpus : public testing::TestWithParam<std::string>
{
};

TEST_P(LegacyCorpus, ReadsAsVtksLegacyReaderReadsIt)
{
    const QString file = QString::fromStdString(GetParam());
    vtkNew<vtkPolyDataReader> vtkReader;
    vtkReader->SetFileName(QFile::encodeName(file).constData());
    const vtkSmartPointer<vtkPolyData> expected = CorpusComparison::canonicalOutput(vtkReader);

    auto reader = createByClassId<TVelaReader>("TBasicFileReader");
    ASSERT_TRUE(reader) << "the storage toolkit was not loaded from the plugins folder";
    MessageLog log;
    std::unique_ptr<TVelaDocument> doc(reader->read(file));
    if (!expected || expected->GetNumberOfPoints() == 0)
    {
        EXPECT_FALSE(doc) << "VTK's reader refuses the file";
        return;
    }
    ASSERT_TRUE(doc) << "VTK's reader reads the file";
    ASSERT_EQ(doc->getNumOfPdges(), 1);
    CorpusComparison::expectSameModel(expected, doc->getPdgeModelPolyData(doc->getPdgeObjId(0)));
}

INSTANTIATE_TEST_SUITE_P(Files, LegacyCorpus,
                         testing::ValuesIn(CorpusComparison::files(LEGACY_CORPUS_DIR,
                                                                   {"*.vtk", "*.vsf"})),
                         [](const testing::TestParamInfo<std::string>& info)
                         { return CorpusComparison::testName(info.param); });
} // namespace
