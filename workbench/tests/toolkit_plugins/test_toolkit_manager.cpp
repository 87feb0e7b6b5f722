// The toolkit manager loads once per process, so every case copies the probe program
// and real test toolkits into a folder layout of its own and runs it there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

// Readable failure messages for the texts compared below.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Joins the items with " | ", so an empty string inside a list still shows up in a failure
// message.
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(" | ").toStdString() << ']';
}
QT_END_NAMESPACE

namespace
{
// Name of the loading function as it appears in every log line the tests compare against.
const QString Fn = QStringLiteral("TVelaToolkitMananger::loadToolkits");

// Creates one QCoreApplication for the whole test binary before any test runs, and deletes it
// after the last one.
class QtAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QCoreApplication keeps references to argc and argv, so both must outlive it; static
        // storage ensures that.
        static int argc = 1;
        static char name[] = "test_toolkit_manager";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
    }
    void TearDown() override { delete app; }

private:
    QCoreApplication* app = nullptr;
};
// Registered during static initialisation so that gtest picks it up; gtest owns and deletes the
// environment object.
const auto* const appEnvironment = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

// One copy of a built toolkit library into a case's folder layout.
struct Placement
{
    QString toolkit; // library name in the build tree, e.g. "libAlphaToolkit.so"
    QString target;  // path inside the layout
};

// Parsed standard output of one probe run.
struct ProbeResult
{
    QStringList logs;               // "D: ..." and "W: ..." lines in order
    QMap<QString, QString> results; // command -> result
    int exitCode = -1;
};

// A temporary folder holding one case's layout. The folder and everything copied into it are
// removed when the Layout is destroyed.
class Layout
{
public:
    // Uses EXPECT rather than ASSERT because gtest does not allow fatal assertions in a
    // constructor.
    Layout() { EXPECT_TRUE(dir.isValid()); }

    QString path(const QString& rel) const { return dir.filePath(rel); }

    // Copies a file to a path relative to the layout root, creating missing folders first. A
    // failed ASSERT returns only from this helper; the calling test carries on.
    void place(const QString& source, const QString& rel)
    {
        const QString dest = path(rel);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dest).absolutePath()));
        // QFile::copy does not overwrite an existing file, so placing two files at one target
        // fails here.
        ASSERT_TRUE(QFile::copy(source, dest))
            << source.toStdString() << " -> " << dest.toStdString();
    }

    void placeAll(const std::vector<Placement>& placements)
    {
        for (const Placement& p : placements)
        {
            // PROBE_TOOLKIT_DIR names the folder holding the compiled test toolkits, joined here
            // as a string literal.
            place(QStringLiteral(PROBE_TOOLKIT_DIR "/") + p.toolkit, p.target);
        }
    }

    // Copies the probe program to the given path inside the layout, runs it with args, and
    // collects its logs and command results. The program's folder decides where the manager
    // searches for toolkits.
    ProbeResult run(const QString& program, const QStringList& args,
                    const QString& workDir = QString())
    {
        place(QStringLiteral(PROBE_PROGRAM), program);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing these keeps the caller's own plugin settings from adding search paths or extra
        // output.
        env.remove("QT_DEBUG_PLUGINS");
        env.remove("QT_PLUGIN_PATH");
        // Enables debug messages of the default category, which carry the manager's adding lines.
        env.insert("QT_LOGGING_RULES", "default.debug=true");
        process.setProcessEnvironment(env);
        // workDir is relative to the layout root; an empty workDir means the root itself.
        process.setWorkingDirectory(workDir.isEmpty() ? dir.path() : path(workDir));
        process.start(path(program), args);
        // Gives the probe at most 20 seconds to finish.
        EXPECT_TRUE(process.waitForFinished(20000));
        ProbeResult result;
        result.exitCode = process.exitCode();
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts))
        {
            // Log lines are kept in the order printed.
            if (line.startsWith("D: ") || line.startsWith("W: ") || line.startsWith("E: "))
            {
                result.logs << line;
            }
            // A result line has the form command => result, and sep > 0 requires a non-empty
            // command. For "ids => TProbeBare,TProbeDecorator", sep is 3, the key is "ids", and
            // the value starts four characters after sep.
            const int sep = line.indexOf(" => ");
            if (sep > 0)
            {
                // QMap::insert replaces, so a command given twice keeps only its last result.
                result.results.insert(line.left(sep), line.mid(sep + 4));
            }
        }
        return result;
    }

private:
    QTemporaryDir dir;
};

// Pointers differ from run to run; the texts around them must not.
QStringList withoutPointers(const QStringList& logs)
{
    QStringList out;
    // The line is taken by value because replace changes the string in place. For example, "adding
    // toolkit 0x7f3a (x)" becomes "adding toolkit PTR (x)".
    for (QString line : logs)
    {
        out << line.replace(QRegularExpression("0x[0-9a-f]+"), "PTR");
    }
    return out;
}

// Returns the pointer text from the first "adding toolkit" line for exactly this file name, or an
// empty string if that file was never added. The name is escaped, so its dots match only dots.
QString addingToolkitPointer(const QStringList& logs, const QString& fileName)
{
    const QRegularExpression re("adding toolkit (0x[0-9a-f]+) \\(" +
                                QRegularExpression::escape(fileName) + "\\)$");
    for (const QString& line : logs)
    {
        const QRegularExpressionMatch m = re.match(line);
        if (m.hasMatch())
        {
            return m.captured(1);
        }
    }
    return QString();
}

// Expected form of the static toolkit's line after withoutPointers.
QString staticLine()
{
    return "D: " + Fn + "(): adding static toolkit PTR";
}

QString addingLine(const QString& file)
{
    return "D: " + Fn + "(): adding toolkit PTR (" + file + ")";
}

// The same four creations run in every layout case: a class from AlphaToolkit, BetaToolkit and the
// static toolkit, plus one from the toolkit that must never load.
const QStringList creations = {"create:TProbeWidget", "create:TBetaOnly", "create:TWrongIidClass",
                               "create:TStaticClass"};

// One folder layout: where the probe runs, which toolkits sit where, and which of them must be
// offered.
struct LayoutCase
{
    const char* name;
    QString program;
    std::vector<Placement> placements;
    bool alpha; // AlphaToolkit's classes are offered
    bool beta;
    QStringList logs; // without the static toolkit's line, which always comes first
};

class ToolkitLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
};

// Each layout must log exactly the expected adding lines and offer exactly the expected toolkits'
// classes.
TEST_P(ToolkitLayoutTest, LoadsFromTheRightFolder)
{
    const LayoutCase& c = GetParam();
    Layout layout;
    layout.placeAll(c.placements);
    const ProbeResult r = layout.run(c.program, creations);
    ASSERT_EQ(r.exitCode, 0);

    // The static toolkit's line is put in front here, so the cases need not list it.
    EXPECT_EQ(withoutPointers(r.logs), QStringList{staticLine()} + c.logs);
    EXPECT_EQ(r.results.value("create:TProbeWidget"),
              c.alpha ? "TProbeWidget AlphaToolkit parented" : "null");
    EXPECT_EQ(r.results.value("create:TBetaOnly"),
              c.beta ? "TBetaOnly BetaToolkit parented" : "null");
    // WrongIidToolkit is never offered, whichever folder it sits in.
    EXPECT_EQ(r.results.value("create:TWrongIidClass"), "null");
    // The statically linked toolkit is offered in every layout.
    EXPECT_EQ(r.results.value("create:TStaticClass"), "TStaticClass StaticProbeToolkit parented");
}

// A plugins folder at the layout root, the sibling of the Release or Debug folder the program runs
// from.
const Placement alphaInPlugins{"libAlphaToolkit.so", "plugins/libAlphaToolkit.so"};
const Placement alphaInAppPlugins{"libAlphaToolkit.so", "app/plugins/libAlphaToolkit.so"};

// The last argument turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ToolkitLayoutTest,
    ::testing::Values(
        LayoutCase{"ReleaseFolderUsesSiblingPlugins",
                   "Release/probe",
                   {alphaInPlugins},
                   true,
                   false,
                   {addingLine("libAlphaToolkit.so")}},
        LayoutCase{"LowerCaseReleaseFolder",
                   "release/probe",
                   {alphaInPlugins},
                   true,
                   false,
                   {addingLine("libAlphaToolkit.so")}},
        LayoutCase{"UpperCaseDebugFolder",
                   "DEBUG/probe",
                   {alphaInPlugins},
                   true,
                   false,
                   {addingLine("libAlphaToolkit.so")}},
        LayoutCase{"SiblingPluginsWinOverToolkitBesideProgram",
                   "Release/probe",
                   {alphaInPlugins, {"libBetaToolkit.so", "Release/libBetaToolkit.so"}},
                   true,
                   false,
                   {addingLine("libAlphaToolkit.so")}},
        LayoutCase{"ReleaseFolderWithoutPluginsSearchesItsParent",
                   "Release/probe",
                   {{"libAlphaToolkit.so", "libAlphaToolkit.so"}},
                   true,
                   false,
                   {addingLine("libAlphaToolkit.so")}},
        LayoutCase{"OtherFolderUsesItsOwnPlugins",
                   "app/probe",
                   {{"libAlphaToolkit.so", "app/plugins/libAlphaToolkit.so"},
                    {"libBetaToolkit.so", "plugins/libBetaToolkit.so"}},
                   true,
                   false,
                   {addingLine("libAlphaToolkit.so")}},
        // Neither file in plugins counts as a toolkit, and neither says a word.
        LayoutCase{"PluginsWithoutToolkitFallsBackToProgramFolder",
                   "app/probe",
                   {{"libWrongIidToolkit.so", "app/plugins/libWrongIidToolkit.so"},
                    {"libNoInterfaceToolkit.so", "app/plugins/libNoInterfaceToolkit.so"},
                    {"libAlphaToolkit.so", "app/libAlphaToolkit.so"}},
                   true,
                   false,
                   {addingLine("libAlphaToolkit.so")}},
        LayoutCase{"WrongIidBesideProgramIsNotLoaded",
                   "app/probe",
                   {{"libWrongIidToolkit.so", "app/libWrongIidToolkit.so"}},
                   false,
                   false,
                   {}},
        LayoutCase{"NameFilterNeedsToolkitDot",
                   "app/probe",
                   {{"libAlphaToolkit.so", "app/plugins/libAlphaPlugin.so"},
                    {"libBetaToolkit.so", "app/plugins/libBetaToolkit"}},
                   false,
                   false,
                   {}},
        LayoutCase{"UnloadableToolkitIsReportedAndSkipped",
                   "app/probe",
                   {{"libAlphaToolkit.so", "app/plugins/libAlphaToolkit.so"},
                    {"libBrokenToolkit.so", "app/plugins/libBrokenToolkit.so"}},
                   true,
                   false,
                   {addingLine("libAlphaToolkit.so"),
                    "D: " + Fn + "(): failed in adding toolkit libBrokenToolkit.so"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(ToolkitManagerTest, DuplicateClassIdWarnsOnceAndLaterToolkitWins)
{
    Layout layout;
    layout.placeAll({{"libBetaToolkit.so", "app/plugins/libBetaToolkit.so"},
                     {"libAlphaToolkit.so", "app/plugins/libAlphaToolkit.so"}});
    const ProbeResult r =
        layout.run("app/probe", {"create:TSharedClass", "toolkit:TSharedClass",
                                 "toolkit:TProbeWidget", "toolkit:TBetaOnly", "meta:TSharedClass"});
    // The pointers are read from the logs so that the toolkit: answers can be compared with them.
    const QString alpha = addingToolkitPointer(r.logs, "libAlphaToolkit.so");
    const QString beta = addingToolkitPointer(r.logs, "libBetaToolkit.so");
    ASSERT_FALSE(alpha.isEmpty());
    ASSERT_FALSE(beta.isEmpty());
    ASSERT_NE(alpha, beta);

    const QStringList warnings = r.logs.filter(QRegularExpression("^W: "));
    // Exactly one warning is expected, naming the later toolkit first and the earlier one second.
    EXPECT_EQ(warnings, QStringList{"W: " + Fn + "(): toolkit " + beta + " and " + alpha +
                                    " have the same class TSharedClass."});
    EXPECT_EQ(r.results.value("create:TSharedClass"), "TSharedClass BetaToolkit parented");
    EXPECT_EQ(r.results.value("toolkit:TSharedClass"), beta);
    EXPECT_EQ(r.results.value("toolkit:TProbeWidget"), alpha);
    EXPECT_EQ(r.results.value("toolkit:TBetaOnly"), beta);
    // Both toolkits' classes have the class name TSharedClass, so this answer does not tell them
    // apart; the create answer does.
    EXPECT_EQ(r.results.value("meta:TSharedClass"), "TSharedClass");
}

TEST(ToolkitManagerTest, WinnerOfDuplicateFollowsFileNameOrder)
{
    // Beta under a name that sorts first: now Alpha comes later and wins.
    Layout layout;
    layout.placeAll({{"libAlphaToolkit.so", "app/plugins/libAlphaToolkit.so"},
                     {"libBetaToolkit.so", "app/plugins/libAardvarkToolkit.so"}});
    const ProbeResult r = layout.run("app/probe", {"create:TSharedClass"});
    EXPECT_EQ(
        withoutPointers(r.logs),
        QStringList({staticLine(), addingLine("libAardvarkToolkit.so"),
                     addingLine("libAlphaToolkit.so"),
                     "W: " + Fn + "(): toolkit PTR and PTR have the same class TSharedClass."}));
    EXPECT_EQ(r.results.value("create:TSharedClass"), "TSharedClass AlphaToolkit parented");
}

TEST(ToolkitManagerTest, WithoutApplicationOnlyStaticToolkitsLoad)
{
    // Toolkits wait in every place a search could look, the current directory included.
    Layout layout;
    layout.placeAll({{"libAlphaToolkit.so", "app/plugins/libAlphaToolkit.so"},
                     {"libAlphaToolkit.so", "app/libAlphaToolkit.so"},
                     {"libBetaToolkit.so", "cwd/libBetaToolkit.so"},
                     {"libBetaToolkit.so", "cwd/plugins/libBetaToolkit.so"}});
    // --no-app makes the probe skip creating QCoreApplication. Running in cwd would expose the
    // toolkits placed there if the current folder were searched.
    const ProbeResult r =
        layout.run("app/probe", {"--no-app", "ids", "create:TStaticClass"}, "cwd");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(withoutPointers(r.logs),
              QStringList({staticLine(), "W: " + Fn +
                                             "(): no application object exists, so no "
                                             "toolkit is loaded from files."}));
    EXPECT_EQ(r.results.value("ids"), "TStaticClass");
    EXPECT_EQ(r.results.value("create:TStaticClass"), "TStaticClass StaticProbeToolkit parented");
    // The probe prints this line on every run, whatever the commands.
    EXPECT_EQ(r.results.value("same instance"), "true");
}

// Ids are matched exactly, so an unknown id and a wrong-case id both give null for creation,
// meta-object and toolkit alike.
TEST(ToolkitManagerTest, UnknownIdsGiveNothing)
{
    Layout layout;
    layout.placeAll({alphaInAppPlugins});
    const ProbeResult r =
        layout.run("app/probe", {"create:TNoSuchClass", "meta:TNoSuchClass", "toolkit:TNoSuchClass",
                                 "create:tprobewidget", "create:TProbeNoMeta", "meta:TProbeNoMeta",
                                 "toolkit:TProbeNoMeta", "ids"});
    EXPECT_EQ(r.results.value("create:TNoSuchClass"), "null");
    EXPECT_EQ(r.results.value("meta:TNoSuchClass"), "null");
    EXPECT_EQ(r.results.value("toolkit:TNoSuchClass"), "null");
    EXPECT_EQ(r.results.value("create:tprobewidget"), "null");
    // Listed without a meta-object: known to its toolkit, skipped by every query.
    EXPECT_EQ(r.results.value("meta:TProbeNoMeta"), "null");
    EXPECT_NE(r.results.value("toolkit:TProbeNoMeta"), "null");
    EXPECT_EQ(r.results.value("create:TProbeNoMeta"), "null");
    EXPECT_FALSE(r.results.value("ids").contains("TProbeNoMeta"));
}

// All commands run in one probe process against AlphaToolkit and the static toolkit.
TEST(ToolkitManagerTest, QueriesOverClassInformation)
{
    // Command -> expected answer; list answers are in class id order.
    const QMap<QString, QString> expected = {
        {"ids", "TProbeBare,TProbeDecorator,TProbeInheritedPolyPage,TProbeInteractor,"
                "TProbeLooseObject,TProbeOddPage,TProbePage,TProbePolyPage,TProbeSelectionPage,"
                "TProbeSubDecorator,TProbeSubWidget,TProbeWidget,TSharedClass,TStaticClass"},
        {"byinfo:TARGET:vtkPolyData",
         "TProbeInheritedPolyPage,TProbeLooseObject,TProbeOddPage,TProbePolyPage"},
        {"byinfo:TARGET:vtkpolydata", ""},
        {"byinfo:TARGET:vtkSelection", "TProbeSelectionPage"},
        {"byinfo:NO_SUCH_KEY:", ""},
        {"sub:TProbePage",
         "TProbeInheritedPolyPage,TProbeOddPage,TProbePage,TProbePolyPage,TProbeSelectionPage"},
        {"sub:TProbeWidget", "TProbeSubWidget,TProbeWidget"},
        {"sub:TNoSuchClass", ""},
        {"subbyinfo:TARGET:vtkPolyData:TProbePage",
         "TProbeInheritedPolyPage,TProbeOddPage,TProbePolyPage"},
        {"subbyinfo:TARGET:vtkPolyData:TProbePolyPage", "TProbeInheritedPolyPage,TProbePolyPage"},
        {"usedby-object:TProbeWidget", "TProbeDecorator,TProbeSubDecorator"},
        {"usedby-object:TProbeSubWidget", "TProbeDecorator,TProbeInteractor,TProbeSubDecorator"},
        {"usedby-object:TNoSuchClass", ""},
        {"usedby-meta:TProbeWidget", "TProbeDecorator,TProbeSubDecorator"},
        {"usedby-meta:TProbeSubWidget", "TProbeDecorator,TProbeInteractor,TProbeSubDecorator"},
        {"usedby-meta:TNoSuchClass", ""},
        {"subusedby:TProbeSubWidget:TProbeDecorator", "TProbeDecorator,TProbeSubDecorator"},
        {"subusedby:TProbeWidget:TProbeInteractor", ""},
        {"info:TProbeInheritedPolyPage:DISPLAY_ORDER:none", "10"},
        {"info:TProbeInheritedPolyPage:TARGET:none", "vtkPolyData"},
        {"info:TProbeSelectionPage:DISPLAY_ORDER:none", "999"},
        {"info:TProbeBare:TARGET:none", "none"},
        {"info:TNoSuchClass:TARGET:none", "none"},
        {"inherits:TProbeSubDecorator:TProbeDecorator", "true"},
        {"inherits:TProbeSubDecorator:QObject", "true"},
        {"inherits:TProbeDecorator:TProbeSubDecorator", "false"},
        {"inherits:TProbeDecorator:tprobedecorator", "false"},
        {"inherits:TNoSuchClass:QObject", "false"},
        // Own "10" against the "999" inherited from the page base.
        {"less:TProbePolyPage:TProbeSelectionPage", "true"},
        {"less:TProbeSelectionPage:TProbePolyPage", "false"},
        {"less:TProbeDecorator:TProbeInteractor", "false"},
        {"less:TProbeInteractor:TProbeDecorator", "false"},
        // Text that is not a number counts as 0.
        {"less:TProbeOddPage:TStaticClass", "true"},
        // No class information at all counts as 9999.
        {"less:TProbeSelectionPage:TProbeBare", "true"},
        {"less:TProbeBare:TProbeWidget", "false"},
        {"less:TProbeWidget:TProbeBare", "false"},
    };
    Layout layout;
    layout.placeAll({alphaInAppPlugins});
    // The probe receives the commands in QMap key order; each answer is looked up by its command
    // afterwards.
    const ProbeResult r = layout.run("app/probe", expected.keys());
    ASSERT_EQ(r.exitCode, 0);
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
    {
        // "<missing>" tells a command the probe never answered apart from one that gave an empty
        // answer.
        EXPECT_EQ(r.results.value(it.key(), "<missing>"), it.value()) << it.key().toStdString();
    }
}
} // namespace
