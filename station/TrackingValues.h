#pragma once
// The values a tracking program publishes for Velmora's tracking link: "Satellite" and
// "RangeRate", as CALSAT32 writes them, and beside them "Publisher", which only Velmora's own
// publishers write: who wrote the other two, for the main window's status line. The link reads
// "Publisher" when it is there and does without it otherwise.

#include <QString>

// What Velmora's own publishers write as "Publisher".
namespace PublisherName {
// The Tracking window's Follow (and its Automatic).
inline const QString Follow = QStringLiteral("Follow");
// velmora-tracker's commands, each under its own name.
inline const QString TrackerTrack = QStringLiteral("velmora-tracker track");
inline const QString TrackerPass = QStringLiteral("velmora-tracker pass");
inline const QString TrackerSet = QStringLiteral("velmora-tracker set");
// Values mirrored from a Wine prefix: another program wrote them there.
inline const QString TrackerWine = QStringLiteral("velmora-tracker wine");
} // namespace PublisherName

// The range rate as the link reads it: the user's decimal separator, no grouping, to the
// millimetre per second.
QString RangeRateText(double metresPerSecond);

// Writes "Satellite", "RangeRate" and "Publisher" into `key` below HKEY_CURRENT_USER of the
// registry file `fileName`, in one replacement of the file; returns the range-rate text written.
// Throws as WriteStringValues does.
QString PublishTrackingValues(const QString& fileName, const QString& key, const QString& satellite,
                              double rangeRate, const QString& publisher);
