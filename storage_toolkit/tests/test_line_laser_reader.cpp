// TOrloLineLaserReader, created through the real storage toolkit, on folders of
// scan files with poses, markers, a stray token and broken files.
#include "StorageTestSupport.h"

#include "TVelaReader.h"

#include <QDir>
#include <QTemporaryDir>

#include <vtkDataArray.h>
#include <vtkIdTypeArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

namespace
{
// Two records: identity rotation at (10, 20, 30) with three points, then a pose
// without points.
const char* const twoRecords = "1 0 0 0 1 0 0 0 1 10 20 30\n"
                               "3\n"
                               "0.5 1.5 2.5\n"
                               "-1 -2 -3\n"
                               "4e-1 +5 6.25\n"
                               "0 -1 0 1 0 0 0 0 1 -7 8.5 9\n"
                               "0\n";

// Fixture whose reader is the one the toolkit hands out for the name given to the base class;
// tests use path(name) for files in the fixture's folder and read(name) to read one of them.
class LineLaserReader : public StorageReaderTest
{
protected:
    LineLaserReader() : StorageReaderTest("TOrloLineLaserReader") {}
};

// Collects the values of the point array "ctw_indices" in order. An absent array, or one that is
// not a vtkIdTypeArray, gives an empty vector, so a comparison with the expected indices fails
// instead of dereferencing null.
std::vector<vtkIdType> indicesOf(vtkPolyData* pd)
{
    std::vector<vtkIdType> values;
    auto* indices = vtkIdTypeArray::SafeDownCast(pd->GetPointData()->GetArray("ctw_indices"));
    if (!indices)
        return values;
    for (vtkIdType i = 0; i < indices->GetNumberOfTuples(); ++i)
        values.push_back(indices->GetValue(i));
    return values;
}
} // namespace

// The one filter asks for exactly four characters after "scan_" and the ".txt" ending; the canRead
// cases below show that those four must be digits.
TEST_F(LineLaserReader, OffersTheScanFilePattern)
{
    EXPECT_EQ(reader->getFileFilters(), QStringList("scan_????.txt"));
    EXPECT_EQ(reader->getFileDescriptions(), QStringList("ORLO Line Laser File"));
}

// Only the last path component is tested. The pattern may sit anywhere in it, even with text after
// it such as ".bak", and letter case is ignored. "scan_001.txt" has three digits and is refused,
// and a path ending in a folder separator has no file name to match.
TEST_F(LineLaserReader, CanReadTestsTheFileNameOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"scan_0001.txt", true},
        {"/data/run/SCAN_0003.TXT", true},
        {"myscan_0001.txt", true}, // the pattern may stand anywhere in the name
        {"scan_0001.txt.bak", true},
        {"scan_001.txt", false},
        {"scan_abcd.txt", false},
        {"scan_0001.xyz", false},
        {"/data/scan_0001.txt/notes.txt", false}, // a folder's name does not count
        {"/data/scan_0001.txt/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reader->canRead(c.first), c.second) << c.first;
}

// The markers file is paired with the scan file by their shared number 0001. The second record of
// twoRecords is a pose with a count of 0, so it adds a pose but no points.
TEST_F(LineLaserReader, ReadsPosesIndicesAndMarkers)
{
    writeTextFile(path("scan_0001.txt"), twoRecords);
    writeTextFile(path("markers_0001.xyz"), "1 2 3\n4 5 6\n");

    auto doc = read("scan_0001.txt");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->getNumOfPdges(), 1);
    // Model ids here start at 1: the only model is getPdge(1).
    const TVDPolyDataGroupElement* model = doc->getPdge(1);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, "scan_0001");

    vtkPolyData* pd = model->modelPolyData;
    ASSERT_EQ(pd->GetNumberOfPoints(), 3);
    // Each point is also a vertex cell, so the points can be drawn.
    EXPECT_EQ(pd->GetNumberOfVerts(), 3);
    double p[3];
    pd->GetPoint(2, p);
    // "4e-1 +5 6.25" checks an exponent and an explicit plus sign. FLOAT_EQ is used because the
    // points are held at float precision, and 0.4 is not exact there.
    EXPECT_FLOAT_EQ(p[0], 0.4f);
    EXPECT_FLOAT_EQ(p[1], 5.0f);
    EXPECT_FLOAT_EQ(p[2], 6.25f);
    // Each point's index is the number of the record whose pose it came with. All three points
    // came with record 0.
    EXPECT_EQ(indicesOf(pd), std::vector<vtkIdType>({0, 0, 0}));

    ASSERT_TRUE(model->dataArrays.contains("model_ctw"));
    vtkDataArray* poses = model->dataArrays.value("model_ctw");
    // Each record's nine rotation numbers and its translation become one row-major 4x4 matrix. The
    // rotation fills the rows in file order, the translation fills the last column, and 0 0 0 1 is
    // the last row.
    ASSERT_EQ(poses->GetNumberOfComponents(), 16);
    ASSERT_EQ(poses->GetNumberOfTuples(), 2);
    EXPECT_EQ(poses->GetDataType(), VTK_DOUBLE);
    // The first record "1 0 0 0 1 0 0 0 1 10 20 30" gives the rows (1 0 0 10), (0 1 0 20), (0 0 1
    // 30) and (0 0 0 1).
    const double first[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
    const double second[16] = {0, -1, 0, -7, 1, 0, 0, 8.5, 0, 0, 1, 9, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
    {
        // Exact equality holds because the poses are doubles, so values such as 8.5 and -7 keep
        // their text values.
        EXPECT_EQ(poses->GetComponent(0, i), first[i]) << i;
        EXPECT_EQ(poses->GetComponent(1, i), second[i]) << i;
    }

    ASSERT_NE(model->markerPolyData, nullptr);
    EXPECT_EQ(model->markerPolyData->GetNumberOfPoints(), 2);
}

// The file passed to read() only points to its folder. Every scan file in that folder is read, in
// name order, and each becomes one model. A non-numeric token after a complete record ends that
// file but keeps what came before it. Numbers that stop partway through a record drop the whole
// file, and the files after it are still read.
TEST_F(LineLaserReader, ReadsTheWholeFolderInNameOrder)
{
    // scan_0002: a stray token after its first record ends it early.
    writeTextFile(path("scan_0002.txt"), "1 0 0 0 1 0 0 0 1 0 0 0 2\n"
                                         "1 1 1\n"
                                         "2 2 2\n"
                                         "\n"
                                         "end-of-run 0 0 0 1 0 0 0 1 0 0 0 1 9 9 9\n");
    // scan_0003: its third record stops after seven pose numbers.
    writeTextFile(path("scan_0003.txt"), "1 0 0 0 1 0 0 0 1 0 0 0 1 5 5 5\n"
                                         "1 0 0 0 1 0 0 0 1 0 0 0 1 6 6 6\n"
                                         "1 0 0 0 1 0 0\n");
    // The upper-case name is taken because the pattern ignores case.
    writeTextFile(path("SCAN_0004.TXT"), twoRecords);
    // scan_0007 comes after the dropped scan_0003, so dropping a file does not stop the files that
    // follow it.
    writeTextFile(path("scan_0007.txt"), twoRecords); // sorted after the broken one
    writeTextFile(path("scan_0001.txt"), twoRecords);
    writeTextFile(path("markers_0001.xyz"), "1 2 3\n");
    // This name passes canRead, but it is not taken when the folder is scanned.
    writeTextFile(path("myscan_0005.txt"), twoRecords); // not a scan file of the folder
    writeTextFile(path("notes.txt"), "not a scan\n");

    MessageLog log;
    // notes.txt itself fails canRead, yet read() still takes its folder.
    auto doc = read("notes.txt"); // any file designates the folder
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->getNumOfPdges(), 4);
    EXPECT_EQ(doc->getPdgeName(1), "SCAN_0004"); // name order: upper case first
    EXPECT_EQ(doc->getPdgeName(2), "scan_0001");
    EXPECT_EQ(doc->getPdgeName(3), "scan_0002");
    EXPECT_EQ(doc->getPdgeName(4), "scan_0007");

    // Model 3 is scan_0002, cut short by "end-of-run": it keeps its one record's two points and
    // one pose.
    const TVDPolyDataGroupElement* cut = doc->getPdge(3);
    EXPECT_EQ(cut->modelPolyData->GetNumberOfPoints(), 2);
    EXPECT_EQ(cut->dataArrays.value("model_ctw")->GetNumberOfTuples(), 1);
    // Only scan_0001 has a markers file. Every other model gets a null markerPolyData rather than
    // an empty data set.
    EXPECT_EQ(doc->getPdge(1)->markerPolyData, nullptr);
    ASSERT_NE(doc->getPdge(2)->markerPolyData, nullptr);
    EXPECT_EQ(cut->markerPolyData, nullptr);

    EXPECT_EQ(log.count(QtWarningMsg, {"TOrloLineLaserReader::readScanFile()",
                                       path("scan_0002.txt"), "line 5", "end-of-run"}),
              1)
        << log.warnings().join("\n").toStdString();
    EXPECT_EQ(log.count(QtWarningMsg, {"can't read values from '" + path("scan_0003.txt") +
                                       "': invalid format?"}),
              1)
        << log.warnings().join("\n").toStdString();
    EXPECT_EQ(log.count(QtDebugMsg,
                        {"TOrloLineLaserReader::read(): scan file = " + path("scan_0001.txt")}),
              1);
    // These two warnings are the only ones. The ignored myscan and notes files and the missing
    // markers files raise none.
    EXPECT_EQ(log.warnings().size(), 2);
}

// Each case is a lone scan file in a fresh folder, broken in its first record, so there is no good
// record to keep. The result is no document, and at least one warning names the file.
TEST_F(LineLaserReader, BrokenNumbersAndCountsCutTheFile)
{
    struct Case
    {
        const char* name;
        const char* content;
    };
    // "1.5" is no valid count. A count of 3 with only two points is too short. 1e39 and -1e39 lie
    // beyond the largest float and are refused rather than turned into infinity. The pose value
    // 4e38 is refused as well, even though poses are stored as doubles. A file whose record has a
    // count of 0 gives no points and no document.
    const Case cases[] = {
        {"a pose value that is no number", "1 0 0 0 1 0 0 x 1 0 0 0 1 5 5 5\n"},
        {"a count that is no integer", "1 0 0 0 1 0 0 0 1 0 0 0 1.5 5 5 5\n"},
        {"points missing", "1 0 0 0 1 0 0 0 1 0 0 0 3 5 5 5 6 6 6\n"},
        {"a point coordinate cut", "1 0 0 0 1 0 0 0 1 0 0 0 1 5 5\n"},
        {"a comma as decimal point", "1 0 0 0 1 0 0 0 1 0 0 0 1 5,5 5 5\n"},
        {"not a number at all", "nan 0 0 0 1 0 0 0 1 0 0 0 1 5 5 5\n"},
        {"a coordinate beyond the float range", "1 0 0 0 1 0 0 0 1 0 0 0 1 1e39 5 5\n"},
        {"a negative coordinate beyond it", "1 0 0 0 1 0 0 0 1 0 0 0 1 5 -1e39 5\n"},
        {"a pose value beyond it", "1 0 0 0 1 0 0 0 1 0 0 4e38 1 5 5 5\n"},
        {"an empty file", ""},
        {"poses without points", "1 0 0 0 1 0 0 0 1 0 0 0 0\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        writeTextFile(folder.filePath("scan_0001.txt"), c.content);
        MessageLog log;
        std::unique_ptr<TVelaDocument> doc(reader->read(folder.filePath("scan_0001.txt")));
        EXPECT_FALSE(doc);
        EXPECT_GE(log.count(QtWarningMsg, {folder.filePath("scan_0001.txt")}), 1)
            << log.warnings().join("\n").toStdString();
    }
}

// canRead accepts the prefixed name, but the folder holds no scan file, so read() warns once and
// gives null. A path in a folder that does not exist gives null too.
TEST_F(LineLaserReader, AFolderWithoutScanFilesGivesNull)
{
    writeTextFile(path("myscan_0001.txt"), twoRecords);
    ASSERT_TRUE(reader->canRead(path("myscan_0001.txt")));
    MessageLog log;
    EXPECT_FALSE(read("myscan_0001.txt"));
    EXPECT_EQ(log.count(QtWarningMsg, {"TOrloLineLaserReader::read()", path("myscan_0001.txt")}),
              1);
    EXPECT_FALSE(reader->read(path("no/such/folder/scan_0001.txt")));
}

TEST_F(LineLaserReader, ABrokenMarkerFileLeavesTheModelWithoutMarkers)
{
    writeTextFile(path("scan_0012.txt"), twoRecords);
    // A markers file that holds no numbers only costs the markers. The model is still read, and
    // one warning names the markers file.
    writeTextFile(path("markers_0012.xyz"), "no markers here\n");
    MessageLog log;
    auto doc = read("scan_0012.txt");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getPdge(1)->markerPolyData, nullptr);
    EXPECT_EQ(log.count(QtWarningMsg, {path("markers_0012.xyz")}), 1);
}

TEST_F(LineLaserReader, TheLargestFloatIsACoordinate)
{
    // 3.4028234e38 is the largest finite float, so the range check seen in the broken cases
    // refuses only values beyond it.
    writeTextFile(path("scan_0001.txt"), "1 0 0 0 1 0 0 0 1 0 0 0 1 3.4028234e38 -3.4e38 5\n");
    auto doc = read("scan_0001.txt");
    ASSERT_TRUE(doc);
    double p[3];
    doc->getPdge(1)->modelPolyData->GetPoint(0, p);
    EXPECT_FLOAT_EQ(p[0], 3.4028234e38f);
    EXPECT_FLOAT_EQ(p[1], -3.4e38f);
}

// Marker files are point lists as other programs write them: one marker a line, its
// first three numbers; a line that gives none leaves the model without markers.
TEST_F(LineLaserReader, MarkerFilesTakeOnePointALine)
{
    struct Case
    {
        const char* name;
        const char* content;
        // The warning of a refused file must name this line of the markers file.
        int markers; // -1: refused
        const char* line;
    };
    // Each line gives one marker from its first three numbers, and any colour numbers after them
    // are ignored. CRLF endings and blank lines are skipped. A nan, a line of two numbers, or a
    // value beyond the float range refuses the whole file.
    const Case cases[] = {
        {"x y z", "1 2 3\n4 5 6\n", 2, nullptr},
        {"with colours", "1 2 3 255 0 0\n4 5 6 0 255 0\n7 8 9 0 0 255\n", 3, nullptr},
        {"CRLF and blank lines", "1 2 3\r\n\r\n4 5 6\r\n", 2, nullptr},
        {"a nan in the middle", "1 2 3\nnan 5 6\n7 8 9\n", -1, "line 2"},
        {"two numbers", "1 2 3\n4 5\n", -1, "line 2"},
        {"beyond the float range", "1 2 3\n4 5 6\n1e39 0 0\n", -1, "line 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        writeTextFile(folder.filePath("scan_0001.txt"), twoRecords);
        writeTextFile(folder.filePath("markers_0001.xyz"), c.content);
        MessageLog log;
        std::unique_ptr<TVelaDocument> doc(reader->read(folder.filePath("scan_0001.txt")));
        ASSERT_TRUE(doc);
        vtkPolyData* markers = doc->getPdge(1)->markerPolyData;
        if (c.markers < 0)
        {
            EXPECT_EQ(markers, nullptr);
            EXPECT_EQ(log.count(QtWarningMsg, {folder.filePath("markers_0001.xyz"), c.line}), 1)
                << log.warnings().join("\n").toStdString();
            continue;
        }
        ASSERT_NE(markers, nullptr);
        EXPECT_EQ(markers->GetNumberOfPoints(), c.markers);
        EXPECT_EQ(markers->GetNumberOfVerts(), c.markers);
        double p[3];
        // In every accepted case, point 1 is (4, 5, 6), which shows that blank lines and CRLF did
        // not shift the markers.
        markers->GetPoint(1, p);
        EXPECT_EQ(p[0], 4.0);
        EXPECT_EQ(p[2], 6.0);
        EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join("\n").toStdString();
    }
}
