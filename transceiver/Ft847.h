#pragma once
// Yaesu FT-847 CAT driver. Every command is a five-byte frame (P1 P2 P3 P4 opcode), sent
// unacknowledged; the status reads are answered with five bytes (frequency, mode byte).
//
// A CTCSS tone the radio does not have switches the encoder off and is said once per tone
// (RadioNotice); keying the transmitter while that tone is the one asked for last is refused,
// once per tone: an activation burst without its tone would only disturb the satellite. A
// frequency the frame's eight digits cannot hold (1 GHz or more) is refused, never cut short.
//
// Main is the normal VFO, or the satellite receive VFO once the driver has put the radio into
// satellite mode; sub is the satellite transmit VFO and exists only in satellite mode (sub
// operations send nothing outside it).

#include "uTransceiver.h"

class TFt847 : public TTransceiver {
    Q_OBJECT
public:
    explicit TFt847(QObject* AOwner);

    // Opens the link, then sends CAT on.
    void Open() override;
    // Sends CAT off (when the link is open), then closes the link.
    void Close() override;

    // Freq 0 and an empty Mode unless all five reply bytes arrive; a reply that is not BCD
    // throws ConvertError.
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

    // The radio's published coverage (the USA version, the widest): it receives 0.1-30,
    // 36-76, 108-174 and 420-512 MHz and transmits on the amateur bands from 160 m to 70 cm.
    TFreqRanges ReceiveRanges() const override;
    TFreqRanges TransmitRanges() const override;

    // The five bytes of a status reply: Freq in Hz from the four BCD bytes of 10 Hz units,
    // Mode the name that `codeModeList` (""name=code" entries) gives the mode byte, empty when it
    // names none. Freq 0 and an empty Mode for a reply shorter than five bytes; a frequency
    // that is not BCD throws ConvertError.
    static void DecodeStatus(const QByteArray& reply, const QStringList& codeModeList,
                             uint32_t& Freq, QString& Mode);

private:
    void SendFrame(const QString& hexText);
    void SendCommand(uint8_t opcode);
    void SendFrequency(uint32_t Freq, uint8_t opcode);
    void SendMode(const QString& Mode, uint8_t opcode);
    void SendTone(double Tone, uint8_t switchOpcode, uint8_t toneOpcode);
    void ReadStatus(uint8_t opcode, uint32_t& Freq, QString& Mode);
};
