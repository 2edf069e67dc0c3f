#include "ModeNames.h"

namespace {

struct SharedModeName {
    const char* Velmora;
    const char* Rigctl;  // rig_strrmode()'s spelling
    const char* Logbook; // ADIF's mode, with the sideband where ADIF has it as a submode
};

// The mode names of the FT-847's table, which the satellite catalogue and every driver use.
const SharedModeName kSharedModeNames[] = {
    {"LSB", "LSB", "LSB"},    // lower sideband
    {"USB", "USB", "USB"},    // upper sideband
    {"CW", "CW", "CW"},       // CW, upper-sideband side
    {"CW-R", "CWR", "CW"},    // CW, reverse side: still CW in a log
    {"AM", "AM", "AM"},       // amplitude modulation
    {"FM", "FM", "FM"},       // narrow-band FM
    {"WFM", "WFM", "FM"},     // broadcast FM
    {"CW(N)", "CW", "CW"},    // CW with the narrow filter
    {"CW(N)-R", "CWR", "CW"}, // CW reverse with the narrow filter
    {"AM(N)", "AM", "AM"},    // AM with the narrow filter
    {"FM(N)", "FM", "FM"},    // FM with the narrow filter
};

const SharedModeName* Find(const QString& velmoraMode) {
    const QString wanted = velmoraMode.trimmed().toUpper();
    for (const SharedModeName& entry : kSharedModeNames)
        if (wanted == QLatin1String(entry.Velmora))
            return &entry;
    return nullptr;
}

} // namespace

QString RigctlModeName(const QString& velmoraMode) {
    const SharedModeName* entry = Find(velmoraMode);
    return entry ? QLatin1String(entry->Rigctl) : QString();
}

QString LogbookModeName(const QString& velmoraMode) {
    const SharedModeName* entry = Find(velmoraMode);
    return entry ? QLatin1String(entry->Logbook) : velmoraMode.trimmed();
}
