// Earlier daily logs read back and turned into ADIF: their lines in every locale's separators,
// local times in UTC across midnight and the clock changes, and "velmora-tracker adif" on a
// log as Velmora wrote it.
#include "LogConversion.h"
#include "AdifReader.h"
#include "ContactLog.h"
#include "TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Follows old daily logs from a single line to the finished ADIF file. The table test writes lines
// with BuildLogLine and reads them back with ParseLogLine; the next tests cover lines to be
// refused and the conversion of local time to UTC. The last two run the real program through
// RunTool on log files kept as test data and read its output with ReadAdif. Runs in the same
// folder share one copy of the program and its settings, so an earlier run can prepare a later
// one.
struct LineCase {
    const char* Stamp;
    const char* Text;
    const char* Satellite;
    int64_t Up;
    int64_t Down;
    const char* Mode;
};

class LogLines : public ::testing::TestWithParam<LineCase> {};

// What BuildLogLine writes, ParseLogLine reads back.
TEST_P(LogLines, ReadBackAsWritten) {
    const LineCase& c = GetParam();
    const QString line =
        BuildLogLine(QString::fromLatin1(c.Stamp), QString::fromUtf8(c.Text),
                     QString::fromUtf8(c.Satellite), c.Up, c.Down, QString::fromLatin1(c.Mode));
    LogLine parsed;
    ASSERT_TRUE(ParseLogLine(line, parsed)) << line.toStdString();
    // The stamps in the table are one moment in different separators, hence the fixed day and
    // time.
    EXPECT_EQ(parsed.Day, QDate(2026, 12, 19));
    EXPECT_EQ(parsed.Time, QTime(10, 5));
    // Compared exactly, so the two blanks inside "JA1ABC  59" have to survive the parsing.
    EXPECT_EQ(parsed.Text.toStdString(), c.Text) << line.toStdString();
    EXPECT_EQ(parsed.Satellite.toStdString(), c.Satellite) << line.toStdString();
    EXPECT_EQ(parsed.UplinkCentreHz, c.Up);
    EXPECT_EQ(parsed.DownlinkCentreHz, c.Down);
    EXPECT_EQ(parsed.UplinkMode.toStdString(), c.Mode);
}

// The rows vary what makes a line hard to split: separators in date and time, a text that ends in
// a number ahead of the satellite's name, a missing name, wide characters, and a downlink of
// 10489750000 Hz, which needs more than 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Table, LogLines,
    ::testing::Values(
        LineCase{"2026/12/19 10:05", "TEST 59", "FO-29", 145950000, 435850000, "LSB"},
        LineCase{"2026.12.19 10.05", "JA1ABC", "AO-7", 432150000, 145950000, "CW"},
        LineCase{"2026-12-19 10:05", "JA1ABC  59", "X", 145950000, 435850000, "FM"},
        // Before any satellite: no name, zero centres, no mode.
        LineCase{"2026/12/19 10:05", "JA1ABC 59", "", 0, 0, ""},
        LineCase{"2026/12/19 10:05", "59", "", 0, 0, ""},
        LineCase{"2026/12/19 10:05", "JA1ABC 12", "SO-50", 145850000, 436795000, "FM"},
        LineCase{"2026/12/19 10:05", "ＪＡ１ 59 ありがとう", "ふじ", 145950000, 435850000,
                 "DATA-USB"},
        LineCase{"2026/12/19 10:05", "JA1ABC", "QO-100", 2400250000, 10489750000, "USB"}));

TEST(LogLine, OtherLinesAreNotContacts) {
    LogLine parsed;
    // Each line lacks or breaks one thing: the columns after the text, the month (13), the hour
    // (25), matching date separators, or, in the last one, the text itself, so that FO-29 is all
    // that stands before the frequencies.
    for (const char* line : {"", "checked later", "2026/12/19 10:05", "2026/12/19 10:05 JA1ABC",
                             "2026/13/19 10:05 JA1ABC FO-29 145950000 435850000   LSB",
                             "2026/12/19 25:05 JA1ABC FO-29 145950000 435850000   LSB",
                             "2026/12.19 10:05 JA1ABC FO-29 145950000 435850000   LSB",
                             "2026/12/19 10:05 FO-29 145950000 435850000   LSB"})
        EXPECT_FALSE(ParseLogLine(QString::fromLatin1(line), parsed)) << line;
}

TEST(LocalToUtc, ClockChangesAreReadOnceAndSaid) {
    const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
    // One variable serves all calls on purpose: a call without anything to report has to clear
    // what the call before it left there.
    QString note;
    // An ordinary winter evening, one hour ahead of UTC.
    EXPECT_EQ(LocalToUtc(QDate(2026, 12, 19), QTime(22, 41), berlin, note),
              QDateTime(QDate(2026, 12, 19), QTime(21, 41), QTimeZone::utc()));
    EXPECT_TRUE(note.isEmpty());
    // 02:30 on 29 March 2026 never was: the clocks went from 02:00 to 03:00.
    EXPECT_EQ(LocalToUtc(QDate(2026, 3, 29), QTime(2, 30), berlin, note),
              QDateTime(QDate(2026, 3, 29), QTime(1, 30), QTimeZone::utc()));
    // The skipped time is read with the winter offset of one hour: 02:30 becomes 01:30 UTC, which
    // the clocks in Berlin showed as 03:30, the time the note gives.
    EXPECT_TRUE(note.contains(QLatin1String("skipped"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QLatin1String("03:30"))) << note.toStdString();
    // 02:30 on 25 October 2026 was twice: the first, still in summer time.
    EXPECT_EQ(LocalToUtc(QDate(2026, 10, 25), QTime(2, 30), berlin, note),
              QDateTime(QDate(2026, 10, 25), QTime(0, 30), QTimeZone::utc()));
    // The first 02:30 was two hours ahead of UTC, hence 00:30; the second would have been 01:30
    // UTC.
    EXPECT_TRUE(note.contains(QLatin1String("twice"))) << note.toStdString();
    // An hour later the time is unambiguous again, one hour ahead of UTC, and the "twice" note
    // must be gone.
    EXPECT_EQ(LocalToUtc(QDate(2026, 10, 25), QTime(3, 30), berlin, note),
              QDateTime(QDate(2026, 10, 25), QTime(2, 30), QTimeZone::utc()));
    EXPECT_TRUE(note.isEmpty());
}

struct ToolRun {
    // Stays -1 for a program that did not end normally, so a crash cannot be taken for one of the
    // tool's own exit codes.
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

// The real tool as a portable copy in `folder` (so that it keeps its tracker.xml there), in
// the time zone given.
ToolRun RunTool(const TempFolder& folder, const QStringList& arguments, const char* zone) {
    const QString program = folder.File(QStringLiteral("velmora-tracker"));
    // Copied once per folder, since QFile::copy does not overwrite an existing file.
    if (!QFileInfo::exists(program)) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMORA_TRACKER), program));
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Fixed, so that the tool's output does not vary with the locale of the machine running the
    // tests.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    // Qt gives a meaningful exit code only after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

const QString Fixture = QStringLiteral(LOGBOOK_DATA "/20261219.txt");
const QString SecondFixture = QStringLiteral(LOGBOOK_DATA "/20261221.txt");

TEST(AdifTool, ConvertsDailyLogsInThisMachinesZone) {
    TempFolder folder;
    // This has to run first: it stores the station's locator in the folder, and the conversion
    // below takes MY_GRIDSQUARE from there.
    ASSERT_EQ(RunTool(folder, {"station", "--locator", "PM95vq"}, "Asia/Tokyo").ExitCode, 0);
    const ToolRun run = RunTool(folder, {"adif", Fixture, SecondFixture}, "Asia/Tokyo");
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();

    const AdifRead read = ReadAdif(run.Out);
    ASSERT_TRUE(read.Problem.isEmpty()) << read.Problem.toStdString() << run.Out.constData();
    EXPECT_TRUE(read.HeaderText.contains("Asia/Tokyo (UTC+09:00)")) << read.HeaderText.constData();
    // Five records come from the first file and one from the second, in the order of the
    // arguments, so index 5 is the second file's.
    ASSERT_EQ(read.Records.size(), 6);
    const auto& ssb = read.Records[0];
    EXPECT_EQ(ssb.value("CALL"), QStringLiteral("JA1ABC"));
    EXPECT_EQ(ssb.value("QSO_DATE"), QStringLiteral("20261219"));
    // 22:41 in Tokyo, less nine hours.
    EXPECT_EQ(ssb.value("TIME_ON"), QStringLiteral("134100"));
    EXPECT_EQ(ssb.value("SAT_NAME"), QStringLiteral("FO-29"));
    EXPECT_EQ(ssb.value("FREQ"), QStringLiteral("145.950000"));
    EXPECT_EQ(ssb.value("FREQ_RX"), QStringLiteral("435.850000"));
    EXPECT_EQ(ssb.value("SUBMODE"), QStringLiteral("LSB"));
    EXPECT_EQ(ssb.value("RST_RCVD"), QStringLiteral("57"));
    EXPECT_EQ(ssb.value("GRIDSQUARE"), QStringLiteral("PM95vq"));
    EXPECT_EQ(ssb.value("MY_GRIDSQUARE"), QStringLiteral("PM95vq"));
    EXPECT_EQ(ssb.value("COMMENT"), QStringLiteral("TNX"));
    // After local midnight, still the evening before in UTC.
    EXPECT_EQ(read.Records[2].value("CALL"), QStringLiteral("JR1XYZ"));
    EXPECT_EQ(read.Records[2].value("QSO_DATE"), QStringLiteral("20261219"));
    // 00:30 on the 20th in Tokyo is 15:30 UTC on the 19th.
    EXPECT_EQ(read.Records[2].value("TIME_ON"), QStringLiteral("153000"));
    EXPECT_EQ(read.Records[2].value("SAT_NAME"), QStringLiteral("ARISS"));
    // No call sign first: the record keeps an empty CALL and the line is named.
    EXPECT_EQ(read.Records[3].value("CALL", QStringLiteral("missing")), QString());
    EXPECT_EQ(read.Records[3].value("COMMENT"), QStringLiteral("JH1QRZ"));
    // Remarks go to standard error with the file's name and line number, so standard output holds
    // nothing but ADIF.
    EXPECT_TRUE(run.Err.contains(QLatin1String("20261219.txt:4: the first word \"59\" is not a "
                                               "call sign")))
        << run.Err.toStdString();
    // Before any satellite: no name, no bands.
    EXPECT_FALSE(read.Records[4].contains("SAT_NAME"));
    EXPECT_FALSE(read.Records[4].contains("FREQ"));
    // A line that is no contact is reported and passed over; the exit code above is still 0.
    EXPECT_TRUE(run.Err.contains(QLatin1String("20261219.txt:6: not a contact line")))
        << run.Err.toStdString();
    // Another locale's separators.
    EXPECT_EQ(read.Records[5].value("SAT_NAME"), QStringLiteral("AO-7"));
    // 21:15 in Tokyo, less nine hours.
    EXPECT_EQ(read.Records[5].value("TIME_ON"), QStringLiteral("121500"));
    EXPECT_EQ(read.Records[5].value("SAT_MODE"), QStringLiteral("U/V"));
    EXPECT_TRUE(run.Err.contains(QLatin1String("6 contact(s) from 2 file(s)")))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(QLatin1String("Asia/Tokyo (UTC+09:00)"))) << run.Err.toStdString();

    // The same log read where it was UTC-5: another day.
    const ToolRun york = RunTool(folder, {"adif", Fixture}, "America/New_York");
    const AdifRead inYork = ReadAdif(york.Out);
    ASSERT_EQ(inYork.Records.size(), 5) << york.Err.toStdString();
    EXPECT_EQ(inYork.Records[1].value("QSO_DATE"), QStringLiteral("20261220"));
    // 23:58 on the 19th in New York plus five hours is 04:58 on the 20th; read as Tokyo time the
    // same line would be 14:58 UTC on the 19th.
    EXPECT_EQ(inYork.Records[1].value("TIME_ON"), QStringLiteral("045800"));
    EXPECT_TRUE(inYork.HeaderText.contains("America/New_York (UTC-05:00, UTC-04:00 in summer"))
        << inYork.HeaderText.constData();
}

TEST(AdifTool, BadArgumentsAndUnreadableLogsWriteNothing) {
    TempFolder folder;
    const ToolRun none = RunTool(folder, {"adif"}, "UTC");
    // Exit code 2 stands for a wrong command line, 1 for a log that cannot be read.
    EXPECT_EQ(none.ExitCode, 2);
    EXPECT_TRUE(none.Out.isEmpty());
    const ToolRun option = RunTool(folder, {"adif", "--output", "x.adi", Fixture}, "UTC");
    EXPECT_EQ(option.ExitCode, 2);
    EXPECT_TRUE(option.Err.contains(QLatin1String("unknown option \"--output\"")));
    // The readable log comes first on purpose: its records must not be written before the missing
    // one is noticed, or the empty output checked below would not hold.
    const ToolRun missing =
        RunTool(folder, {"adif", Fixture, folder.File(QStringLiteral("19990101.txt"))}, "UTC");
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_TRUE(missing.Out.isEmpty());
    EXPECT_TRUE(missing.Err.contains(QLatin1String("19990101.txt"))) << missing.Err.toStdString();
    const ToolRun help = RunTool(folder, {"adif", "--help"}, "UTC");
    EXPECT_EQ(help.ExitCode, 0);
    // Help that was asked for goes to standard output with exit code 0, unlike the complaints
    // above.
    EXPECT_TRUE(help.Out.startsWith("Usage: velmora-tracker adif FILE..."));
}

} // namespace
