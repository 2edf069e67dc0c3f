#pragma once
// Any radio Hamlib speaks, through libhamlib's C API, chosen by its Hamlib model number
// (rigctl -l). The line settings written through the base are read back from the serial link
// that parses them and handed to Hamlib, which owns the port; the serial link itself is never
// opened. A network rig ("NET rigctl", a radio shared by rigctld) takes "host:port" as Port.
//
// Main is the radio's MAIN VFO (VFO A where it has no MAIN), the downlink; sub is its SUB VFO
// (VFO B where it has no SUB), the uplink. A rigctld started without --vfo reaches only the
// radio's current VFO: main is that VFO and sub cannot be set (raised at each such exchange).
// Satellite mode is Hamlib's satellite-mode function where the radio has it, otherwise split
// operation with sub as the transmit VFO.
//
// Failures. An open that fails raises RadioOpenError "Comm Port ---- Open ERROR " with Hamlib's
// message, abandoning the caller's operation, as the serial drivers do; a NET rigctl address is
// first resolved and connected to within 3 s, so a wrong or unreachable one fails promptly, and
// rigctld's exchanges then wait 3 s once each instead of Hamlib's 10 s five times over.
//
// Once open, what the radio cannot do is a RadioNotice (a side a rigctld without --vfo cannot
// reach, a command it refuses: raised at each attempt, said once by the CAT session; a CTCSS
// tone the radio lacks: raised once per tone); tuning goes on. A
// radio that stops answering raises LinkFailed with Hamlib's words for what failed; the pair
// drops the link (the rig closed, so a USB serial device that comes back gets its old name
// again, and a restarted rigctld is reached on a new connection), says the loss and reopens it
// as it does for every driver (OpenLink: Hamlib's open again, keeping what the driver was
// told). Keying the transmitter while the tone asked for last could not be set is refused and
// said once per tone: an activation burst without its tone would only disturb the satellite.

#include "LinkLoss.h"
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
    // The longest one exchange waits for an answer that does not come: Hamlib's time-out times
    // its tries (3 s for NET rigctl, which tries once).
    int ExchangeBoundMs() const;
    // The Hamlib rig itself, for what the transceiver interface does not cover.
    RIG* HamlibRig() const { return FRig; }

    // Hamlib's own receive and transmit range lists of the model (for NET rigctl, those
    // rigctld reports for its radio once open); empty where Hamlib lists none.
    TFreqRanges ReceiveRanges() const override;
    TFreqRanges TransmitRanges() const override;

    void Open() override;
    // Closes the rig; a radio that no longer answers is closed all the same, without error.
    void Close() override;
    void OpenLink() override;
    // Closes the rig at once, a network one without waiting for rigctld's goodbye.
    void DropLink() override;
    // "<Hamlib's name> on <port>".
    QString LinkName() const override;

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
    // Probes a network address, then opens the rig; the failure in words, or empty.
    QString OpenRig();
    // Main and sub as this radio (and its rigctld) can reach them.
    void ChooseVfos();
    // " (<what> failed: <Hamlib's words>)".
    QString LostCause(int result, const char* what) const;
    // A failure that means the radio no longer answers: raised as LinkFailed.
    [[noreturn]] void ThrowLost(int result, const char* what, bool foundByRead);
    // An exchange that went through: no failure stands.
    void Answered();
    void SetConf(const char* name, const QString& value);
    // Throws the failure of `what`: LinkFailed where the radio no longer answers, RadioNotice
    // where it refused; a success clears LastError.
    void Check(int result, const char* what);
    void ReadInfo(vfo_t vfo, uint32_t& Freq, QString& Mode);
    void SendFreq(vfo_t vfo, uint32_t Freq);
    void SendMode(vfo_t vfo, const QString& Mode);
    void SendTone(vfo_t vfo, double Tone);
    bool SendSatelliteMode(TSatelliteMode SatelliteMode);
    void SendPtt(TPtt Ptt);
    bool HasToneInList(tone_t tenths) const;
    // Whether rigctld takes a VFO with each command (a network rig only).
    bool ServerNamesVfos();
    // Reports once that a rigctld without --vfo cannot reach the sub VFO.
    void NoteSubUnreachable();

    int FHamlibModel = 0;
    RIG* FRig = nullptr;
    bool FRigOpen = false;
    vfo_t FMainVfo = RIG_VFO_CURR;
    vfo_t FSubVfo = RIG_VFO_NONE;
    bool FSubUnreachable = false;
    QString FLastError;
};
