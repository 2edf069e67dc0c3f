// A contact as an ADIF record: the fields LoTW matches on, the bands and satellite mode of
// both links, the time in UTC, and lengths that count UTF-8 bytes.
#include "AdifRecord.h"
#include "AdifBands.h"
#include "AdifReader.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// Builds contacts, turns them into ADIF fields and bytes, and compares these with texts written
// out by hand. Fo29 gives a complete contact of which a test changes what it is about; the
// contact's text goes through ParseContactText, and AdifFieldsOf joins the result with the
// contact's other data. FieldsOf then serves tests that look at single values, AdifRecordBytes
// those that look at the exact bytes. Two tests read the bytes back with ReadAdif, so writer and
// reader must agree. Times carry a named zone, so the results do not depend on the machine's own.
QDateTime Tokyo(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("Asia/Tokyo")));
}

// 10:05 in Tokyo is 01:05 UTC on the same day. The uplink lies in 2m and the downlink in 70cm, so
// an unchanged contact gives SAT_MODE V/U.
SatelliteContact Fo29(const QString& text) {
    SatelliteContact c;
    c.When = Tokyo(2026, 12, 19, 10, 5);
    c.Text = text;
    c.Satellite = QStringLiteral("FO-29");
    c.UplinkHz = 145930000;
    c.DownlinkHz = 435874350;
    c.UplinkMode = QStringLiteral("LSB");
    c.MyLocator = QStringLiteral("PM95vq");
    return c;
}

// The map loses the order of the fields, which the tests on whole records check instead. A field
// that is absent reads as an empty string through value(), the same as one with an empty value.
QMap<QString, QString> FieldsOf(const SatelliteContact& contact) {
    QMap<QString, QString> map;
    for (const AdifField& f : AdifFieldsOf(contact, ParseContactText(contact.Text)))
        map.insert(f.Name, f.Value);
    return map;
}

TEST(AdifRecord, WholeRecordOfATunedContact) {
    const SatelliteContact c = Fo29(QStringLiteral("JA1ABC 59 57 QM05 TNX"));
    // The text is used up word by word: JA1ABC is the call, 59 the report sent, 57 the one
    // received, QM05 the locator, and TNX remains as the comment. LSB is written as a submode of
    // SSB.
    EXPECT_EQ(AdifRecordBytes(AdifFieldsOf(c, ParseContactText(c.Text))),
              QByteArray("<CALL:6>JA1ABC <QSO_DATE:8>20261219 <TIME_ON:6>010500 "
                         "<PROP_MODE:3>SAT <SAT_NAME:5>FO-29 <SAT_MODE:3>V/U <BAND:2>2m "
                         "<FREQ:10>145.930000 <BAND_RX:4>70cm <FREQ_RX:10>435.874350 "
                         "<MODE:3>SSB <SUBMODE:3>LSB <RST_SENT:2>59 <RST_RCVD:2>57 "
                         "<GRIDSQUARE:4>QM05 <MY_GRIDSQUARE:6>PM95vq <COMMENT:3>TNX <EOR>\r\n"));
}

TEST(AdifRecord, WithoutACallSignOrASatelliteTheRecordKeepsAnEmptyCall) {
    SatelliteContact c;
    c.When = QDateTime(QDate(2026, 12, 19), QTime(1, 5, 9), QTimeZone::utc());
    c.Text = QStringLiteral("CQ 59");
    // "CQ" is no call sign, so it moves to the comment and CALL is written with length 0. CALL is
    // the exception: satellite, bands, frequencies and mode have no value here and are left out
    // altogether.
    EXPECT_EQ(AdifRecordBytes(AdifFieldsOf(c, ParseContactText(c.Text))),
              QByteArray("<CALL:0> <QSO_DATE:8>20261219 <TIME_ON:6>010509 <PROP_MODE:3>SAT "
                         "<RST_SENT:2>59 <COMMENT:2>CQ <EOR>\r\n"));
}

struct LinkCase {
    const char* Satellite;
    int64_t UplinkHz;
    int64_t DownlinkHz;
    const char* Mode;
    // Expected:
    const char* SatName;
    // An empty expected string here and in the fields below means that the field is absent or
    // empty.
    const char* SatMode;
    const char* Band;
    const char* BandRx;
    const char* AdifMode;
    const char* Submode;
};

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, GiveNameBandsAndModes) {
    const LinkCase& l = GetParam();
    SatelliteContact c = Fo29(QStringLiteral("JA1ABC"));
    c.Satellite = QString::fromUtf8(l.Satellite);
    c.UplinkHz = l.UplinkHz;
    c.DownlinkHz = l.DownlinkHz;
    c.UplinkMode = QString::fromLatin1(l.Mode);
    const QMap<QString, QString> f = FieldsOf(c);
    EXPECT_EQ(f.value("SAT_NAME").toStdString(), l.SatName);
    EXPECT_EQ(f.value("SAT_MODE").toStdString(), l.SatMode);
    EXPECT_EQ(f.value("BAND").toStdString(), l.Band);
    EXPECT_EQ(f.value("BAND_RX").toStdString(), l.BandRx);
    EXPECT_EQ(f.value("MODE").toStdString(), l.AdifMode);
    EXPECT_EQ(f.value("SUBMODE").toStdString(), l.Submode);
    EXPECT_EQ(f.value("PROP_MODE"), QStringLiteral("SAT"));
    // Computed with the same function the code under test may use, so this checks that each link
    // reaches its own field; the format itself is pinned by the AdifBands test.
    EXPECT_EQ(f.value("FREQ"), MegahertzText(l.UplinkHz));
    EXPECT_EQ(f.value("FREQ_RX"), MegahertzText(l.DownlinkHz));
}

// SAT_MODE is the uplink's letter, then the downlink's: 21.26 MHz up and 29.41 MHz down give H/A.
// If either side has no letter the whole field goes, but each band is still judged by itself: 150
// MHz up gives no BAND while 435 MHz down keeps BAND_RX 70cm. DATA gives neither MODE nor SUBMODE.
INSTANTIATE_TEST_SUITE_P(
    Table, Links,
    ::testing::Values(
        LinkCase{"FO-29", 145950000, 435850000, "LSB", "FO-29", "V/U", "2m", "70cm", "SSB", "LSB"},
        LinkCase{"RS-44", 145965000, 435640000, "USB", "RS-44", "V/U", "2m", "70cm", "SSB", "USB"},
        // Mode B; the name some trackers give it is LoTW's AO-7.
        LinkCase{"AO-07", 432150000, 145950000, "CW", "AO-7", "U/V", "70cm", "2m", "CW", ""},
        // LoTW knows the station on the ISS as ARISS, whatever the letter case.
        LinkCase{"ISS", 145990000, 437800000, "FM", "ARISS", "V/U", "2m", "70cm", "FM", ""},
        LinkCase{"iss (zarya)", 145990000, 437800000, "FM-N", "ARISS", "V/U", "2m", "70cm", "FM",
                 ""},
        // QO-100 on the air: 13 cm up, 3 cm down; as tuned through converters, their bands.
        LinkCase{"QO-100", 2400250000, 10489750000, "USB", "QO-100", "S/X", "13cm", "3cm", "SSB",
                 "USB"},
        LinkCase{"QO-100", 144250000, 739750000, "USB", "QO-100", "", "2m", "", "SSB", "USB"},
        LinkCase{"AO-92", 1267350000, 145880000, "FM", "AO-92", "L/V", "23cm", "2m", "FM", ""},
        LinkCase{"RS-12", 21260000, 29410000, "CW-R", "RS-12", "H/A", "15m", "10m", "CW", ""},
        // Band edges belong to the band; a band without a satellite letter gives no SAT_MODE.
        LinkCase{"EDGE", 144000000, 148000000, "AM", "EDGE", "V/V", "2m", "2m", "AM", ""},
        LinkCase{"SIX", 50200000, 435000000, "DATA", "SIX", "", "6m", "70cm", "", ""},
        LinkCase{"OFFBAND", 150000000, 435000000, "USB", "OFFBAND", "", "", "70cm", "SSB", "USB"}));

TEST(AdifRecord, QsoDateAndTimeAreUtcAcrossLocalMidnight) {
    struct {
        QDateTime When;
        const char* Date;
        const char* Time;
    } cases[] = {
        // Half past midnight in Tokyo is the afternoon before in UTC.
        {Tokyo(2026, 12, 20, 0, 30), "20261219", "153000"},
        {Tokyo(2027, 1, 1, 8, 59), "20261231", "235900"},
        {Tokyo(2027, 1, 1, 9, 0), "20270101", "000000"},
        // New Year's Eve in New York is already the new year.
        {QDateTime(QDate(2026, 12, 31), QTime(23, 30, 15),
                   QTimeZone(QByteArrayLiteral("America/New_York"))),
         "20270101", "043015"},
    };
    // The date has to be taken after the conversion, together with the time. 08:59 in Tokyo less
    // nine hours is 23:59 of the day before, and one minute later both roll over; 23:30:15 in New
    // York plus five hours is 04:30:15 of the next day.
    for (const auto& c : cases) {
        SatelliteContact contact = Fo29(QStringLiteral("JA1ABC"));
        contact.When = c.When;
        const QMap<QString, QString> f = FieldsOf(contact);
        EXPECT_EQ(f.value("QSO_DATE").toStdString(), c.Date) << c.When.toString().toStdString();
        EXPECT_EQ(f.value("TIME_ON").toStdString(), c.Time) << c.When.toString().toStdString();
    }
}

TEST(AdifRecord, LengthsCountUtf8BytesAndValuesStayOnOneLine) {
    // The comment is 15 bytes of kana plus the 9 bytes of " <EOR> 73", which makes 24.
    SatelliteContact c = Fo29(QStringLiteral("JA1ABC ありがとう <EOR> 73"));
    c.Satellite = QStringLiteral("ふじ\n3号");
    const QByteArray record = AdifRecordBytes(AdifFieldsOf(c, ParseContactText(c.Text)));
    // Five characters, fifteen bytes; "<" and ">" in a value are data, not tags.
    EXPECT_TRUE(record.contains("<COMMENT:24>\xE3\x81\x82")) << record.constData();
    // The line break in the name has become a blank: 6 bytes for two kana, 1 for the blank, 1 for
    // the digit and 3 for the last character make 11.
    EXPECT_TRUE(record.contains("<SAT_NAME:11>\xE3\x81\xB5\xE3\x81\x98 3")) << record.constData();
    // The one line end is the record's own, after its closing <EOR>.
    EXPECT_EQ(record.count('\n'), 1);
    const AdifRead read = ReadAdif(AdifHeaderBytes(c.When) + record);
    ASSERT_TRUE(read.Problem.isEmpty()) << read.Problem.toStdString();
    ASSERT_EQ(read.Records.size(), 1);
    // A reader that looked for the first <EOR> instead of counting bytes would end the record
    // inside this comment.
    EXPECT_EQ(read.Records[0].value("COMMENT"), QStringLiteral("ありがとう <EOR> 73"));
    EXPECT_EQ(read.Records[0].value("SAT_NAME"), QStringLiteral("ふじ 3号"));
}

TEST(AdifRecord, TenCharacterLocatorsSpillIntoTheExtensionFields) {
    // Eight characters stay in the main field and the last two go to the extension: JN58TD25XA is
    // brought to regular case and split into JN58td25 and xa.
    SatelliteContact c = Fo29(QStringLiteral("JA1ABC JN58TD25XA"));
    c.MyLocator = QStringLiteral("PM95vq12ab");
    const QMap<QString, QString> f = FieldsOf(c);
    EXPECT_EQ(f.value("GRIDSQUARE"), QStringLiteral("JN58td25"));
    EXPECT_EQ(f.value("GRIDSQUARE_EXT"), QStringLiteral("xa"));
    EXPECT_EQ(f.value("MY_GRIDSQUARE"), QStringLiteral("PM95vq12"));
    EXPECT_EQ(f.value("MY_GRIDSQUARE_EXT"), QStringLiteral("ab"));
    c.MyLocator.clear();
    // Without a locator of one's own the field is left out, not written empty.
    EXPECT_FALSE(FieldsOf(c).contains("MY_GRIDSQUARE"));
}

TEST(AdifRecord, HeaderIsFreeTextThenTheProgramsFields) {
    const QByteArray header =
        AdifHeaderBytes(Tokyo(2026, 12, 19, 10, 5), {QStringLiteral("From <old> logs\nof 2026")});
    // An ADIF file that begins with "<" has no header, so free text must come first.
    EXPECT_FALSE(header.startsWith('<'));
    const AdifRead read = ReadAdif(header);
    ASSERT_TRUE(read.Problem.isEmpty()) << read.Problem.toStdString() << header.constData();
    // "<" becomes "(" so that the free text cannot open a tag; ">" alone is harmless and stays.
    // The line break inside the note becomes a blank, which keeps the note on one line.
    EXPECT_EQ(read.HeaderText, "Velmora satellite contacts, ADIF 3.1.4; dates and times in UTC.\r\n"
                               "From (old> logs of 2026\r\n");
    EXPECT_EQ(read.Header.value("ADIF_VER"), QStringLiteral("3.1.4"));
    EXPECT_EQ(read.Header.value("PROGRAMID"), QStringLiteral("Velmora"));
    // Only its presence is checked, so the test need not change with each version.
    EXPECT_FALSE(read.Header.value("PROGRAMVERSION").isEmpty());
    EXPECT_EQ(read.Header.value("CREATED_TIMESTAMP"), QStringLiteral("20261219 010500"));
    EXPECT_TRUE(read.Records.isEmpty());
}

TEST(AdifBands, MegahertzHaveSixDecimals) {
    EXPECT_EQ(MegahertzText(145950000), QStringLiteral("145.950000"));
    // This frequency does not fit in 32 bits, and its last 10 Hz must survive as .000010.
    EXPECT_EQ(MegahertzText(10489750010), QStringLiteral("10489.750010"));
    EXPECT_EQ(MegahertzText(1), QStringLiteral("0.000001"));
    // No frequency gives no band. The two calls below sit 1 Hz to either side of 450 MHz, the
    // upper edge of 70cm.
    EXPECT_EQ(AdifBandOf(0), QString());
    EXPECT_EQ(AdifBandOf(449999999), QStringLiteral("70cm"));
    EXPECT_EQ(AdifBandOf(450000001), QString());
}

} // namespace
