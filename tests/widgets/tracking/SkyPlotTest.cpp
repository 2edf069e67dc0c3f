// The sky plot's geometry: where a direction lands (north up, east right, zenith in the
// middle), and the points drawn for a known pass checked against the pass search; its colours
// come from the palette, light or dark.

#include "ElementFile.h"
#include "ElementFixtures.h"
#include "TSkyPlot.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double Epoch = 1797249600.0; // 2026-12-14 12:00 UTC, the set's epoch

const Station Home(52.0, 0.0, 30);

// Parses a text holding one set, so front() is that set. Its epoch, day 348.5, is noon on 14
// December, the moment the pass searches below start from.
Sgp4 Fo29() {
    return Sgp4(
        ElementFile::Parse(ElementSetText({"FO-29", 24278, 348.5}), QStringLiteral("amsat.txt"))
            .Sets()
            .front());
}

// The elevation and azimuth a plot point stands for.
struct Direction {
    double AzimuthDeg;
    double ElevationDeg;
};
// The inverse of SkyPoint, so that drawn points can be compared in degrees. It works from the
// plot's own centre and radius and therefore holds for a plot of whatever size.
Direction DirectionOf(const TSkyPlot& plot, const QPointF& point) {
    const QPointF d = point - plot.Centre();
    // Screen y grows downwards, so -y is north. Giving x first makes the angle count clockwise
    // from north: a point straight to the right, (60, 0), gives 90.
    double azimuth = std::atan2(d.x(), -d.y()) * 180 / M_PI;
    // atan2 answers between -180 and 180. West, (-60, 0), comes out as -90 and becomes 270.
    if (azimuth < 0)
        azimuth += 360;
    // Elevation falls evenly from 90 in the middle to 0 on the circle, so a point half the radius
    // out stands for 45. In the exact middle the azimuth has no meaning.
    return {azimuth, 90 - std::hypot(d.x(), d.y()) / plot.Radius() * 90};
}

// The shorter way round the circle: 359.9 and 0.1 are 359.8 apart by subtraction and 0.2 here.
// Without it a pass that starts near north could fail on a tiny difference.
double AngleApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360);
    return std::min(d, 360 - d);
}

} // namespace

TEST(SkyPlotTest, DirectionsLandNorthUpEastRightZenithInTheMiddle) {
    const QPointF centre(100, 80);
    const double r = 60;
    // With a radius of 60, elevation 45 lies 30 from the centre, hence y = 80 + 30 = 110 due
    // south. Elevation 30 lies (90 - 30) / 90 * 60 = 40 out, split evenly over both axes at
    // azimuth 45. At elevation 90 the azimuth must make no difference.
    const struct {
        double Azimuth, Elevation;
        QPointF Expected;
    } cases[] = {
        {0, 0, {100, 20}},
        {90, 0, {160, 80}},
        {180, 45, {100, 110}},
        {270, 0, {40, 80}},
        {123, 90, {100, 80}},
        {0, -5, {100, 20}}, // below: on the horizon
        {45, 30, {100 + 40 * std::sqrt(0.5), 80 - 40 * std::sqrt(0.5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Azimuth << "/" << c.Elevation);
        const QPointF p = SkyPoint(centre, r, c.Azimuth, c.Elevation);
        EXPECT_NEAR(p.x(), c.Expected.x(), 1e-9);
        EXPECT_NEAR(p.y(), c.Expected.y(), 1e-9);
    }
}

TEST(SkyPlotTest, TheTrackDrawnForAPassMeetsThePassSearchAtAosHighestAndLos) {
    const Sgp4 satellite = Fo29();
    const SatellitePass pass = FindPasses(satellite, Home, Epoch, Epoch + 86400).front();
    const SkyTrack track = TrackOfPass(satellite, Home, pass);
    const LookAngles aos = Observe(satellite, Home, pass.AosUnix);
    const LookAngles los = Observe(satellite, Home, pass.LosUnix);

    // One size is wider than high and the other higher than wide, so the radius has to come from
    // the shorter side in both: 300 in the first, 180 in the second.
    for (const QSize size : {QSize(400, 300), QSize(180, 260)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        TSkyPlot plot;
        plot.resize(size);
        plot.SetTrack(track);
        EXPECT_EQ(plot.Centre(), QRectF(0, 0, size.width(), size.height()).center());
        // The circle must fit inside the widget and still fill a fair part of it: for 400x300 the
        // radius lies between 75 and 150.
        EXPECT_LT(plot.Radius(), std::min(size.width(), size.height()) / 2.0);
        EXPECT_GT(plot.Radius(), std::min(size.width(), size.height()) / 4.0);

        const QPolygonF points = plot.TrackPoints();
        ASSERT_GE(points.size(), 10);
        const Direction first = DirectionOf(plot, points.front());
        const Direction last = DirectionOf(plot, points.back());
        // The elevation is compared with the horizon itself, which the search's AOS and LOS meet
        // only closely, so the limit is wider than for the azimuths. Those are compared with
        // Observe at the same moments.
        EXPECT_NEAR(first.ElevationDeg, 0, 0.05);
        EXPECT_NEAR(last.ElevationDeg, 0, 0.05);
        EXPECT_LT(AngleApart(first.AzimuthDeg, aos.AzimuthDeg), 1e-6);
        EXPECT_LT(AngleApart(last.AzimuthDeg, los.AzimuthDeg), 1e-6);

        // The point nearest the zenith is the pass's highest, and none lies outside the horizon.
        double highest = -90;
        for (const QPointF& p : points)
            highest = std::max(highest, DirectionOf(plot, p).ElevationDeg);
        // So tight a limit needs a track point at the moment of the highest elevation; samples
        // that merely passed near it would fall short.
        EXPECT_NEAR(highest, pass.HighestElevationDeg, 1e-6);
        EXPECT_GE(highest, 0);

        // The dot stands where the satellite is; below the horizon there is none.
        const double mid = (pass.AosUnix + pass.LosUnix) / 2;
        plot.SetNow(Observe(satellite, Home, mid));
        // ASSERT, because the optional is dereferenced in the next step.
        ASSERT_TRUE(plot.NowPoint());
        const Direction now = DirectionOf(plot, *plot.NowPoint());
        const LookAngles expected = Observe(satellite, Home, mid);
        EXPECT_NEAR(now.ElevationDeg, expected.ElevationDeg, 1e-6);
        EXPECT_LT(AngleApart(now.AzimuthDeg, expected.AzimuthDeg), 1e-6);
        // Ten minutes after LOS the satellite is down, and the dot set before has to disappear.
        plot.SetNow(Observe(satellite, Home, pass.LosUnix + 600));
        EXPECT_FALSE(plot.NowPoint());
    }
}

TEST(SkyPlotTest, DrawsInThePalettesColoursLightAndDark) {
    const Sgp4 satellite = Fo29();
    const SatellitePass pass = FindPasses(satellite, Home, Epoch, Epoch + 86400).front();
    const struct {
        const char* Label;
        QColor Base, Text, Highlight;
    } themes[] = {{"light", Qt::white, Qt::black, QColor(40, 90, 200)},
                  {"dark", QColor(30, 30, 30), QColor(230, 230, 230), QColor(90, 160, 255)}};
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.Label);
        TSkyPlot plot;
        // Starts from the plot's own palette and replaces three roles, so the rest stays as the
        // widget would have it.
        QPalette palette = plot.palette();
        palette.setColor(QPalette::Base, theme.Base);
        palette.setColor(QPalette::Text, theme.Text);
        palette.setColor(QPalette::Highlight, theme.Highlight);
        plot.setPalette(palette);
        plot.resize(300, 300);
        plot.SetTrack(TrackOfPass(satellite, Home, pass));
        // A new QImage has undefined contents, so the colours checked below must have been painted
        // by render(). RGB32 has no transparency, which lets them be compared directly with the
        // theme's.
        QImage image(plot.size(), QImage::Format_RGB32);
        plot.render(&image);

        // A corner pixel lies outside the circle, whose radius is below half the side, so nothing
        // but the background is there.
        EXPECT_EQ(image.pixelColor(2, 2), theme.Base);
        // The filled mark of the highest point, in the track's colour.
        const LookAngles top = Observe(satellite, Home, pass.HighestUnix);
        const QPoint mark =
            SkyPoint(plot.Centre(), plot.Radius(), top.AzimuthDeg, top.ElevationDeg).toPoint();
        EXPECT_EQ(image.pixelColor(mark), theme.Highlight);
        // The horizon circle due west of the centre, nearer the text colour than the base.
        const QPoint west = SkyPoint(plot.Centre(), plot.Radius(), 270, 0).toPoint();
        // The sum of the differences in red, green and blue, from 0 for equal colours to 765 for
        // black against white.
        auto apart = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        // 1000 is above the greatest possible distance of 765, so the first pixel looked at
        // replaces it.
        int nearest = 1000;
        // The circle is a thin line that may fall a pixel to either side of the rounded point, so
        // the best of three pixels across it counts.
        for (int dx = -1; dx <= 1; ++dx)
            nearest = std::min(nearest, apart(image.pixelColor(west + QPoint(dx, 0)), theme.Text));
        // The line may be blended with the background, so exact text colour is not asked. For the
        // light theme the distance must be below 382, for the dark one, where base and text are
        // 600 apart, below 300.
        EXPECT_LT(nearest, apart(theme.Base, theme.Text) / 2);
    }
}

TEST(SkyPlotTest, LabelsStayInsideAndOffTheCompassLettersWithTimeMarksEveryMinuteOrTwo) {
    const Sgp4 satellite = Fo29();
    // Every pass of a day, AOS and LOS all round the horizon, several by a compass letter.
    const std::vector<SatellitePass> passes = FindPasses(satellite, Home, Epoch, Epoch + 86400);
    ASSERT_GE(passes.size(), 4u);
    for (const QSize size : {QSize(320, 320), QSize(200, 200), QSize(420, 230)}) {
        for (const SatellitePass& pass : passes) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << "x" << size.height() << " pass at " << pass.AosUnix);
            TSkyPlot plot;
            plot.resize(size);
            plot.SetTrack(TrackOfPass(satellite, Home, pass));
            const auto letters = plot.CompassLabels();
            const auto labels = plot.TrackLabels();
            ASSERT_EQ(labels.size(), 3);
            for (const auto& label : labels) {
                EXPECT_TRUE(QRectF(plot.rect()).contains(label.Box)) << label.Text.toStdString();
                for (const auto& letter : letters)
                    EXPECT_FALSE(label.Box.intersects(letter.Box))
                        << label.Text.toStdString() << " over " << letter.Text.toStdString();
                for (const auto& other : labels)
                    EXPECT_TRUE(&other == &label || !label.Box.intersects(other.Box));
            }
            // Marks on whole minutes, one or two apart on these passes of under 20 minutes.
            const std::vector<double> marks = plot.MarkTimes();
            ASSERT_GE(marks.size(), 2u);
            const double step = marks[1] - marks[0];
            EXPECT_TRUE(step == 60 || step == 120) << step;
            EXPECT_EQ(std::fmod(marks[0], 60.0), 0);
            EXPECT_GT(marks.front(), pass.AosUnix);
            EXPECT_LT(marks.back(), pass.LosUnix);
            EXPECT_LE(marks.front() - pass.AosUnix, step);
        }
    }
    // A pass of hours is marked every so many minutes, not hundreds of times.
    TSkyPlot plot;
    SkyTrack long_;
    for (double t = Epoch; t <= Epoch + 10 * 3600; t += 60)
        long_.Samples.push_back({t, LookAngles{}});
    plot.SetTrack(long_);
    EXPECT_LE(plot.MarkTimes().size(), 21u);
    EXPECT_GE(plot.MarkTimes().size(), 5u);
}
