#include "Ft847Simulator.h"

namespace radiosim {

namespace {

// The radio's mode bytes (set-mode parameter and fifth byte of a status answer).
struct ModeEntry {
    int Code;
    const char* Name;
};
const ModeEntry kModes[] = {
    {0x00, "LSB"}, {0x01, "USB"},   {0x02, "CW"},      {0x03, "CW-R"},  {0x04, "AM"},
    {0x08, "FM"},  {0x82, "CW(N)"}, {0x83, "CW(N)-R"}, {0x84, "AM(N)"}, {0x88, "FM(N)"},
};

// The radio's CTCSS tone bytes (P1 of the set-tone frame), in the order of the bytes: 00 to 1F
// and 39 to 3F select its 39 tones. Any other byte leaves "?" and the byte in the state.
struct ToneEntry {
    int Code;
    const char* Tone;
};
const ToneEntry kTones[] = {
    {0x00, "250.3"}, {0x01, "233.6"}, {0x02, "218.1"}, {0x03, "203.5"}, {0x04, "186.2"},
    {0x05, "173.8"}, {0x06, "162.2"}, {0x07, "151.4"}, {0x08, "141.3"}, {0x09, "131.8"},
    {0x0A, "123.0"}, {0x0B, "114.8"}, {0x0C, "107.2"}, {0x0D, "100.0"}, {0x0E, "88.5"},
    {0x0F, "77.0"},  {0x10, "241.8"}, {0x11, "225.7"}, {0x12, "210.7"}, {0x13, "192.8"},
    {0x14, "179.9"}, {0x15, "167.9"}, {0x16, "156.7"}, {0x17, "146.2"}, {0x18, "136.5"},
    {0x19, "127.3"}, {0x1A, "118.8"}, {0x1B, "110.9"}, {0x1C, "103.5"}, {0x1D, "94.8"},
    {0x1E, "82.5"},  {0x1F, "71.9"},  {0x39, "69.3"},  {0x3A, "97.4"},  {0x3B, "91.5"},
    {0x3C, "85.4"},  {0x3D, "79.7"},  {0x3E, "74.4"},  {0x3F, "67.0"},
};

// Opcodes come in three groups of one layout: 0x normal VFO, 1x satellite receive VFO,
// 2x satellite transmit VFO; the low half-byte names the operation.
enum Operation {
    kSetFrequency = 0x1,
    kReadStatus = 0x3,
    kSetMode = 0x7,
    kCtcssSwitch = 0xA,
    kCtcssTone = 0xB,
};

enum WholeRadioOpcode {
    kCatOn = 0x00,
    kCatOff = 0x80,
    kPttOn = 0x08,
    kPttOff = 0x88,
    kSatelliteOn = 0x4E,
    kSatelliteOff = 0x8E,
};

// Eight BCD digits of 10 Hz units; false when a half-byte is not a decimal digit.
bool DecodeFrequency(const QByteArray& frame, uint32_t& hz) {
    uint32_t units = 0;
    for (int i = 0; i < 4; ++i) {
        const int high = (uchar(frame[i]) >> 4) & 0xF, low = uchar(frame[i]) & 0xF;
        if (high > 9 || low > 9)
            return false;
        units = units * 100 + uint32_t(high * 10 + low);
    }
    hz = units * 10;
    return true;
}

QByteArray EncodeFrequency(uint32_t hz) {
    uint32_t units = (hz / 10) % 100000000;
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        const int pair = int(units % 100);
        units /= 100;
        bytes[i] = char(((pair / 10) << 4) | (pair % 10));
    }
    return bytes;
}

} // namespace

Ft847Simulator::Ft847Simulator() : RadioSimulator(Model::Ft847) {
    FState.Main.Freq = 145800000;
    SetModeCode(FState.Main, 0x08);
    FState.SatRx.Freq = 435800000;
    SetModeCode(FState.SatRx, 0x01);
    FState.SatTx.Freq = 145900000;
    SetModeCode(FState.SatTx, 0x00);
}

Ft847Simulator::~Ft847Simulator() {
    Stop();
}

bool Ft847Simulator::EndsCommand(const QByteArray& pending) const {
    return pending.size() == 5;
}

QString Ft847Simulator::CommandText(const QByteArray& command) const {
    return QString::fromLatin1(command.toHex(' ').toUpper());
}

VfoState& Ft847Simulator::VfoOf(Vfo vfo) {
    switch (vfo) {
    case Vfo::Main:
        return FState.Main;
    case Vfo::SatRx:
        return FState.SatRx;
    case Vfo::SatTx:
    case Vfo::Sub:
        break;
    }
    return FState.SatTx;
}

QString Ft847Simulator::ModeName(int code) const {
    for (const ModeEntry& entry : kModes)
        if (entry.Code == code)
            return QString::fromLatin1(entry.Name);
    return QString();
}

int Ft847Simulator::ModeCode(const QString& name) const {
    for (const ModeEntry& entry : kModes)
        if (name.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0)
            return entry.Code;
    return -1;
}

QByteArray Ft847Simulator::StatusOf(const VfoState& vfo) const {
    return EncodeFrequency(vfo.Freq) + char(vfo.ModeCode);
}

QByteArray Ft847Simulator::Malform(const QByteArray& answer) const {
    QByteArray spoilt = answer;
    if (!spoilt.isEmpty())
        spoilt[0] = char((uchar(spoilt[0]) & 0xF0) | 0x0A);
    return spoilt;
}

bool Ft847Simulator::ReadsAsAnswer(const QByteArray& bytes) const {
    // A status reply: four bytes of BCD frequency digits (one in about forty random ones).
    if (bytes.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if ((uchar(bytes[i]) >> 4) > 9 || (uchar(bytes[i]) & 0x0F) > 9)
            return false;
    return true;
}

QByteArray Ft847Simulator::Execute(const QByteArray& frame) {
    const int opcode = uchar(frame[4]);
    if (opcode == kCatOn) {
        FState.CatOn = true;
        return {};
    }
    if (!FState.CatOn) {
        NoteIgnored(QStringLiteral("CAT is off"));
        return {};
    }
    switch (opcode) {
    case kCatOff:
        FState.CatOn = false;
        return {};
    case kPttOn:
        FState.Ptt = true;
        return {};
    case kPttOff:
        FState.Ptt = false;
        return {};
    case kSatelliteOn:
        FState.SatelliteMode = true;
        return {};
    case kSatelliteOff:
        FState.SatelliteMode = false;
        return {};
    default:
        break;
    }
    const int group = opcode >> 4;
    if (group > 2)
        return {};
    // The satellite VFOs (1x receive, 2x transmit) exist only in satellite mode; the radio
    // ignores their commands outside it, status reads included.
    if (group != 0 && !FState.SatelliteMode) {
        NoteIgnored(QStringLiteral("satellite mode is off"));
        return {};
    }
    VfoState& vfo = group == 0 ? FState.Main : group == 1 ? FState.SatRx : FState.SatTx;
    switch (opcode & 0xF) {
    case kSetFrequency: {
        uint32_t hz;
        if (DecodeFrequency(frame, hz))
            vfo.Freq = hz;
        return {};
    }
    case kSetMode:
        if (!ModeName(uchar(frame[0])).isEmpty())
            SetModeCode(vfo, uchar(frame[0]));
        return {};
    case kCtcssSwitch:
        // 8A switches the tone off; 4A (encoder) and the other on-states switch it on.
        vfo.ToneOn = uchar(frame[0]) != 0x8A;
        return {};
    case kCtcssTone: {
        vfo.Tone = QStringLiteral("?%1").arg(uchar(frame[0]), 2, 16, QLatin1Char('0')).toUpper();
        for (const ToneEntry& entry : kTones)
            if (entry.Code == uchar(frame[0]))
                vfo.Tone = QString::fromLatin1(entry.Tone);
        return {};
    }
    case kReadStatus:
        return StatusOf(vfo);
    default:
        return {};
    }
}

} // namespace radiosim
