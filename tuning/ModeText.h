#pragma once
// Mode texts of a satellite's transponder and the names under which a satellite's state is
// kept in the settings file. Free of widgets and radios.

#include <QString>
#include <QStringList>

// The transponder's mode list ("LSB/USB,CW/CW") split into the items of the mode box.
QStringList SplitModeList(const QString& text);

// The modes for the two radios named by one mode text: the first "/" separates uplink and
// downlink (LSB/USB → LSB, USB); without "/" both get the same mode. A text that yields a
// third item (a typed "CW USB/LSB") gives the first item to both.
struct LinkModes {
    bool Valid = false; // false when the text holds no item at all
    QString Uplink;
    QString Downlink;
};
LinkModes ModesOfText(const QString& mode);

// Settings key of a mode's Adjust value: every "/" replaced by "_" (LSB/USB → LSB_USB).
QString ModeKey(const QString& mode);

// Settings section of a satellite: "/Satellite/" and the name as the catalogue lookup turns it
// into an element name (every "[", "]" and "/" replaced by "_": X[1] → /Satellite/X_1_), so
// each satellite keeps one section and a "/" never nests one inside another.
QString SatelliteSectionPath(const QString& satellite);
