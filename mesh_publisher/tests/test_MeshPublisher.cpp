/*
 * Runs the built publisher program through the shell in a fresh temporary folder for each test,
 * then checks its exit code, its stdout and stderr, and the U3D file it leaves beside the input.
 * SetUp and TearDown create and remove the folder around every test. run() builds a quoted command
 * line, sends both output streams to files in the folder, and reads and deletes them once the
 * program ends. writePoints writes a spiral of points, and expectConverted reads the result back
 * with the test reader and checks the tenth point. The tests cover argument errors (codes 1 to 3),
 * unreadable input (4) and failed export (5).
 */
#include "PointFileCases.h"
#include "U3dTestReader.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// status is the program's exit code, or -1 when the shell did not exit normally.
struct ProgramRun
{
    int status = -1;
    std::string err;
    std::string out;
};

// Wraps the text in single quotes for the shell; each embedded quote becomes '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (char c : text)
    {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

std::string slurp(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MeshPublisherProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs and different tests apart;
        // remove_all first clears anything left by an aborted earlier run.
        folder = fs::temp_directory_path() /
                 ("u3d_program_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program in the test folder; prefix goes before the command (for env).
    ProgramRun run(const std::vector<std::string>& args, const std::string& prefix = "") const
    {
        // The prefix is inserted unquoted so that it can hold several words such as "env -u
        // DISPLAY"; cd makes relative arguments and outputs resolve inside the folder.
        std::string command = "cd " + quoted(folder.string()) + " && " + prefix + " " +
                              quoted(MESH_PUBLISHER_PROGRAM);
        for (const std::string& arg : args)
        {
            command += " " + quoted(arg);
        }
        command += " > " + quoted((folder / "out.txt").string()) + " 2> " +
                   quoted((folder / "err.txt").string());
        ProgramRun result;
        int raw = std::system(command.c_str());
        // A program killed by a signal, as on an abort, maps to -1, so it can never match an
        // expected code.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.err = slurp(folder / "err.txt");
        result.out = slurp(folder / "out.txt");
        // The capture files are removed so the folder holds only the files the test itself checks.
        fs::remove(folder / "err.txt");
        fs::remove(folder / "out.txt");
        return result;
    }

    void writePoints(const fs::path& path, int count) const
    {
        std::ofstream out(path);
        for (int i = 0; i < count; ++i)
        {
            // Point i is (cos 0.1i, sin 0.1i, 0.01i), so point 10 is (cos 1, sin 1, 0.1), the
            // values expectConverted checks.
            out << std::cos(0.1 * i) << " " << std::sin(0.1 * i) << " " << 0.01 * i << "\n";
        }
    }

    fs::path folder;
};

void expectConverted(const fs::path& u3d, int count)
{
    ASSERT_TRUE(fs::exists(u3d));
    // at() throws when no model is named PointSet, which fails the test; the index-10 checks below
    // need count above 10.
    U3dTestModel model = readU3dTestFile(u3d.string()).models.at("PointSet");
    ASSERT_EQ(model.positions.size(), static_cast<size_t>(count));
    EXPECT_NEAR(model.positions[10][0], std::cos(1.0), 1e-4);
    EXPECT_NEAR(model.positions[10][2], 0.1, 1e-4);
}
} // namespace

TEST_F(MeshPublisherProgramTest, ArgumentErrorsPrintUsageAndExitWithTheirCode)
{
    struct Case
    {
        std::vector<std::string> args;
        int code;
    };
    // The cases expect 1 for zero or two arguments, 2 for names of four characters or fewer, and 3
    // for longer names not ending in exactly ".xyz" (the extension is case sensitive).
    const std::vector<Case> cases = {
        {{}, 1},       {{"a.xyz", "b.xyz"}, 1}, {{".xyz"}, 2},
        {{"a.xy"}, 2}, {{"a.XYZ"}, 3},          {{"points.txt"}, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        ProgramRun result = run(c.args);
        EXPECT_EQ(result.status, c.code);
        // stderr must be exactly the usage line followed by the code line.
        EXPECT_EQ(result.err, std::string("usage: ") + MESH_PUBLISHER_PROGRAM +
                                  " <input.xyz>\n error code: " + std::to_string(c.code) + "\n");
        EXPECT_TRUE(result.out.empty());
    }
}

TEST_F(MeshPublisherProgramTest, ConvertsAFiveCharacterNameBesideTheInput)
{
    writePoints(folder / "a.xyz", 500);
    ProgramRun result = run({"a.xyz"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.empty());
    EXPECT_TRUE(result.err.empty()) << result.err;
    expectConverted(folder / "a.u3d", 500);
}

TEST_F(MeshPublisherProgramTest, KeepsTheWholeOfALongPath)
{
    // Six directory levels of 200 characters each push the input path past 1100 characters, and
    // the output must still appear beside it.
    fs::path deep = folder;
    for (int i = 0; i < 6; ++i)
    {
        deep /= std::string(200, static_cast<char>('a' + i));
    }
    fs::create_directories(deep);
    const fs::path input = deep / "scan.xyz";
    ASSERT_GT(input.string().size(), 1100u);
    writePoints(input, 100);
    ProgramRun result = run({input.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    expectConverted(deep / "scan.u3d", 100);
}

TEST_F(MeshPublisherProgramTest, UnreadableInputsExitWithFour)
{
    // empty.xyz exists with no content and missing.xyz is never created; substr drops ".xyz" to
    // name the output that must not appear.
    std::ofstream(folder / "empty.xyz").close();
    for (const std::string name : {"missing.xyz", "empty.xyz"})
    {
        SCOPED_TRACE(name);
        ProgramRun result = run({name});
        EXPECT_EQ(result.status, 4);
        EXPECT_NE(result.err.find("cannot read points from " + name + "\n error code: 4\n"),
                  std::string::npos)
            << result.err;
        EXPECT_FALSE(fs::exists(folder / (name.substr(0, name.size() - 4) + ".u3d")));
    }
}

TEST_F(MeshPublisherProgramTest, CoordinatesBeyondQuantisingExitWithFour)
{
    // These coordinates lie near the float limit, beyond what point-set quantising can hold, so
    // the program must refuse the file.
    std::ofstream(folder / "huge.xyz") << "-3.4e38 3.4e38 0\n3.4e38 -3.4e38 1\n-3.3e38 3.3e38 2\n";
    ProgramRun result = run({"huge.xyz"});
    EXPECT_EQ(result.status, 4) << result.err;
    EXPECT_NE(result.err.find(" error code: 4\n"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(folder / "huge.u3d"));
}

TEST_F(MeshPublisherProgramTest, FailedExportExitsWithFive)
{
    writePoints(folder / "blocked.xyz", 50);
    fs::create_directory(folder / "blocked.u3d"); // the output name is taken by a folder
    ProgramRun result = run({"blocked.xyz"});
    EXPECT_EQ(result.status, 5);
    EXPECT_NE(result.err.find("cannot write blocked.u3d\n error code: 5\n"), std::string::npos)
        << result.err;
}

TEST_F(MeshPublisherProgramTest, WithoutAnXServerExplainsInsteadOfAborting)
{
    writePoints(folder / "p.xyz", 20);
    // With DISPLAY unset, the program must report the missing display and exit with 5; a VTK abort
    // would show up as -1.
    ProgramRun result = run({"p.xyz"}, "env -u DISPLAY");
    EXPECT_EQ(result.status, 5);
    EXPECT_NE(result.err.find("no X display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(" error code: 5\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "p.u3d"));
}

TEST_F(MeshPublisherProgramTest, ConvertsTheBundledSample)
{
    fs::copy_file(SAMPLE_POINT_FILE, folder / "sample.xyz");
    ProgramRun result = run({"sample.xyz"});
    ASSERT_EQ(result.status, 0) << result.err;
    U3dTestFile file = readU3dTestFile((folder / "sample.u3d").string());
    const U3dTestModel& model = file.models.at("PointSet");
    EXPECT_EQ(model.positions.size(), 3200u);
    EXPECT_EQ(model.pointCount, 3200u);
    EXPECT_NEAR(model.positions[0][0], 0.117498, 1e-5);
    EXPECT_NEAR(model.positions[0][1], -1.387743, 1e-5);
}

TEST_F(MeshPublisherProgramTest, PointFilesGiveOnePointALineOrExitWithFourNamingTheLine)
{
    for (const PointFileCases::Case& c : PointFileCases::cases())
    {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".xyz";
        // Binary mode writes the case's line endings to the file unchanged.
        std::ofstream(folder / name, std::ios::binary) << c.text;
        ProgramRun result = run({name});
        const fs::path u3d = folder / (std::string(c.name) + ".u3d");
        // A negative point count marks a file that must be refused with that case's refusal text;
        // otherwise the count and last point must match within 1e-3.
        if (c.points < 0)
        {
            EXPECT_EQ(result.status, 4);
            EXPECT_EQ(result.err,
                      "cannot read points from " + name + ": " + c.refusal + "\n error code: 4\n");
            EXPECT_FALSE(fs::exists(u3d));
            continue;
        }
        ASSERT_EQ(result.status, 0) << result.err;
        const U3dTestModel model = readU3dTestFile(u3d.string()).models.at("PointSet");
        ASSERT_EQ(model.positions.size(), size_t(c.points));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(model.positions.back()[k], c.last[k], 1e-3);
    }
}
