#include "HamlibModes.h"

#include "CommaText.h"

namespace {

struct HamlibModeEntry {
    const char* Name;
    rmode_t Mode;
    bool Narrow;
};

// The names are those of the FT-847's mode table, which the satellite catalogue uses. Plain
// names come before their narrow forms, so that a mode read back without a narrow passband
// finds its plain name first.
const HamlibModeEntry kHamlibModes[] = {
    {"LSB", RIG_MODE_LSB, false},    // lower sideband
    {"USB", RIG_MODE_USB, false},    // upper sideband
    {"CW", RIG_MODE_CW, false},      // CW, upper-sideband side
    {"CW-R", RIG_MODE_CWR, false},   // CW, reverse (lower-sideband) side
    {"AM", RIG_MODE_AM, false},      // amplitude modulation
    {"FM", RIG_MODE_FM, false},      // narrow-band FM of the 2 m / 70 cm channels
    {"WFM", RIG_MODE_WFM, false},    // broadcast FM
    {"CW(N)", RIG_MODE_CW, true},    // CW with the narrow filter
    {"CW(N)-R", RIG_MODE_CWR, true}, // CW reverse with the narrow filter
    {"AM(N)", RIG_MODE_AM, true},    // AM with the narrow filter
    {"FM(N)", RIG_MODE_FM, true},    // FM with the narrow filter (12.5 kHz channels)
};

} // namespace

THamlibMode HamlibModeOf(const QString& Name) {
    const QString wanted = AsciiUpper(Name);
    for (const HamlibModeEntry& entry : kHamlibModes)
        if (wanted == QLatin1String(entry.Name))
            return {entry.Mode, entry.Narrow};
    return {};
}

QString ModeNameOf(rmode_t Mode, bool Narrow) {
    QString plain;
    for (const HamlibModeEntry& entry : kHamlibModes) {
        if (entry.Mode != Mode)
            continue;
        if (entry.Narrow == Narrow)
            return QLatin1String(entry.Name);
        if (!entry.Narrow)
            plain = QLatin1String(entry.Name);
    }
    return plain;
}
