#pragma once
// What the station's radios are doing now, as the main window last showed it: the value the
// hub hands to other programs (a logger reading the radios, a Wavelog site). Frequencies are
// those on the air at the station, in hertz; 0 while nothing is tuned (no satellite yet).

#include <QMetaType>
#include <QString>

#include <cstdint>

struct StationState {
    QString Satellite;
    int64_t UplinkHz = 0;
    int64_t DownlinkHz = 0;
    QString UplinkMode; // Velmora's names: "USB", "LSB", "CW", "FM(N)", ...
    QString DownlinkMode;
    bool Ptt = false;   // the uplink transmitter is keyed (an activation-tone burst)
    bool CatOn = false; // the radios are driven
    // Receive on the downlink, transmit on the uplink: always so for satellite work, where
    // the two differ.
    bool Split = true;

    bool operator==(const StationState& o) const {
        return Satellite == o.Satellite && UplinkHz == o.UplinkHz && DownlinkHz == o.DownlinkHz &&
               UplinkMode == o.UplinkMode && DownlinkMode == o.DownlinkMode && Ptt == o.Ptt &&
               CatOn == o.CatOn && Split == o.Split;
    }
    bool operator!=(const StationState& o) const { return !(*this == o); }
};
Q_DECLARE_METATYPE(StationState)
