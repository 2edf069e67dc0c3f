// The Wine bridge's parts against a fake "wine": the command line, what one mirror round
// writes into the registry stand-in, and how each way of failing comes out.

#include "WineBridge.h"
#include "Errors.h"
#include "FakeWine.h"
#include "RegistryKey.h"
#include "TempFolder.h"
#include "TrackerArguments.h"
#include "WineArguments.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// ---- Command line ----

TEST(WineArguments, OptionsAndDefaults) {
    // Options are given in seconds but the struct holds milliseconds, so the default interval of
    // one second reads as 1000.
    const WineArguments defaults = ParseWineArguments({});
    EXPECT_FALSE(defaults.Help);
    EXPECT_TRUE(defaults.Prefix.isEmpty());
    EXPECT_EQ(defaults.Key, QStringLiteral("Software\\CALSAT32"));
    EXPECT_EQ(defaults.IntervalMs, 1000);

    // Both spellings, "--name value" and "--name=value", must parse alike. The backslashes around
    // the key are trimmed, so "\Software\Other\" becomes "Software\Other", and the seconds are
    // scaled: 0.25 gives 250 ms and 3 gives 3000 ms.
    const WineArguments given =
        ParseWineArguments({"--prefix", "/home/op/.wine-calsat", "--key=\\Software\\Other\\",
                            "--interval", "0.25", "--timeout=3"});
    EXPECT_EQ(given.Prefix, QStringLiteral("/home/op/.wine-calsat"));
    EXPECT_EQ(given.Key, QStringLiteral("Software\\Other"));
    EXPECT_EQ(given.IntervalMs, 250);
    EXPECT_EQ(given.TimeoutMs, 3000);

    EXPECT_TRUE(ParseWineArguments({"--key", "X", "--help"}).Help);
}

TEST(WineArguments, BadArgumentsSayWhatIsWrong) {
    // Message is only the telling part of the text, as the check uses contains(). The two time
    // options have different ranges: 0.5 is refused for --timeout, which starts at 1, yet would do
    // for --interval. A key of two backslashes is empty once trimmed and so gets the same message
    // as "". Two backslashes in the middle are out of the trimming's reach and count as an empty
    // part.
    const struct {
        QStringList Arguments;
        const char* Message;
    } cases[] = {
        {{"--interval", "0"}, "--interval needs a number of seconds from 0.1 to 3600, not \"0\""},
        {{"--interval", "soon"}, "--interval needs a number of seconds"},
        {{"--timeout", "0.5"}, "--timeout needs a number of seconds from 1 to 600"},
        {{"--key", ""}, "--key must name a key below HKEY_CURRENT_USER"},
        {{"--key", "\\\\"}, "--key must name a key below HKEY_CURRENT_USER"},
        {{"--key", "Software\\\\CALSAT32"}, "has an empty part"},
        {{"--prefix"}, "--prefix needs a value"},
        {{"--prefix="}, "--prefix needs a folder"},
        {{"--key", "A", "--key", "B"}, "--key is given twice"},
        {{"--satellite", "FO-29"}, "unknown argument \"--satellite\" for \"wine\""},
    };
    for (const auto& c : cases) {
        try {
            // Getting past this call means the arguments were accepted. ADD_FAILURE records that
            // without leaving the loop, so the remaining rows still run.
            ParseWineArguments(c.Arguments);
            ADD_FAILURE() << "accepted: " << c.Arguments.join(' ').toStdString();
        } catch (const UsageError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Message)))
                << c.Arguments.join(' ').toStdString() << ": " << e.Message().toStdString();
        }
    }
}

// ---- One mirror round ----

const QString CalsatKey = QStringLiteral("Software\\CALSAT32");

// A file that cannot be opened reads as empty bytes, so a comparison with the expected content
// fails instead of the helper itself.
QByteArray ReadFile(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fake Wine that exports whatever the test last put into its "export.reg".
class WineBridgeRound : public ::testing::Test {
protected:
    // The script sees "reg export KEY FILE /y" as $1 to $5, so $4 is the file the caller wants
    // filled. The time-out of 10000 ms only has to be longer than a copy takes on a busy machine.
    WineBridgeRound()
        : fake("cp \"$FOLDER/export.reg\" \"$4\""), wine(fake.Program(), prefix.path(), 10000),
          bridge(wine, RegistryFileName(), CalsatKey) {}

    // Sets what the next round will find, in the encoding Wine uses. It returns void because
    // ASSERT_TRUE leaves the function with a plain return. The file is closed when the function
    // ends, so the script finds it complete.
    void Export(const QString& text) const {
        QFile file(fake.File(QStringLiteral("export.reg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(WineExport(text));
    }

    // Opens the key anew at each call, so a test sees what the last round left. A value that is
    // absent reads as an empty string, which the tests use to show that something was not
    // mirrored.
    QString StandIn(const QString& name) const {
        RegistryKey reg;
        EXPECT_TRUE(reg.OpenKey(CalsatKey));
        return reg.ReadString(name);
    }

    // Members are constructed in the order declared here, and that order matters: folder has to
    // redirect the configuration path before the constructor calls RegistryFileName(), and wine
    // needs prefix and fake to exist.
    TempFolder folder; // XDG_CONFIG_HOME, so the stand-in lies in here
    QTemporaryDir prefix;
    FakeWine fake;
    WineRegistry wine;
    WineBridge bridge;
};

TEST_F(WineBridgeRound, MirrorsTheKeysStringsAndKeepsEverythingElse) {
    folder.Write(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"),
                 "Windows Registry Editor Version 5.00\r\n\r\n"
                 "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Keep\"=\"me\"\r\n\r\n"
                 "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n\"Observer\"=\"JA1XYZ\"\r\n"
                 "\"Satellite\"=\"AO-7\"\r\n\"Publisher\"=\"Follow\"\r\n");
    // One entry of each sort: the unnamed default value "@", plain strings with escaped quotes, an
    // expandable string (str(2)), a number (dword) and a subkey. Only the string sorts directly in
    // the key are to be mirrored.
    Export(QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                          "[HKEY_CURRENT_USER\\Software\\CALSAT32]\n"
                          "@=\"default\"\n"
                          "\"Satellite\"=\"ふじ \\\"FO-29\\\"\"\n"
                          "\"RangeRate\"=\"-1234,5\"\n"
                          "\"Home\"=str(2):\"%USERPROFILE%\\\\calsat\"\n"
                          "\"Window\"=dword:0000012c\n\n"
                          "[HKEY_CURRENT_USER\\Software\\CALSAT32\\Sub]\n"
                          "\"Deeper\"=\"not mirrored\"\n"));

    const MirrorRound round = bridge.MirrorOnce();
    ASSERT_EQ(round.Result, MirrorRound::Outcome::Mirrored) << round.Message.toStdString();
    using Values = QList<QPair<QString, QString>>;
    // The values come in the order of the export, with the default value under an empty name.
    // Escapes are undone, so \" becomes a quote and a doubled backslash a single one, while
    // %USERPROFILE% stays as text and is not expanded.
    EXPECT_EQ(round.Values, (Values{{"", "default"},
                                    {"Satellite", "ふじ \"FO-29\""},
                                    {"RangeRate", "-1234,5"},
                                    {"Home", "%USERPROFILE%\\calsat"}}));

    EXPECT_EQ(StandIn(QStringLiteral("Satellite")), QStringLiteral("ふじ \"FO-29\""));
    EXPECT_EQ(StandIn(QStringLiteral("RangeRate")), QStringLiteral("-1234,5"));
    EXPECT_EQ(StandIn(QStringLiteral("Home")), QStringLiteral("%USERPROFILE%\\calsat"));
    EXPECT_EQ(StandIn(QString()), QStringLiteral("default"));
    // Observer is not in Wine's export, and its survival shows that a round adds and replaces
    // values but does not delete the ones Wine lacks.
    EXPECT_EQ(StandIn(QStringLiteral("Observer")), QStringLiteral("JA1XYZ"));
    // The Follow that wrote AO-7 earlier no longer claims the values: the mirror does.
    EXPECT_EQ(StandIn(QStringLiteral("Publisher")), QStringLiteral("velmora-tracker wine"));
    EXPECT_EQ(StandIn(QStringLiteral("Window")), QString()); // not a string: left in Wine
    RegistryKey other;
    ASSERT_TRUE(other.OpenKey(QStringLiteral("Software\\Other")));
    EXPECT_EQ(other.ReadString(QStringLiteral("Keep")), QStringLiteral("me"));
    EXPECT_FALSE(RegistryKey().OpenKey(QStringLiteral("Software\\CALSAT32\\Sub")));

    // One round costs a single Wine call. The logged line begins with the script's pid, which
    // differs from run to run, so only its end is compared. The export file is passed as a bare
    // name, which the script resolves against the working directory it was started in.
    const QStringList calls = fake.Calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].endsWith(
        prefix.path() + QStringLiteral(" reg export HKEY_CURRENT_USER\\Software\\CALSAT32 "
                                       "export.reg /y")))
        << calls[0].toStdString();
}

TEST_F(WineBridgeRound, RewritesTheFileOnlyWhenAValueChanged) {
    Export(CalsatExport(QStringLiteral("FO-29"), QStringLiteral("-1234,5")));
    ASSERT_EQ(bridge.MirrorOnce().Result, MirrorRound::Outcome::Mirrored);

    // A mark that a rewrite would drop: the file must stay as it is while Wine's values do.
    const QString file = RegistryFileName();
    const QByteArray marked = ReadFile(file) + "; left alone\r\n";
    folder.Write(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"), marked);
    const MirrorRound same = bridge.MirrorOnce();
    EXPECT_EQ(same.Result, MirrorRound::Outcome::Unchanged);
    // A round that changes nothing still hands over both values it read, so a caller can show them
    // without a write having taken place.
    EXPECT_EQ(same.Values.size(), 2);
    EXPECT_EQ(ReadFile(file), marked);

    // Only RangeRate differs from the round before. One changed value is enough for a rewrite, and
    // the unchanged Satellite has to come through it.
    Export(CalsatExport(QStringLiteral("FO-29"), QStringLiteral("-1200,25")));
    EXPECT_EQ(bridge.MirrorOnce().Result, MirrorRound::Outcome::Mirrored);
    EXPECT_EQ(StandIn(QStringLiteral("RangeRate")), QStringLiteral("-1200,25"));
    EXPECT_EQ(StandIn(QStringLiteral("Satellite")), QStringLiteral("FO-29"));
}

TEST_F(WineBridgeRound, AMalformedStandInIsReportedAndLeftAsItIs) {
    Export(CalsatExport(QStringLiteral("FO-29"), QStringLiteral("1")));
    const QByteArray broken = "REGEDIT4\r\n\r\nbroken\r\n";
    folder.Write(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"), broken);
    const MirrorRound round = bridge.MirrorOnce();
    EXPECT_EQ(round.Result, MirrorRound::Outcome::StandInFailed);
    EXPECT_TRUE(round.Message.contains(QStringLiteral("malformed at line 3")))
        << round.Message.toStdString();
    // Compared byte for byte: writing the mirrored values over a file that could not be parsed
    // would lose whatever else it held.
    EXPECT_EQ(ReadFile(RegistryFileName()), broken);
}

// ---- Wine failing ----

TEST(WineBridgeFailure, EachWayOfFailingIsNamedAndWritesNothing) {
    // KeyMissing is kept apart from WineFailed, since a key that does not exist yet is no fault of
    // Wine. The last two rows end successfully and do write a file, so they show that the content
    // is checked as well as the exit code: one is a valid export of the wrong key, the other fails
    // to parse at its third line.
    const struct {
        const char* Name;
        QByteArray Body; // the fake's script; "$FOLDER/prepared.reg" holds Export
        QString Export;
        MirrorRound::Outcome Result;
        const char* Message;
    } cases[] = {
        {"no key yet",
         "echo 'reg: Unable to find the specified registry key'; exit 1",
         {},
         MirrorRound::Outcome::KeyMissing,
         "reg: Unable to find the specified registry key"},
        {"success without a file",
         "exit 0",
         {},
         MirrorRound::Outcome::WineFailed,
         "wrote no export"},
        {"crash", "kill -SEGV $$", {}, MirrorRound::Outcome::WineFailed, "Wine crashed"},
        {"another key exported", "cp \"$FOLDER/prepared.reg\" \"$4\"",
         QStringLiteral("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Other]\n"),
         MirrorRound::Outcome::WineFailed, "does not hold HKEY_CURRENT_USER\\Software\\CALSAT32"},
        {"garbage exported", "cp \"$FOLDER/prepared.reg\" \"$4\"",
         QStringLiteral("Windows Registry Editor Version 5.00\n\nnot a line of a .reg file\n"),
         MirrorRound::Outcome::WineFailed, "malformed at line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        QTemporaryDir prefix;
        FakeWine fake(c.Body);
        // The rows given {} have a null string and get no prepared file; their scripts do not use
        // one.
        if (!c.Export.isNull()) {
            QFile file(fake.File(QStringLiteral("prepared.reg")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(WineExport(c.Export));
        }
        WineRegistry wine(fake.Program(), prefix.path(), 10000);
        const MirrorRound round = WineBridge(wine, RegistryFileName(), CalsatKey).MirrorOnce();
        EXPECT_EQ(round.Result, c.Result);
        EXPECT_TRUE(round.Message.contains(QString::fromUtf8(c.Message)))
            << round.Message.toStdString();
        EXPECT_FALSE(QFile::exists(RegistryFileName()));
    }
}

TEST(WineBridgeFailure, WineThatCannotBeStarted) {
    TempFolder folder;
    QTemporaryDir prefix;
    // The path names no file, so the call fails at the start, before there is a process that could
    // crash or run out of time.
    WineRegistry wine(folder.File(QStringLiteral("no-such-wine")), prefix.path(), 10000);
    const MirrorRound round = WineBridge(wine, RegistryFileName(), CalsatKey).MirrorOnce();
    EXPECT_EQ(round.Result, MirrorRound::Outcome::WineFailed);
    EXPECT_TRUE(round.Message.startsWith(QStringLiteral("cannot start")))
        << round.Message.toStdString();
}

// A Wine call that hangs, together with a process it started.
class HangingWine : public ::testing::Test {
protected:
    // The shell starts a sleep in the background, writes its pid ($!) to "child" and waits for it,
    // so two processes are alive. Ending just the shell would leave the sleep running. Its 300 s
    // are far longer than the tests wait, so when it disappears it was killed and did not finish
    // by itself.
    HangingWine() : fake("sleep 300 & echo $! > \"$FOLDER/child\"; wait") {}

    QString Child() const { return fake.File(QStringLiteral("child")); }

    TempFolder folder;
    QTemporaryDir prefix;
    FakeWine fake;
};

TEST_F(HangingWine, IsAbandonedAfterTheTimeOutWithWhatItStarted) {
    WineRegistry wine(fake.Program(), prefix.path(), 1000);
    QElapsedTimer clock;
    clock.start();
    const MirrorRound round = WineBridge(wine, RegistryFileName(), CalsatKey).MirrorOnce();
    EXPECT_EQ(round.Result, MirrorRound::Outcome::WineFailed);
    EXPECT_EQ(round.Message,
              QStringLiteral("Wine gave no answer within 1 s; the call was abandoned"));
    // The lower bound shows that the call got its full time-out of 1000 ms. The upper one is
    // generous for slow machines but well below 300 s, so the round cannot have waited for the
    // sleep to end.
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_LT(clock.elapsed(), 60000);
    // Needed before the loop below: ProcessRuns() also answers false when the pid file is missing,
    // and the check would then pass without a child ever having started.
    ASSERT_TRUE(QFile::exists(Child()));
    // A killed process may take a moment to disappear, so its end is polled for up to 30 s instead
    // of being expected at once.
    const QDeadlineTimer deadline(30000);
    while (ProcessRuns(Child()) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(ProcessRuns(Child()));
    EXPECT_FALSE(QFile::exists(RegistryFileName()));
}

TEST_F(HangingWine, IsStoppedWhenTheCallerAsks) {
    // With a time-out of ten minutes, only the caller's request can end this round soon.
    WineRegistry wine(fake.Program(), prefix.path(), 600000);
    // Asked to stop once the fake has started its child.
    const MirrorRound round = WineBridge(wine, RegistryFileName(), CalsatKey).MirrorOnce([this] {
        // The pid file does not exist when the round begins, so the first answers are false. The
        // round has to keep asking while the call runs.
        return QFile::exists(Child());
    });
    // A stop on request has its own outcome, so that a caller does not take it for a failure of
    // Wine.
    EXPECT_EQ(round.Result, MirrorRound::Outcome::Stopped);
    const QDeadlineTimer deadline(30000);
    while (ProcessRuns(Child()) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(ProcessRuns(Child()));
}

} // namespace
