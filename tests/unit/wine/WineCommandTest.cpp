// "velmora-tracker wine" as the operator runs it, with a fake "wine" first on PATH: the clear
// refusals, waiting for the key, a hanging Wine, and ending on a signal.

#include "FakeWine.h"
#include "RegistryKey.h"
#include "TempFolder.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The tool with PATH as given, and a temporary folder of its own.
class WineCommand : public ::testing::Test {
protected:
    // An ASSERT can leave a test while the tool still runs. It is ended and waited for here,
    // before the members, and with them the temporary folder, are destroyed.
    ~WineCommand() override {
        if (tool.state() != QProcess::NotRunning) {
            tool.kill();
            tool.waitForFinished();
        }
    }

    // PATH with the fake's folder first.
    static QString FirstOnPath(const FakeWine& fake) {
        // The old PATH stays behind the fake's folder because the fake scripts call cp, sleep and
        // wc.
        return fake.BinFolder() + QLatin1Char(':') + qEnvironmentVariable("PATH");
    }

    // Sets the surroundings that the checks depend on: TMPDIR points into the test's folder, so
    // leftovers can be seen by TmpIsEmpty, and WINEPREFIX names a usable prefix for the tests that
    // pass no "--prefix". The remaining variables are inherited. "wine" goes in front of the
    // arguments as the subcommand.
    void Start(const QStringList& arguments, const QString& path) {
        QDir().mkpath(tmp());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), path);
        environment.insert(QStringLiteral("TMPDIR"), tmp());
        environment.insert(QStringLiteral("WINEPREFIX"), prefix());
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(VELMORA_TRACKER), QStringList{"wine"} + arguments);
        ASSERT_TRUE(tool.waitForStarted());
    }

    // Runs to the end; returns the exit code.
    int Run(const QStringList& arguments, const QString& path) {
        Start(arguments, path);
        EXPECT_TRUE(tool.waitForFinished(60000));
        return Finished();
    }

    // Sends `signal` and waits for the end; returns the exit code.
    int Stop(int signal) {
        ::kill(pid_t(tool.processId()), signal);
        // The signal went to the tool's process alone, not to a process group, so ending the fake
        // and its child is left to the tool.
        EXPECT_TRUE(tool.waitForFinished(60000));
        return Finished();
    }

    // Output is appended to out and err, so a test that starts the tool several times has to clear
    // them where it checks one run. A tool that crashed or died from a signal gives -1, which
    // cannot be taken for an exit code of 0 or 2.
    int Finished() {
        out += QString::fromUtf8(tool.readAllStandardOutput());
        err += QString::fromUtf8(tool.readAllStandardError());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    // Asks every 20 ms. The condition is asked once more at the end, so the result tells how
    // things stand then, even when the deadline passed during the last sleep.
    template <class Condition> bool WaitFor(Condition condition, int timeoutMs = 60000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired())
            QThread::msleep(20);
        return condition();
    }

    // A folder that passes for a Wine prefix.
    QString prefix() {
        // The file system.reg is what makes the folder count as a prefix; a folder without it is
        // refused.
        const QString path = folder.File(QStringLiteral("prefix"));
        folder.Write(QStringLiteral("prefix/system.reg"), "WINE REGISTRY Version 2\n");
        return path;
    }
    QString tmp() const { return folder.File(QStringLiteral("tmp")); }
    bool TmpIsEmpty() const {
        // A missing folder would list as empty too; Start creates it, so the answer means
        // something after a run.
        return QDir(tmp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }

    // Declared before the tool, so it is destroyed after it.
    TempFolder folder;
    QProcess tool;
    QString out, err;
};

TEST_F(WineCommand, WithoutWineOnPathItRefusesWithStatusTwo) {
    // PATH is a single folder that does not exist, so a real Wine on the machine cannot be found
    // either.
    EXPECT_EQ(Run({}, folder.File(QStringLiteral("empty"))), 2);
    EXPECT_EQ(err, QStringLiteral("velmora-tracker: Wine is not installed: neither \"wine\" nor "
                                  "\"wine64\" is on PATH.\n"));
    EXPECT_FALSE(QFile::exists(RegistryFileName()));
}

TEST_F(WineCommand, APrefixThatIsNoneIsRefusedBeforeWineIsCalled) {
    FakeWine fake("exit 0");
    folder.Write(QStringLiteral("plain/readme.txt"), "not a prefix");
    folder.Write(QStringLiteral("file"), "");
    // "%1" in a message stands for the row's own path.
    const struct {
        QString Prefix;
        QString Message;
    } cases[] = {
        {folder.File(QStringLiteral("nowhere")),
         QStringLiteral("the Wine prefix \"%1\" does not exist")},
        {folder.File(QStringLiteral("plain")),
         QStringLiteral("\"%1\" is not a Wine prefix: it holds no system.reg")},
        {folder.File(QStringLiteral("file")),
         QStringLiteral("the Wine prefix \"%1\" is not a folder")},
    };
    for (const auto& c : cases) {
        // err collects over the runs, and the check below looks at its beginning.
        err.clear();
        EXPECT_EQ(Run({"--prefix", c.Prefix}, FirstOnPath(fake)), 2) << c.Prefix.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("velmora-tracker: ") + c.Message.arg(c.Prefix)))
            << err.toStdString();
    }
    // The fake logs its calls, so an empty log proves that the prefix was checked first.
    EXPECT_TRUE(fake.Calls().isEmpty());
}

TEST_F(WineCommand, HelpAndBadArguments) {
    FakeWine fake("exit 0");
    EXPECT_EQ(Run({"--help"}, FirstOnPath(fake)), 0);
    // Words the help has to keep: the options, the variable for the prefix, the default key, and
    // the files involved.
    for (const char* word : {"--prefix", "--key", "--interval", "--timeout", "WINEPREFIX",
                             "Software\\CALSAT32", "HKEY_CURRENT_USER.reg", "user.reg"})
        EXPECT_TRUE(out.contains(QLatin1String(word))) << word;

    // "-1" is taken as the value of "--interval", not as another option. As err was not cleared
    // after the help run, the check of its beginning also shows that the help printed nothing
    // there.
    EXPECT_EQ(Run({"--interval", "-1"}, FirstOnPath(fake)), 2);
    EXPECT_TRUE(err.startsWith(QStringLiteral("velmora-tracker: --interval needs a number of "
                                              "seconds from 0.1 to 3600, not \"-1\"\nTry "
                                              "\"velmora-tracker wine --help\".")))
        << err.toStdString();
    EXPECT_TRUE(fake.Calls().isEmpty());
}

// The fake has logged the current call by the time its script counts the lines, so counts 1 to 3
// answer "no key" and the fourth call is the first to copy the export.
TEST_F(WineCommand, WaitsForTheKeySaysSoOnceThenMirrorsIt) {
    // No key for the first three calls (the tracking program not started), then its values.
    FakeWine fake("if [ $(wc -l < \"$FOLDER/calls\") -le 3 ]; then\n"
                  "  echo 'reg: Unable to find the specified registry key'; exit 1\n"
                  "fi\n"
                  "cp \"$FOLDER/export.reg\" \"$4\"");
    {
        // The block closes the file, so its content is on disk before the tool starts.
        QFile file(fake.File(QStringLiteral("export.reg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WineExport(CalsatExport(QStringLiteral("FO-29"), QStringLiteral("-1234,5"))));
    }
    // The shortest interval allowed, to get through the three empty rounds quickly.
    Start({"--interval", "0.1"}, FirstOnPath(fake));
    ASSERT_TRUE(WaitFor([&] {
        RegistryKey reg;
        return reg.OpenKey(QStringLiteral("Software\\CALSAT32")) &&
               reg.ReadString(QStringLiteral("RangeRate")) == QLatin1String("-1234,5");
    }));
    EXPECT_EQ(Stop(SIGTERM), 0);
    // Three rounds found no key, but the notice may appear once.
    EXPECT_EQ(out.count(QStringLiteral("Waiting for HKEY_CURRENT_USER\\Software\\CALSAT32 in the "
                                       "Wine prefix")),
              1)
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Wine says: reg: Unable to find the specified "
                                            "registry key")));
    EXPECT_TRUE(out.contains(QStringLiteral("Satellite \"FO-29\"  RangeRate \"-1234,5\"")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("Stopped.\n"))) << out.toStdString();
    // Three calls without the key and one with it; how many follow before the signal depends on
    // timing.
    EXPECT_GE(fake.Calls().size(), 4);
    // A missing key is a normal state and is reported on standard output alone.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_TRUE(TmpIsEmpty());
}

// A count of 1 makes the first call hang; from the second on, the script goes straight to copying
// the export.
TEST_F(WineCommand, AHangingCallIsAbandonedAndTriedAgain) {
    // The first call hangs with a child of its own; later ones answer.
    FakeWine fake("if [ $(wc -l < \"$FOLDER/calls\") -eq 1 ]; then\n"
                  "  sleep 300 & echo $! > \"$FOLDER/child\"; wait\n"
                  "fi\n"
                  "cp \"$FOLDER/export.reg\" \"$4\"");
    {
        QFile file(fake.File(QStringLiteral("export.reg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(WineExport(CalsatExport(QStringLiteral("AO-7"), QStringLiteral("12,5"))));
    }
    Start({"--interval", "0.2", "--timeout", "1"}, FirstOnPath(fake));
    ASSERT_TRUE(WaitFor([&] {
        RegistryKey reg;
        return reg.OpenKey(QStringLiteral("Software\\CALSAT32")) &&
               reg.ReadString(QStringLiteral("Satellite")) == QLatin1String("AO-7");
    }));
    // No polling here: a second call has already answered, and the child of the abandoned one must
    // be gone by then.
    EXPECT_FALSE(ProcessRuns(fake.File(QStringLiteral("child"))));
    EXPECT_EQ(Stop(SIGTERM), 0);
    // The failure goes to standard error with the retry interval, while the later success is
    // announced on standard output.
    EXPECT_TRUE(err.contains(QStringLiteral("velmora-tracker: Wine gave no answer within 1 s; the "
                                            "call was abandoned; trying again every 0.2 s")))
        << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Mirroring HKEY_CURRENT_USER\\Software\\CALSAT32 from "
                                            "Wine now.")))
        << out.toStdString();
}

// Ctrl+C, a termination signal, the terminal closing.
TEST_F(WineCommand, EachStopSignalDuringAWineCallEndsItAtOnceAndCleanly) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // A new fake for each signal, so its child file cannot hold a process number from the run
        // before.
        FakeWine fake("sleep 300 & echo $! > \"$FOLDER/child\"; wait");
        const QString child = fake.File(QStringLiteral("child"));
        // Without this, the "Stopped." of an earlier run would satisfy the check even if this run
        // printed nothing.
        out.clear();
        // 600 s is longer than the fake's sleep, so the time-out cannot be what ends the call.
        Start({"--timeout", "600"}, FirstOnPath(fake));
        // The running child shows that the tool is in the middle of a Wine call when the signal
        // comes.
        ASSERT_TRUE(WaitFor([&] { return ProcessRuns(child); }));
        // 0 requires that the tool handles the signal; dying from it would give -1.
        EXPECT_EQ(Stop(signal), 0);
        EXPECT_TRUE(out.endsWith(QStringLiteral("Stopped.\n"))) << out.toStdString();
        EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(child); }));
        EXPECT_TRUE(TmpIsEmpty());
    }
    // None of the calls ever answered, so there was nothing to mirror.
    EXPECT_FALSE(QFile::exists(RegistryFileName()));
}

} // namespace
