#pragma once
// Where the tracking program publishes "Satellite" and "RangeRate": a key below
// HKEY_CURRENT_USER, named by the settings file's "/App" "RegKey". The link reads it, the
// Options dialog shows and edits it, and whatever publishes from inside Velmora writes there,
// so all of them agree.

#include <QString>

// CALSAT32's own key, where every publisher Velmora ships (velmora-tracker set, pass, track
// and wine) writes unless told otherwise.
QString DefaultTrackingKey();

// The stored key, or DefaultTrackingKey() when the settings file holds none (nobody ever set
// it). A stored value keeps its meaning, the empty one (HKEY_CURRENT_USER itself) included.
// Reading adds nothing to the file. Throws what the settings store throws.
QString ReadTrackingKey(const QString& settingsFile);

// Stores the key in "/App" "RegKey".
void WriteTrackingKey(const QString& settingsFile, const QString& key);

// "HKEY_CURRENT_USER\..." as the operator reads it, for messages.
QString TrackingKeyDisplayName(const QString& key);
