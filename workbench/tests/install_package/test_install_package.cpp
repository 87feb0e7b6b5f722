// What a host developer does: install the system into a prefix, then build and run a
// host project of their own that finds the package with find_package.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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
                   const QString& loggingRules = QString(), bool offscreen = false)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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

bool copyFile(const QString& from, const QString& to)
{
    return QFile::copy(from, to);
}

TEST(InstallPackageTest, HostProjectBuildsAgainstInstalledPackageAndRuns)
{
    int argc = 1;
    char name[] = "test_install_package";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString prefix = temp.filePath("prefix");
    const QString source = temp.filePath("host_src");
    const QString build = temp.filePath("host_build");
    const QString cmake = QStringLiteral(CMAKE_PROGRAM);

    const Outcome install = runProgram(
        cmake, {"--install", QStringLiteral(WORKBENCH_BUILD_DIR), "--prefix", prefix}, temp.path());
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QDir p(prefix);
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_INCLUDEDIR "/TVelaToolkitMananger.h")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_INCLUDEDIR "/workbench_export.h")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_LIBDIR "/libWorkbench.so")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_CMAKEDIR "/WorkbenchConfig.cmake")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_LIBDIR "/libPanels.so")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_INCLUDEDIR "/TVelaDocumentContentWidget.h")));
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_INCLUDEDIR "/TOrloScanner1RenderWidget.h")));
    // The capture library is one file in the plug-in folder: the host links the very file
    // the manager loads.
    EXPECT_TRUE(p.exists(QStringLiteral(INSTALL_PLUGINDIR "/libCaptureToolkit.so")));
    EXPECT_FALSE(p.exists(QStringLiteral(INSTALL_LIBDIR "/libCaptureToolkit.so")));
    EXPECT_TRUE(QDir(prefix + "/" INSTALL_PLUGINDIR)
                    .entryList(QStringList{QStringLiteral("libCaptureToolkit.so.*")})
                    .isEmpty());
    // Translations travel inside the libraries only.
    QDirIterator files(prefix, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        const QString file = files.next();
        EXPECT_FALSE(file.endsWith(".qm") || file.endsWith(".ts")) << file.toStdString();
    }

    // The host lives outside the source tree, as a real one would.
    ASSERT_TRUE(QDir().mkpath(source));
    for (const char* file : {"CMakeLists.txt", "host.cpp"})
    {
        ASSERT_TRUE(copyFile(QStringLiteral(HOST_PROJECT_DIR "/") + file, source + "/" + file));
    }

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
    {
        configureArgs << "-DCMAKE_MAKE_PROGRAM=" CMAKE_MAKE_PROGRAM_PATH;
    }
    const Outcome configure = runProgram(cmake, configureArgs, temp.path());
    ASSERT_EQ(configure.exitCode, 0) << configure.output.toStdString();

    QFile cache(build + "/CMakeCache.txt");
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    const QString workbenchDir = QFileInfo(prefix + "/" INSTALL_CMAKEDIR).absoluteFilePath();
    EXPECT_TRUE(QString::fromUtf8(cache.readAll()).contains("Workbench_DIR:PATH=" + workbenchDir))
        << "the package must come from the prefix";

    const Outcome compile = runProgram(cmake, {"--build", build}, temp.path());
    ASSERT_EQ(compile.exitCode, 0) << compile.output.toStdString();

    const Outcome host = runProgram(build + "/workbench_host", {}, build,
                                    QStringLiteral("default.debug=true"), true);
    EXPECT_EQ(host.exitCode, 0) << host.output.toStdString();
    EXPECT_TRUE(host.output.contains("models: 1\n")) << host.output.toStdString();
    EXPECT_TRUE(host.output.contains("first id: 1\n")) << host.output.toStdString();
    EXPECT_TRUE(host.output.contains("points: 1\n")) << host.output.toStdString();
    EXPECT_TRUE(host.output.contains("toolkit manager: yes\n")) << host.output.toStdString();
    EXPECT_TRUE(host.output.contains("content rows: 1\n")) << host.output.toStdString();
    EXPECT_TRUE(host.output.contains("content current: yes\n")) << host.output.toStdString();
    EXPECT_TRUE(host.output.contains("capture view: ORLO Hand-held Scanner Widget\n"))
        << host.output.toStdString();
    EXPECT_TRUE(host.output.contains("capture library files: 1\n")) << host.output.toStdString();

    // Installed toolkits must load from the prefix: their libraries find the
    // Workbench and the kernels there, not in the build tree.
    const QStringList toolkits =
        QDir(prefix + "/" INSTALL_PLUGINDIR)
            .entryList(QStringList{QStringLiteral("*Toolkit.so")}, QDir::Files);
    const int loaded =
        host.output.count(QRegularExpression("loadToolkits\\(\\): adding toolkit \\S+ \\("));
    EXPECT_EQ(loaded, toolkits.size()) << toolkits.join(' ').toStdString() << "\n"
                                       << host.output.toStdString();
    EXPECT_FALSE(host.output.contains("failed in adding toolkit")) << host.output.toStdString();
}
} // namespace
