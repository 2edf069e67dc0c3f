// The window's contacts in velmora.adi beside the daily log: the frequencies the radios were
// tuned to while CAT runs (the text log keeps the centres), the saved station's locator, a
// contact without a call sign said once, and a file that cannot be written said once and
// caught up later.
#include "TuningFixture.h"

#include "AdifReader.h"
#include "ContactLog.h"
#include "StationPosition.h"
#include "TrackerSettings.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

using radiosim::Model;
using radiosim::Vfo;

// The tests log through the window's own edit field and button, then read velmora.adi back with
// AdifReader. They do so without waiting, so a contact has to be on disk when the click returns.
class AdifLog : public TuningTest {
protected:
    // Reads the file anew at each call, so call it after the contacts are logged. A file the
    // reader objects to fails the test, but the records are still returned.
    AdifRead Adif() const {
        const AdifRead read = ReadAdif(Folder.Read(QStringLiteral("velmora.adi")));
        EXPECT_TRUE(read.Problem.isEmpty()) << read.Problem.toStdString();
        return read;
    }
    static void Log(TMain& main, const QString& text) {
        Edit(main, "edtQso")->setText(text);
        Button(main, "btnWrite")->click();
    }
    // The settings object is gone at the end of the statement; the station reaches the window
    // through tracker.xml. Call it before MakeMain.
    void SaveStation(const char* position) const {
        TrackerSettings(Folder.File(QStringLiteral("tracker.xml")))
            .SetStation(ParseStationPosition(QString::fromLatin1(position)));
    }
};

TEST_F(AdifLog, WithoutCatTheRecordHasTheCentresAndBothFilesAreWritten) {
    SaveStation("PM95vq");
    auto main = MakeMain();
    EXPECT_EQ(main->AdifFilePath(), Folder.File(QStringLiteral("velmora.adi")));
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    // TIME_ON has whole seconds. A contact at 12:00:00.7 is written as 12:00:00, which would fall
    // before a start taken at 12:00:00.5, hence the second taken off.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    Log(*main, QStringLiteral("JA1ABC 59 57 QM05 TNX"));
    const QDateTime after = QDateTime::currentDateTimeUtc();

    ASSERT_EQ(main->LogLines().size(), 1);
    // Compares the end of the line, so that the time in front does not matter.
    EXPECT_TRUE(main->LogLines()[0].endsWith(
        QStringLiteral(" JA1ABC 59 57 QM05 TNX FO-29 145950000 435850000   LSB")));
    EXPECT_EQ(Folder.Read(QFileInfo(main->LogFilePath()).fileName()),
              EncodeLogText(main->LogLines()));

    const AdifRead adif = Adif();
    ASSERT_EQ(adif.Records.size(), 1);
    const auto& r = adif.Records[0];
    // The typed words are dealt out in order: call sign, report sent, report received, locator,
    // and the rest as the comment.
    EXPECT_EQ(r.value("CALL"), QStringLiteral("JA1ABC"));
    EXPECT_EQ(r.value("PROP_MODE"), QStringLiteral("SAT"));
    EXPECT_EQ(r.value("SAT_NAME"), QStringLiteral("FO-29"));
    EXPECT_EQ(r.value("SAT_MODE"), QStringLiteral("V/U"));
    // The log line's hertz become megahertz with six decimals: 145950000 gives 145.950000.
    EXPECT_EQ(r.value("FREQ"), QStringLiteral("145.950000"));
    EXPECT_EQ(r.value("FREQ_RX"), QStringLiteral("435.850000"));
    // The log line's single word LSB becomes two fields here, the mode SSB and the submode LSB.
    EXPECT_EQ(r.value("MODE"), QStringLiteral("SSB"));
    EXPECT_EQ(r.value("SUBMODE"), QStringLiteral("LSB"));
    EXPECT_EQ(r.value("RST_SENT"), QStringLiteral("59"));
    EXPECT_EQ(r.value("RST_RCVD"), QStringLiteral("57"));
    EXPECT_EQ(r.value("GRIDSQUARE"), QStringLiteral("QM05"));
    EXPECT_EQ(r.value("MY_GRIDSQUARE"), QStringLiteral("PM95vq"));
    EXPECT_EQ(r.value("COMMENT"), QStringLiteral("TNX"));
    const QDateTime on = QDateTime::fromString(r.value("QSO_DATE") + r.value("TIME_ON"),
                                               QStringLiteral("yyyyMMddHHmmss"));
    // fromString gives a local time. Date and time are taken over unchanged and labelled UTC;
    // comparing without this would be off by the machine's time zone.
    const QDateTime onUtc(on.date(), on.time(), QTimeZone::utc());
    EXPECT_TRUE(onUtc >= before && onUtc <= after)
        << r.value("QSO_DATE") << " " << r.value("TIME_ON");
    EXPECT_TRUE(Messages.Messages().isEmpty());
}

TEST_F(AdifLog, WhileCatRunsTheRecordHasTheFrequenciesTuned) {
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("-4500"));
    ClickCat(*main);
    ASSERT_TRUE(main->Running()) << ErrorTexts().join("\n");
    // The operator tunes the uplink; the tick carries it to the downlink.
    // (CAT On's own first tick may still be on its way: tick until one has read the new dial.)
    radio->SetDial(Vfo::SatTx, 145930000);
    ASSERT_TRUE(WaitUntil([&] {
        // The order matters: the tick starts the exchange with the radio, WaitForRadios lets it
        // finish, and only then is the state worth reading.
        main->ClockTick();
        main->WaitForRadios();
        return radio->State().SatRx.Freq == 435874350u;
    })) << radio->State().SatRx.Freq;
    Log(*main, QStringLiteral("JR1XYZ 55"));

    // The same contact in the text log still has the centres, unlike the record checked next.
    EXPECT_TRUE(main->LogLines()[0].endsWith(QStringLiteral(" FO-29 145950000 435850000   LSB")));
    const AdifRead adif = Adif();
    ASSERT_EQ(adif.Records.size(), 1);
    EXPECT_EQ(adif.Records[0].value("FREQ"), QStringLiteral("145.930000"));
    EXPECT_EQ(adif.Records[0].value("FREQ_RX"), QStringLiteral("435.874350"));
    // No station saved: no MY_GRIDSQUARE.
    EXPECT_FALSE(adif.Records[0].contains("MY_GRIDSQUARE"));
    ClickCat(*main);
}

TEST_F(AdifLog, NoCallSignFirstIsSaidOnceARunAndTheHeaderOnceAFile) {
    // Each round makes a new window on the same folder, so the message may come once more while
    // the file is continued.
    for (int run = 0; run < 2; ++run) {
        auto main = MakeMain();
        Track(*main, QStringLiteral("SO-50"), QStringLiteral("0"));
        // Clears what starting and tracking may have reported, so that the count below covers the
        // three contacts alone.
        Messages.Clear();
        Log(*main, QStringLiteral("59 JA1ABC"));
        // Also without a call sign, but the run has had its message. The next one starts with a
        // digit like "59" and must still pass as a call sign.
        Log(*main, QStringLiteral("CQ"));
        Log(*main, QStringLiteral("7K1XYZ"));
        const QList<MessageRequest> said = Messages.Messages();
        ASSERT_EQ(said.size(), 1) << "run " << run;
        EXPECT_EQ(said[0].Icon, MsgIcon::Information);
        EXPECT_TRUE(said[0].Text.contains(QLatin1String("\"59 JA1ABC\"")) &&
                    said[0].Text.contains(QLatin1String("first word \"59\"")) &&
                    said[0].Text.contains(QDir::toNativeSeparators(main->AdifFilePath())))
            << said[0].Text;
    }
    const QByteArray bytes = Folder.Read(QStringLiteral("velmora.adi"));
    // The second run finds the file already there and adds its records without a second header.
    EXPECT_EQ(bytes.count("<EOH>"), 1);
    const AdifRead adif = Adif();
    // Two runs of three contacts; records 0 to 2 are from the first run. Contacts without a call
    // sign are recorded too.
    ASSERT_EQ(adif.Records.size(), 6);
    // The default "missing" tells an absent field from an empty one: CALL has to be there with
    // nothing in it.
    EXPECT_EQ(adif.Records[0].value("CALL", QStringLiteral("missing")), QString());
    EXPECT_EQ(adif.Records[0].value("RST_SENT"), QStringLiteral("59"));
    EXPECT_EQ(adif.Records[0].value("COMMENT"), QStringLiteral("JA1ABC"));
    EXPECT_EQ(adif.Records[2].value("CALL"), QStringLiteral("7K1XYZ"));
    EXPECT_EQ(adif.Records[2].value("MODE"), QStringLiteral("FM"));
}

TEST_F(AdifLog, FileThatCannotBeWrittenIsSaidOnceAndCaughtUpWithTheNextContact) {
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    // A directory in the file's place makes opening it for writing fail whatever rights the user
    // has. It must be made before the first contact, as mkdir fails if the file exists.
    ASSERT_TRUE(QDir().mkdir(main->AdifFilePath()));
    Messages.Clear();
    Log(*main, QStringLiteral("JA1ABC"));
    Log(*main, QStringLiteral("JR1XYZ"));
    // Two contacts failed to reach the file, yet there is one warning.
    ASSERT_EQ(Messages.Messages().size(), 1);
    EXPECT_EQ(Messages.Messages()[0].Icon, MsgIcon::Warning);
    EXPECT_TRUE(Messages.Messages()[0].Text.contains(
        QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(main->AdifFilePath()))))
        << Messages.Messages()[0].Text;
    // The text log did not wait for it.
    EXPECT_EQ(Folder.Read(QFileInfo(main->LogFilePath()).fileName()),
              EncodeLogText(main->LogLines()));

    // rmdir removes an empty directory alone, so this also shows that nothing was put inside.
    ASSERT_TRUE(QDir().rmdir(main->AdifFilePath()));
    Log(*main, QStringLiteral("7K1ABC"));
    // Still the one warning from before: catching up is not announced.
    EXPECT_EQ(Messages.Messages().size(), 1);
    const AdifRead adif = Adif();
    // The two contacts held back come first and the new one last, so the order of logging is kept.
    ASSERT_EQ(adif.Records.size(), 3);
    EXPECT_EQ(adif.Records[0].value("CALL"), QStringLiteral("JA1ABC"));
    EXPECT_EQ(adif.Records[2].value("CALL"), QStringLiteral("7K1ABC"));
}

} // namespace
