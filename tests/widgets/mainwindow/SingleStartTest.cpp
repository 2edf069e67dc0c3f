// One instance per user: the real program, started twice.
#include "SingleInstance.h"
#include "TempFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A copy of the program in its own folder (its settings file lands beside it), with its own
// runtime folder for the lock so that a Velmora the user runs is not disturbed.
class ProgramCopy {
public:
    ProgramCopy() {
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMORA_EXECUTABLE), Folder.File("velmora")));
        QFile(Folder.File("velmora"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
        Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder.File("config"));
    }

    void Start(QProcess& process, const QStringList& arguments = {}) const {
        Start(process, arguments, Environment);
    }
    void Start(QProcess& process, const QStringList& arguments,
               const QProcessEnvironment& environment) const {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(Folder.Path());
        process.start(Folder.File("velmora"), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // As in a terminal without a desktop: no display, no platform chosen.
    QProcessEnvironment WithoutDisplay() const {
        QProcessEnvironment environment = Environment;
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        return environment;
    }

    // The settings file appears at creation of the window, after the lock was taken.
    bool WaitForSettingsFile() const {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (Folder.Exists(QStringLiteral("velmora.xml")))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    TempFolder Folder;
    QTemporaryDir Runtime;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
};

void Stop(QProcess& process) {
    process.kill();
    process.waitForFinished(10000);
}

} // namespace

TEST(SingleStart, SecondStartEndsAtOnceWithExitCodeZero) {
    ProgramCopy program;
    QProcess first;
    program.Start(first);
    ASSERT_TRUE(program.WaitForSettingsFile());
    const QByteArray settings = program.Folder.Read(QStringLiteral("velmora.xml"));

    QProcess second;
    program.Start(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardError().contains("velmora:")) << "no message";
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(program.Folder.Read(QStringLiteral("velmora.xml")), settings);

    // A lock left behind by an instance that died is simply taken by the next start.
    Stop(first);
    QFile::remove(program.Folder.SettingsFile());
    QProcess third;
    program.Start(third);
    EXPECT_TRUE(program.WaitForSettingsFile());
    EXPECT_EQ(third.state(), QProcess::Running);
    Stop(third);
}

TEST(SingleStart, HelpAndVersionPrintAndEndWithoutDisplayWhileAnotherInstanceRuns) {
    ProgramCopy program;
    QProcess first;
    program.Start(first);
    ASSERT_TRUE(program.WaitForSettingsFile());

    const struct {
        QStringList Arguments;
        const char* Begins; // standard output's start
    } cases[] = {
        {{"--help"}, "Usage: velmora [--trace FILE] [--start UTC]\n"},
        {{"-h"}, "Usage: velmora"},
        {{"--version"}, "Velmora 1.0.0\n"},
        {{"--trace", "/nonexistent/t.log", "--version"}, "Velmora 1.0.0\n"},
        {{"--version", "--help"}, "Velmora "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        QProcess run;
        program.Start(run, c.Arguments, program.WithoutDisplay());
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
        const QByteArray out = run.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(c.Begins)) << out.toStdString();
        EXPECT_TRUE(run.readAllStandardError().isEmpty());
    }
    QProcess help;
    program.Start(help, {"--help"}, program.WithoutDisplay());
    ASSERT_TRUE(help.waitForFinished(30000));
    const QByteArray usage = help.readAllStandardOutput();
    for (const char* option : {"--trace FILE", "--start UTC", "--help", "--version"})
        EXPECT_TRUE(usage.contains(option)) << option;

    // "--help" as the value of --start is no request: this is a second start, silent.
    QProcess second;
    program.Start(second, {"--start", "--help"});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
    Stop(first);
}

// Without a display the toolkit cannot start; the start says so plainly and ends with code 1
// instead of aborting, and a second start says that Velmora already runs.
TEST(SingleStart, AStartWithoutADisplaySaysWhyAndEndsWithExitCodeOne) {
    ProgramCopy program;
    // QT_QPA_PLATFORM unset takes the desktop's default platform, xcb here.
    const char* platforms[] = {nullptr, "xcb"};
    const auto startWithoutDisplay = [&](const char* platform) {
        QProcessEnvironment environment = program.WithoutDisplay();
        if (platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platform));
        auto run = std::make_unique<QProcess>();
        program.Start(*run, {}, environment);
        EXPECT_TRUE(run->waitForFinished(30000));
        return run;
    };
    for (const char* platform : platforms) {
        SCOPED_TRACE(platform ? platform : "QT_QPA_PLATFORM unset");
        const auto first = startWithoutDisplay(platform);
        EXPECT_EQ(first->exitStatus(), QProcess::NormalExit) << "not Qt's abort";
        EXPECT_EQ(first->exitCode(), 1);
        const QByteArray said = first->readAllStandardError();
        EXPECT_TRUE(said.contains("velmora: no display could be opened (DISPLAY is not set, "
                                  "WAYLAND_DISPLAY is not set)"))
            << said.toStdString();
        EXPECT_FALSE(said.contains("Reinstalling")) << "not Qt's advice";
        EXPECT_FALSE(program.Folder.Exists(QStringLiteral("velmora.xml"))) << "no window";
    }

    QProcess running;
    program.Start(running);
    ASSERT_TRUE(program.WaitForSettingsFile());
    const QByteArray settings = program.Folder.Read(QStringLiteral("velmora.xml"));
    for (const char* platform : platforms) {
        SCOPED_TRACE(platform ? platform : "QT_QPA_PLATFORM unset");
        const auto second = startWithoutDisplay(platform);
        EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second->exitCode(), 1);
        const QByteArray said = second->readAllStandardError();
        EXPECT_TRUE(said.contains("velmora: Velmora is already running for this user; this "
                                  "start ends"))
            << said.toStdString();
        EXPECT_EQ(running.state(), QProcess::Running);
    }
    EXPECT_EQ(program.Folder.Read(QStringLiteral("velmora.xml")), settings);
    Stop(running);
}

// The running instance is this test's own: it holds the lock, listens, and sees the real second
// start's request arrive.
TEST(SingleStart, SecondStartAsksTheRunningInstanceToComeToTheFront) {
    ProgramCopy program;
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", program.Runtime.path().toLocal8Bit());
    {
        SingleInstance running(QStringLiteral("MutexVelmoraEx"));
        ASSERT_TRUE(running.TryAcquire());
        // What a holder that died leaves behind does not stop the next one listening.
        QFile stale(running.ServerName());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
        int requests = 0;
        ASSERT_TRUE(running.Listen([&] { ++requests; }));

        QProcess second;
        program.Start(second);
        QDeadlineTimer deadline(30000);
        while (second.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        EXPECT_EQ(second.exitCode(), 0);
        QTest::qWait(100); // the request has been read before the second start ended
        EXPECT_EQ(requests, 1);
        EXPECT_FALSE(program.Folder.Exists(QStringLiteral("velmora.xml"))) << "no window";

        // A connection that sends something else, or nothing, is no request.
        QLocalSocket other;
        other.connectToServer(running.ServerName());
        ASSERT_TRUE(other.waitForConnected(5000));
        other.write("raise me\n");
        other.flush();
        QTest::qWait(200);
        other.abort();
        QTest::qWait(100);
        EXPECT_EQ(requests, 1);

        // Another user's instance (another name) is not asked.
        SingleInstance elsewhere(QStringLiteral("MutexSomethingElse"));
        EXPECT_FALSE(elsewhere.AskHolderToShow(500));
    }
    // Nobody listening: the second start still ends at once, as a success.
    {
        SingleInstance holder(QStringLiteral("MutexVelmoraEx"));
        ASSERT_TRUE(holder.TryAcquire());
        QProcess second;
        program.Start(second);
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitCode(), 0);
    }
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}
