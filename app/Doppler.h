#pragma once
// The tuning engine's arithmetic, free of widgets and radios.

#include "DopplerShift.h"

#include <QString>
#include <cstdint>

// What the operator tunes and what the engine computes; stored as 0..3.
// The transceivers' TSatelliteMode (uTransceiver.h) names a tsSatellite too. The stages sit in
// a namespace of their own, brought in by a using-directive: every name works unqualified where
// only one of the two headers is seen; where both are, write TStage::tsSatellite.
namespace TuningStage {
enum TStage : uint8_t { tsBeacon = 0, tsUplink = 1, tsDownlink = 2, tsSatellite = 3 };
}
using namespace TuningStage;

// Nearest multiple of 10 Hz, halfway going up: floor((x + 5) / 10) * 10.
int64_t RoundFreq(int64_t x);
// Whole number with the user's thousands separator: 435,850,000 or -1,230.
QString FormatFreq(int64_t value);
// Midpoint of two edges, rounded down, without overflow.
int64_t Midpoint(int64_t a, int64_t b);
// Position 0..50 of the passband scale; 25 when unit is 0.
int ScalePosition(int64_t value, int64_t scaleMin, int64_t scaleUnit);
// Frequencies outside 0..MaxPlanHz (40 GHz) are no satellite's: nothing is tuned to them. What
// fits a radio after its converter the transceiver pair judges.
bool IsRadioFrequency(int64_t hz);
