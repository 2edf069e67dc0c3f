#pragma once
// The polar sky plot: the horizon as the outer circle, rings at 30° and 60°, the zenith at the
// centre, north up and east right; the track of one pass with AOS, LOS and its highest point
// marked, a time mark every minute or two along it, the minimum elevation as a ring where the
// track is cut, and the satellite's place now as a dot. Labels are placed where they overlap
// neither the compass letters nor each other, inside the widget. Colours come from the palette, so
// that it reads in light and dark desktop themes alike; it scales with the widget.

#include "SkyTrack.h"

#include <QPolygonF>
#include <QString>
#include <QTimeZone>
#include <QWidget>
#include <optional>
#include <vector>

// Where a direction lands: the zenith at `centre`, the horizon at `radius` from it. Elevations
// below the horizon are drawn on it.
QPointF SkyPoint(const QPointF& centre, double radius, double azimuthDeg, double elevationDeg);

class TSkyPlot : public QWidget {
    Q_OBJECT
public:
    explicit TSkyPlot(QWidget* parent = nullptr);

    void SetTrack(const SkyTrack& track);
    void ClearTrack();
    void SetNow(std::optional<LookAngles> now);
    void SetTimeZone(const QTimeZone& zone) { FZone = zone; }
    // The elevation the passes are searched above: AOS and LOS lie on its ring (0: the horizon).
    void SetMinElevation(double degrees);

    // What the labels say and where they stand, as painted at the present size.
    struct Label {
        QString Text;
        QRectF Box;
    };
    QList<Label> CompassLabels() const;
    QList<Label> TrackLabels() const;
    // The times of the marks along the track, a whole number of minutes apart.
    std::vector<double> MarkTimes() const;

    // The geometry as painted at the widget's present size.
    QPointF Centre() const;
    double Radius() const;
    QPolygonF TrackPoints() const;
    std::optional<QPointF> NowPoint() const;
    bool HasTrack() const { return !FTrack.Samples.empty(); }

    QSize sizeHint() const override { return {320, 320}; }
    QSize minimumSizeHint() const override { return {200, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SkyTrack FTrack;
    std::optional<LookAngles> FNow;
    double FMinElevationDeg = 0;
    QTimeZone FZone = QTimeZone::systemTimeZone();
};
