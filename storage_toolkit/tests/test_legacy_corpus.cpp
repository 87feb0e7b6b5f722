// The basic reader on legacy files beside VTK's legacy reader: every corpus file VTK
// reads without an error gives the model VTK's output gives in canonical form, and
// every file VTK refuses gives no document. The corpus holds files of VTK's writers
// (versions 4.2 and 5.1, ASCII and binary) and hand-written ones with titles and
// array names that look like keywords, and files whose arrays carry METADATA: cached
// ranges, component names and information keys of every kind VTK's writer writes.
#include "CorpusComparison.h"
#include "StorageTestSupport.h"

#include <QFile>

#include <vtkInformationUnsignedLongKey.h>
#include <vtkPolyDataReader.h>

namespace
{
// VTK has no unsigned long key of its own; the corpus names this one, which both
// readers then know.
vtkInformationUnsignedLongKey* const scanCount =
    vtkInformationUnsignedLongKey::MakeKey("SCAN_COUNT", "StorageTests");

class LegacyCorpus : public testing::TestWithParam<std::string>
{
};

TEST_P(LegacyCorpus, ReadsAsVtksLegacyReaderReadsIt)
{
    const QString file = QString::fromStdString(GetParam());
    vtkNew<vtkPolyDataReader> vtkReader;
    vtkReader->SetFileName(QFile::encodeName(file).constData());
    MessageLog log;
    CorpusComparison::expectReadAs("TBasicFileReader", file,
                                   CorpusComparison::canonicalOutput(vtkReader));
}

INSTANTIATE_TEST_SUITE_P(Files, LegacyCorpus,
                         testing::ValuesIn(CorpusComparison::files(LEGACY_CORPUS_DIR,
                                                                   {"*.vtk", "*.vsf"})),
                         [](const testing::TestParamInfo<std::string>& info)
                         { return CorpusComparison::testName(info.param); });
} // namespace
