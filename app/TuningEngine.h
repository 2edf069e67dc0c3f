#pragma once
// The Doppler tuning engine without a window or a radio: it holds the satellite's plan, the
// stage, the frequencies, Adjust, the loop-test state and the range rate, and answers each
// step with what to send to the radios and what to show. TMain feeds it and renders what it
// answers; the radio worker sends the commands.
//
// Sign rule throughout: a frequency f leaving the ground arrives at the satellite as f - D(f),
// and one leaving the satellite arrives at the ground as f - D(f); going the other way the
// shift is added. D(f) is positive while the distance to the satellite grows.

#include "Calsat32.h"
#include "Doppler.h"
#include "RangeRateForecast.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One call into the transceiver pair; frequencies are the satellite's side of the radios'
// converters, in hertz.
struct RadioCommand {
    enum Kind { UplinkFreq, DownlinkFreq, UplinkMode, DownlinkMode, UplinkTone };
    Kind What = UplinkFreq;
    int64_t Freq = 0;
    QString Mode;
    double Tone = 0;

    static RadioCommand Frequency(Kind what, int64_t hz) { return {what, hz, QString(), 0}; }
    bool operator==(const RadioCommand& o) const {
        return What == o.What && Freq == o.Freq && Mode == o.Mode && Tone == o.Tone;
    }
};

// What one step of the engine asks of the window, in order: commands for the radios (only
// while the CAT connection runs) and the display fields that changed.
struct TuningEffects {
    std::vector<RadioCommand> Commands;
    std::optional<int64_t> Freq1; // edtFreq1
    std::optional<int64_t> Freq2; // edtFreq2
    std::optional<int32_t> Adjust;
    std::optional<int> ScalePosition; // 0..50
    std::optional<double> PlTone;     // 0 hides the tone
    std::optional<double> ActivateTone;
    // "uplink" or "downlink": that radio has just stopped answering its status reads.
    QString SilentRadio;

    void Append(const TuningEffects& later);
};

// What a tick read from the radios; 0 Hz is a read that got no answer.
struct RadioReading {
    std::optional<int64_t> Uplink;
    std::optional<int64_t> Downlink;
};

class TuningEngine {
public:
    // --- State set by the window -----------------------------------------------------------
    TStage Stage() const { return FStage; }
    void SetStage(TStage stage) { FStage = stage; }
    bool Running() const { return FRunning; }
    // Also forgets that a radio was silent: a new connection is judged afresh.
    void SetRunning(bool running);
    // The operator has been told that a radio does not answer, and it has not answered since.
    bool RadioSilent() const { return FRadioSilent; }
    bool LoopTest() const { return FLoopTest; }
    void SetLoopTest(bool on) { FLoopTest = on; }
    bool LookAhead() const { return FLookAhead; }
    void SetLookAhead(bool on) { FLookAhead = on; }

    // A satellite's plan: beacon, centres, translation constant, scale range and tones. Until
    // one is applied there is nothing to tune: ticks send and show nothing.
    TuningEffects ApplyPlan(const TBeacon& beacon, const TTransPonder& transponder);
    bool HasPlan() const { return FHasPlan; }
    const TTransPonder& Transponder() const { return FTransponder; }

    // A range rate the tracking program published at `timeMs` (MonotonicMs()).
    void AddRangeRate(double rangeRate, int64_t timeMs) { FRangeRate.Add(rangeRate, timeMs); }
    // The published value as it stands.
    double RangeRate() const { return FRangeRate.Latest(); }
    // The range rate the next frame is computed with, for a frame reaching the radio at
    // `timeMs`: carried forward with look-ahead on, as published with it off.
    double RangeRateAt(int64_t timeMs) const;
    // Doppler shift of f at the published range rate.
    int32_t CalcDoppler(int64_t f) const { return ::CalcDoppler(f, RangeRate()); }

    // --- Write accessors: each stores the value and says what follows from it --------------
    int64_t BeaconFreq() const { return FBeaconFreq; }
    TuningEffects SetBeaconFreq(int64_t value);
    QString BeaconMode() const { return FBeaconMode; }
    void SetBeaconMode(const QString& value) { FBeaconMode = value; }
    int64_t UpLinkFreq() const { return FUpLinkFreq; }
    TuningEffects SetUpLinkFreq(int64_t value);
    int64_t DownlinkFreq() const { return FDownlinkFreq; }
    TuningEffects SetDownlinkFreq(int64_t value);
    QString UplinkMode() const { return FUplinkMode; }
    TuningEffects SetUplinkMode(const QString& value);
    QString DownlinkMode() const { return FDownlinkMode; }
    TuningEffects SetDownlinkMode(const QString& value);
    int32_t Adjust() const { return FAdjust; }
    TuningEffects SetAdjust(int32_t value);
    double PlTone() const { return FPlTone; }
    TuningEffects SetPlTone(double value);
    double ActivateTone() const { return FActivateTone; }
    TuningEffects SetActivateTone(double value);
    int64_t ScaleFreq() const { return FScaleFreq; }
    TuningEffects SetScaleFreq(int64_t value);
    void SetScaleRange(int64_t edge1, int64_t edge2);

    int64_t UplinkCenterFreq() const { return FUplinkCenterFreq; }
    int64_t DownLinkCenterFreq() const { return FDownLinkCenterFreq; }
    int64_t HeteroFreq() const { return FHeteroFreq; }
    int32_t UplinkDoppler() const { return FUplinkDoppler; }
    int32_t DownlinkDoppler() const { return FDownlinkDoppler; }
    int64_t SatelliteFreq1() const { return FSatelliteFreq1; }
    int64_t SatelliteFreq2() const { return FSatelliteFreq2; }

    // --- Connection ------------------------------------------------------------------------
    // What to send when the CAT connection opens, before the first tick: the frequencies the
    // engine computes from, by stage; then the modes and the tone, whether or not they changed.
    std::vector<RadioCommand> FrequenciesAtStart() const;
    std::vector<RadioCommand> ModesAndToneAtStart() const;

    // --- The tick --------------------------------------------------------------------------
    // Which radios the next tick reads (none without a plan).
    bool ReadsUplink() const;
    bool ReadsDownlink() const;
    // One tick with what was read, for frames that reach the radio at `timeMs`. Does nothing
    // while not running or without a plan; a reading missing for the current stage (the stage
    // changed while the radio was being read) leaves everything as it was. A side that was
    // read is never set by the same tick.
    TuningEffects Tick(const RadioReading& reading, int64_t timeMs);

    // Through the transponder, both at the satellite: non-inverting downlink = uplink + H,
    // inverting uplink + downlink = H.
    int64_t DownlinkOfUplink(int64_t uplink) const;
    int64_t UplinkOfDownlink(int64_t downlink) const;

private:
    bool Answered(int64_t reading, const char* side, TuningEffects& effects);
    // A frequency a tick has just read is stored and shown, never sent back to the side it
    // came from: the operator may have turned that dial since, and the set would pull it back.
    TuningEffects TakeUpLinkReading(int64_t value);
    TuningEffects TakeDownlinkReading(int64_t value);

    TStage FStage = TStage::tsUplink;
    bool FRunning = false;
    bool FLoopTest = false;
    bool FLookAhead = true;
    bool FHasPlan = false;
    TBeacon FBeacon;
    TTransPonder FTransponder;
    RangeRateForecast FRangeRate;

    int64_t FBeaconFreq = 0;
    QString FBeaconMode;
    int64_t FUpLinkFreq = 0;
    int64_t FDownlinkFreq = 0;
    int64_t FUplinkCenterFreq = 0;
    int64_t FDownLinkCenterFreq = 0;
    int64_t FHeteroFreq = 0;
    int32_t FUplinkDoppler = 0;
    int32_t FDownlinkDoppler = 0;
    int64_t FSatelliteFreq1 = 0;
    int64_t FSatelliteFreq2 = 0;
    int32_t FAdjust = 0;
    QString FUplinkMode;
    QString FDownlinkMode;
    QString FLastUplinkMode;
    QString FLastDownlinkMode;
    double FPlTone = 0;
    double FActivateTone = 0;
    int64_t FScaleFreq = 0;
    int64_t FScaleMin = 0;
    int64_t FScaleUnit = 0;
    // A radio failed to answer a status read and the operator has been told; cleared by the
    // next answer or the next CAT on.
    bool FRadioSilent = false;
};
