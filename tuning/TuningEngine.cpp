#include "TuningEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// What a status read leaves when the radio did not answer in time (switched off, cable out).
// No radio is tuned to 0 Hz; tuning the other radio from it, or sending it back, would throw
// both off the satellite, so such a tick changes nothing and the next one tries again.
constexpr int64_t NoReading = 0;

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

template <class T> void TakeLater(std::optional<T>& field, const std::optional<T>& later) {
    if (later)
        field = later;
}

// A frame computed from a fixed frequency (the beacon, the centres of the satellite stage): the
// 10 Hz step nearest to whole + rest, halfway going up, where rest (under a hertz either way)
// is what CalcDoppler's truncation left off the shift. Rounding the truncated value instead
// steps away from the nearest step when the shift's hertz end in 5: a frame up to 6 Hz from
// the exact frequency instead of 5. The uplink and downlink stages keep the truncated shift in
// their frames: each undoes the other exactly because both truncate alike.
int64_t NearestStep(int64_t whole, double rest) {
    int64_t step = RoundFreq(whole);
    const double off = static_cast<double>(whole - step) + rest;
    if (off >= 5)
        step += 10;
    else if (off < -5)
        step -= 10;
    return step;
}

} // namespace

void TuningEffects::Append(const TuningEffects& later) {
    Commands.insert(Commands.end(), later.Commands.begin(), later.Commands.end());
    TakeLater(Freq1, later.Freq1);
    TakeLater(Freq2, later.Freq2);
    TakeLater(Adjust, later.Adjust);
    TakeLater(ScalePosition, later.ScalePosition);
    TakeLater(PlTone, later.PlTone);
    TakeLater(ActivateTone, later.ActivateTone);
    if (!later.SilentRadio.isEmpty())
        SilentRadio = later.SilentRadio;
    Heard = Heard || later.Heard;
}

double TuningEngine::RangeRateAt(int64_t timeMs) const {
    return FLookAhead ? FRangeRate.At(timeMs) : FRangeRate.Latest();
}

TuningEffects TuningEngine::ApplyPlan(const TBeacon& beacon, const TTransPonder& transponder) {
    TuningEffects effects;
    FBeacon = beacon;
    FTransponder = transponder;
    FHasPlan = true;
    // A range rate of the satellite left behind must not be carried into this one.
    FRangeRate.Clear();
    effects.Append(SetBeaconFreq(beacon.Frequency));
    SetBeaconMode(beacon.Mode);
    FUplinkCenterFreq = Midpoint(transponder.UplinkFreq1, transponder.UplinkFreq2);
    FDownLinkCenterFreq = Midpoint(transponder.DownlinkFreq1, transponder.DownlinkFreq2);
    effects.Append(SetUpLinkFreq(FUplinkCenterFreq));
    effects.Append(SetDownlinkFreq(FDownLinkCenterFreq));
    FHeteroFreq = transponder.Heterodyne == thNonInvert ? FDownlinkFreq - FUpLinkFreq
                                                        : FDownlinkFreq + FUpLinkFreq;
    SetScaleRange(transponder.DownlinkFreq1, transponder.DownlinkFreq2);
    effects.Append(SetPlTone(transponder.PlTone));
    effects.Append(SetActivateTone(transponder.ActivateTone));
    return effects;
}

// --- Write accessors ------------------------------------------------------------------------
//
// A frequency outside 0..MaxPlanHz is no satellite's. Only a broken plan or a wild radio
// reading can produce one; the accessors then leave the field, the radio and the
// display where they were, so the radio keeps its last good frequency and the box keeps
// showing it.

TuningEffects TuningEngine::SetBeaconFreq(int64_t value) {
    TuningEffects effects;
    if (value == FBeaconFreq || !IsRadioFrequency(value))
        return effects;
    FBeaconFreq = value;
    if (FStage != TStage::tsBeacon)
        return effects;
    if (FRunning)
        effects.Commands.push_back(RadioCommand::Frequency(RadioCommand::DownlinkFreq, value));
    effects.Freq1 = value;
    return effects;
}

TuningEffects TuningEngine::SetDownlinkFreq(int64_t value) {
    TuningEffects effects;
    if (!IsRadioFrequency(value))
        return effects;
    FDownlinkFreq = value;
    if (FRunning)
        effects.Commands.push_back(RadioCommand::Frequency(RadioCommand::DownlinkFreq, value));
    // In the downlink stage the operator tunes the downlink: it is the first box.
    (FStage == TStage::tsDownlink ? effects.Freq1 : effects.Freq2) = value;
    return effects;
}

TuningEffects TuningEngine::SetUpLinkFreq(int64_t value) {
    TuningEffects effects;
    if (!IsRadioFrequency(value))
        return effects;
    FUpLinkFreq = value;
    // Listening to the beacon leaves the uplink radio alone.
    if (FStage == TStage::tsBeacon)
        return effects;
    if (FRunning)
        effects.Commands.push_back(RadioCommand::Frequency(RadioCommand::UplinkFreq, value));
    (FStage == TStage::tsDownlink ? effects.Freq2 : effects.Freq1) = value;
    return effects;
}

TuningEffects TuningEngine::SetUplinkMode(const QString& value) {
    TuningEffects effects;
    FUplinkMode = value;
    // A mode command makes some radios drop their filter settings: send only a change.
    if (FRunning && value != FLastUplinkMode)
        effects.Commands.push_back({RadioCommand::UplinkMode, 0, value, 0});
    FLastUplinkMode = value;
    return effects;
}

TuningEffects TuningEngine::SetDownlinkMode(const QString& value) {
    TuningEffects effects;
    FDownlinkMode = value;
    if (FRunning && value != FLastDownlinkMode)
        effects.Commands.push_back({RadioCommand::DownlinkMode, 0, value, 0});
    FLastDownlinkMode = value;
    return effects;
}

TuningEffects TuningEngine::SetAdjust(int32_t value) {
    TuningEffects effects;
    // Unchanged values leave the box alone, so it stays empty until Adjust first moves off 0.
    if (value == FAdjust)
        return effects;
    FAdjust = value;
    effects.Adjust = value;
    return effects;
}

TuningEffects TuningEngine::SetPlTone(double value) {
    TuningEffects effects;
    FPlTone = value;
    effects.PlTone = value;
    if (FRunning)
        effects.Commands.push_back({RadioCommand::UplinkTone, 0, QString(), value});
    return effects;
}

TuningEffects TuningEngine::SetActivateTone(double value) {
    TuningEffects effects;
    FActivateTone = value;
    effects.ActivateTone = value;
    return effects;
}

TuningEffects TuningEngine::SetScaleFreq(int64_t value) {
    TuningEffects effects;
    FScaleFreq = value;
    effects.ScalePosition = ScalePosition(value, FScaleMin, FScaleUnit);
    return effects;
}

void TuningEngine::SetScaleRange(int64_t edge1, int64_t edge2) {
    FScaleMin = std::min(edge1, edge2);
    FScaleUnit = (edge1 > edge2 ? edge1 - edge2 : edge2 - edge1) / 50;
}

// --- Connection -----------------------------------------------------------------------------

std::vector<RadioCommand> TuningEngine::FrequenciesAtStart() const {
    // Without a plan there is nothing worth tuning to.
    if (!FHasPlan)
        return {};
    const RadioCommand uplink = RadioCommand::Frequency(RadioCommand::UplinkFreq, FUpLinkFreq);
    const RadioCommand downlink =
        RadioCommand::Frequency(RadioCommand::DownlinkFreq, FDownlinkFreq);
    switch (FStage) {
    case TStage::tsBeacon:
    case TStage::tsDownlink:
        return {downlink};
    case TStage::tsUplink:
        return {uplink};
    case TStage::tsSatellite:
        return {uplink, downlink};
    }
    return {};
}

std::vector<RadioCommand> TuningEngine::ModesAndToneAtStart() const {
    // The radios may have been used for anything since: modes and tone go whether or not they
    // changed. An empty mode (no satellite yet) names nothing a radio knows.
    std::vector<RadioCommand> commands;
    if (!FUplinkMode.isEmpty())
        commands.push_back({RadioCommand::UplinkMode, 0, FUplinkMode, 0});
    if (!FDownlinkMode.isEmpty())
        commands.push_back({RadioCommand::DownlinkMode, 0, FDownlinkMode, 0});
    commands.push_back({RadioCommand::UplinkTone, 0, QString(), FPlTone});
    return commands;
}

// --- The tick -------------------------------------------------------------------------------

// Without a plan nothing is tuned, so nothing is worth reading either.
bool TuningEngine::ReadsUplink() const {
    return FHasPlan && (FLoopTest || FStage == TStage::tsUplink);
}

bool TuningEngine::ReadsDownlink() const {
    return FHasPlan && (FLoopTest || FStage == TStage::tsDownlink);
}

int64_t TuningEngine::DownlinkOfUplink(int64_t uplink) const {
    return FTransponder.Heterodyne == thNonInvert ? FHeteroFreq + uplink : FHeteroFreq - uplink;
}

int64_t TuningEngine::UplinkOfDownlink(int64_t downlink) const {
    return FTransponder.Heterodyne == thNonInvert ? downlink - FHeteroFreq : FHeteroFreq - downlink;
}

bool TuningEngine::Answered(int64_t reading, const char* side, TuningEffects& effects) {
    if (reading != NoReading) {
        effects.Heard = true;
        return true;
    }
    effects.SilentRadio = QLatin1String(side);
    return false;
}

TuningEffects TuningEngine::TakeUpLinkReading(int64_t value) {
    TuningEffects effects = SetUpLinkFreq(value);
    effects.Commands.clear();
    return effects;
}

TuningEffects TuningEngine::TakeDownlinkReading(int64_t value) {
    TuningEffects effects = SetDownlinkFreq(value);
    effects.Commands.clear();
    return effects;
}

TuningEffects TuningEngine::Tick(const RadioReading& reading, int64_t timeMs) {
    TuningEffects effects;
    if (!FRunning || !FHasPlan)
        return effects;
    if ((ReadsUplink() && !reading.Uplink) || (ReadsDownlink() && !reading.Downlink))
        return effects;

    const double rangeRate = RangeRateAt(timeMs);
    auto D = [rangeRate](int64_t f) { return ::CalcDoppler(f, rangeRate); };
    // The part of a hertz D(f) truncated away, signed as the shift; 0 where D clamped.
    auto Fraction = [rangeRate](int64_t f, int32_t truncated) {
        const long double exact =
            static_cast<long double>(f) * static_cast<long double>(rangeRate) / SpeedOfLight;
        const double rest = static_cast<double>(exact - truncated);
        return std::abs(rest) < 1 ? rest : 0.0;
    };

    if (FLoopTest) {
        // The operator listens to their own signal: how far the downlink radio sits from where
        // the uplink is predicted to come down is the transponder's error, the Adjust offset.
        const int64_t f1 = *reading.Uplink;
        const int64_t f2 = *reading.Downlink;
        // One verdict for the two readings: the uplink's silence first.
        const bool uplinkSilent = f1 == NoReading;
        if (!Answered(uplinkSilent ? f1 : f2, uplinkSilent ? "uplink" : "downlink", effects))
            return effects;
        effects.Append(TakeUpLinkReading(f1));
        effects.Append(TakeDownlinkReading(f2));
        FUplinkDoppler = D(FUpLinkFreq);
        FSatelliteFreq1 = FUpLinkFreq - FUplinkDoppler;
        FSatelliteFreq2 = DownlinkOfUplink(FSatelliteFreq1);
        if (IsRadioFrequency(FSatelliteFreq2)) {
            FDownlinkDoppler = D(FSatelliteFreq2);
            effects.Append(SetAdjust(
                ClampToInt32(RoundFreq(FDownlinkFreq - FSatelliteFreq2 + FDownlinkDoppler))));
        }
        effects.Append(SetScaleFreq(FSatelliteFreq2));
        return effects;
    }

    switch (FStage) {
    case TStage::tsBeacon:
        effects.Append(SetBeaconFreq(FBeacon.Frequency));
        FDownlinkDoppler = D(FBeaconFreq);
        effects.Append(SetDownlinkFreq(
            NearestStep(FBeaconFreq - FDownlinkDoppler, -Fraction(FBeaconFreq, FDownlinkDoppler))));
        effects.Append(SetScaleFreq(FSatelliteFreq2));
        break;

    case TStage::tsUplink:
        if (!Answered(*reading.Uplink, "uplink", effects))
            break;
        effects.Append(TakeUpLinkReading(*reading.Uplink));
        FUplinkDoppler = D(FUpLinkFreq);
        FSatelliteFreq1 = FUpLinkFreq - FUplinkDoppler;
        FSatelliteFreq2 = DownlinkOfUplink(FSatelliteFreq1);
        if (IsRadioFrequency(FSatelliteFreq2)) {
            FDownlinkDoppler = D(FSatelliteFreq2);
            effects.Append(
                SetDownlinkFreq(RoundFreq(FSatelliteFreq2 - FDownlinkDoppler + FAdjust)));
        }
        effects.Append(SetScaleFreq(FSatelliteFreq2));
        break;

    case TStage::tsDownlink: {
        if (!Answered(*reading.Downlink, "downlink", effects))
            break;
        effects.Append(TakeDownlinkReading(*reading.Downlink));
        // Our own signal comes down Adjust away from where the plan puts it (the loop test
        // measures it), so aim at the tuned frequency less Adjust. This undoes exactly what
        // the uplink stage adds: tuning either radio gives the same pair of frequencies.
        const int64_t aimed = FDownlinkFreq - FAdjust;
        if (!IsRadioFrequency(aimed))
            break;
        FDownlinkDoppler = D(aimed);
        FSatelliteFreq2 = aimed + FDownlinkDoppler;
        FSatelliteFreq1 = UplinkOfDownlink(FSatelliteFreq2);
        if (IsRadioFrequency(FSatelliteFreq1)) {
            FUplinkDoppler = D(FSatelliteFreq1);
            effects.Append(SetUpLinkFreq(RoundFreq(FSatelliteFreq1 + FUplinkDoppler)));
        }
        effects.Append(SetScaleFreq(FSatelliteFreq2));
        break;
    }

    case TStage::tsSatellite:
        FSatelliteFreq1 = FUplinkCenterFreq;
        FSatelliteFreq2 = FDownLinkCenterFreq;
        // The uplink shift is taken at the frequency of the previous tick (the uplink centre
        // right after a satellite change): close enough, and it saves a second reading.
        FUplinkDoppler = D(FUpLinkFreq);
        effects.Append(SetUpLinkFreq(
            NearestStep(FSatelliteFreq1 + FUplinkDoppler, Fraction(FUpLinkFreq, FUplinkDoppler))));
        FDownlinkDoppler = D(FSatelliteFreq2);
        effects.Append(SetDownlinkFreq(NearestStep(FSatelliteFreq2 - FDownlinkDoppler,
                                                   -Fraction(FSatelliteFreq2, FDownlinkDoppler))));
        effects.Append(SetScaleFreq(FSatelliteFreq2));
        break;
    }
    return effects;
}
