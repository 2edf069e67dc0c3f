#pragma once
// The abstract CAT-controlled transceiver: owns its serial link, passes the textual line
// settings through, holds the mode and tone code tables, and declares the ten operations each
// driver provides. Also the shared types and the hex/BCD conversions of byte-frame protocols.

#include "Errors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TCPortX;

// An address longer than two digits, refused with the words the operator is shown in a box;
// the address is kept and whatever was being set up goes on.
class AddressTooLong : public Error {
public:
    using Error::Error;
};

// A radio lost mid-pass is reopened no more often than this.
constexpr int kReopenIntervalMs = 3000;

enum TPtt { ttPttOn, ttPttOff };
enum TSatelliteMode { tsOff, tsSatellite, tsSprit };

// A stretch of frequencies a radio tunes, in Hz, both ends included.
struct TFreqRange {
    uint32_t Low;
    uint32_t High;
};
using TFreqRanges = std::vector<TFreqRange>;

// Megahertz in hertz, for the drivers' coverage tables.
constexpr uint32_t MHz(double value) {
    return uint32_t(value * 1000000.0 + 0.5);
}

struct TInformation {
    bool isValid = false;
    int64_t RecvFreq = 0;
    int64_t SendFreq = 0;
    bool Split = false;
    QString Mode;
};

class TCustomTransceiver : public QObject {
    Q_OBJECT
public:
    explicit TCustomTransceiver(QObject* AOwner);
    ~TCustomTransceiver() override;

    // Opens the serial link. On failure throws RadioOpenError "Comm Port ---- Open ERROR ",
    // abandoning the caller's operation; the caller shows it.
    virtual void Open();
    virtual void Close();
    // The link alone, for the pair's lost-radio path: opened again after a loss (the driver's
    // own opening, CAT on where the radio has one, without Open's fresh start), and dropped
    // when it fails, without the closing commands that could not go out. A failure of the link
    // itself during an exchange is raised as a SerialPortError (LinkFailed where the driver
    // words its cause).
    virtual void OpenLink() { Open(); }
    virtual void DropLink() { TCustomTransceiver::Close(); }
    // How a lost radio is named to the operator; empty where the pair names it.
    virtual QString LinkName() const { return QString(); }
    // Discards both buffers of the serial link.
    void ClearBuffer();

    virtual void GetMainInfo(uint32_t& Freq, QString& Mode) = 0;
    virtual void GetSubInfo(uint32_t& Freq, QString& Mode) = 0;
    virtual void SetMainFreq(uint32_t Freq) = 0;
    virtual void SetMainMode(const QString& Mode) = 0;
    virtual void SetMainTone(double Tone) = 0;
    virtual void SetSubFreq(uint32_t Freq) = 0;
    virtual void SetSubMode(const QString& Mode) = 0;
    virtual void SetSubTone(double Tone) = 0;
    virtual void SetPtt(TPtt Ptt) = 0;
    virtual void SetSatelliteMode(TSatelliteMode SatelliteMode) = 0;

    // What the radio can receive and transmit on; empty when the driver knows no bounds (the
    // radio itself is then the judge).
    virtual TFreqRanges ReceiveRanges() const { return {}; }
    virtual TFreqRanges TransmitRanges() const { return {}; }
    bool CanReceive(uint32_t Freq) const;
    bool CanTransmit(uint32_t Freq) const;

    // The transmitter may be keyed: a PTT on may have reached the radio and no PTT off has
    // reached it since. Kept across a reopen, so that a radio lost while keyed is unkeyed
    // when it answers again.
    bool MayBeKeyed() const { return FMayBeKeyed; }

    bool Active() const { return FActive; }
    QString Model() const { return FModel; }
    void SetModel(const QString& value) { FModel = value; }
    QString ModeText() const { return FModeText; }
    void SetModeText(const QString& value);
    QString ToneText() const { return FToneText; }
    void SetToneText(const QString& value);
    double MainTone() const { return FMainTone; }
    double SubTone() const { return FSubTone; }
    TSatelliteMode SatelliteMode() const { return FSatelliteMode; }
    // Two upper-case hex digits; writing more than two characters raises AddressTooLong and
    // keeps the address.
    QString Address() const;
    void SetAddress(const QString& value);

    QString Port() const;
    void SetPort(const QString& value);
    QString BaudRate() const;
    void SetBaudRate(const QString& value);
    QString StopBit() const;
    void SetStopBit(const QString& value);
    QString DataBit() const;
    void SetDataBit(const QString& value);
    QString Parity() const;
    void SetParity(const QString& value);
    QString FlowControl() const;
    void SetFlowControl(const QString& value);
    void SetDelimite(const QString& value);
    const TInformation& Information() const { return FInformation; }

    TCPortX* ComPort() const { return FComPort; }
    const QStringList& TypicalModeList() const { return FTypicalModeList; }
    const QStringList& Mode_CodeList() const { return FMode_CodeList; }
    const QStringList& Code_ModeList() const { return FCode_ModeList; }
    const QStringList& ToneList() const { return FToneList; }

protected:
    TCPortX* FComPort = nullptr;
    QStringList FTypicalModeList;
    QStringList FMode_CodeList;
    QStringList FCode_ModeList;
    QStringList FToneList;
    TSatelliteMode FSatelliteMode = tsOff;
    TInformation FInformation;
    bool FActive = false;
    uint8_t FAddress = 0;
    QString FToneText;
    QString FModeText;
    double FMainTone = 0;
    double FSubTone = 0;
    QString FModel;

    // Sends a PTT command through `send`, which answers whether the radio has taken it (it
    // answered, or the frame went out where the radio answers nothing), keeping MayBeKeyed:
    // a PTT on that fails on the way may still have reached the radio, and the transmitter is
    // known unkeyed only once a PTT off has been taken. A failure `send` raises goes on up.
    template <class Send> void SendPttKeeping(TPtt Ptt, Send send) {
        if (Ptt == ttPttOn)
            FMayBeKeyed = true;
        const bool taken = send();
        if (Ptt == ttPttOff && taken)
            FMayBeKeyed = false;
    }

    // A CTCSS tone the radio does not have: the driver sends no tone rather than whichever one
    // the radio holds (the last satellite's), says so once for each such tone, and keeps the
    // transmitter unkeyed while that tone is asked for, since the transponder would not open.
    // Throws RadioNotice "<radio> has no CTCSS tone of ..." unless Tone is 0 or the tone last
    // said to be missing.
    void ReportMissingTone(const QString& radio, double Tone);
    // True when a PTT on must not go ahead because FMissingTone is asked for; the first time
    // for that tone it throws RadioNotice "<radio> cannot send the activation tone ..." instead.
    bool KeyingRefused(TPtt Ptt, const QString& radio);
    double FMissingTone = 0;    // the tone asked for last where the radio has none such (0: none)
    double FReportedTone = 0;   // the tone last said to be missing
    double FRefusedPttTone = 0; // the tone for which keying was last refused

private:
    bool FMayBeKeyed = false;
};

// The type by which the transceiver pair holds its drivers.
class TTransceiver : public TCustomTransceiver {
    Q_OBJECT
public:
    using TCustomTransceiver::TCustomTransceiver;

    // The operator tunes the main (false) or sub (true) channel: a radio that tells of its
    // turned dial by itself only for the channel it has selected (an ICOM with CI-V
    // Transceive) selects that one. Nothing for the others.
    virtual void Attend(bool sub) { (void)sub; }

signals:
    // The radio told by itself that the operator turned the dial of its main (false) or sub
    // (true) channel to `freq` Hz.
    void DialTurned(bool sub, quint32 freq);
};

// "145.800 MHz", "1267.35 MHz": at least three decimals, more only where they are not 0.
QString FreqText(int64_t Freq);

// Hexadecimal and BCD conversions of byte frames; malformed input throws ConvertError.
uint8_t HexPairToByte(const QString& text);
QByteArray HexStrToBytes(const QString& text);
uint32_t BcdToInt(const QByteArray& bytes);

// A CTCSS tone (Hz) in the form "00.0": at least two integer digits, one decimal digit,
// rounded half away from zero, always with a decimal point whatever the user's locale.
QString FormatTone(double Tone);
