#include "Ft847.h"

#include "CPortX.h"
#include "CommaText.h"
#include "Errors.h"

#include <algorithm>
#include <iterator>

namespace {

// Opcodes of the commands that concern the whole radio.
enum RadioOpcode : uint8_t {
    kCatOn = 0x00,        // CAT on: the radio ignores every other frame until it has this
    kCatOff = 0x80,       // CAT off: the front panel takes over again
    kPttOn = 0x08,        // transmit
    kPttOff = 0x88,       // receive
    kSatelliteOn = 0x4E,  // satellite mode: receive and transmit VFOs worked together
    kSatelliteOff = 0x8E, // back to the normal VFO
};

// Opcodes of one VFO. They come in three groups of one layout: 0x the normal VFO, 1x the
// satellite receive VFO, 2x the satellite transmit VFO.
struct VfoOpcodes {
    uint8_t SetFreq;    // P1-P4: the frequency, eight BCD digits of 10 Hz units
    uint8_t SetMode;    // P1: mode byte (mode table)
    uint8_t ToneSwitch; // P1: 4A CTCSS encoder on, 8A off
    uint8_t ToneFreq;   // P1: tone byte (tone table)
    uint8_t ReadStatus; // answered with the frequency (four bytes as above) and the mode byte
};
const VfoOpcodes kNormalVfo = {0x01, 0x07, 0x0A, 0x0B, 0x03};
const VfoOpcodes kSatRxVfo = {0x11, 0x17, 0x1A, 0x1B, 0x13};
const VfoOpcodes kSatTxVfo = {0x21, 0x27, 0x2A, 0x2B, 0x23};

// P1 of the tone switch command.
const char kToneEncoderOn[] = "4A";
const char kToneOff[] = "8A";

// Unused parameter bytes are 00.
const char kNoParameters[] = "00000000";
const char kNoFurtherParameters[] = "000000";

const int kStatusLength = 5;

// A byte as two upper-case hexadecimal digits, as frames are written here.
QString ByteText(uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The radio's 39 CTCSS tones in ascending order (as its tone menu lists them) with the byte
// that selects each: P1 of the set-tone frame. The codes follow no arithmetic rule.
struct ToneCode {
    const char* Tone; // Hz, in the "00.0" form of FormatTone
    uint8_t Code;
};
const ToneCode kToneCodes[] = {
    {"67.0", 0x3F},  // tone 1, lowest tone
    {"69.3", 0x39},  // tone 2
    {"71.9", 0x1F},  // tone 3
    {"74.4", 0x3E},  // tone 4
    {"77.0", 0x0F},  // tone 5
    {"79.7", 0x3D},  // tone 6
    {"82.5", 0x1E},  // tone 7
    {"85.4", 0x3C},  // tone 8
    {"88.5", 0x0E},  // tone 9
    {"91.5", 0x3B},  // tone 10
    {"94.8", 0x1D},  // tone 11
    {"97.4", 0x3A},  // tone 12
    {"100.0", 0x0D}, // tone 13
    {"103.5", 0x1C}, // tone 14
    {"107.2", 0x0C}, // tone 15
    {"110.9", 0x1B}, // tone 16
    {"114.8", 0x0B}, // tone 17
    {"118.8", 0x1A}, // tone 18
    {"123.0", 0x0A}, // tone 19
    {"127.3", 0x19}, // tone 20
    {"131.8", 0x09}, // tone 21
    {"136.5", 0x18}, // tone 22
    {"141.3", 0x08}, // tone 23, PO-101's uplink tone
    {"146.2", 0x17}, // tone 24
    {"151.4", 0x07}, // tone 25
    {"156.7", 0x16}, // tone 26
    {"162.2", 0x06}, // tone 27
    {"167.9", 0x15}, // tone 28
    {"173.8", 0x05}, // tone 29
    {"179.9", 0x14}, // tone 30
    {"186.2", 0x04}, // tone 31
    {"192.8", 0x13}, // tone 32
    {"203.5", 0x03}, // tone 33
    {"210.7", 0x12}, // tone 34
    {"218.1", 0x02}, // tone 35
    {"225.7", 0x11}, // tone 36
    {"233.6", 0x01}, // tone 37
    {"241.8", 0x10}, // tone 38
    {"250.3", 0x00}, // tone 39, highest tone
};

// The radio's coverage, as its operating manual gives it (USA version).
const TFreqRange kFt847Receive[] = {
    {MHz(0.1), MHz(30)},  // HF, general coverage
    {MHz(36), MHz(76)},   // 6 m and around it
    {MHz(108), MHz(174)}, // 2 m and around it
    {MHz(420), MHz(512)}, // 70 cm and around it
};
const TFreqRange kFt847Transmit[] = {
    {MHz(1.8), MHz(2.0)},       // 160 m
    {MHz(3.5), MHz(4.0)},       // 80 m
    {MHz(7.0), MHz(7.3)},       // 40 m
    {MHz(10.1), MHz(10.15)},    // 30 m
    {MHz(14.0), MHz(14.35)},    // 20 m
    {MHz(18.068), MHz(18.168)}, // 17 m
    {MHz(21.0), MHz(21.45)},    // 15 m
    {MHz(24.89), MHz(24.99)},   // 12 m
    {MHz(28.0), MHz(29.7)},     // 10 m
    {MHz(50), MHz(54)},         // 6 m
    {MHz(144), MHz(148)},       // 2 m
    {MHz(430), MHz(450)},       // 70 cm
};

// The frame's eight digits of 10 Hz units hold frequencies below 1 GHz.
constexpr uint32_t kHighestFrameFreq = 999999999;

// The tone table as the base class keeps it: "67.0=3F,69.3=39,...".
QString ToneTableText() {
    QStringList items;
    for (const ToneCode& entry : kToneCodes)
        items << QLatin1String(entry.Tone) + QLatin1Char('=') + ByteText(entry.Code);
    return items.join(QLatin1Char(','));
}

} // namespace

TFt847::TFt847(QObject* AOwner) : TTransceiver(AOwner) {
    SetModeText(QStringLiteral(
        "LSB=00,USB=01,CW=02,CW-R=03,AM=04,FM=08,CW(N)=82,CW(N)-R=83,AM(N)=84,FM(N)=88"));
    SetToneText(ToneTableText());
}

TFreqRanges TFt847::ReceiveRanges() const {
    return TFreqRanges(std::begin(kFt847Receive), std::end(kFt847Receive));
}

TFreqRanges TFt847::TransmitRanges() const {
    return TFreqRanges(std::begin(kFt847Transmit), std::end(kFt847Transmit));
}

void TFt847::Open() {
    TTransceiver::Open();
    SendCommand(kCatOn);
}

void TFt847::Close() {
    // A port that is not open has no radio to release: skip CAT off rather than fail.
    if (FComPort->Connected())
        SendCommand(kCatOff);
    TTransceiver::Close();
}

void TFt847::SendFrame(const QString& hexText) {
    const QByteArray frame = HexStrToBytes(hexText);
    FComPort->Write(frame.constData(), int(frame.size()));
}

void TFt847::SendCommand(uint8_t opcode) {
    SendFrame(QLatin1String(kNoParameters) + ByteText(opcode));
}

void TFt847::SendFrequency(uint32_t Freq, uint8_t opcode) {
    // Cut to eight digits, 1,267,350,000 Hz would tune 267.35 MHz.
    if (Freq > kHighestFrameFreq)
        throw RadioNotice(
            tr("The FT-847 cannot tune %1: nothing is sent.").arg(FreqText(Freq)));
    // The eight digits ending before the 1 Hz digit: the frequency truncated to 10 Hz. As
    // hexadecimal text the digits are BCD bytes.
    const QString digits = QStringLiteral("00000000") + QString::number(Freq);
    SendFrame(digits.mid(digits.size() - 9, 8) + ByteText(opcode));
}

void TFt847::SendMode(const QString& Mode, uint8_t opcode) {
    const QString code = ValueByName(FMode_CodeList, Mode);
    if (code.size() != 2)
        return;
    SendFrame(code + QLatin1String(kNoFurtherParameters) + ByteText(opcode));
}

void TFt847::SendTone(double Tone, uint8_t switchOpcode, uint8_t toneOpcode) {
    const QString code = Tone == 0 ? QString() : ValueByName(FToneList, FormatTone(Tone));
    FMissingTone = Tone != 0 && code.isEmpty() ? Tone : 0;
    // A tone the radio does not have: rather no tone than whichever one the radio holds (the
    // last satellite's).
    SendFrame(QLatin1String(code.isEmpty() ? kToneOff : kToneEncoderOn) +
              QLatin1String(kNoFurtherParameters) + ByteText(switchOpcode));
    if (!code.isEmpty()) {
        SendFrame(code + QLatin1String(kNoFurtherParameters) + ByteText(toneOpcode));
        return;
    }
    ReportMissingTone(QStringLiteral("FT-847"), FMissingTone);
}

void TFt847::ReadStatus(uint8_t opcode, uint32_t& Freq, QString& Mode) {
    Freq = 0;
    Mode.clear();
    // Drop whatever an earlier, late answer left behind, so that it is not taken for this one.
    FComPort->Clear(true, false);
    SendCommand(opcode);
    QByteArray reply(kStatusLength, '\0');
    reply.truncate(std::max(0, FComPort->Read(reply.data(), kStatusLength)));
    DecodeStatus(reply, FCode_ModeList, Freq, Mode);
}

void TFt847::DecodeStatus(const QByteArray& reply, const QStringList& codeModeList, uint32_t& Freq,
                          QString& Mode) {
    Freq = 0;
    Mode.clear();
    if (reply.size() < kStatusLength)
        return;
    const uint32_t tensOfHz = BcdToInt(reply.left(4));
    Mode = ValueByName(codeModeList, ByteText(uint8_t(reply[4])));
    Freq = tensOfHz * 10;
}

void TFt847::GetMainInfo(uint32_t& Freq, QString& Mode) {
    ReadStatus(FSatelliteMode == tsSatellite ? kSatRxVfo.ReadStatus : kNormalVfo.ReadStatus, Freq,
               Mode);
}

void TFt847::GetSubInfo(uint32_t& Freq, QString& Mode) {
    if (FSatelliteMode != tsSatellite) {
        Freq = 0;
        Mode.clear();
        return;
    }
    ReadStatus(kSatTxVfo.ReadStatus, Freq, Mode);
}

void TFt847::SetMainFreq(uint32_t Freq) {
    SendFrequency(Freq, FSatelliteMode == tsSatellite ? kSatRxVfo.SetFreq : kNormalVfo.SetFreq);
}

void TFt847::SetMainMode(const QString& Mode) {
    SendMode(Mode, FSatelliteMode == tsSatellite ? kSatRxVfo.SetMode : kNormalVfo.SetMode);
}

void TFt847::SetMainTone(double Tone) {
    FMainTone = Tone;
    const VfoOpcodes& vfo = FSatelliteMode == tsSatellite ? kSatRxVfo : kNormalVfo;
    SendTone(Tone, vfo.ToneSwitch, vfo.ToneFreq);
}

void TFt847::SetSubFreq(uint32_t Freq) {
    if (FSatelliteMode == tsSatellite)
        SendFrequency(Freq, kSatTxVfo.SetFreq);
}

void TFt847::SetSubMode(const QString& Mode) {
    if (FSatelliteMode == tsSatellite)
        SendMode(Mode, kSatTxVfo.SetMode);
}

void TFt847::SetSubTone(double Tone) {
    FSubTone = Tone;
    if (FSatelliteMode == tsSatellite)
        SendTone(Tone, kSatTxVfo.ToneSwitch, kSatTxVfo.ToneFreq);
}

void TFt847::SetPtt(TPtt Ptt) {
    if (KeyingRefused(Ptt, QStringLiteral("FT-847")))
        return;
    // The radio answers no frame: one that went out is taken.
    SendPttKeeping(Ptt, [&] {
        SendCommand(Ptt == ttPttOn ? kPttOn : kPttOff);
        return true;
    });
}

void TFt847::SetSatelliteMode(TSatelliteMode SatelliteMode) {
    SendCommand(SatelliteMode == tsSatellite ? kSatelliteOn : kSatelliteOff);
    // tsSprit is kept as asked although the radio got "satellite off".
    FSatelliteMode = SatelliteMode;
}
