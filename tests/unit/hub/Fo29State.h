#pragma once
// The station as the hub's tests find it: tuned to FO-29 with CAT on.

#include "StationState.h"

inline StationState Fo29() {
    StationState state;
    state.Satellite = QStringLiteral("FO-29");
    state.UplinkHz = 145950120;
    state.DownlinkHz = 435849870;
    state.UplinkMode = QStringLiteral("LSB");
    state.DownlinkMode = QStringLiteral("USB");
    state.CatOn = true;
    return state;
}
