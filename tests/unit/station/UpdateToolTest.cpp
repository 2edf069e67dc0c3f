// The operator's first steps with the real tool: the station saved, "update" from a server on
// 127.0.0.1 (the default sources removed first, so that nothing leaves this machine), then
// track and passes on the downloaded files.

#include "ElementFixtures.h"
#include "HttpTestServer.h"
#include "PortableTracker.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Each entry is the name in the file, the NORAD number and the epoch as a day of the year with its
// fraction: 348.5 is noon on day 348. AO-07 has the earliest epoch, 0.372 of that day or about
// 08:56, so the last run below must name it as the oldest set used. Three entries give the "3
// sets, 3 new" of the first update.
const QList<ShapedSet> Sets = {
    {"AO-07", 7530, 348.37213472},
    {"JAS-2 (FO-29)", 24278, 348.5}, // 2026-12-14 12:00 UTC
    {"SAUDISAT 1C (SO-50)", 27607, 348.42051620},
};

// The folder is declared before the tracker because the tracker is constructed from it, and
// members are constructed in the order of declaration.
class UpdateTool : public ::testing::Test {
protected:
    TempFolder folder;
    PortableTracker tracker{folder};
    HttpTestServer server;
};

TEST_F(UpdateTool, FirstRunSaysWhatToDoAtEachStep) {
    // Neither a station nor elements exist yet. The station is the one reported, so the operator
    // is led through one step at a time.
    PortableRun run = tracker.Run({"track", "--satellite", "FO-29"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QLatin1String("no station given and none saved")))
        << run.Err.toStdString();
    // With the station saved, the same command gets past the first check and stops at the
    // elements.
    ASSERT_EQ(tracker.Run({"station", "--locator", "PM95vq,40"}).ExitCode, 0);
    for (const char* command : {"track", "passes"}) {
        run = tracker.Run({command, "--satellite", "FO-29"});
        EXPECT_EQ(run.ExitCode, 2) << command;
        EXPECT_TRUE(run.Err.contains(QLatin1String("no downloaded element file in ")) &&
                    run.Err.contains(QLatin1String("run \"velmora-tracker update\"")))
            << run.Err.toStdString();
    }
}

TEST_F(UpdateTool, UpdateThenTrackAndPassesOnTheDownloadedFiles) {
    server.Serve("/nasabare.txt", HttpTestServer::File(ElementFileText(Sets)));
    ASSERT_EQ(tracker.Run({"station", "--locator", "PM95vq,40"}).ExitCode, 0);
    HttpTestServer::Answer silent;
    silent.Silent = true;
    server.Serve("/silent.txt", silent);
    const QStringList sources = {"--remove-source", "celestrak",
                                 "--remove-source", "amsat",
                                 "--remove-source", "satnogs",
                                 "--remove-source", "satnogs-satellites",
                                 "--source",        "club=" + server.Url("/nasabare.txt"),
                                 "--source",        "broken=" + server.Url("/missing.txt"),
                                 "--source",        "silent=" + server.Url("/silent.txt"),
                                 "--timeout",       "1"};
    PortableRun run = tracker.Run(QStringList{"update"} + sources);
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
    EXPECT_TRUE(
        run.Out.contains(QLatin1String("club: 3 sets, 3 new, 0 updated, 0 gone (club.txt)")))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Err.contains(
        QLatin1String("broken: not updated, no file of it yet: 127.0.0.1: HTTP 404 Not Found")))
        << run.Err.toStdString();
    EXPECT_TRUE(
        run.Out.contains(QLatin1String("Oldest elements of a satellite of Satellite.xml: ")))
        << run.Out.toStdString();
    ASSERT_TRUE(folder.Exists(QStringLiteral("elements/club.txt")));

    // Kept in the settings. Those that answered a moment ago are not asked again; the one that
    // never answered is.
    run = tracker.Run({"update", "--timeout", "1"});
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QLatin1String("club: fetched 0.0 h ago, not fetched again")))
        << run.Out.toStdString();
    // The sources are fetched at once, in no fixed order.
    QList<QByteArray> requests = server.Requests();
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests,
              (QList<QByteArray>{"/missing.txt", "/nasabare.txt", "/silent.txt", "/silent.txt"}));

    // A day after FO-29's epoch, then eight days after: the second says so once.
    run = tracker.Run({"track", "--satellite", "FO-29", "--start", "2026-12-15T12:00:00Z",
                       "--duration", "1", "--interval-ms", "500"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QLatin1String(
        "Elements of FO-29 from the downloaded club.txt (epoch 2026-12-14 12:00:00 UTC, 24 h old)\n"
        "Tracking \"FO-29\" (JAS-2 (FO-29), NORAD 24278, epoch 2026-12-14 12:00:00 UTC) from "
        "35.6875, 139.7917 (PM95vq);")))
        << run.Out.toStdString();
    EXPECT_FALSE(run.Out.contains(QLatin1String("warning")));

    // A --start before the epoch: the set is not some negative number of hours old.
    for (const auto& [start, age] : std::vector<std::pair<const char*, const char*>>{
             {"2026-12-14T06:18:00Z", "(epoch 2026-12-14 12:00:00 UTC, 5.7 h ahead of the clock)"},
             {"2026-12-10T12:00:00Z", "(epoch 2026-12-14 12:00:00 UTC, 4.0 days ahead of the "
                                      "clock)"},
             {"2026-12-14T11:59:59Z", "(epoch 2026-12-14 12:00:00 UTC, 0.0 h old)"},
         }) {
        run = tracker.Run({"track", "--satellite", "FO-29", "--start", start, "--duration", "1",
                           "--interval-ms", "500"});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QString::fromUtf8(age))) << start << "\n"
                                                              << run.Out.toStdString();
        EXPECT_FALSE(run.Out.contains(QRegularExpression(QStringLiteral("-[0-9.]+ (h|days) old"))))
            << run.Out.toStdString();
        // The corrections at the centres of FO-29's transponder in Satellite.xml, as tuned:
        // the uplink and the downlink corrected in opposite directions.
        const QRegularExpressionMatch status =
            QRegularExpression(QStringLiteral("TX correction ([-+])\\d+\\.\\d{3} kHz at 145\\.950 "
                                              "MHz  RX correction ([-+])\\d+\\.\\d{3} kHz at "
                                              "435\\.850 MHz"))
                .match(run.Out);
        ASSERT_TRUE(status.hasMatch()) << run.Out.toStdString();
        EXPECT_NE(status.captured(1), status.captured(2));
    }

    run = tracker.Run({"track", "--satellite", "FO-29", "--qth", "-42.88,147.33", "--start",
                       "2026-12-22T13:00:00Z", "--duration", "1", "--interval-ms", "500"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QLatin1String("from -42.8800, 147.3300 (QE37")))
        << run.Out.toStdString();
    EXPECT_EQ(run.Out.count(QLatin1String("warning: elements 8.0 days old: run "
                                          "\"velmora-tracker update\"")),
              1)
        << run.Out.toStdString();
    EXPECT_EQ(run.Out.count(QLatin1String(" UTC  az ")), 3) << run.Out.toStdString();

    // AO-7's set is named "AO-07" in the file: the catalogue's NORAD number finds it.
    run = tracker.Run({"passes", "--start", "2026-12-14T12:00:00Z", "--hours", "12"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QLatin1String("Oldest set used: Elements of AO-7 from the "
                                                 "downloaded club.txt")))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QRegularExpression(QStringLiteral("^FO-29 +2026-12-14 "),
                                                    QRegularExpression::MultilineOption)))
        << run.Out.toStdString();
}

// Without a network every source fails: the run says that nothing could be fetched, and with
// no file yet that none is there, not that the catalogue's satellites are missing from them.
TEST_F(UpdateTool, NothingFetchedIsSaidAsSuch) {
    const struct {
        const char* What;
        bool FileBefore;
        QStringList Says, DoesNotSay;
    } cases[] = {
        {"first update, no network",
         false,
         {"Nothing could be fetched: none of the 2 sources answered (is this machine on a "
          "network?); nothing in ",
          "There is no element file in "},
         {"None of the ", "Oldest elements"}},
        {"a later update, no network",
         true,
         {"Nothing could be fetched: none of the 2 sources answered",
          "Oldest elements of a satellite of Satellite.xml: "},
         {"None of the ", "There is no element file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TempFolder station;
        PortableTracker run{station};
        if (c.FileBefore)
            station.Write(QStringLiteral("elements/old.txt"), ElementFileText(Sets));
        // Port 9 of this machine takes no connection: what a machine off the network meets.
        const PortableRun r =
            run.Run({"update", "--remove-source", "celestrak", "--remove-source", "amsat",
                     "--remove-source", "satnogs", "--remove-source", "satnogs-satellites",
                     "--source", "club=http://127.0.0.1:9/club.txt", "--source",
                     "other=http://127.0.0.1:9/other.txt", "--timeout", "5"});
        EXPECT_EQ(r.ExitCode, 1) << r.Err.toStdString();
        for (const QString& text : c.Says)
            EXPECT_TRUE(r.Out.contains(text)) << text.toStdString() << "\n" << r.Out.toStdString();
        for (const QString& text : c.DoesNotSay)
            EXPECT_FALSE(r.Out.contains(text)) << text.toStdString() << "\n" << r.Out.toStdString();
    }
    // One source that answers is no "nothing".
    server.Serve("/club.txt", HttpTestServer::File(ElementFileText(Sets)));
    const PortableRun r =
        tracker.Run({"update", "--remove-source", "celestrak", "--remove-source", "amsat",
                     "--remove-source", "satnogs", "--remove-source", "satnogs-satellites",
                     "--source", "club=" + server.Url("/club.txt"), "--source",
                     "other=http://127.0.0.1:9/other.txt", "--timeout", "5"});
    EXPECT_FALSE(r.Out.contains(QLatin1String("Nothing could be fetched"))) << r.Out.toStdString();
}

// Replies a server should not send, through the tool: each source's line says what came in
// words, the file in place stays; then --force takes the smaller file.
TEST_F(UpdateTool, BadRepliesAreToldInWordsAndForceTakesASmallerFile) {
    const QByteArray three = ElementFileText(Sets);
    HttpTestServer::Answer encoded = HttpTestServer::File(QByteArray::fromHex(
        "1f8b0800000000000203158ab911c0300cc3fa4cc105eca3ac27629921b2ff2a5150e170309ccc88176ad6fd"
        "0038e5d17ba2ab2d814dd222ad00fe2cce93aa5a8e5149767dbb45daf546000000"));
    encoded.Headers << qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip"));
    server.Serve("/packed.txt", encoded);
    HttpTestServer::Answer there = HttpTestServer::Reply(302, "Found", "text/plain", "");
    there.Headers << qMakePair(QByteArray("Location"), server.Url("/back.txt").toLatin1());
    HttpTestServer::Answer back = there;
    back.Headers = {qMakePair(QByteArray("Location"), server.Url("/there.txt").toLatin1())};
    server.Serve("/there.txt", there);
    server.Serve("/back.txt", back);
    // The club's file once came back with every set of a large group in it.
    QList<ShapedSet> many;
    for (int i = 0; i < 12; ++i)
        many << ShapedSet{"SAT", 40000 + i, 348.5};
    folder.Write(QStringLiteral("elements/club.txt"), ElementFileText(many));
    server.Serve("/club.txt", HttpTestServer::File(three));

    PortableRun run = tracker.Run(
        {"update", "--remove-source", "celestrak", "--remove-source", "amsat", "--remove-source",
         "satnogs", "--remove-source", "satnogs-satellites", "--source",
         "packed=" + server.Url("/packed.txt"), "--source", "loop=" + server.Url("/there.txt"),
         "--source", "club=" + server.Url("/club.txt")});
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
    const QStringList told = run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(told,
              (QStringList{
                  "club: not updated, the old file stays: 127.0.0.1: it holds 3 sets, fewer than "
                  "half the 12 of the file it would replace",
                  "loop: not updated, no file of it yet: 127.0.0.1: the redirects go round in a "
                  "loop (10 followed, no file came); the source's URL needs mending",
                  "packed: not updated, no file of it yet: 127.0.0.1: the file came compressed "
                  "(Content-Encoding: gzip) though it was asked for as it is; it is not taken"}))
        << run.Err.toStdString();
    // The loop ends: the first request and its 10 redirects, and room for a request sent again
    // when the test server closes a kept-alive connection under it (seen under load).
    EXPECT_LE(server.Requests().count("/there.txt") + server.Requests().count("/back.txt"), 14);
    EXPECT_EQ(folder.Read(QStringLiteral("elements/club.txt")), ElementFileText(many));

    run =
        tracker.Run({"update", "--force", "--remove-source", "packed", "--remove-source", "loop"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QLatin1String("club: 3 sets, 3 new, 0 updated, 12 gone")))
        << run.Out.toStdString();
    EXPECT_EQ(folder.Read(QStringLiteral("elements/club.txt")), three);
}

} // namespace
