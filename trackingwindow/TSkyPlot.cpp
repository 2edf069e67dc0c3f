/*
 * Draws one pass and the satellite's present place on a polar map of the sky. The setters store
 * the data and ask for a repaint; paintEvent then works out all positions from the widget's size
 * at that time, so a resize needs no stored geometry to be renewed. SkyPoint is the one mapping
 * from a direction to a pixel, used for the compass, the track, the marks and the dot alike.
 * Painting goes from back to front: base, grid, letters, track and marks, then the dot.
 */
#include "TSkyPlot.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double DegToRad = 3.14159265358979323846 / 180.0;

QString TimeOfDay(double unixSeconds, const QTimeZone& zone) {
    // Seconds are cut off, not rounded: 21:14:59 is shown as "21:14".
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unixSeconds)) * 1000, zone)
        .toString(QStringLiteral("HH:mm"));
}

} // namespace

QPointF SkyPoint(const QPointF& centre, double radius, double azimuthDeg, double elevationDeg) {
    // Distance from the centre falls evenly with elevation: with a radius of 90, 30° lies 60 from
    // the centre and 90° on it.
    const double distance = radius * (90.0 - std::clamp(elevationDeg, 0.0, 90.0)) / 90.0;
    const double azimuth = azimuthDeg * DegToRad;
    // Azimuth runs clockwise from north and y grows downwards, so the cosine is subtracted: 0°
    // lands above the centre, 90° to its right.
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
    // At or below the horizon there is no dot. Without this test SkyPoint's clamp would draw a
    // satellite that has set on the horizon circle.
    FNow = now && now->ElevationDeg > 0 ? now : std::nullopt;
    update();
}

QPointF TSkyPlot::Centre() const {
    // QRectF gives the true middle, 160 for a width of 320, where the integer QRect would give
    // 159.
    return QRectF(rect()).center();
}

double TSkyPlot::Radius() const {
    // Room outside the horizon for the compass letters.
    const double margin = fontMetrics().height() * 1.6;
    // With a text height of 20 and a widget of 320 by 320 this is 160 - 32 = 128. The floor of 10
    // keeps the radius positive in a very small widget.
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
        // The scale of SkyPoint again: the 30° ring lies at two thirds of the radius, the 60° ring
        // at one third.
        const double r = radius * (90 - elevation) / 90;
        painter.drawEllipse(centre, r, r);
    }
    painter.drawLine(SkyPoint(centre, radius, 0, 0), SkyPoint(centre, radius, 180, 0));
    painter.drawLine(SkyPoint(centre, radius, 90, 0), SkyPoint(centre, radius, 270, 0));

    painter.setPen(colours.color(QPalette::Text));
    const QFontMetricsF metrics(font());
    const double letterGap = metrics.height() * 0.8;
    const struct {
        double Azimuth;
        const char* Letter;
    } compass[] = {{0, "N"}, {90, "E"}, {180, "S"}, {270, "W"}};
    for (const auto& c : compass) {
        // A radius enlarged by the gap puts the letter outside the horizon. Its box reaches 0.8 +
        // 0.5 = 1.3 text heights out, within the 1.6 that Radius() leaves free.
        const QPointF at = SkyPoint(centre, radius + letterGap, c.Azimuth, 0);
        const QString letter = QString::fromLatin1(c.Letter);
        const QRectF box(at.x() - metrics.horizontalAdvance(letter) / 2 - 2,
                         at.y() - metrics.height() / 2, metrics.horizontalAdvance(letter) + 4,
                         metrics.height());
        painter.drawText(box, Qt::AlignCenter, letter);
    }

    // front() and back() need at least one sample, so the marks, the highest point included, are
    // drawn only with a track.
    if (!FTrack.Samples.empty()) {
        const QColor trackColour = colours.color(QPalette::Highlight);
        painter.setPen(QPen(trackColour, 2.5));
        painter.drawPolyline(TrackPoints());
        painter.setBrush(trackColour);
        const SkySample& aos = FTrack.Samples.front();
        const SkySample& los = FTrack.Samples.back();
        const struct {
            const SkySample* Sample;
            QString Text;
        } marks[] = {
            {&aos, QStringLiteral("AOS %1").arg(TimeOfDay(aos.Unix, FZone))},
            {&los, QStringLiteral("LOS %1").arg(TimeOfDay(los.Unix, FZone))},
            {&FTrack.Highest,
             QStringLiteral("%1°").arg(FTrack.Highest.Look.ElevationDeg, 0, 'f', 0)},
        };
        for (const auto& mark : marks) {
            const QPointF at = SkyPoint(centre, radius, mark.Sample->Look.AzimuthDeg,
                                        mark.Sample->Look.ElevationDeg);
            painter.setPen(QPen(trackColour, 1));
            painter.drawEllipse(at, 4, 4);
            painter.setPen(colours.color(QPalette::Text));
            // The text stands on the side of the mark away from the centre, inside the widget.
            const QSizeF size(metrics.horizontalAdvance(mark.Text) + 4, metrics.height());
            // The gap is 6 pixels sideways and 2 up or down. To the left or above, the text's own
            // size is taken off as well, because `corner` is its top left.
            QPointF corner(at.x() + (at.x() >= centre.x() ? 6 : -6 - size.width()),
                           at.y() + (at.y() >= centre.y() ? 2 : -2 - size.height()));
            // The inner max keeps the upper bound from falling below 0 when the text is wider than
            // the widget; std::clamp needs its bounds in order.
            corner.setX(std::clamp(corner.x(), 0.0, std::max(0.0, width() - size.width())));
            corner.setY(std::clamp(corner.y(), 0.0, std::max(0.0, height() - size.height())));
            painter.drawText(QRectF(corner, size), Qt::AlignCenter, mark.Text);
        }
    }

    // Painted last, so that the dot lies over the track and the marks.
    if (const std::optional<QPointF> now = NowPoint()) {
        // A colour of its own that stands out on light and dark bases.
        painter.setPen(QPen(colours.color(QPalette::Base), 1.5));
        painter.setBrush(QColor(230, 60, 30));
        painter.drawEllipse(*now, 6, 6);
    }
}
