// What a rotator session says about its plans, with Hamlib's dummy rotator: FO-29 from Tokyo
// (AOS 12:33:10 UTC on 2026-12-14) swings from north through west to the south-west, past the
// first turn of a rotator of -90 to 450 degrees.

#include "RotatorSession.h"
#include "ElementFile.h"

#include <QDateTime>

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(RotatorSession, SaysWhatTheOverlapMeansOnce) {
    RotatorSettings settings;
    settings.Model = 1;
    settings.MinAzimuthDeg = -90;
    settings.MaxAzimuthDeg = 450;
    QStringList said;
    RotatorSession session(settings, [&](const QString& text) { said << text; });
    ASSERT_TRUE(session.Driving()) << said.join('\n').toStdString();

    const ElementFile file = ElementFile::Read(QStringLiteral(ORBIT_DATA "/amateur.tle"));
    const Sgp4 fo29(*file.Find(QStringLiteral("FO-29")));
    const Station tokyo(35.68, 139.77, 40);
    const double from =
        QDateTime::fromString("2026-12-14T12:30:00Z", Qt::ISODate).toSecsSinceEpoch();
    const std::vector<SatellitePass> passes = FindPasses(fo29, tokyo, from, from + 3600, 0);
    ASSERT_FALSE(passes.empty());

    for (int time = 0; time < 2; ++time) {
        said.clear();
        session.Tick(from, passes.front(), fo29, tokyo);
        const QStringList plans = said.filter(QStringLiteral("Rotator plan for the pass at"));
        ASSERT_EQ(plans.size(), 1) << said.join('\n').toStdString();
        // Past 270, the end of the first turn, the rotator's own degrees are the compass's.
        // (The LOS azimuth in compass degrees, about 224.7°, with no "rotator's own" beside it.)
        EXPECT_TRUE(plans.front().contains(
            QRegularExpression(QStringLiteral(" to 22[45]\\.\\d° through the overlap$"))))
            << plans.front().toStdString();
        EXPECT_FALSE(plans.front().contains(QStringLiteral("azimuth -")));
        // Explained the first time only, right after the plan.
        EXPECT_EQ(said.filter(QStringLiteral("\"through the overlap\" means")).size(),
                  time == 0 ? 1 : 0)
            << said.join('\n').toStdString();
        if (time == 0)
            EXPECT_EQ(said.indexOf(plans.front()) + 1,
                      said.indexOf(OverlapExplanation({-90, 450, 0, 90})));
        session.Release(); // the same pass is planned afresh
    }
}

} // namespace
