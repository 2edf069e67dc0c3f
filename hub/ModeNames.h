#pragma once
// Velmora's mode names as other programs spell them.

#include <QString>

// Hamlib's name of a mode, as rigctld answers "m" ("USB", "CWR", "FM"); empty for a name that
// names no mode. A narrow variant ("FM(N)") is its plain mode: the passband is not told.
QString RigctlModeName(const QString& velmoraMode);

// The mode a logbook (Wavelog, Cloudlog) takes: ADIF's "USB", "LSB", "CW", "FM", "AM"; the
// mode as it stands for a name that names no mode Velmora knows.
QString LogbookModeName(const QString& velmoraMode);
