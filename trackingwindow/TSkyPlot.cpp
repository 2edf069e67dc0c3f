/*
 * Draws a satellite pass on a round map of the sky, with the zenith in the centre, the horizon as
 * the outer circle, north up and east to the right. The setters store their value and ask for a
 * repaint; positions are worked out from the widget's present size each time, so a resize needs no
 * bookkeeping. SkyPoint does the mapping for the track, the marks, the letters and the present
 * position alike. TrackLabels finds places for the texts, clear of the compass letters where it
 * can, and paintEvent draws the whole in layers.
 */
#include "TSkyPlot.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double DegToRad = 3.14159265358979323846 / 180.0;

// Cut to the minute, not rounded: 14:05:59 reads 14:05.
QString TimeOfDay(double unixSeconds, const QTimeZone& zone) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unixSeconds)) * 1000, zone)
        .toString(QStringLiteral("HH:mm"));
}

} // namespace

QPointF SkyPoint(const QPointF& centre, double radius, double azimuthDeg, double elevationDeg) {
    // The distance from the centre falls evenly with elevation. With a radius of 300, elevation 30
    // lies 300 * 60 / 90 = 200 out, and at azimuth 90 that is 200 to the right. Elevations below 0
    // land on the horizon circle.
    const double distance = radius * (90.0 - std::clamp(elevationDeg, 0.0, 90.0)) / 90.0;
    const double azimuth = azimuthDeg * DegToRad;
    // Minus for the cosine, since y grows downwards on a widget and north is up.
    return {centre.x() + distance * std::sin(azimuth), centre.y() - distance * std::cos(azimuth)};
}

TSkyPlot::TSkyPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SkyPlot"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TSkyPlot::SetTrack(const SkyTrack& track) {
    FTrack = track;
    update();
}

void TSkyPlot::ClearTrack() {
    FTrack = {};
    update();
}

void TSkyPlot::SetNow(std::optional<LookAngles> now) {
    // At or below the horizon there is no mark; SkyPoint would otherwise pin it to the horizon
    // circle as if it were just rising.
    FNow = now && now->ElevationDeg > 0 ? now : std::nullopt;
    update();
}

QPointF TSkyPlot::Centre() const {
    // By way of QRectF, as the centre of a QRect is cut to whole pixels: a width of 100 gives 50
    // here and 49 there.
    return QRectF(rect()).center();
}

double TSkyPlot::Radius() const {
    // Room outside the horizon for the compass letters.
    const double margin = fontMetrics().height() * 1.6;
    // At least 10, so that a tiny widget never yields a zero or negative radius. At 400 by 300
    // with a font 15 high it is 150 - 24 = 126.
    return std::max(10.0, std::min(width(), height()) / 2.0 - margin);
}

QPolygonF TSkyPlot::TrackPoints() const {
    QPolygonF points;
    for (const SkySample& sample : FTrack.Samples)
        points << SkyPoint(Centre(), Radius(), sample.Look.AzimuthDeg, sample.Look.ElevationDeg);
    return points;
}

std::optional<QPointF> TSkyPlot::NowPoint() const {
    if (!FNow)
        return std::nullopt;
    return SkyPoint(Centre(), Radius(), FNow->AzimuthDeg, FNow->ElevationDeg);
}

void TSkyPlot::SetMinElevation(double degrees) {
    // Stops at 89 so that the ring keeps some size; 0 means that no ring is drawn.
    FMinElevationDeg = std::clamp(degrees, 0.0, 89.0);
    update();
}

QList<TSkyPlot::Label> TSkyPlot::CompassLabels() const {
    const QFontMetricsF metrics(font());
    const double gap = metrics.height() * 0.8;
    QList<Label> labels;
    const struct {
        double Azimuth;
        const char* Letter;
    } compass[] = {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}};
    for (const auto& c : compass) {
        // Elevation 0 on a slightly larger radius puts the letter just outside the horizon. The
        // gap of 0.8 font heights plus half a letter's height comes to 1.3, within the 1.6 that
        // Radius leaves free.
        const QPointF at = SkyPoint(Centre(), Radius() + gap, c.Azimuth, 0);
        const QString letter = QString::fromLatin1(c.Letter);
        const double width = metrics.horizontalAdvance(letter) + 4;
        labels.push_back({letter, QRectF(at.x() - width / 2, at.y() - metrics.height() / 2, width,
                                         metrics.height())});
    }
    return labels;
}

std::vector<double> TSkyPlot::MarkTimes() const {
    std::vector<double> times;
    // A single sample has no duration to divide.
    if (FTrack.Samples.size() < 2)
        return times;
    const double from = FTrack.Samples.front().Unix;
    const double to = FTrack.Samples.back().Unix;
    // Every minute on a short pass, every two on an ordinary one; a pass of hours gets a mark
    // every so many minutes that there are no more than about twenty.
    double step = 60;
    // The first step that gives at most 20 intervals wins: a pass of 12 minutes gets 1 minute, one
    // of 30 minutes gets 2. Beyond 40 hours the last step, 120 minutes, stays and the marks grow
    // in number.
    for (double minutes : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0}) {
        step = minutes * 60;
        if ((to - from) / step <= 20)
            break;
    }
    // Marks fall on multiples of the step since 1970, not on multiples from the start of the pass:
    // from 130 with a step of 60 the first is 180. Both ends are left out, as they have dots of
    // their own.
    for (double t = std::ceil(from / step) * step; t < to; t += step)
        if (t > from)
            times.push_back(t);
    return times;
}

namespace {

// The track's place at `unix`, between the samples either side.
std::optional<LookAngles> LookAt(const SkyTrack& track, double unix) {
    const auto& samples = track.Samples;
    // Finds the first sample at or after the time and uses the one before it as the other end. The
    // samples must be in time order and the time not before the first of them, which holds for
    // what MarkTimes returns.
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i].Unix < unix)
            continue;
        const SkySample& a = samples[i - 1];
        const SkySample& b = samples[i];
        // Two samples with the same time would divide by zero; the earlier one is taken as it is.
        const double f = b.Unix > a.Unix ? (unix - a.Unix) / (b.Unix - a.Unix) : 0;
        LookAngles look = a.Look;
        // The remainder takes the short way round through north: from 350 to 10 the difference is
        // 20, not -340, so halfway is 360. A result outside 0 to 360 does no harm, as SkyPoint
        // uses its sine and cosine.
        look.AzimuthDeg =
            a.Look.AzimuthDeg + f * std::remainder(b.Look.AzimuthDeg - a.Look.AzimuthDeg, 360.0);
        look.ElevationDeg = a.Look.ElevationDeg + f * (b.Look.ElevationDeg - a.Look.ElevationDeg);
        return look;
    }
    // Past the last sample, or with fewer than two samples.
    return std::nullopt;
}

} // namespace

QList<TSkyPlot::Label> TSkyPlot::TrackLabels() const {
    QList<Label> labels;
    if (FTrack.Samples.empty())
        return labels;
    const QFontMetricsF metrics(font());
    const QPointF centre = Centre();
    const double radius = Radius();
    // Starts with the compass letters, and each label placed adds its own box, so later labels
    // give way to earlier ones.
    QList<QRectF> taken;
    for (const Label& letter : CompassLabels())
        taken << letter.Box;
    const QRectF inside = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Beside the mark, on the side away from the centre first, then round it; the first place
    // inside the widget that covers no letter and no other label.
    auto place = [&](const QPointF& at, const QString& text) {
        const QSizeF size(metrics.horizontalAdvance(text) + 4, metrics.height());
        // The direction away from the centre: 1 is right or down, -1 left or up.
        const double dx = at.x() >= centre.x() ? 1 : -1;
        const double dy = at.y() >= centre.y() ? 1 : -1;
        const QPointF offsets[] = {{dx, dy},  {dx, 0},  {0, dy},  {dx, -dy},
                                   {-dx, dy}, {0, -dy}, {-dx, 0}, {-dx, -dy}};
        std::optional<QRectF> fallback;
        for (double distance : {6.0, 14.0, 24.0}) {
            for (const QPointF& o : offsets) {
                // The offset picks which side of the box faces the mark. For a mark at x 100, a
                // width of 40 and a distance of 6, an offset of 1 gives 106 to 146, -1 gives 54 to
                // 94, and 0 centres it at 80 to 120.
                QPointF corner(
                    at.x() + o.x() * distance - size.width() / 2 + o.x() * size.width() / 2,
                    at.y() + o.y() * distance - size.height() / 2 + o.y() * size.height() / 2);
                const QRectF box(corner, size);
                if (!inside.contains(box))
                    continue;
                // The first box that fits inside the widget is remembered even if it overlaps
                // something, in case no free one turns up.
                if (!fallback)
                    fallback = box;
                if (std::none_of(taken.begin(), taken.end(),
                                 [&](const QRectF& t) { return t.intersects(box); })) {
                    taken << box;
                    labels.push_back({text, box});
                    return;
                }
            }
        }
        // No free place (a tiny widget): inside it, over whatever is there, rather than cut off.
        QRectF box = fallback.value_or(QRectF(at, size));
        // The inner max keeps the upper limit from falling below 0 when the text is wider than the
        // widget, as std::clamp needs limits in order.
        box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, width() - size.width())));
        box.moveTop(std::clamp(box.top(), 0.0, std::max(0.0, height() - size.height())));
        taken << box;
        labels.push_back({text, box});
    };
    const SkySample& aos = FTrack.Samples.front();
    const SkySample& los = FTrack.Samples.back();
    const auto point = [&](const LookAngles& look) {
        return SkyPoint(centre, radius, look.AzimuthDeg, look.ElevationDeg);
    };
    // The order is the priority: the start of the pass chooses first, then its end, then the
    // highest point.
    place(point(aos.Look), tr("AOS %1").arg(TimeOfDay(aos.Unix, FZone)));
    place(point(los.Look), tr("LOS %1").arg(TimeOfDay(los.Unix, FZone)));
    place(point(FTrack.Highest.Look),
          QStringLiteral("%1°").arg(FTrack.Highest.Look.ElevationDeg, 0, 'f', 0));
    return labels;
}

// Later layers cover earlier ones: grid, minimum elevation ring, track, time marks, dots, labels,
// and the present position on top of all.
void TSkyPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QPointF centre = Centre();
    const double radius = Radius();
    painter.fillRect(rect(), colours.color(QPalette::Base));

    // Horizon, 30° and 60° rings, the north-south and east-west lines.
    painter.setPen(QPen(colours.color(QPalette::Text), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    QColor grid = colours.color(QPalette::Text);
    grid.setAlpha(110);
    painter.setPen(QPen(grid, 1, Qt::DashLine));
    for (double elevation : {30.0, 60.0}) {
        // The same scale as SkyPoint, so the 30° ring has two thirds of the radius and the 60°
        // ring one third.
        const double r = radius * (90 - elevation) / 90;
        painter.drawEllipse(centre, r, r);
    }
    painter.drawLine(SkyPoint(centre, radius, 0, 0), SkyPoint(centre, radius, 180, 0));
    painter.drawLine(SkyPoint(centre, radius, 90, 0), SkyPoint(centre, radius, 270, 0));

    painter.setPen(colours.color(QPalette::Text));
    for (const Label& letter : CompassLabels())
        painter.drawText(letter.Box, Qt::AlignCenter, letter.Text);

    const QColor trackColour = colours.color(QPalette::Highlight);
    if (FMinElevationDeg > 0) {
        // The passes are cut here: a ring of the track's colour, the track ending on it.
        const double r = radius * (90 - FMinElevationDeg) / 90;
        painter.setPen(QPen(trackColour, 1.2, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
    }

    if (!FTrack.Samples.empty()) {
        painter.setPen(QPen(trackColour, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(TrackPoints());
        // The time marks: short bars across the track.
        painter.setPen(QPen(colours.color(QPalette::Text), 1.5));
        for (double t : MarkTimes()) {
            const std::optional<LookAngles> at = LookAt(FTrack, t);
            // A point five seconds on gives the track's direction at the mark. It is missing when
            // the mark lies less than that before the end of the pass.
            const std::optional<LookAngles> ahead = LookAt(FTrack, t + 5);
            if (!at)
                continue;
            const QPointF p = SkyPoint(centre, radius, at->AzimuthDeg, at->ElevationDeg);
            QPointF along =
                ahead ? SkyPoint(centre, radius, ahead->AzimuthDeg, ahead->ElevationDeg) - p
                      : QPointF(1, 0);
            const double length = std::hypot(along.x(), along.y());
            // Without a direction, because the next point is missing or falls on the same spot,
            // the track is taken to run sideways and the bar stands upright.
            along = length > 0 ? along / length : QPointF(1, 0);
            // The direction turned by a right angle and made 4 pixels long, so the bar measures 8
            // across the track: (0.6, 0.8) becomes (-3.2, 2.4).
            const QPointF across(-along.y() * 4, along.x() * 4);
            painter.drawLine(p - across, p + across);
        }
        const SkySample* marked[] = {&FTrack.Samples.front(), &FTrack.Samples.back(),
                                     &FTrack.Highest};
        painter.setBrush(trackColour);
        painter.setPen(QPen(trackColour, 1));
        for (const SkySample* sample : marked)
            painter.drawEllipse(
                SkyPoint(centre, radius, sample->Look.AzimuthDeg, sample->Look.ElevationDeg), 4, 4);
        painter.setPen(colours.color(QPalette::Text));
        for (const Label& label : TrackLabels())
            painter.drawText(label.Box, Qt::AlignCenter, label.Text);
    }

    // Outside the track's block, so the present position shows even when no track is set.
    if (const std::optional<QPointF> now = NowPoint()) {
        // A colour of its own that stands out on light and dark bases.
        painter.setPen(QPen(colours.color(QPalette::Base), 1.5));
        painter.setBrush(QColor(230, 60, 30));
        painter.drawEllipse(*now, 6, 6);
    }
}
