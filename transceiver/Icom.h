#pragma once
// ICOM IC-9700, IC-9100 and IC-910 over CI-V (frames and commands: CivFrames.h).
//
// Main is the MAIN band, sub the SUB band; each band's command is preceded by 07 D0 or 07 D1,
// so whatever band the operator selected on the panel, the command lands where it belongs.
// In satellite mode MAIN is the downlink and SUB the uplink. Satellite mode goes on at
// SetSatelliteMode(tsSatellite) and off again at SetSatelliteMode(tsOff) only when the radio
// was found with it off. A mode is set with the band's present filter, so the operator's
// choice of filter stays (a mode frame without a filter would select FIL1).
//
// Every command is answered: FB (OK), FA (NG: thrown as Error naming the command) or the data
// asked for. Frames the controller sent that come back ("CI-V USB Echo Back") are skipped, as
// are answers meant for another controller; frames the radio sends to everybody ("CI-V
// Transceive": the selected band's new frequency or mode when its dial moves) are kept as the
// band's latest dial reading and never taken for a reply. A radio that does not answer within
// the read time-out is not an error: a read then gives frequency 0 and an empty mode, as a
// silent FT-847 does.

#include "CivFrames.h"
#include "uTransceiver.h"

#include <memory>
#include <optional>

class TIcom : public TTransceiver {
    Q_OBJECT
public:
    enum class Radio { Ic9700, Ic9100, Ic910 };

    // The driver for a model name of the transceiver catalogue ("IC-9700", letter case
    // ignored), or none when the name is not one of the three.
    static std::unique_ptr<TIcom> ForModel(const QString& model, QObject* AOwner);

    TIcom(Radio radio, QObject* AOwner);

    QString RadioName() const;
    // The latest frequency the radio reported unsolicited for MAIN (false) or SUB (true);
    // 0 before any.
    uint32_t TransceiveFreq(bool sub) const { return FTransceiveFreq[sub ? 1 : 0]; }

    void Open() override;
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
    void Attend(bool sub) override;

    // Each radio's published coverage (the USA versions, the widest; the IC-910's 23 cm with
    // its UX-910 unit).
    TFreqRanges ReceiveRanges() const override;
    TFreqRanges TransmitRanges() const override;

private:
    enum Band { Main = 0, Sub = 1 };

    // Sends one command and waits for its answer: the data after the command and
    // sub-command (`answerBytes` of them for a read), empty for FB; none when the radio stayed
    // silent. FA throws Error.
    std::optional<QByteArray> Exchange(const Civ::CivCommand& command,
                                       const QByteArray& data = QByteArray(), int answerBytes = 0);
    // Reads up to `count` bytes within the serial link's read time-outs.
    void Receive(int count);
    void NoteTransceive(const Civ::CivFrame& frame);
    // Between exchanges: the frames the radio sent by itself since the last one.
    void TakeUnsolicited();
    void Select(Band band);
    void ReadInfo(Band band, uint32_t& Freq, QString& Mode);
    void SendFreq(Band band, uint32_t Freq);
    void SendMode(Band band, const QString& Mode);
    void SendTone(Band band, double Tone);
    const Civ::CivCommand& SatelliteCommand() const;

    Radio FRadio;
    QByteArray FReceived;
    // Set when an exchange timed out: its answer may still come and must not be taken for the
    // next one's.
    bool FStale = false;
    // The band the radio addresses as far as its answers tell (transceive frames belong to it).
    Band FRadioBand = Main;
    bool FFoundInSatelliteMode = false;
    bool FSatelliteStateKnown = false; // FFoundInSatelliteMode read since satellite mode went on
    uint32_t FTransceiveFreq[2] = {0, 0};
    QString FBandMode[2];
};
