// What a host developer does: install the system into a prefix, then build and run a
// host project of their own that finds the package with find_package.
#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{
struct Outcome
{
    int exitCode = -1;
    QString output;
};

Outcome runProgram(const QString& program, const QStringList& args, const QString& workDir,
                   const QString& loggingRules = QString(), bool offscreen = false,
                   const QMap<QString, QString>& extraEnv = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
        env.insert(it.key(), it.value());
    // Only the prefix may provide the package.
    for (const char* name : {"CMAKE_PREFIX_PATH", "Workbench_DIR", "Workbench_ROOT"})
    {
        env.remove(name);
    }
    if (!loggingRules.isEmpty())
    {
        env.insert("QT_LOGGING_RULES", loggingRules);
    }
    if (offscreen)
    {
        // The host builds widgets without showing them.
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    Outcome outcome;
    if (!process.waitForFinished(240000))
    {
        process.kill();
        process.waitForFinished();
        outcome.output = "timed out";
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = QString::fromLocal8Bit(process.readAll());
    return outcome;
}

// Configures and builds the host project in source against the package in prefix;
// the package must come from there.
Outcome configureAndBuild(const QString& prefix, const QString& source, const QString& build)
{
    const QString cmake = QStringLiteral(CMAKE_PROGRAM);
    QStringList configureArgs = {"-S",
                                 source,
                                 "-B",
                                 build,
                                 "-G",
                                 QStringLiteral(CMAKE_GENERATOR_NAME),
                                 "-DCMAKE_BUILD_TYPE=Release",
                                 "-DCMAKE_PREFIX_PATH=" + prefix,
                                 "-DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF"};
    if (!QStringLiteral(CMAKE_MAKE_PROGRAM_PATH).isEmpty())
        configureArgs << "-DCMAKE_MAKE_PROGRAM=" CMAKE_MAKE_PROGRAM_PATH;
    // A sanitized build's hosts are built as the package was, so that their own code (a
    // host's threads among it) runs under the sanitizers too.
    if (!QStringLiteral(HOST_CXX_FLAGS).isEmpty())
        configureArgs << "-DCMAKE_CXX_FLAGS=" HOST_CXX_FLAGS
                      << "-DCMAKE_EXE_LINKER_FLAGS=" HOST_EXE_LINKER_FLAGS;
    const Outcome configure = runProgram(cmake, configureArgs, source);
    if (configure.exitCode != 0)
        return configure;
    QFile cache(build + "/CMakeCache.txt");
    const QString workbenchDir = QFileInfo(prefix + "/" INSTALL_CMAKEDIR).absoluteFilePath();
    if (!cache.open(QIODevice::ReadOnly) ||
        !QString::fromUtf8(cache.readAll()).contains("Workbench_DIR:PATH=" + workbenchDir))
        return {-1, "the package must come from " + prefix};
    return runProgram(cmake, {"--build", build}, source);
}

// Copies a host project out of the tree, as a real one lives, and builds it.
Outcome buildHost(const QString& project, const QString& prefix, const QString& source,
                  const QString& build)
{
    if (!QDir().mkpath(source))
        return {-1, "cannot make " + source};
    const QDir from(QStringLiteral(HOST_PROJECTS_DIR "/") + project);
    for (const QString& file : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(file), source + "/" + file))
            return {-1, "cannot copy " + file};
    return configureAndBuild(prefix, source, build);
}

Outcome install(const QString& prefix, const QString& workDir)
{
    return runProgram(QStringLiteral(CMAKE_PROGRAM),
                      {"--install", QStringLiteral(WORKBENCH_BUILD_DIR), "--prefix", prefix},
                      workDir);
}

// The files of the README's complete host: each block that follows a line
// "File `name`:", word for word.
QMap<QString, QString> readmeHostFiles()
{
    QFile readme(QStringLiteral(README_FILE));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const QRegularExpression block("^File `([^`]+)`:\\n\\n```\\w+\\n(.*?)^```$",
                                   QRegularExpression::MultilineOption |
                                       QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, QString> files;
    for (QRegularExpressionMatchIterator it = block.globalMatch(text); it.hasNext();)
    {
        const QRegularExpressionMatch match = it.next();
        files.insert(match.captured(1), match.captured(2));
    }
    return files;
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

void expectLines(const Outcome& run, const QStringList& lines)
{
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(run.output.contains(line + "\n")) << line.toStdString() << "\n"
                                                      << run.output.toStdString();
}

// What the README host's operator reports after a run in which every step worked.
void expectReadmeHostRun(const Outcome& host)
{
    expectLines(host,
                {"models: 1", "points: 3200", "views: 2", "icon buttons: many", "selection: yes",
                 "fewer points after delete: yes", "points after undo: 3200",
                 "filter ran: yes, models: 2", "models after the dialog run: 3",
                 "models after undo: 2", "box: Open", "missing file read: no, in the messages: yes",
                 "box: Save", "unwritable save: no, name kept: yes, in the messages: yes",
                 "exported: yes, name kept: yes, modified: yes",
                 "saved: yes, modified: no, title: saved.vsz[*]",
                 "reopened: yes, models: 2, modified: no, can undo: no",
                 "reopened active model: 2 of 2",
                 "exported after reopening: yes, modified: no, title: saved.vsz[*]"});
    // A worker reading damaged files, refused endings, and unsaved changes at every close.
    expectLines(host,
                {"worker reads: 320, documents: 0",
                 "worker messages in the pane: yes, thread warnings: none",
                 "unknown ending opened: no, names the ending: yes, points to the pane: no",
                 "unknown ending saved: no, names the ending: yes, points to the pane: no",
                 "open while modified, cancelled: opened: no, models kept: yes, modified: yes",
                 "close, cancelled: closed: no, visible: yes",
                 "close, saved: closed: yes, visible: no, modified: no",
                 "archive after closing: read, models: as saved",
                 "close, save dialog cancelled: closed: no, visible: yes",
                 "close, save refused: closed: no, visible: yes, names the ending: yes, "
                 "points to the pane: no",
                 "close, discarded: closed: yes, visible: no, files written: none"});
    EXPECT_FALSE(host.output.contains("FAILED")) << host.output.toStdString();
    // The filter's settings dialog, the host's five refusals, its six questions about
    // unsaved changes and the file dialogs of the two saves that asked for a name, nothing
    // else.
    const auto lines = [&host](const char* pattern)
    { return host.output.count(QRegularExpression(pattern, QRegularExpression::MultilineOption)); };
    EXPECT_EQ(lines("^dialog: .* Setting Dialog$"), 1) << host.output.toStdString();
    EXPECT_EQ(lines("^dialog: "), 1) << host.output.toStdString();
    EXPECT_EQ(lines("^box: "), 5) << host.output.toStdString();
    EXPECT_EQ(lines("^question: Unsaved changes$"), 6) << host.output.toStdString();
    EXPECT_EQ(lines("^file dialog: Save As$"), 2) << host.output.toStdString();
    EXPECT_EQ(lines("^file dialog name: lost.vtu$"), 1) << host.output.toStdString();
}

// Shared libraries that hosts link and the manager loads: one file each, in the plug-in
// folder only, without version symlinks.
void expectLinkableToolkit(const QString& prefix, const QString& name)
{
    const QDir p(prefix);
    const QString file = "lib" + name + ".so";
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_PLUGINDIR "/") + file)) << file.toStdString();
    EXPECT_FALSE(p.exists(QStringLiteral(INSTALL_LIBDIR "/") + file)) << file.toStdString();
    EXPECT_TRUE(QDir(prefix + "/" INSTALL_PLUGINDIR).entryList(QStringList{file + ".*"}).isEmpty())
        << file.toStdString();
}

// Each test installs the build tree into a prefix of its own.
class InstallPackageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        const Outcome installed = install(prefix, temp.path());
        ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    }

    int argc = 1;
    char name[21] = "test_install_package";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir temp;
    const QString prefix = temp.filePath("prefix");
};

TEST_F(InstallPackageTest, HostProjectBuildsAgainstInstalledPackageAndRuns)
{
    const QDir p(prefix);
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_INCLUDEDIR "/TVelaToolkitMananger.h")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_INCLUDEDIR "/workbench_export.h")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_LIBDIR "/libWorkbench.so")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_CMAKEDIR "/WorkbenchConfig.cmake")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_LIBDIR "/libPanels.so")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_INCLUDEDIR "/TVelaDocumentContentWidget.h")));
    for (const char* header :
         {"TOrloScanner1RenderWidget.h", "capturetoolkit_export.h", "TPolyDataRenderWidget.h",
          "TRWActorGroupElement.h", "displaytoolkit_export.h", "WorkflowMath.h",
          "workflowtoolkit_math_export.h"})
        EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_INCLUDEDIR "/") + header)) << header;
    // The host links the very file the manager loads.
    for (const char* toolkit : {"CaptureToolkit", "DisplayToolkit", "WorkflowToolkit"})
        expectLinkableToolkit(prefix, toolkit);
    // Translations travel inside the libraries only.
    QDirIterator files(prefix, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        const QString file = files.next();
        EXPECT_FALSE(file.endsWith(".qm") || file.endsWith(".ts")) << file.toStdString();
    }
    const QStringList toolkits =
        QDir(prefix + "/" INSTALL_PLUGINDIR)
            .entryList(QStringList{QStringLiteral("*Toolkit.so")}, QDir::Files);

    // Where the package was installed, then once the whole folder was moved: the package
    // finds its files relative to itself and the libraries find each other relative to
    // themselves.
    const QString moved = temp.filePath("moved/elsewhere");
    for (const QString& where : {prefix, moved})
    {
        SCOPED_TRACE(where.toStdString());
        if (where == moved)
        {
            ASSERT_TRUE(QDir().mkpath(temp.filePath("moved")));
            ASSERT_TRUE(QDir().rename(prefix, moved));
        }
        const QString tag = where == prefix ? "installed" : "moved";
        const QString hostBuild = temp.filePath("host_build_" + tag);
        const Outcome compile =
            buildHost("host_project", where, temp.filePath("host_src_" + tag), hostBuild);
        ASSERT_EQ(compile.exitCode, 0) << compile.output.toStdString();
        const Outcome host = runProgram(hostBuild + "/workbench_host", {}, hostBuild,
                                        QStringLiteral("default.debug=true"), true);
        expectLines(host,
                    {"models: 1", "first id: 1", "points: 1", "toolkit manager: yes",
                     "content rows: 1", "content current: yes",
                     "capture view: ORLO Hand-held Scanner Widget", "capture library files: 1",
                     "display view: yes", "views after two splits: 3", "views after a close: 2",
                     "display library files: 1"});
        // Installed toolkits must load from the prefix: their libraries find the
        // Workbench and the kernels there, not in the build tree.
        const int loaded =
            host.output.count(QRegularExpression("loadToolkits\\(\\): adding toolkit \\S+ \\("));
        EXPECT_EQ(loaded, toolkits.size()) << toolkits.join(' ').toStdString() << "\n"
                                           << host.output.toStdString();
        EXPECT_FALSE(host.output.contains("failed in adding toolkit")) << host.output.toStdString();

        const QString mathBuild = temp.filePath("math_build_" + tag);
        const Outcome mathCompile =
            buildHost("math_host_project", where, temp.filePath("math_src_" + tag), mathBuild);
        ASSERT_EQ(mathCompile.exitCode, 0) << mathCompile.output.toStdString();
        const Outcome math = runProgram(mathBuild + "/math_host", {}, mathBuild);
        expectLines(math, {"zero sum: 0", "identity trace: 4 off diagonal: 0", "made zero: 0",
                           "rgb: 0.25 0.5 0.75", "rgba: 0.125 1"});
    }
}
// The host that the README's recipe describes, built from the README's own lines against
// the installed package and worked with in a real window by an operator compiled into
// it: the file given on the command line, a rectangle selection in the split view,
// Delete, undo, a filter by class id (by parameters, then through its dialog) and a
// saved archive opened again; in the user's locale and in a decimal-comma one.
TEST_F(InstallPackageTest, ReadmeRecipeHostWorksInAWindow)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "the host's window needs an X server";
    const QMap<QString, QString> files = readmeHostFiles();
    ASSERT_EQ(files.keys(),
              QStringList({"CMakeLists.txt", "HostWindow.cpp", "HostWindow.h", "main.cpp"}));
    const QRegularExpressionMatch executable =
        QRegularExpression("add_executable\\((\\w+)").match(files["CMakeLists.txt"]);
    ASSERT_TRUE(executable.hasMatch());
    const QString source = temp.filePath("recipe_src");
    ASSERT_TRUE(QDir().mkpath(source));
    for (auto it = files.begin(); it != files.end(); ++it)
        ASSERT_TRUE(writeFile(source + "/" + it.key(), it.value())) << it.key().toStdString();
    // The operator joins the host's own program.
    const QString user = QStringLiteral(HOST_PROJECTS_DIR "/readme_host_user/RecipeUser.cpp");
    ASSERT_TRUE(QFile::copy(user, source + "/RecipeUser.cpp"));
    ASSERT_TRUE(writeFile(source + "/CMakeLists.txt", files["CMakeLists.txt"] + "target_sources(" +
                                                          executable.captured(1) +
                                                          " PRIVATE RecipeUser.cpp)\n"));
    const QString build = temp.filePath("recipe_build");
    const Outcome compile = configureAndBuild(prefix, source, build);
    ASSERT_EQ(compile.exitCode, 0) << compile.output.toStdString();

    // The host as its user runs it, then once more under a decimal-comma locale that
    // its QApplication takes: the same steps, the same numbers read from the file and
    // from the archive it saved.
    std::string why;
    const std::string commaFolder = CommaLocale::make(&why);
    ASSERT_FALSE(commaFolder.empty()) << why;
    const QList<QMap<QString, QString>> locales = {
        {}, {{"LOCPATH", QString::fromStdString(commaFolder)}, {"LC_ALL", CommaLocale::name()}}};
    QStringList firstPoints;
    for (const QMap<QString, QString>& locale : locales)
    {
        const bool comma = !locale.isEmpty();
        SCOPED_TRACE(comma ? "comma locale" : "the user's locale");
        const QString out = temp.filePath(comma ? "operator_comma" : "operator");
        ASSERT_TRUE(QDir().mkpath(out));
        QMap<QString, QString> env = locale;
        env.insert("RECIPE_USER_OUT", out);
        const Outcome host =
            runProgram(build + "/" + executable.captured(1), {QStringLiteral(SAMPLE_FILE)}, build,
                       QString(), false, env);
        expectReadmeHostRun(host);
        if (comma)
            for (const char* line : {"decimal point: ,\n", "decimal point after saving: ,\n"})
                EXPECT_TRUE(host.output.contains(line)) << line << host.output.toStdString();
        const QRegularExpression first("^first point: (.*)$", QRegularExpression::MultilineOption);
        const QString point = first.match(host.output).captured(1);
        EXPECT_FALSE(point.isEmpty()) << host.output.toStdString();
        EXPECT_TRUE(host.output.contains("reopened first point: " + point + "\n"))
            << host.output.toStdString();
        firstPoints.append(point);
    }
    EXPECT_EQ(firstPoints.value(1), firstPoints.value(0));
    // The window with its selection, then with the worker's messages, and the question
    // before unsaved changes are closed, kept in the build tree for a person to look at.
    for (const char* name : {"host_window", "host_window_messages", "question"})
    {
        const QString picture =
            QStringLiteral(WORKBENCH_BUILD_DIR "/Testing/readme_") + name + ".png";
        QFile::remove(picture);
        QDir().mkpath(QFileInfo(picture).path());
        EXPECT_TRUE(QFile::copy(temp.filePath("operator/") + name + ".png", picture)) << name;
    }
}
} // namespace
