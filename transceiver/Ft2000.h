#pragma once
// Yaesu FT-2000 CAT driver. Commands are ASCII texts ended by ";"; only the status reads
// ("IF;" for main, "OI;" for sub) are answered, with 27 characters. Main is VFO-A, sub is
// VFO-B; commands that address one of them carry the selector "0" (main) or "1" (sub). The
// radio is worked without a satellite mode. A CTCSS tone the radio does not have switches the
// encoder off and is said once per tone (RadioNotice); keying while it is the tone asked for
// last is refused, once per tone, as on the FT-847.

#include "uTransceiver.h"

class TFt2000 : public TTransceiver {
    Q_OBJECT
public:
    explicit TFt2000(QObject* AOwner);

    // Opens the link, then switches the radio's automatic information off ("AI0;").
    void Open() override;

    // Freq from characters 6 to 13 of the reply; left unchanged when the reply is not the
    // command's or holds fewer than those eight digits. Mode is never changed.
    void GetMainInfo(uint32_t& Freq, QString& Mode) override;
    void GetSubInfo(uint32_t& Freq, QString& Mode) override;
    void SetMainFreq(uint32_t Freq) override;
    void SetMainMode(const QString& Mode) override;
    void SetMainTone(double Tone) override;
    void SetSubFreq(uint32_t Freq) override;
    void SetSubMode(const QString& Mode) override;
    void SetSubTone(double Tone) override;
    void SetPtt(TPtt Ptt) override;
    // Sends nothing and records nothing.
    void SetSatelliteMode(TSatelliteMode SatelliteMode) override;

    // The radio's published coverage: it receives 0.03-60 MHz and transmits on the amateur
    // bands from 160 m to 6 m.
    TFreqRanges ReceiveRanges() const override;
    TFreqRanges TransmitRanges() const override;

    // The reply to the information read `command` ("IF" or "OI"): Freq from its characters 6
    // to 13, left unchanged when the reply is not the command's or holds fewer than those eight
    // characters. Throws ConvertError when they are not all digits.
    static void DecodeInformation(const QString& command, const QString& reply, uint32_t& Freq);

private:
    void Send(const QString& command);
    void ReadInformation(const QString& command, uint32_t& Freq);
    void SendMode(const QString& selector, const QString& Mode);
    void SendTone(const QString& selector, double Tone);
};
