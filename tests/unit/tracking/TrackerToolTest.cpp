// velmora-tracker's parts: the fly-by's range rate, the .reg writer keeping everything else in
// the file, the range rate in the user's format, and the command line.

#include "Errors.h"
#include "FlyBy.h"
#include "RegFileWriter.h"
#include "RegistryKey.h"
#include "TempFolder.h"
#include "TrackerArguments.h"
#include "TrackingFiles.h"
#include "TrackingValues.h"

#include <QStringEncoder>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// ---- Fly-by ----

TEST(FlyBy, RangeRateIsTheRateOfTheDistance) {
    // Checked against the distance itself, differentiated numerically.
    const double closest = 800, speed = 7.4;
    // A straight fly-by: the distance is the hypotenuse of the closest distance and the way
    // covered since closest approach, in km, with t in seconds and negative before it.
    auto distanceKm = [&](double t) { return std::hypot(closest, speed * t); };
    for (double t : {-300.0, -45.5, -1.0, 0.0, 2.0, 120.0, 299.0}) {
        // Central difference over 2 ms. The factor 1000 turns km/s into the m/s that
        // FlyByRangeRate returns. At t = 0 both distances are equal by symmetry, so the expected
        // rate is 0.
        const double h = 1e-3;
        const double expected = (distanceKm(t + h) - distanceKm(t - h)) / (2 * h) * 1000;
        EXPECT_NEAR(FlyByRangeRate(closest, speed, t), expected, 1e-3) << "t=" << t;
    }
}

TEST(FlyBy, PassApproachesThenRecedesNeverFasterThanTheSatellite) {
    // The second pass comes within 1 km, so its rate swings from nearly -7400 to nearly +7400 m/s
    // within a few samples, which tries the strict limits below hardest. The third has an odd
    // duration.
    for (const FlyByPass pass :
         {FlyByPass{800, 7.4, 600}, FlyByPass{1, 7.4, 600}, FlyByPass{2000, 3, 601}}) {
        // SpeedKms is in km/s and the rates are in m/s, so the bound has to be scaled before the
        // two are compared.
        const double speed = pass.SpeedKms * 1000;
        // Starting at the lower bound makes the rise check hold for the first sample too: it must
        // already be above -speed.
        double previous = -speed;
        for (int k = 0; k < pass.SampleCount(); ++k) {
            const double t = pass.SecondsFromClosest(k);
            const double rate = pass.RangeRate(k);
            EXPECT_LT(std::abs(rate), speed) << "t=" << t;
            EXPECT_GT(rate, previous) << "t=" << t; // rises through the whole pass
            // Negative means approaching. At t = 0 both sides are false, so a rate of exactly 0
            // passes there.
            EXPECT_EQ(rate < 0, t < 0) << "t=" << t;
            // The sample as far from the other end has the opposite rate, because the pass is
            // symmetric about closest approach. The tolerance leaves room for rounding.
            EXPECT_NEAR(rate, -pass.RangeRate(pass.SampleCount() - 1 - k), 1e-9);
            previous = rate;
        }
    }
    // Both ends of the pass are sampled, so 600 s give 601 samples, and index 300, the middle one,
    // falls exactly on closest approach, where the rate is 0.
    const FlyByPass even{800, 7.4, 600};
    EXPECT_EQ(even.SampleCount(), 601);
    EXPECT_EQ(even.SecondsFromClosest(300), 0);
    EXPECT_EQ(even.RangeRate(300), 0);
}

// ---- Range-rate text ----

TEST(RangeRateText, UserSeparatorMillimetresNoNegativeZero) {
    const DecimalSeparatorScope comma{QLatin1Char(',')};
    // The text is rounded to three decimals and then loses its trailing zeros: 136.87749 gives
    // "136,877", and 7399.9999 rounds up to a bare "7400". -0.0004 rounds to zero and must lose
    // its sign as well, or it would read "-0".
    const struct {
        double Rate;
        const char* Text;
    } cases[] = {
        {-4500.5, "-4500,5"}, {-4500, "-4500"}, {136.87749, "136,877"},
        {-0.0004, "0"},       {0.0, "0"},       {7399.9999, "7400"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RangeRateText(c.Rate), QString::fromLatin1(c.Text)) << c.Rate;
}

// ---- The .reg writer ----

const QByteArray RichFile =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; exported from a Wine prefix\r\n"
    "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n"
    "@=\"default\"\r\n"
    "\"Satellite\"=\"AO-7\"\r\n"
    "\"Observer\"=\"JA1 \\\"home\\\" C:\\\\calsat\"\r\n"
    "\"Window\"=dword:0000012c\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\CALSAT32\\Paths]\r\n"
    "\"Data\"=hex(2):25,00,41,00,50,00,50,00,44,00,41,00,54,00,41,00,25,00,5c,00,63,00,\\\r\n"
    "  61,00,6c,00,00,00\r\n"
    "\"Wine\"=str(2):\"%HOME%\\\\x\"\r\n"
    "\"List\"=hex(7):41,00,00,00,42,00,00,00,00,00\r\n"
    "\"Blob\"=hex:00,ff\r\n"
    "\"Big\"=hex(b):01,00,00,00,00,00,00,00\r\n"
    "\"Nothing\"=hex(0):\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Empty]\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Kept]\r\n"
    "\"Text\"=\"日本語\"\r\n";

// Gives the encoding in which regedit exports version 5 files. QStringEncoder writes no byte-order
// mark unless asked to, so FF FE is put in front by hand.
QByteArray Utf16LeWithBom(const QByteArray& utf8) {
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(QString::fromUtf8(utf8)));
}

// Uses EXPECT throughout, so one run reports each field that differs, labelled with the value's
// name.
void ExpectSameValue(const RegValue& expected, const RegValue& actual) {
    EXPECT_EQ(actual.Name, expected.Name);
    EXPECT_EQ(actual.Type, expected.Type) << expected.Name.toStdString();
    EXPECT_EQ(actual.Form, expected.Form) << expected.Name.toStdString();
    EXPECT_EQ(actual.Data, expected.Data) << expected.Name.toStdString();
}

// Compares position by position, so a changed order counts as a difference. The sizes are asserted
// first because the loop uses one index for both lists; a failed ASSERT leaves only this helper,
// and the calling test goes on.
void ExpectSameValues(const RegFileKey& expected, const RegFileKey& actual) {
    ASSERT_EQ(actual.Values.size(), expected.Values.size()) << actual.Path.toStdString();
    for (int i = 0; i < expected.Values.size(); ++i)
        ExpectSameValue(expected.Values.at(i), actual.Values.at(i));
}

class RegWriterTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Must stay declared after folder: members are initialised in order of declaration, and this
    // one calls folder.File().
    const QString file = folder.File(QStringLiteral("reg/HKEY_CURRENT_USER.reg"));
};

TEST_F(RegWriterTest, KeepsEveryOtherKeyAndValueOfARegeditFile) {
    // The file goes in as UTF-16, while the expected document below is parsed from the same text
    // in UTF-8. Equal results therefore show that the encoding is recognised and that text such as
    // the Japanese value survives it.
    folder.Write(QStringLiteral("reg/HKEY_CURRENT_USER.reg"), Utf16LeWithBom(RichFile));
    WriteStringValues(file, QStringLiteral("Software\\CALSAT32"),
                      {{QStringLiteral("Satellite"), QStringLiteral("FO-29")},
                       {QStringLiteral("RangeRate"), QStringLiteral("-4500,5")}});

    const QByteArray written = folder.Read(QStringLiteral("reg/HKEY_CURRENT_USER.reg"));
    // Compared as raw bytes, so this also shows that the output has no byte-order mark and that
    // its header is not in UTF-16.
    EXPECT_TRUE(written.startsWith("Windows Registry Editor Version 5.00\r\n"));
    // Splitting at the line feed leaves the carriage return on each line, so 81 bytes stand for 80
    // characters of text.
    for (const QByteArray& line : written.split('\n'))
        EXPECT_LE(line.size(), 81) << line.constData(); // regedit's line width

    const RegDocument before = RegDocument::Parse(RichFile, file);
    const RegDocument after = RegDocument::Parse(written, file);
    // Guards the shared index below, and shows that the writer used the existing CALSAT32 key
    // instead of adding a second one.
    ASSERT_EQ(after.Keys().size(), before.Keys().size());
    for (int k = 0; k < before.Keys().size(); ++k) {
        const RegFileKey& expectedKey = before.Keys().at(k);
        EXPECT_EQ(after.Keys().at(k).Path, expectedKey.Path);
        if (k == 0)
            continue; // CALSAT32's own key, below
        ExpectSameValues(expectedKey, after.Keys().at(k));
    }
    // The published values: "Satellite" replaced where it stood, "RangeRate" added at the end.
    QStringList names;
    for (const RegValue& v : after.Keys().at(0).Values)
        names << v.Name;
    // The "@" line, a key's default value, is parsed as a value with an empty name, hence the
    // first entry.
    EXPECT_EQ(names, (QStringList{"", "Satellite", "Observer", "Window", "RangeRate"}));
    const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\CALSAT32");
    EXPECT_EQ(after.FindValue(key, QStringLiteral("Satellite"))->Text(), QStringLiteral("FO-29"));
    EXPECT_EQ(after.FindValue(key, QStringLiteral("RangeRate"))->Text(), QStringLiteral("-4500,5"));
    EXPECT_EQ(after.FindValue(key, QStringLiteral("Observer"))->Text(),
              QStringLiteral("JA1 \"home\" C:\\calsat"));
    EXPECT_EQ(after.FindValue(key, QString())->Text(), QStringLiteral("default"));
    // The same indices fit both documents because "Satellite" keeps position 1 and "RangeRate"
    // comes after the old values.
    for (int i : {0, 2, 3}) // default, Observer, Window
        ExpectSameValue(before.Keys().at(0).Values.at(i), after.Keys().at(0).Values.at(i));
}

TEST_F(RegWriterTest, RegeditFourStringsKeepTheirTextInVersionFive) {
    // In REGEDIT4 files hex(2) holds one byte per character, here "%A%" and a closing zero; in
    // version 5 it holds UTF-16. Copied unchanged under a version 5 header, 25,41,25,00 would read
    // as the two units 4125 and 0025, so the writer has to convert the data.
    folder.Write(QStringLiteral("reg/HKEY_CURRENT_USER.reg"),
                 "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n"
                 "\"Path\"=hex(2):25,41,25,00\r\n");
    WriteStringValues(file, QStringLiteral("Software\\CALSAT32"),
                      {{QStringLiteral("Satellite"), QStringLiteral("FO-29")}});
    const RegDocument after =
        RegDocument::Parse(folder.Read(QStringLiteral("reg/HKEY_CURRENT_USER.reg")), file);
    const RegValue* path =
        after.FindValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\CALSAT32"), "Path");
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->IsString());
    EXPECT_EQ(path->Text(), QStringLiteral("%A%"));
}

TEST_F(RegWriterTest, CreatesFolderFileAndKeyAndWritesNamesThatNeedEscapes) {
    // Nothing exists at this path yet. The outer backslashes are dropped from the key path, while
    // the "]" inside the name must not end the key's header line when it is read back. The value
    // needs its quote, backslash and line feed escaped.
    WriteStringValues(file, QStringLiteral("\\Software\\Odd]Key\\"),
                      {{QStringLiteral("Satellite"), QStringLiteral("a\"b\\c\nd")}});
    const RegDocument after =
        RegDocument::Parse(folder.Read(QStringLiteral("reg/HKEY_CURRENT_USER.reg")), file);
    const RegValue* value =
        after.FindValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Odd]Key"), "Satellite");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Text(), QStringLiteral("a\"b\\c\nd"));
}

TEST_F(RegWriterTest, WritesIntoTheRootKeyForAnEmptyKeyPath) {
    WriteStringValues(file, QString(), {{QStringLiteral("Satellite"), QStringLiteral("FO-29")}});
    const RegDocument after =
        RegDocument::Parse(folder.Read(QStringLiteral("reg/HKEY_CURRENT_USER.reg")), file);
    // With no path the key is the root itself, with no backslash after its name.
    ASSERT_NE(after.FindValue(QStringLiteral("HKEY_CURRENT_USER"), "Satellite"), nullptr);
}

TEST_F(RegWriterTest, LeavesAMalformedFileAlone) {
    // The last line is neither a key header nor a value.
    const QByteArray broken =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\x]\r\nbroken\r\n";
    folder.Write(QStringLiteral("reg/HKEY_CURRENT_USER.reg"), broken);
    EXPECT_THROW(WriteStringValues(file, QStringLiteral("Software\\CALSAT32"),
                                   {{QStringLiteral("Satellite"), QStringLiteral("FO-29")}}),
                 RegistryError);
    // Byte for byte the same: the error has to come before anything is written, or the user would
    // lose the rest of the file.
    EXPECT_EQ(folder.Read(QStringLiteral("reg/HKEY_CURRENT_USER.reg")), broken);
}

TEST_F(RegWriterTest, PublishedValuesAreReadByTheRegistryStandIn) {
    const DecimalSeparatorScope comma{QLatin1Char(',')};
    // Goes the whole way from number to text to file and back through RegistryKey, the class a
    // reader of the values uses. The rate is written with the comma set above.
    PublishTrackingValues(RegistryFileName(), QStringLiteral("Software\\CALSAT32"),
                          QStringLiteral("FO-29"), -4500.25, PublisherName::TrackerSet);
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("FO-29"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("RangeRate")), QStringLiteral("-4500,25"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Publisher")), QStringLiteral("velmora-tracker set"));
}

// ---- Command line ----

TEST(TrackerArguments, ReadsBothCommands) {
    // Options may be written "--name value" or "--name=value". A value may start with a dash, as
    // -4500.5 does, and the key loses its trailing backslash.
    const TrackerArguments set = ParseTrackerArguments(
        {"set", "--satellite", "FO-29", "--range-rate", "-4500.5", "--key=Software\\Other\\"});
    EXPECT_EQ(set.Command, TrackerCommand::Set);
    EXPECT_EQ(set.Satellite, QStringLiteral("FO-29"));
    EXPECT_EQ(set.RangeRate, -4500.5);
    EXPECT_EQ(set.Key, QStringLiteral("Software\\Other"));

    const TrackerArguments pass =
        ParseTrackerArguments({"pass", "--satellite=AO-7", "--closest-km", "800", "--speed-kms",
                               "7.4", "--duration", "600", "--interval-ms", "20"});
    EXPECT_EQ(pass.Command, TrackerCommand::Pass);
    // No --key was given, so this is the default.
    EXPECT_EQ(pass.Key, QStringLiteral("Software\\CALSAT32"));
    EXPECT_EQ(pass.ClosestKm, 800);
    EXPECT_EQ(pass.SpeedKms, 7.4);
    EXPECT_EQ(pass.DurationSeconds, 600);
    EXPECT_EQ(pass.IntervalMs, 20);

    // Help wins over the check for required options, which a bare "pass" would fail.
    EXPECT_EQ(ParseTrackerArguments({"pass", "--help"}).Command, TrackerCommand::Help);
}

TEST(TrackerArguments, NumbersInTheUserFormatToo) {
    const DecimalSeparatorScope comma{QLatin1Char(',')};
    EXPECT_EQ(
        ParseTrackerArguments({"set", "--satellite", "S", "--range-rate", "-4500,5"}).RangeRate,
        -4500.5);
}

TEST(TrackerArguments, RefusesBadArgumentsWithAReason) {
    // Reason is only a part of the expected message. "inf" is refused although number parsers
    // commonly accept it. The key "A\\\\B" is A and B with two backslashes between them, and so
    // has an empty part in the middle; only backslashes at the ends are forgiven.
    const struct {
        QStringList Arguments;
        const char* Reason;
    } cases[] = {
        {{}, "no command given"},
        {{"fly"}, "unknown command \"fly\""},
        {{"set", "--range-rate", "1"}, "\"set\" needs --satellite"},
        {{"set", "--satellite", "S"}, "\"set\" needs --range-rate"},
        {{"set", "--satellite", "S", "--range-rate", "fast"}, "--range-rate needs a number"},
        {{"set", "--satellite", "S", "--range-rate", "inf"}, "--range-rate needs a number"},
        {{"set", "--satellite", "S", "--range-rate"}, "--range-rate needs a value"},
        {{"set", "--satellite", "S", "--range-rate", "1", "--duration", "5"},
         "--duration does not belong to the \"set\" command"},
        {{"set", "--satellite", "S", "--satellite", "T", "--range-rate", "1"},
         "--satellite is given twice"},
        {{"set", "--satellite", "S", "--range-rate", "1", "extra"}, "unknown argument \"extra\""},
        {{"set", "--satellite", "S", "--range-rate", "1", "--key", "A\\\\B"}, "empty part"},
        {{"pass", "--satellite", "S", "--speed-kms", "7", "--duration", "9"},
         "\"pass\" needs --closest-km"},
        {{"pass", "--satellite", "S", "--closest-km", "0", "--speed-kms", "7", "--duration", "9"},
         "--closest-km must be greater than 0"},
        {{"pass", "--satellite", "S", "--closest-km", "8", "--speed-kms", "-7", "--duration", "9"},
         "--speed-kms must be greater than 0"},
        {{"pass", "--satellite", "S", "--closest-km", "8", "--speed-kms", "7", "--duration", "9.5"},
         "--duration needs a whole number from 1 to 86400"},
        {{"pass", "--satellite", "S", "--closest-km", "8", "--speed-kms", "7", "--duration", "9",
          "--interval-ms", "0"},
         "--interval-ms needs a whole number from 1 to 3600000"},
    };
    for (const auto& c : cases) {
        try {
            // Reaching the next line means that the arguments were accepted, which is a failure.
            // Only UsageError is caught, so an exception of another type ends the test as failed.
            ParseTrackerArguments(c.Arguments);
            ADD_FAILURE() << "accepted: " << c.Arguments.join(' ').toStdString();
        } catch (const UsageError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Reason)))
                << e.Message().toStdString();
        }
    }
}

} // namespace
