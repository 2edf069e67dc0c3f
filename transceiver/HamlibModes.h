#pragma once
// Velmora's mode names ("LSB", "FM(N)", ...) and Hamlib's modes. A narrow mode is Hamlib's mode
// with the radio's narrow passband.

#include <hamlib/rig.h>

#include <QString>

struct THamlibMode {
    rmode_t Mode = RIG_MODE_NONE;
    bool Narrow = false;
};

// The Hamlib mode of a mode name, letter case ignored; Mode is RIG_MODE_NONE for a name that
// names no mode.
THamlibMode HamlibModeOf(const QString& Name);

// The name of a Hamlib mode: the narrow name where Narrow and there is one, else the plain
// name; empty for a mode that has no name here.
QString ModeNameOf(rmode_t Mode, bool Narrow);
