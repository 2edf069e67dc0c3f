// The mover over a played pass, its clock stepped a quarter second at a time, against a fake
// rotator that records what it is sent, and against Hamlib's dummy rotator in process.

#include "RotatorMover.h"
#include "HamlibRotator.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Aos = 1'700'000'000;

// 120 to 240 over ten minutes, one sample a second, rising to 50 degrees: 0.2 deg/s of azimuth.
std::vector<PassSample> SlowPass() {
    std::vector<PassSample> pass;
    for (int i = 0; i <= 600; ++i)
        pass.push_back({Aos + i, 120 + 0.2 * i, 50 * std::sin(M_PI * i / 600)});
    return pass;
}

struct FakeRotator : Rotator {
    struct Sent {
        double Unix;
        RotatorPosition Position;
    };
    std::vector<Sent> Commands;
    RotatorPosition Standing{0, 0};
    bool Reports = true;
    bool Stuck = false; // commands are taken but the antennas do not turn
    bool Answers = true;
    double Now = 0;
    int Stops = 0;

    void SetPosition(const RotatorPosition& p) override {
        if (!Answers)
            throw RotatorError("timed out");
        Commands.push_back({Now, p});
        if (!Stuck)
            Standing = p;
    }
    std::optional<RotatorPosition> Position() override {
        if (!Answers)
            throw RotatorError("timed out");
        return Reports ? std::optional<RotatorPosition>(Standing) : std::nullopt;
    }
    void Stop() override { ++Stops; }
};

struct Played {
    FakeRotator Rotator;
    QStringList Said;
    std::unique_ptr<RotatorMover> Mover;

    explicit Played(MoverSettings settings) {
        Mover = std::make_unique<RotatorMover>(Rotator, settings,
                                               [this](const QString& s) { Said << s; });
        Mover->SetPlan(PlanPass(SlowPass(), {0, 360, 0, 90}, HorizonLimits()));
    }
    void Play(double from, double to, const std::function<void(double)>& each = {}) {
        for (double t = from; t <= to; t += 0.25) {
            Rotator.Now = t;
            if (each)
                each(t);
            Mover->Tick(t);
        }
    }
};

TEST(RotatorMover, TolerancePacingPrepositionAndPark) {
    const struct {
        double Tolerance;
        std::optional<RotatorPosition> Park;
        bool Reports;
    } cases[] = {
        {2, std::nullopt, true},
        {5, RotatorPosition{180, 90}, true},
        {0.1, RotatorPosition{0, 0}, false}, // below one step a second: paced, not flooded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tolerance);
        MoverSettings settings;
        settings.ToleranceDeg = c.Tolerance;
        settings.Park = c.Park;
        Played run(settings);
        run.Rotator.Reports = c.Reports;
        run.Play(Aos - 300, Aos + 900);
        const auto& sent = run.Rotator.Commands;
        ASSERT_GE(sent.size(), 2u);
        // Nothing before the pre-position time; then the AOS azimuth at the lowest elevation.
        EXPECT_DOUBLE_EQ(sent.front().Unix, Aos - 120);
        EXPECT_DOUBLE_EQ(sent.front().Position.AzimuthDeg, 120);
        EXPECT_DOUBLE_EQ(sent.front().Position.ElevationDeg, 0);
        const RotatorPlan& plan = run.Mover->Plan();
        for (size_t i = 1; i < sent.size(); ++i) {
            EXPECT_GE(sent[i].Unix - sent[i - 1].Unix, 1.0) << i;
            const bool parked = c.Park && sent[i].Unix > Aos + 600;
            if (parked)
                continue;
            const RotatorPosition& a = sent[i].Position;
            const RotatorPosition& b = sent[i - 1].Position;
            EXPECT_TRUE(std::abs(a.AzimuthDeg - b.AzimuthDeg) > c.Tolerance ||
                        std::abs(a.ElevationDeg - b.ElevationDeg) > c.Tolerance)
                << i;
            const RotatorPosition want = plan.TargetAt(sent[i].Unix);
            EXPECT_NEAR(a.AzimuthDeg, want.AzimuthDeg, 1e-9) << i;
            EXPECT_NEAR(a.ElevationDeg, want.ElevationDeg, 1e-9) << i;
        }
        // Between commands the antennas never lag the pass by more than the tolerance plus
        // one second of its motion (0.2 deg/s of azimuth, at most 0.27 of elevation).
        size_t next = 0;
        for (double t = Aos; t <= Aos + 600; t += 0.25) {
            while (next < sent.size() && sent[next].Unix <= t)
                ++next;
            const RotatorPosition& held = sent[next - 1].Position;
            const RotatorPosition want = plan.TargetAt(t);
            EXPECT_LE(std::abs(held.AzimuthDeg - want.AzimuthDeg), c.Tolerance + 0.2 + 1e-9) << t;
            EXPECT_LE(std::abs(held.ElevationDeg - want.ElevationDeg), c.Tolerance + 0.3) << t;
        }
        // After LOS: the park position once, or nothing at all for "stay".
        std::vector<RotatorPosition> afterLos;
        for (const auto& s : sent)
            if (s.Unix > Aos + 600)
                afterLos.push_back(s.Position);
        if (!c.Park) {
            EXPECT_TRUE(afterLos.empty());
            continue;
        }
        ASSERT_EQ(afterLos.size(), 1u);
        EXPECT_DOUBLE_EQ(afterLos[0].AzimuthDeg, c.Park->AzimuthDeg);
        EXPECT_DOUBLE_EQ(afterLos[0].ElevationDeg, c.Park->ElevationDeg);
        EXPECT_TRUE(run.Said.isEmpty()) << run.Said.join('\n').toStdString();
    }
}

TEST(RotatorMover, MoveThatDoesNotArriveIsSaidOnce) {
    MoverSettings settings; // 3 deg/s and 10 s of margin: 120 degrees from 0 take 50 s
    Played run(settings);
    run.Rotator.Stuck = true;
    double saidAt = 0;
    run.Play(Aos - 130, Aos + 120, [&](double t) {
        if (saidAt == 0 && !run.Said.isEmpty())
            saidAt = t;
    });
    ASSERT_EQ(run.Said.size(), 1) << run.Said.join('\n').toStdString();
    EXPECT_TRUE(run.Said[0].startsWith(
        QStringLiteral("rotator did not arrive at azimuth 120.0°, elevation 0.0°: it stands at "
                       "azimuth 0.0°")))
        << run.Said[0].toStdString();
    EXPECT_GT(saidAt, Aos - 120 + 50);
    EXPECT_LE(saidAt, Aos - 120 + 52);
    // A stuck rotator is not hammered: the pass still moves on in tolerance-sized steps.
    EXPECT_LT(run.Rotator.Commands.size(), 20u);
}

TEST(RotatorMover, RotatorThatVanishesMidPass) {
    Played run(MoverSettings{});
    run.Play(Aos - 130, Aos + 400,
             [&](double t) { run.Rotator.Answers = t < Aos + 100 || t >= Aos + 200; });
    ASSERT_EQ(run.Said.size(), 2) << run.Said.join('\n').toStdString();
    EXPECT_EQ(run.Said[0], QStringLiteral("rotator not answering: timed out"));
    EXPECT_EQ(run.Said[1], QStringLiteral("rotator answering again"));
    bool duringGap = false, resumedAtOnce = false;
    for (const auto& s : run.Rotator.Commands) {
        duringGap |= s.Unix >= Aos + 100 && s.Unix < Aos + 200;
        resumedAtOnce |= s.Unix == Aos + 200;
    }
    EXPECT_FALSE(duringGap);
    EXPECT_TRUE(resumedAtOnce);
    EXPECT_NEAR(run.Rotator.Standing.AzimuthDeg, 120 + 0.2 * 400, 2.0);
}

TEST(RotatorMover, StopParksAsAnOrdinaryMove) {
    MoverSettings settings;
    settings.Park = RotatorPosition{90, 45};
    Played run(settings);
    run.Play(Aos - 10, Aos + 10);
    run.Mover->StopAndPark(Aos + 10.1);
    EXPECT_EQ(run.Rotator.Stops, 1);
    EXPECT_DOUBLE_EQ(run.Rotator.Commands.back().Position.AzimuthDeg, 90);
    const size_t count = run.Rotator.Commands.size();
    run.Play(Aos + 11, Aos + 60); // no plan any more: the antennas stay parked
    EXPECT_EQ(run.Rotator.Commands.size(), count);
}

TEST(RotatorMover, HamlibDummyInProcess) {
    HamlibRotator dummy(1, QString());
    const RotatorRanges ranges = dummy.Ranges();
    EXPECT_DOUBLE_EQ(ranges.MinAzimuthDeg, -180);
    EXPECT_DOUBLE_EQ(ranges.MaxAzimuthDeg, 450);
    dummy.Open();
    QStringList said;
    MoverSettings settings;
    settings.SlewDegPerSecond = 1;
    RotatorMover mover(dummy, settings, [&](const QString& s) { said << s; });
    // A short pass near where the dummy starts, played in real time on the dummy's own clock.
    std::vector<PassSample> pass;
    const double start = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    for (int i = 0; i <= 8; ++i)
        pass.push_back({start + i, 350 + 2.5 * i, 5 + 1.0 * i});
    mover.SetPlan(PlanPass(pass, ranges, HorizonLimits()));
    ASSERT_EQ(mover.Plan().Path, AzimuthPath::Direct);
    QElapsedTimer clock;
    clock.start();
    auto arrived = [&] {
        const auto reported = mover.LastReported();
        const auto commanded = mover.LastCommanded();
        return reported && commanded &&
               std::abs(reported->AzimuthDeg - commanded->AzimuthDeg) < 0.5 &&
               std::abs(reported->ElevationDeg - commanded->ElevationDeg) < 0.5;
    };
    double now = start;
    while (clock.elapsed() < 30000 && !(now > mover.Plan().PointingToUnix() + 1 && arrived())) {
        now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
        mover.Tick(now);
        QThread::msleep(250);
    }
    // The dummy went where it was sent, and that is the end of the pass within the tolerance
    // and one second of its motion: north crossed at -10 to 10 on the dummy's -180-450.
    ASSERT_TRUE(arrived());
    EXPECT_NEAR(mover.LastCommanded()->AzimuthDeg, 10, 2 + 2.5);
    EXPECT_NEAR(mover.LastCommanded()->ElevationDeg, 13, 2 + 1);
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
}

TEST(HamlibRotator, RefusesWhatItCannotReach) {
    try {
        HamlibRotator unknown(987654, QString());
        ADD_FAILURE() << "an unknown model was taken";
    } catch (const RotatorError& e) {
        EXPECT_STREQ(e.what(), "Hamlib knows no rotator model 987654 (rotctl -l lists them)");
    }
    // NET rotctl on a port nobody listens on: a free port, taken and let go again.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    HamlibRotator net(2, QStringLiteral("127.0.0.1:%1").arg(port));
    EXPECT_THROW(net.Open(), RotatorError);
    EXPECT_FALSE(net.IsOpen());
}

} // namespace
