/*
 * Checks the posting of the station's state to a Wavelog site in three layers: the address and
 * JSON body, the schedule that decides when a post is due, and the poster that sends it over HTTP.
 * The first two are plain calls, with the time passed in as a number. The poster runs in a thread
 * of its own against a local test server, and its Answered and Notice signals are recorded by
 * spies. A test configures the poster, hands it a state, waits for Answered and then looks at the
 * requests and notices.
 */
#include "Fo29State.h"
#include "PostTestServer.h"
#include "StationHub.h"
#include "WavelogPost.h"
#include "WavelogPoster.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The 403 case further down repeats this key inside the site's answer, so the two have to be
// changed together.
const QString kKey = QStringLiteral("cl5f1e2d3c4b5a");

TEST(WavelogPost, TheAddressAndBothNamesOfEachField) {
    EXPECT_EQ(WavelogRadioUrl(QStringLiteral("https://log.example.org")).toString(),
              QStringLiteral("https://log.example.org/index.php/api/radio"));
    // An address that already ends in index.php/ gets only api/radio added, not a second
    // index.php.
    EXPECT_EQ(WavelogRadioUrl(QStringLiteral("https://example.org/wavelog/index.php/")).toString(),
              QStringLiteral("https://example.org/wavelog/index.php/api/radio"));
    // Without a scheme, or with one other than http and https, the address comes back invalid.
    EXPECT_FALSE(WavelogRadioUrl(QStringLiteral("log.example.org")).isValid());
    EXPECT_FALSE(WavelogRadioUrl(QStringLiteral("ftp://log.example.org")).isValid());

    // The radio name is left empty, and the body then says Velmora.
    WavelogSettings settings{QStringLiteral("https://x"), kKey, QString()};
    StationState state = Fo29();
    state.DownlinkMode = QStringLiteral("FM(N)");
    const QJsonObject body = QJsonDocument::fromJson(WavelogRadioBody(settings, state)).object();
    EXPECT_EQ(body.value("key").toString(), kKey);
    EXPECT_EQ(body.value("radio").toString(), QStringLiteral("Velmora"));
    // The plain names carry the transmit side, the uplink; the _rx names carry the downlink. Each
    // value is sent a second time under its uplink or downlink name.
    EXPECT_EQ(body.value("frequency").toDouble(), 145950120.0);
    EXPECT_EQ(body.value("uplink_freq").toDouble(), 145950120.0);
    EXPECT_EQ(body.value("mode").toString(), QStringLiteral("LSB"));
    EXPECT_EQ(body.value("uplink_mode").toString(), QStringLiteral("LSB"));
    EXPECT_EQ(body.value("frequency_rx").toDouble(), 435849870.0);
    EXPECT_EQ(body.value("downlink_freq").toDouble(), 435849870.0);
    EXPECT_EQ(body.value("mode_rx").toString(), QStringLiteral("FM"));
    EXPECT_EQ(body.value("downlink_mode").toString(), QStringLiteral("FM"));
    EXPECT_EQ(body.value("prop_mode").toString(), QStringLiteral("SAT"));
    EXPECT_EQ(body.value("sat_name").toString(), QStringLiteral("FO-29"));
    // Whole hertz, as the site stores them.
    EXPECT_TRUE(WavelogRadioBody(settings, state).contains("\"frequency\":145950120"));
    settings.Radio = QStringLiteral("IC-9700");
    EXPECT_EQ(QJsonDocument::fromJson(WavelogRadioBody(settings, state)).object().value("radio"),
              QStringLiteral("IC-9700"));
}

// Posts follow the operator's tuning, not every Doppler step: a change of satellite or mode,
// more than 1 kHz moved, or ten minutes; never more than once a second; only with CAT on.
TEST(WavelogPost, WhenAPostIsDue) {
    WavelogSchedule schedule;
    StationState state = Fo29();
    StationState off = state;
    off.CatOn = false;
    EXPECT_FALSE(schedule.Due(off, 0));
    // The first state with CAT on is due at once, even at time 0.
    ASSERT_TRUE(schedule.Due(state, 0));
    schedule.Tried(0);
    // This state, posted at time 0, is what the steps below are compared with.
    schedule.Posted(state, 0);
    struct Step {
        int64_t AtMs;
        int64_t UplinkMove;
        int64_t DownlinkMove;
        const char* Mode;
        const char* Satellite;
        bool Due;
    };
    // The moves are in hertz from the posted state, not from the step before. Exactly 1000 Hz is
    // not yet due and 1001 is; at 500 ms even 5000 Hz has to wait.
    const Step steps[] = {
        {5000, 900, -1000, "USB", "FO-29", false}, // Doppler steps within 1 kHz
        {5000, 1001, 0, "USB", "FO-29", true},     // the operator tuned
        {500, 5000, 0, "USB", "FO-29", false},     // but not within a second of the last
        {5000, 0, 1001, "USB", "FO-29", true},
        {5000, 0, 0, "CW", "FO-29", true},  // a mode
        {5000, 0, 0, "USB", "RS-44", true}, // a satellite
        {599000, 0, 0, "USB", "FO-29", false},
        {600000, 0, 0, "USB", "FO-29", true}, // ten minutes: the site keeps the radio
    };
    // Nothing is marked as tried or posted in here, so the steps do not affect each other and
    // their times need not rise.
    for (const Step& step : steps) {
        StationState next = state;
        next.UplinkHz += step.UplinkMove;
        next.DownlinkHz += step.DownlinkMove;
        next.DownlinkMode = QLatin1String(step.Mode);
        next.Satellite = QLatin1String(step.Satellite);
        EXPECT_EQ(schedule.Due(next, step.AtMs), step.Due) << step.AtMs << " " << step.UplinkMove;
    }
    // A failure waits before the next try.
    schedule.Tried(1000);
    schedule.Failed(1000);
    // A move of 5 kHz would be due by itself, so only the wait after the failure holds it back.
    // The wait is over at exactly kRetryMs.
    StationState moved = state;
    moved.UplinkHz += 5000;
    EXPECT_FALSE(schedule.Due(moved, 1000 + WavelogSchedule::kRetryMs - 1));
    EXPECT_TRUE(schedule.Due(moved, 1000 + WavelogSchedule::kRetryMs));
}

// Runs a poster in its own thread, as its users see it: PostState is called straight from the
// test's thread, while configuring and deleting are carried out in the poster's.
class WavelogSite : public ::testing::Test {
protected:
    void SetUp() override {
        FThread.start();
        // Made without a parent, because Qt does not move an object that has one to another
        // thread.
        FPoster = new WavelogPoster;
        // Set while the poster still belongs to this thread. The silent site's notice below gives
        // this value as 0.7 s.
        FPoster->SetTimeoutMs(700);
        FPoster->moveToThread(&FThread);
        FNotices = std::make_unique<QSignalSpy>(FPoster, &WavelogPoster::Notice);
        FAnswers = std::make_unique<QSignalSpy>(FPoster, &WavelogPoster::Answered);
    }
    void TearDown() override {
        // The poster is deleted in the thread it lives in, as Qt asks. The call blocks until that
        // is done and needs the thread's event loop, so it has to come before quit().
        QMetaObject::invokeMethod(
            FPoster, [this] { delete FPoster; }, Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
    }
    // Returns only after the poster has taken the settings, so a test can count the notices this
    // raised right away.
    void Configure(const QString& url) {
        WavelogPoster* poster = FPoster;
        const WavelogSettings settings{url, kKey, QString()};
        QMetaObject::invokeMethod(
            poster, [poster, settings] { poster->Configure(settings); },
            Qt::BlockingQueuedConnection);
    }
    QStringList Notices() const {
        QStringList texts;
        for (const QList<QVariant>& notice : *FNotices)
            texts << notice.at(0).toString();
        return texts;
    }

    QThread FThread;
    WavelogPoster* FPoster = nullptr;
    PostTestServer FSite;
    std::unique_ptr<QSignalSpy> FNotices;
    std::unique_ptr<QSignalSpy> FAnswers;
};

TEST_F(WavelogSite, PostsTheRadioWhileCatIsOn) {
    Configure(FSite.Base());
    StationState off = Fo29();
    off.CatOn = false;
    FPoster->PostState(off);
    // That nothing is sent can only be seen by waiting a while.
    QTest::qWait(300);
    EXPECT_TRUE(FSite.Requests().isEmpty());

    FPoster->PostState(Fo29());
    ASSERT_TRUE(FAnswers->wait(5000));
    EXPECT_TRUE(FAnswers->at(0).at(0).toBool());
    ASSERT_EQ(FSite.Requests().size(), 1);
    const PostTestServer::Request& request = FSite.Requests().at(0);
    EXPECT_EQ(request.Path, "/index.php/api/radio");
    EXPECT_TRUE(request.Head.startsWith("POST "));
    EXPECT_TRUE(request.Head.toLower().contains("content-type: application/json"));
    const QJsonObject body = QJsonDocument::fromJson(request.Body).object();
    EXPECT_EQ(body.value("key").toString(), kKey);
    EXPECT_EQ(body.value("frequency_rx").toDouble(), 435849870.0);

    // Doppler steps of a few hundred hertz: no post.
    StationState drifted = Fo29();
    drifted.DownlinkHz += 400;
    FPoster->PostState(drifted);
    // Longer than the one-second gap between posts, so a post merely put off by that gap would be
    // counted too.
    QTest::qWait(1500);
    EXPECT_EQ(FSite.Requests().size(), 1);
    // On this machine: nothing said at all.
    EXPECT_TRUE(Notices().isEmpty()) << Notices().join('\n').toStdString();
}

// A site that is down, slow or answers an error page is said once, without the key; tuning
// never waits for it (the window only hands the state over, above).
TEST_F(WavelogSite, ASiteThatFailsIsSaidOnceWithoutTheKey) {
    // The status is 200, but the page is not the API's answer, so the post still has to count as
    // failed.
    FSite.Answer(200, "text/html", "<html><body>Welcome to the login page</body></html>");
    Configure(FSite.Base());
    FPoster->PostState(Fo29());
    ASSERT_TRUE(FAnswers->wait(5000));
    EXPECT_FALSE(FAnswers->at(0).at(0).toBool());
    ASSERT_EQ(Notices().size(), 1);
    EXPECT_TRUE(Notices().at(0).contains(FSite.Base())) << Notices().at(0).toStdString();
    EXPECT_TRUE(Notices().at(0).contains(QLatin1String("radio API")));

    // Said is the part of the notice that tells this failure from the others. In the 403 case the
    // site repeats the key, and the notice has to put "(the key)" in its place. Status and Body
    // are not used when Silent is set.
    const struct {
        int Status;
        QByteArray Body;
        const char* Said;
        bool Silent;
    } failures[] = {
        {401, "{\"status\":\"failed\",\"reason\":\"missing api key\"}", "missing api key", false},
        {500, "<h1>Internal Server Error</h1>", "HTTP 500", false},
        {403, "{\"status\":\"failed\",\"reason\":\"bad key cl5f1e2d3c4b5a\"}", "bad key (the key)",
         false},
        {200, "", "no answer within 0.7 s", true},
    };
    for (const auto& failure : failures) {
        // Each afresh (a change of settings), so each is said once.
        if (failure.Silent)
            FSite.Silent();
        else
            FSite.Answer(failure.Status, "application/json", failure.Body);
        // From the second pass on, the address is the same as in the pass before. Emptying it
        // first makes it a change, without which the next failure would not be said again.
        Configure(QString());
        Configure(FSite.Base() + QStringLiteral("/"));
        // Counted after configuring, so that only what the post itself brings is measured.
        const int said = Notices().size();
        const int answers = FAnswers->size();
        FPoster->PostState(Fo29());
        // The answer may be in before the wait begins, and wait() only sees signals that come
        // after it starts; hence the size is looked at first.
        ASSERT_TRUE(FAnswers->size() > answers || FAnswers->wait(5000)) << failure.Said;
        // Counted as soon as Answered is in, so this relies on the notice being given before it.
        ASSERT_EQ(Notices().size(), said + 1) << failure.Said;
        EXPECT_TRUE(Notices().last().contains(QLatin1String(failure.Said)))
            << Notices().last().toStdString();
    }
    // Covers the notices of the whole test, the one about the login page included.
    for (const QString& text : Notices())
        EXPECT_FALSE(text.contains(kKey)) << text.toStdString();
}

// The warning comes from configuring alone, before any post. It is given for plain http to another
// machine, not for https and not for localhost.
TEST_F(WavelogSite, AnHttpAddressElsewhereIsSaidToSendTheKeyUnencrypted) {
    // CAT stays off: nothing is sent to that machine.
    Configure(QStringLiteral("http://log.example.org"));
    ASSERT_EQ(Notices().size(), 1);
    EXPECT_TRUE(Notices().at(0).contains(QLatin1String("unencrypted")));
    EXPECT_TRUE(Notices().at(0).contains(QLatin1String("http://log.example.org")));
    EXPECT_FALSE(Notices().at(0).contains(kKey));
    // The same address again adds no second warning.
    Configure(QStringLiteral("http://log.example.org"));
    EXPECT_EQ(Notices().size(), 1);
    Configure(QStringLiteral("https://log.example.org"));
    Configure(QStringLiteral("http://localhost:8086"));
    // Still the one warning from the start: neither of the two addresses above added any.
    EXPECT_EQ(Notices().size(), 1);
    // An address without a scheme is reported when it is set, not only when a post is due.
    Configure(QStringLiteral("log.example.org"));
    ASSERT_EQ(Notices().size(), 2);
    EXPECT_TRUE(Notices().at(1).contains(QLatin1String("not an http")));
}

} // namespace
