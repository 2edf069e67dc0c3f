#pragma once
// The main window's status line in words: what Velmora is doing, from what the window knows at
// the moment. Three lines under the notice line, each about one thing, so that the eye finds
// the same figure in the same place during a pass:
//   the satellite   "FO-29 · Follow · Az 123° El 45° · published 1 s ago"
//   the tuning      "Range rate −6733.0 m/s · TX −3.278 kHz / RX +9.790 kHz"
//   the CAT switch  "CAT on: IC-9700 on /dev/ttyUSB0, satellite mode"
// No widgets: the window shows the lines.

#include "TuningEngine.h"

#include <QString>
#include <cstdint>
#include <optional>

// What the CAT switch is doing.
enum class CatState {
    Off,
    Opening,       // CAT On: the radios are being opened
    Closing,       // CAT Off: the closing frames are going out
    PausedOptions, // Option is open: ticks wait, the radios stay open
    On,            // tuning
    NotTuning,     // on, but the radios did not open: the next click switches off
};

struct StatusFacts {
    // --- The tracking program's values ---
    bool ValuesRead = false;
    QString Satellite;
    // As the key's "Publisher" names it; empty: a program that does not say (CALSAT32).
    QString Publisher;
    // TrackingAge::StatusText.
    QString Age;
    double RangeRate = 0; // m/s
    // Where Velmora's own tracking (the Tracking window's Follow) has the satellite.
    std::optional<double> AzimuthDeg;
    std::optional<double> ElevationDeg;

    // --- Tuning ---
    CatState Cat = CatState::Off;
    bool HasPlan = false;
    TStage Stage = TStage::tsUplink;
    // The corrections the last tick of this connection applied, Hz (TxCorrection and
    // RxCorrection of the engine's own Doppler); none before the first tick. The beacon stage
    // tunes no uplink.
    std::optional<int64_t> TxCorrectionHz;
    std::optional<int64_t> RxCorrectionHz;
    // What CAT drives (CatRadios), or would drive at the next CAT On; empty when no transceiver
    // is set up.
    QString Radios;
};

struct StatusLines {
    QString Satellite;
    QString Tuning;
    QString Cat;
};

StatusLines ComposeStatus(const StatusFacts& facts);

// One side of CAT, as the status line names it.
struct CatRadio {
    QString Model;
    QString Port;
    bool SatelliteMode = false; // the radio has been put into its satellite mode
};

// "IC-9700 on /dev/ttyUSB0, satellite mode"; two radios: "RX FT-847 on /dev/ttyUSB0, TX FT-2000
// on /dev/ttyUSB1" (the first radio receives, the second transmits). Empty without a model.
QString CatRadios(const CatRadio& first, const std::optional<CatRadio>& second);

// "Az 123° El 45°", "Az 0° El −2°": whole degrees, the azimuth on the compass (0–359).
QString AzimuthElevationText(double azimuthDeg, double elevationDeg);
// "−6733.0 m/s", "+12.5 m/s", "0.0 m/s".
QString RangeRateStatusText(double metresPerSecond);
