// The element update against an HTTP server on 127.0.0.1: good and changed files, replies that
// must never replace good elements, redirects, errors, a server that never answers, and the
// two hours between fetches of a source.

#include "ElementUpdate.h"
#include "ElementCheck.h"
#include "ElementDownload.h"
#include "ElementFile.h"
#include "ElementFixtures.h"
#include "ElementFolder.h"
#include "HttpTestServer.h"
#include "TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// 2026-12-15 12:00 UTC, a day after FO-29's epoch in the sets below.
constexpr double Now = 1797249600 + 86400;

// Tests lean on this list by index and count: FO-29 is entry 1, ISS entry 2, RS-44 the last, and a
// file of two sets falls below half of five.
const QList<ShapedSet> FiveSets = {
    {"AO-07", 7530, 348.37213472},
    {"JAS-2 (FO-29)", 24278, 348.5},
    {"ISS (ZARYA)", 25544, 348.55439815},
    {"SO-50", 27607, 348.42051620},
    {"RS-44", 44909, 348.1},
};

// Each test gets a fresh object with its own folder, server, settings and clock. Members are
// initialised in the order they stand, and settings and elements ask folder for their paths, so
// folder must stay above them. The helpers run the update against the local server and read back
// what it left on disk.
class ElementUpdate : public ::testing::Test {
protected:
    // Keeps requests to the local server away from a proxy the machine may have set in its
    // environment. The variable belongs to the whole process and stays set after the test.
    ElementUpdate() { qputenv("no_proxy", "127.0.0.1"); }

    std::vector<SourceOutcome> Update(const QList<ElementSource>& sources, bool force = false,
                                      int timeoutMs = 10000) {
        UpdateOptions options;
        options.TimeoutMs = timeoutMs;
        options.Force = force;
        // Read from the member at each call, so a test moves time by changing now, and hours pass
        // without waiting.
        options.NowUnix = [this] { return now; };
        return UpdateElementFolder(sources, elements, settings, options);
    }
    // The source is named amsat whatever the path, so its file is amsat.txt and its fetch time is
    // kept under that name from one call to the next.
    SourceOutcome UpdateOne(const QByteArray& path, bool force = false, int timeoutMs = 10000) {
        return Update({{QStringLiteral("amsat"), server.Url(path)}}, force, timeoutMs).at(0);
    }
    // Inside the fixture this name hides the class ElementFile, so a TEST_F body gets this helper;
    // the test below that needs the class uses TEST.
    QByteArray ElementFile(const QString& name) const {
        return folder.Read(QStringLiteral("elements/") + name);
    }
    // Hidden and system files are listed too, so that a temporary file left behind by an update
    // would show up.
    QStringList FolderFiles() const {
        return QDir(elements).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    TempFolder folder;
    HttpTestServer server;
    TrackerSettings settings{folder.File(QStringLiteral("tracker.xml"))};
    QString elements = folder.File(QStringLiteral("elements/"));
    double now = Now;
};

TEST_F(ElementUpdate, AGoodFileThenAChangedOneSayWhatChanged) {
    const QByteArray good = ElementFileText(FiveSets);
    server.Serve("/nasabare.txt", HttpTestServer::File(good));
    SourceOutcome first = UpdateOne("/nasabare.txt");
    ASSERT_EQ(first.Outcome, SourceOutcome::Result::Replaced) << first.Problem.toStdString();
    EXPECT_EQ(first.Sets, 5);
    EXPECT_EQ(first.Changes.New, 5);
    EXPECT_EQ(ElementFile(QStringLiteral("amsat.txt")), good);

    // Past the two hours, or the source would be passed over as Recent without being asked.
    now += 3 * 3600;
    EXPECT_EQ(UpdateOne("/nasabare.txt").Outcome, SourceOutcome::Result::Same);

    // FO-29 a day later, ISS gone, a new satellite with a six-digit-era number.
    QList<ShapedSet> changed = FiveSets;
    changed[1].EpochDay = 349.5;
    // ISS is entry 2. With it removed and one satellite added the file holds five sets again, so
    // the changes cannot be told from the number of sets.
    changed.removeAt(2);
    changed << ShapedSet{"NEW SAT", 99901, 349.0};
    server.Serve("/nasabare.txt", HttpTestServer::File(ElementFileText(changed)));
    now += 3 * 3600;
    const SourceOutcome second = UpdateOne("/nasabare.txt");
    ASSERT_EQ(second.Outcome, SourceOutcome::Result::Replaced) << second.Problem.toStdString();
    EXPECT_EQ(second.Changes.New, 1);
    // Of the four satellites in both files FO-29 alone has another epoch; the three unchanged ones
    // are in none of these counts.
    EXPECT_EQ(second.Changes.Updated, 1);
    EXPECT_EQ(second.Changes.Gone, 1);
    EXPECT_EQ(ElementFile(QStringLiteral("amsat.txt")), ElementFileText(changed));
    // The old file is replaced, with no temporary or backup copy left beside it.
    EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("amsat.txt")});
}

// Both sources are updated in one run, and the outcomes come back in the order of the sources, so
// each can be checked by its place.
TEST_F(ElementUpdate, RedirectIsFollowedAndAFailingSourceLeavesTheOthers) {
    const QByteArray good = ElementFileText(FiveSets);
    server.Serve("/nasabare.txt", HttpTestServer::File(good));
    HttpTestServer::Answer moved =
        HttpTestServer::Reply(301, "Moved Permanently", "text/html", "<html>moved</html>");
    moved.Headers << qMakePair(QByteArray("Location"), server.Url("/nasabare.txt").toLatin1());
    server.Serve("/old/nasabare.txt", moved);
    folder.Write(QStringLiteral("elements/lost.txt"), good);

    const auto outcomes = Update({{QStringLiteral("moved"), server.Url("/old/nasabare.txt")},
                                  {QStringLiteral("lost"), server.Url("/no/such/file.txt")}});
    EXPECT_EQ(outcomes.at(0).Outcome, SourceOutcome::Result::Replaced)
        << outcomes.at(0).Problem.toStdString();
    // The file is named after the source, not after the last part of the address.
    EXPECT_EQ(ElementFile(QStringLiteral("moved.txt")), good);
    EXPECT_EQ(outcomes.at(1).Outcome, SourceOutcome::Result::Failed);
    EXPECT_EQ(outcomes.at(1).Problem, QStringLiteral("127.0.0.1: HTTP 404 Not Found"));
    EXPECT_EQ(ElementFile(QStringLiteral("lost.txt")), good);
}

TEST_F(ElementUpdate, RepliesThatAreNotWholeElementFilesNeverReplaceGoodOnes) {
    const QByteArray good = ElementFileText(FiveSets);
    QByteArray damagedEnd = good;
    // The text ends in the last checksum digit, CR and LF, so that digit is the third byte from
    // the end. Another digit in its place makes the checksum wrong and leaves the length as it
    // was.
    damagedEnd[damagedEnd.size() - 3] = damagedEnd.at(damagedEnd.size() - 3) == '0' ? '1' : '0';
    HttpTestServer::Answer truncated = HttpTestServer::File(good.left(good.size() - 100));
    // The reply carries 100 bytes less than the length it announces, which is how a connection
    // broken off midway looks to the client.
    truncated.MissingBytes = 100;
    // A line 1, gzipped: sent compressed though asked for as it is, or a ".gz" file itself.
    const QByteArray gzipped = QByteArray::fromHex(
        "1f8b0800000000000203158ab911c0300cc3fa4cc105eca3ac27629921b2ff2a5150e170309ccc88176ad6fd"
        "0038e5d17ba2ab2d814dd222ad00fe2cce93aa5a8e5149767dbb45daf546000000");
    HttpTestServer::Answer encoded = HttpTestServer::File(gzipped);
    encoded.Headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
    // Two paths that redirect to each other.
    HttpTestServer::Answer toLoop = HttpTestServer::Reply(302, "Found", "text/plain", "");
    toLoop.Headers << qMakePair(QByteArray("Location"), server.Url("/loop.txt").toLatin1());
    HttpTestServer::Answer fromLoop = HttpTestServer::Reply(302, "Found", "text/plain", "");
    fromLoop.Headers << qMakePair(QByteArray("Location"), server.Url("/nasabare.txt").toLatin1());
    // This half of the loop stays served throughout; the other half takes the place of
    // nasabare.txt in its own case.
    server.Serve("/loop.txt", fromLoop);
    // As 37 is odd, the formula below runs through all 256 byte values before it repeats: 11, 48,
    // 85 and so on, sixteen rounds in 4096 bytes. Zero bytes and control characters are among
    // them.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37 + 11) % 256);
    // Each reply in turn must fail to replace a good file of five sets. Two sets are refused
    // because half of five is 2.5; HTML sent as plain text has to be told by its content; the long
    // reason phrase is cut after 100 characters, so the control character at its end does not
    // reach the message.
    const struct {
        const char* What;
        HttpTestServer::Answer Answer;
        QStringList Reasons; // one of these
    } cases[] = {
        {"captive portal",
         HttpTestServer::Reply(
             200, "OK", "text/html; charset=utf-8",
             "<!DOCTYPE html>\n<html><head><title>Hotel Wi-Fi</title></head><body>Log "
             "in</body></html>"),
         {"an HTML page came back"}},
        {"HTML sent as text",
         HttpTestServer::File("\r\n  <HTML><BODY>Service unavailable</BODY></HTML>\r\n"),
         {"an HTML page came back"}},
        {"empty reply", HttpTestServer::File(""), {"the reply was empty"}},
        {"cut short",
         truncated,
         {QStringLiteral("the download was cut short (%1 of the %2 bytes announced)")
              .arg(good.size() - 100)
              .arg(good.size())}},
        // Whichever parser reads it: refused by the parser, or by the check of the last record.
        {"damaged last set",
         HttpTestServer::File(damagedEnd),
         {"not an element file", "it does not end with a whole element set"}},
        {"far fewer sets",
         HttpTestServer::File(ElementFileText(FiveSets.mid(0, 2))),
         {"it holds 2 sets, fewer than half the 5 of the file it would replace"}},
        {"gzip-encoded", encoded, {"the file came compressed (Content-Encoding: gzip)"}},
        {"a gzip file", HttpTestServer::File(gzipped), {"a gzip-compressed file came back"}},
        {"binary", HttpTestServer::File(binary), {"not an element file"}},
        {"a long reason phrase",
         HttpTestServer::Reply(503, QByteArray(3000, 'x') + "\x01", "text/plain", "busy\n"),
         {"HTTP 503 " + QString(100, QLatin1Char('x')) + QChar(0x2026)}},
        {"a redirect loop", toLoop, {"the redirects go round in a loop (10 followed"}},
        {"error page",
         HttpTestServer::Reply(500, "Internal Server Error", "text/plain", "database down\n"),
         {"HTTP 500 Internal Server Error"}},
    };
    // The good file is written afresh for each case, and the clock moves on three hours because
    // the answer to the case before started the two-hour wait.
    for (const auto& c : cases) {
        folder.Write(QStringLiteral("elements/amsat.txt"), good);
        server.Serve("/nasabare.txt", c.Answer);
        // Not forced: forced, a file of far fewer sets is taken.
        now += 3 * 3600;
        const int asked = server.Requests().size();
        const SourceOutcome outcome = UpdateOne("/nasabare.txt");
        EXPECT_EQ(outcome.Outcome, SourceOutcome::Result::Failed) << c.What;
        EXPECT_TRUE(outcome.Problem.startsWith(QLatin1String("127.0.0.1: "))) << c.What;
        bool told = false;
        for (const QString& reason : c.Reasons)
            told = told || outcome.Problem.contains(reason);
        EXPECT_TRUE(told) << c.What << ": " << outcome.Problem.toStdString();
        // Words, never the reply's bytes: one short printable line.
        EXPECT_LT(outcome.Problem.size(), 300) << c.What;
        // A line break is not printable either, so this also holds the message to one line.
        EXPECT_FALSE(std::any_of(outcome.Problem.cbegin(), outcome.Problem.cend(),
                                 [](QChar ch) { return !ch.isPrint(); }))
            << c.What << ": " << outcome.Problem.toStdString();
        // A loop is given up within 10 redirects (with room for a request sent again when the
        // test server closes a kept-alive connection under it, as seen under load).
        EXPECT_LE(server.Requests().size() - asked, 1 + MaxRedirects + 3) << c.What;
        EXPECT_EQ(ElementFile(QStringLiteral("amsat.txt")), good) << c.What;
        EXPECT_EQ(FolderFiles(), QStringList{QStringLiteral("amsat.txt")}) << c.What;
    }
}

// The way back from a file that once came too large: forced, a file of far fewer sets is taken,
// and the sets it no longer holds are told as gone.
TEST_F(ElementUpdate, ForceTakesAFileOfFarFewerSets) {
    folder.Write(QStringLiteral("elements/amsat.txt"), ElementFileText(FiveSets));
    const QByteArray two = ElementFileText(FiveSets.mid(0, 2));
    server.Serve("/nasabare.txt", HttpTestServer::File(two));
    // Two sets against five are refused without force. This answer also starts the two-hour wait,
    // and the clock is not moved before the next call, so force has to override both.
    ASSERT_EQ(UpdateOne("/nasabare.txt").Outcome, SourceOutcome::Result::Failed);
    const SourceOutcome forced = UpdateOne("/nasabare.txt", true);
    ASSERT_EQ(forced.Outcome, SourceOutcome::Result::Replaced) << forced.Problem.toStdString();
    EXPECT_EQ(forced.Sets, 2);
    EXPECT_EQ(forced.Changes.Gone, 3);
    EXPECT_EQ(ElementFile(QStringLiteral("amsat.txt")), two);
    // Forced or not, a reply that is no element file still never replaces one.
    server.Serve("/nasabare.txt", HttpTestServer::File("<html>login</html>"));
    EXPECT_EQ(UpdateOne("/nasabare.txt", true).Outcome, SourceOutcome::Result::Failed);
    EXPECT_EQ(ElementFile(QStringLiteral("amsat.txt")), two);
}

TEST_F(ElementUpdate, AServerThatNeverAnswersTimesOut) {
    const QByteArray good = ElementFileText(FiveSets);
    folder.Write(QStringLiteral("elements/amsat.txt"), good);
    HttpTestServer::Answer silent;
    silent.Silent = true;
    server.Serve("/nasabare.txt", silent);
    QElapsedTimer timer;
    timer.start();
    // 300 ms replace the helper's 10 s; were they ignored, the elapsed time checked below would
    // reach its limit.
    const SourceOutcome outcome = UpdateOne("/nasabare.txt", false, 300);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(outcome.Outcome, SourceOutcome::Result::Failed);
    EXPECT_EQ(outcome.Problem, QStringLiteral("127.0.0.1: no complete answer within 0.3 s"));
    EXPECT_EQ(ElementFile(QStringLiteral("amsat.txt")), good);
    // Nothing answered: the next run may ask again at once.
    EXPECT_FALSE(settings.FetchedUnix(QStringLiteral("amsat")));
}

TEST_F(ElementUpdate, ProgressFollowsEachSourceAndCancellingGivesUpTheRestKeepingItsFile) {
    const QByteArray good = ElementFileText(FiveSets);
    server.Serve("/nasabare.txt", HttpTestServer::File(good));
    HttpTestServer::Answer silent;
    silent.Silent = true;
    server.Serve("/slow.txt", silent);
    folder.Write(QStringLiteral("elements/slow.txt"), good);

    // Shared by both callbacks: Progress appends each report and Cancelled looks at the last one,
    // so the moment of cancelling follows from the reports and not from the clock. It must outlive
    // the update, as they hold it by reference.
    QList<UpdateProgress> seen;
    UpdateOptions options;
    options.NowUnix = [this] { return now; };
    options.Progress = [&](const UpdateProgress& progress) { seen << progress; };
    // Given up once the good file is in, long before the silent server's time-out.
    options.Cancelled = [&] { return !seen.isEmpty() && seen.last().Finished() == 1; };
    QElapsedTimer timer;
    timer.start();
    const auto outcomes =
        UpdateElementFolder({{QStringLiteral("amsat"), server.Url("/nasabare.txt")},
                             {QStringLiteral("slow"), server.Url("/slow.txt")}},
                            elements, settings, options);
    EXPECT_LT(timer.elapsed(), 10000);

    ASSERT_GE(seen.size(), 2);
    // The first report comes before any source is finished and already lists them all, in the
    // order they were given.
    EXPECT_EQ(seen.first().Finished(), 0);
    ASSERT_EQ(seen.first().Sources.size(), 2);
    EXPECT_EQ(seen.first().Sources[0].Name, QStringLiteral("amsat"));
    EXPECT_EQ(seen.first().Sources[1].Name, QStringLiteral("slow"));
    // The first report with one source finished is the one to look at: later ones count the
    // cancelled source as well.
    const auto firstDone = std::find_if(seen.cbegin(), seen.cend(),
                                        [](const UpdateProgress& p) { return p.Finished() == 1; });
    ASSERT_NE(firstDone, seen.cend());
    const UpdateProgress::Source amsatDone = firstDone->Sources[0];
    EXPECT_TRUE(amsatDone.Finished);
    EXPECT_EQ(amsatDone.Received, good.size());
    EXPECT_EQ(amsatDone.Total, good.size());
    // A source given up counts as finished too, so the last report stands at the full number.
    EXPECT_EQ(seen.last().Finished(), 2);

    EXPECT_EQ(outcomes.at(0).Outcome, SourceOutcome::Result::Replaced);
    EXPECT_EQ(outcomes.at(1).Outcome, SourceOutcome::Result::Failed);
    EXPECT_TRUE(outcomes.at(1).Problem.startsWith(QLatin1String("127.0.0.1: ")))
        << outcomes.at(1).Problem.toStdString();
    EXPECT_EQ(ElementFile(QStringLiteral("slow.txt")), good);
}

TEST_F(ElementUpdate, ASourceIsNotFetchedAgainWithinTwoHoursUnlessForced) {
    server.Serve("/nasabare.txt", HttpTestServer::File(ElementFileText(FiveSets)));
    ASSERT_EQ(UpdateOne("/nasabare.txt").Outcome, SourceOutcome::Result::Replaced);
    const double fetched = now;
    ASSERT_EQ(server.Requests().size(), 1);

    // 7140 s after the fetch, one minute short of two hours.
    now = fetched + 2 * 3600 - 60;
    const SourceOutcome recent = UpdateOne("/nasabare.txt");
    EXPECT_EQ(recent.Outcome, SourceOutcome::Result::Recent);
    // The outcome gives the time of the earlier fetch, and the server's unchanged count shows that
    // no request was made.
    EXPECT_EQ(recent.FetchedUnix, fetched);
    EXPECT_EQ(server.Requests().size(), 1);

    EXPECT_EQ(UpdateOne("/nasabare.txt", true).Outcome, SourceOutcome::Result::Same);
    EXPECT_EQ(server.Requests().size(), 2);

    // The forced fetch starts the two hours again; an error status counts as an answer.
    now += 2 * 3600 - 60;
    // 14280 s have passed since the first fetch but 7140 s since the forced one, which is the one
    // that counts.
    EXPECT_EQ(UpdateOne("/nasabare.txt").Outcome, SourceOutcome::Result::Recent);
    // Now 7201 s after the forced fetch, one second past the limit.
    now += 61;
    server.Serve("/nasabare.txt",
                 HttpTestServer::Reply(503, "Service Unavailable", "text/plain", "busy\n"));
    EXPECT_EQ(UpdateOne("/nasabare.txt").Outcome, SourceOutcome::Result::Failed);
    EXPECT_EQ(server.Requests().size(), 3);
    now += 60;
    // One minute after the 503 the source is still left alone, unlike after a time-out, where no
    // answer came.
    EXPECT_EQ(UpdateOne("/nasabare.txt").Outcome, SourceOutcome::Result::Recent);
}

TEST(ElementCheck, TheEndOfEachFormatIsCheckedOnItsText) {
    // One object of CelesTrak's amateur group as it serves OMM.
    const QByteArray json =
        R"([{"OBJECT_NAME":"FO-29","OBJECT_ID":"1996-046B","EPOCH":"2026-12-14T12:00:00.000000",)"
        R"("MEAN_MOTION":13.5325183,"ECCENTRICITY":0.0349672,"INCLINATION":98.5326,)"
        R"("RA_OF_ASC_NODE":212.4468,"ARG_OF_PERICENTER":118.2274,"MEAN_ANOMALY":245.4451,)"
        R"("EPHEMERIS_TYPE":0,"CLASSIFICATION_TYPE":"U","NORAD_CAT_ID":24278,"ELEMENT_SET_NO":999,)"
        R"("REV_AT_EPOCH":49861,"BSTAR":2.9511e-5,"MEAN_MOTION_DOT":2.1e-7,"MEAN_MOTION_DDOT":0}])"
        "\n";
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ndm><omm id=\"CCSDS_OMM_VERS\" "
        "version=\"2.0\"><header><CREATION_DATE/></header><body><segment><metadata>"
        "<OBJECT_NAME>FO-29</OBJECT_NAME></metadata><data><meanElements>"
        "<EPOCH>2026-12-14T12:00:00.000000</EPOCH><MEAN_MOTION>13.5325183</MEAN_MOTION>"
        "<ECCENTRICITY>.0349672</ECCENTRICITY><INCLINATION>98.5326</INCLINATION>"
        "<RA_OF_ASC_NODE>212.4468</RA_OF_ASC_NODE><ARG_OF_PERICENTER>118.2274</ARG_OF_PERICENTER>"
        "<MEAN_ANOMALY>245.4451</MEAN_ANOMALY></meanElements><tleParameters>"
        "<NORAD_CAT_ID>24278</NORAD_CAT_ID><BSTAR>.29511E-4</BSTAR></tleParameters></data>"
        "</segment></body></omm></ndm>\n";
    const QByteArray csv =
        "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
        "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\r\n"
        "FO-29,1996-046B,2026-12-14T12:00:00.000000,13.5325183,.0349672,98.5326,212.4468,"
        "118.2274,245.4451,0,U,24278,999,49861,.29511E-4,2.1E-7,0\r\n";
    // The text stays well-formed JSON with one field gone, so a look at the closing bracket alone
    // would not find the fault.
    QByteArray jsonWithoutMeanMotion = json;
    jsonWithoutMeanMotion.replace("\"MEAN_MOTION\":13.5325183,", "");
    QByteArray csvWithEmptyEpoch = csv;
    // The commas stay, so the row still has its 17 fields, one of them empty.
    csvWithEmptyEpoch.replace("2026-12-14T12:00:00.000000", "");
    const QByteArray tle = ElementFileText(FiveSets);
    // What is missing shows at the end of the text. The CSV cut by 9 bytes ends in the 2 of
    // 2.1E-7, which leaves 16 of 17 fields. The two-line file cut by 10 loses CR, LF and eight
    // columns, so its last line has 61 of 69. The XML cut by 12 loses the closing tags of omm and
    // ndm.
    const struct {
        const char* What;
        QByteArray Text;
        ElementFormat Format;
        bool Whole;
    } cases[] = {
        {"OMM JSON", json, ElementFormat::OmmJson, true},
        {"OMM JSON cut", json.left(json.size() - 30), ElementFormat::OmmJson, false},
        {"OMM JSON, last set without its mean motion", jsonWithoutMeanMotion,
         ElementFormat::OmmJson, false},
        {"OMM XML", xml, ElementFormat::OmmXml, true},
        {"OMM XML cut", xml.left(xml.size() - 12), ElementFormat::OmmXml, false},
        {"OMM XML, last set without its elements",
         QByteArray(xml).replace("<MEAN_ANOMALY>245.4451</MEAN_ANOMALY>", "<MEAN_ANOMALY/>"),
         ElementFormat::OmmXml, false},
        {"CSV", csv, ElementFormat::OmmCsv, true},
        {"CSV cut", csv.left(csv.size() - 9), ElementFormat::OmmCsv, false},
        {"CSV, last row without its epoch", csvWithEmptyEpoch, ElementFormat::OmmCsv, false},
        {"two-line CRLF", tle, ElementFormat::TwoLine, true},
        {"two-line CR only", QByteArray(tle).replace("\r\n", "\r"), ElementFormat::TwoLine, true},
        {"CSV CR only", QByteArray(csv).replace("\r\n", "\r"), ElementFormat::OmmCsv, true},
        {"two-line without its last line 2", tle.left(tle.lastIndexOf("2 44909")),
         ElementFormat::TwoLine, false},
        {"two-line cut in line 2", tle.left(tle.size() - 10), ElementFormat::TwoLine, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ElementFormatOf(c.Text), c.Format) << c.What;
        EXPECT_EQ(EndsWithWholeRecord(c.Text, c.Format), c.Whole) << c.What;
    }
}

TEST(ElementFolder, EverySatelliteFliesOnItsLatestSetUnderAnyOfItsNames) {
    TempFolder folder;
    // Each file holds the later set of one satellite: AO-7 is newer in celestrak.txt (348.9
    // against 348.0), FO-29 in amsat.txt (349.0 against 348.5). The choice must therefore be made
    // for each satellite and not for the file.
    folder.Write(QStringLiteral("elements/amsat.txt"),
                 ElementFileText({{"AO-07", 7530, 348.0}, {"FO-29", 24278, 349.0}}));
    folder.Write(
        QStringLiteral("elements/celestrak.txt"),
        ElementFileText({{"OSCAR 7 (AO-7)", 7530, 348.9}, {"JAS-2 (FO-29)", 24278, 348.5}}));
    folder.Write(QStringLiteral("elements/notes.txt"), "my own notes\n");
    const ElementFolderContent content = ReadElementFolder(folder.File(QStringLiteral("elements")));
    EXPECT_EQ(content.Files.size(), 2u);
    ASSERT_EQ(content.Problems.size(), 1);
    EXPECT_TRUE(content.Problems.first().contains(QLatin1String("notes.txt")));
    const ElementFile sets =
        ElementFile::FromSets(content.LatestSets(), QStringLiteral("elements"));
    // AO-07 is the name in one file, AO-7 the one in the other. Both must lead to the set with the
    // later epoch, whichever file the name came from.
    for (const char* name : {"AO-07", "AO-7"}) {
        const TwoLineElements* set = sets.Find(QString::fromLatin1(name));
        ASSERT_TRUE(set) << name;
        // Day 348.9 is 0.4 day after 1797249600, which is day 348.5, noon UTC on 2026-12-14.
        EXPECT_NEAR(set->EpochUnix, 1797249600 + 0.4 * 86400, 1) << name;
    }
    const TwoLineElements* fo29 = sets.Find(QStringLiteral("JAS-2 (FO-29)"));
    ASSERT_TRUE(fo29);
    EXPECT_EQ(fo29->EpochUnix, 1797249600 + 0.5 * 86400);
    EXPECT_TRUE(content.FileOf(24278, fo29->EpochUnix).endsWith(QLatin1String("amsat.txt")));
}

TEST(ElementSources, DefaultsAddedAndRemoved) {
    TempFolder folder;
    TrackerSettings settings(folder.File(QStringLiteral("tracker.xml")));
    auto names = [&] {
        QStringList list;
        for (const ElementSource& source : ConfiguredSources(settings))
            list << source.Name + QLatin1Char('=') + source.Url;
        return list;
    };
    const QString celestrak = QStringLiteral(
        "celestrak=https://celestrak.org/NORAD/elements/gp.php?GROUP=amateur&FORMAT=json");
    const QString amsat = QStringLiteral("amsat=https://www.amsat.org/tle/current/nasabare.txt");
    const QString satnogs = QStringLiteral(
        "satnogs=https://db.satnogs.org/api/transmitters/?format=json&status=active");
    const QString satnogsSatellites =
        QStringLiteral("satnogs-satellites=https://db.satnogs.org/api/satellites/?format=json");
    EXPECT_EQ(names(), (QStringList{celestrak, amsat, satnogs, satnogsSatellites}));
    settings.RemoveSource(QStringLiteral("satnogs"));
    settings.RemoveSource(QStringLiteral("satnogs-satellites"));

    // The address holds &, < and >, which XML would read as markup if they were not escaped.
    settings.AddSource(QStringLiteral("club"), QStringLiteral("https://example.org/a?x=1&y=<2>"));
    settings.RemoveSource(QStringLiteral("celestrak"));
    // Adding under the name of a built-in source replaces its address. It keeps its place before
    // club, although it is set after it.
    settings.AddSource(QStringLiteral("amsat"),
                       QStringLiteral("http://mirror.example/nasabare.txt"));
    EXPECT_EQ(names(), (QStringList{"amsat=http://mirror.example/nasabare.txt",
                                    "club=https://example.org/a?x=1&y=<2>"}));

    // Removing a built-in source whose address was replaced removes it altogether; the built-in
    // address does not come back.
    settings.RemoveSource(QStringLiteral("amsat"));
    // Added again after its removal, celestrak stands in front of club once more, with the new
    // address.
    settings.AddSource(QStringLiteral("celestrak"), QStringLiteral("https://celestrak.org/x"));
    EXPECT_EQ(names(), (QStringList{"celestrak=https://celestrak.org/x",
                                    "club=https://example.org/a?x=1&y=<2>"}));

    // Refused are an empty name, one starting with a digit, and those with a blank, a slash or a
    // dot in them; names starting with xml are reserved by XML itself. The name also becomes a
    // file name, as amsat does in amsat.txt.
    for (const char* bad : {"", "1abc", "a b", "a/b", "xmlish", "a.b"})
        EXPECT_FALSE(IsValidSourceName(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"amsat", "my-club_2"})
        EXPECT_TRUE(IsValidSourceName(QString::fromLatin1(good))) << good;
}

} // namespace
