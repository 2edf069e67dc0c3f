#pragma once
// Any radio Hamlib speaks, through libhamlib's C API, chosen by its Hamlib model number
// (rigctl -l). The line settings written through the base are read back from the serial link
// that parses them and handed to Hamlib, which owns the port; the serial link itself is never
// opened. A network rig ("NET rigctl", a radio shared by rigctld) takes "host:port" as Port.
//
// Main is the radio's MAIN VFO (VFO A where it has no MAIN), the downlink; sub is its SUB VFO
// (VFO B where it has no SUB), the uplink. A rigctld started without --vfo reaches only the
// radio's current VFO: main is that VFO and sub cannot be set (reported once). Satellite mode is
// Hamlib's satellite-mode function where the radio has it, otherwise split operation with sub as
// the transmit VFO.
//
// Failures. An open that fails shows "Comm Port ---- Open ERROR " with Hamlib's message and
// abandons the caller's operation, as the serial drivers do. A command that fails throws Error
// with Hamlib's message; the same failure again is not thrown again until a command succeeds,
// so a radio that stops answering is reported once, not at every tick. A status read that fails
// gives Freq 0 and an empty Mode, as a silent serial radio does. A CTCSS tone the radio does
// not have is reported once per tone.

#include "uTransceiver.h"

#include <hamlib/rig.h>

class THamlib : public TTransceiver {
    Q_OBJECT
public:
    THamlib(int HamlibModel, QObject* AOwner);
    ~THamlib() override;

    int HamlibModel() const { return FHamlibModel; }
    // Hamlib's maker and model name ("Icom IC-9700"), or the number when Hamlib lacks it.
    QString HamlibName() const;
    // The last failure Hamlib reported (also those not thrown again); empty after a success.
    QString LastError() const { return FLastError; }
    // The Hamlib rig itself, for what the transceiver interface does not cover.
    RIG* HamlibRig() const { return FRig; }

    void Open() override;
    // Closes the rig; a radio that no longer answers is closed all the same, without error.
    void Close() override;

    void GetMainInfo(uint32_t& Freq, QString& Mode) override;
    void GetSubInfo(uint32_t& Freq, QString& Mode) override;
    void SetMainFreq(uint32_t Freq) override;
    void SetMainMode(const QString& Mode) override;
    void SetMainTone(double Tone) override;
    void SetSubFreq(uint32_t Freq) override;
    void SetSubMode(const QString& Mode) override;
    void SetSubTone(double Tone) override;
    void SetPtt(TPtt Ptt) override;
    void SetSatelliteMode(TSatelliteMode SatelliteMode) override;

private:
    // Hands the line settings, the port and the CI-V address to Hamlib before opening.
    void Configure();
    void SetConf(const char* name, const QString& value);
    // Throws the failure of `what` unless it is the one reported last; a success clears it.
    void Check(int result, const char* what);
    void ReadInfo(vfo_t vfo, uint32_t& Freq, QString& Mode);
    void SendFreq(vfo_t vfo, uint32_t Freq);
    void SendMode(vfo_t vfo, const QString& Mode);
    void SendTone(vfo_t vfo, double Tone);
    bool HasToneInList(tone_t tenths) const;
    // Whether rigctld takes a VFO with each command (a network rig only).
    bool ServerNamesVfos();
    // Reports once that a rigctld without --vfo cannot reach the sub VFO.
    void NoteSubUnreachable();

    int FHamlibModel = 0;
    RIG* FRig = nullptr;
    vfo_t FMainVfo = RIG_VFO_CURR;
    vfo_t FSubVfo = RIG_VFO_NONE;
    bool FSubUnreachable = false;
    bool FSubUnreachableReported = false;
    QString FLastError;
    QString FLastReported;
    double FReportedTone = 0;
};
