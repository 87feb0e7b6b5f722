// The point-list parser on files as other programs write them, against VTK's simple
// points reader where the two must agree, and on texts split into pieces anywhere.
#include "PointListFile.h"

#include <vtkNew.h>
#include <vtkSimplePointsReader.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// What one parse leaves behind: the coordinates it took and its refusal text, so two parses of the
// same text can be compared field by field.
struct Parsed
{
    std::vector<float> xyz;
    std::string refusal; // empty when the text was taken
};

// Feeds the text in slices of pieceSize bytes, then calls finish. For example, "1 2 3\n" with
// pieceSize 2 is fed as "1 ", "2 ", "3\n". Empty text is never fed, and only finish runs on it.
Parsed parseInPieces(const std::string& text, std::size_t pieceSize)
{
    PointListFile::Parser parser;
    bool going = true;
    // Feeding stops at the first piece feed answers false to. substr cuts the last slice short
    // when the text runs out before pieceSize.
    for (std::size_t at = 0; going && at < text.size(); at += pieceSize)
        going = parser.feed(std::string_view(text).substr(at, pieceSize));
    const bool taken = parser.finish();
    // Whatever the piece size, finish must report success exactly when the parser has not refused.
    EXPECT_EQ(taken, !parser.refused());
    return {parser.coordinates(), parser.refusal()};
}

class PointListFileTest : public ::testing::Test
{
protected:
    std::string write(const std::string& text)
    {
        const std::string path = folder + "/points.xyz";
        // Binary mode writes "\r" and "\r\n" exactly as the case holds them. The temporary stream
        // closes at the end of this statement, so the file is complete before the path is
        // returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void TearDown() override
    {
        std::remove((folder + "/points.xyz").c_str());
        ::rmdir(folder.c_str());
    }
    // Runs once per fixture object, that is, once per test; mkdtemp fills in the X's of the local
    // array in place.
    std::string folder = []
    {
        char name[] = "/tmp/point_list_XXXXXX";
        return std::string(::mkdtemp(name));
    }();
};

// xyz lists the expected coordinates as flat x, y, z triples. refusal is a prefix the reason must
// start with.
struct Case
{
    const char* name;
    std::string text;
    std::vector<float> xyz;
    const char* refusal; // the start of the refusal, or null
};

const std::vector<Case> cases = {
    {"x y z", "1 2 3\n4 5 6\n", {1, 2, 3, 4, 5, 6}, nullptr},
    {"no end on the last line", "1 2 3\n4 5 6", {1, 2, 3, 4, 5, 6}, nullptr},
    {"x y z r g b",
     "1 2 3 255 0 0\n4 5 6 0 255 0\n7 8 9 0 0 255\n",
     {1, 2, 3, 4, 5, 6, 7, 8, 9},
     nullptr},
    {"x y z nx ny nz",
     "0.5 -1.5 2e2 0 0 1\n-.25 3. +4 1 0 0\n",
     {0.5f, -1.5f, 200, -0.25f, 3, 4},
     nullptr},
    {"tabs", "1\t2\t3\n\t4 \t5\t6\t\n", {1, 2, 3, 4, 5, 6}, nullptr},
    {"CRLF", "1 2 3\r\n4 5 6\r\n", {1, 2, 3, 4, 5, 6}, nullptr},
    {"lone CR", "1 2 3\r4 5 6\r", {1, 2, 3, 4, 5, 6}, nullptr},
    {"blank lines", "\n\n1 2 3\n \t\r\n\n4 5 6\n\n", {1, 2, 3, 4, 5, 6}, nullptr},
    {"words after the numbers", "1 2 3 a\n4 5 6 # seen\n", {1, 2, 3, 4, 5, 6}, nullptr},
    {"underflow is zero", "1e-60 2 3\n", {0, 2, 3}, nullptr},
    {"the largest float",
     "3.4028234e38 -3.4028234e38 0\n",
     {3.4028234e38f, -3.4028234e38f, 0},
     nullptr},
    {"empty", "", {}, nullptr},
    {"blank only", "\n \r\n\t\n", {}, nullptr},
    {"a nan in the middle", "1 2 3\nnan 5 6\n7 8 9\n", {}, "line 2 holds a coordinate"},
    {"inf", "1 2 3\n4 inf 6\n", {}, "line 2 holds a coordinate"},
    {"beyond the float range", "1 2 3\n4 5 1e39\n", {}, "line 2 holds a coordinate"},
    {"beyond the double range", "1e999 2 3\n", {}, "line 1 holds a coordinate"},
    {"a header line", "X Y Z\n1 2 3\n", {}, "line 1 does not start with three numbers"},
    {"two numbers", "1 2 3\n4 5\n7 8 9\n", {}, "line 2 does not start"},
    {"two numbers on the last line", "1 2 3\n4 5", {}, "line 2 does not start"},
    {"a CRLF file counts lines once", "1 2 3\r\n\r\n4 5\r\n", {}, "line 3 does not start"},
    {"commas", "1,2,3\n", {}, "line 1 does not start"},
    {"a decimal comma", "1,5 2 3\n", {}, "line 1 does not start"},
    {"a number run into a word", "1 2 3abc\n", {}, "line 1 does not start"},
    {"hexadecimal", "0x10 2 3\n", {}, "line 1 does not start"},
    {"signs alone", "- + 3\n", {}, "line 1 does not start"},
    {"two signs", "+-1 2 3\n", {}, "line 1 does not start"},
    {"an exponent without digits", "1e 2 3\n", {}, "line 1 does not start"},
    {"a NUL byte", std::string("1 2 3\n4 5\0 6\n", 12), {}, "line 2 does not start"},
};
} // namespace

// Each case goes through a real file and PointListFile::read. A refusal must give a null result.
// An accepted text must give float points with one vertex cell per point.
TEST_F(PointListFileTest, TakesOnePointALineOrNamesTheRefusedLine)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string reason;
        const vtkSmartPointer<vtkPolyData> read =
            PointListFile::read(write(c.text).c_str(), &reason);
        if (c.refusal)
        {
            EXPECT_EQ(read, nullptr);
            // rfind from position 0 matches only at the start, so this checks that reason begins
            // with the expected prefix.
            EXPECT_EQ(reason.rfind(c.refusal, 0), 0u) << reason;
            continue;
        }
        ASSERT_NE(read, nullptr) << reason;
        ASSERT_EQ(read->GetNumberOfPoints(), vtkIdType(c.xyz.size() / 3));
        EXPECT_EQ(read->GetPoints()->GetDataType(), VTK_FLOAT);
        EXPECT_EQ(read->GetNumberOfVerts(), read->GetNumberOfPoints());
        for (vtkIdType i = 0; i < read->GetNumberOfPoints(); ++i)
        {
            double p[3];
            read->GetPoint(i, p);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(float(p[k]), c.xyz[size_t(3 * i + k)]) << i << " " << k;
        }
    }
}

// Blocks of the file end anywhere: inside a number, between "\r" and "\n".
TEST_F(PointListFileTest, PiecesOfAnySizeReadAsTheWhole)
{
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A piece one byte longer than the text is fed in one go. Every smaller size from 1 up
        // then cuts inside numbers and between "\r" and "\n", and must give the same points and
        // the same refusal.
        const Parsed whole = parseInPieces(c.text, c.text.size() + 1);
        for (std::size_t size = 1; size < c.text.size(); ++size)
        {
            const Parsed pieces = parseInPieces(c.text, size);
            EXPECT_EQ(pieces.xyz, whole.xyz) << size;
            EXPECT_EQ(pieces.refusal, whole.refusal) << size;
        }
    }
}

// Where each line holds three numbers, VTK's reader and ours give the same points,
// the same cells and the same float values.
TEST_F(PointListFileTest, ThreeNumbersALineReadAsVtkReadsThem)
{
    // 500 generated lines mix tab and space separators; every fifth line, i = 0, 5, 10, …, ends in
    // "\r\n". Two fixed lines follow, with the smallest normal float, a negative zero, a denormal,
    // and the "+5", ".5" and "5." forms, for 502 points in all.
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += std::to_string(0.001 * i * i - 7.3) + (i % 3 ? " " : "\t") +
                std::to_string(-1.0 / (i + 1)) + "  " + std::to_string(i * 12345.678901) +
                (i % 5 ? "\n" : "\r\n");
    text += "1.17549435e-38 -0 1e-45\n+5 .5 5.\n";
    const std::string path = write(text);
    vtkNew<vtkSimplePointsReader> vtk;
    vtk->SetFileName(path.c_str());
    vtk->Update();
    std::string reason;
    const vtkSmartPointer<vtkPolyData> ours = PointListFile::read(path.c_str(), &reason);
    ASSERT_NE(ours, nullptr) << reason;
    vtkPolyData* theirs = vtk->GetOutput();
    ASSERT_EQ(ours->GetNumberOfPoints(), theirs->GetNumberOfPoints());
    ASSERT_EQ(ours->GetNumberOfPoints(), 502);
    EXPECT_EQ(ours->GetPoints()->GetDataType(), theirs->GetPoints()->GetDataType());
    EXPECT_EQ(ours->GetNumberOfVerts(), theirs->GetNumberOfVerts());
    EXPECT_EQ(ours->GetNumberOfCells(), theirs->GetNumberOfCells());
    for (vtkIdType i = 0; i < ours->GetNumberOfPoints(); ++i)
    {
        double a[3], b[3];
        ours->GetPoint(i, a);
        theirs->GetPoint(i, b);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(a[k], b[k]) << "point " << i;
        vtkIdType na = 0, nb = 0;
        const vtkIdType *ida = nullptr, *idb = nullptr;
        // Every vertex cell must hold exactly one point id, and both readers must give the same id
        // at each position.
        ours->GetVerts()->GetCellAtId(i, na, ida);
        theirs->GetVerts()->GetCellAtId(i, nb, idb);
        ASSERT_EQ(na, 1);
        ASSERT_EQ(nb, 1);
        EXPECT_EQ(ida[0], idb[0]);
    }
}

TEST_F(PointListFileTest, AMissingFileIsNamedUnopenable)
{
    std::string reason;
    // A missing file gives this exact reason. A directory in the file's place must also be
    // refused, with a reason that is only checked to be non-empty.
    EXPECT_EQ(PointListFile::read((folder + "/none.xyz").c_str(), &reason), nullptr);
    EXPECT_EQ(reason, "it cannot be opened");
    EXPECT_EQ(PointListFile::read(folder.c_str(), &reason), nullptr);
    EXPECT_FALSE(reason.empty());
}
