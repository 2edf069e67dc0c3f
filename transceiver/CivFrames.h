#pragma once
// The CI-V frames of ICOM radios: FE FE <to> <from> <command> [<sub-command>] [<data>] FD.
// Each command Velmora sends is one typed entry below, named as the radios' CI-V references
// name it; the frame builder and the parsers of the replies' data go with them.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Civ {

constexpr uint8_t kPreamble = 0xFE;
constexpr uint8_t kEnd = 0xFD;
constexpr uint8_t kOk = 0xFB;         // the radio's reply "OK"
constexpr uint8_t kNg = 0xFA;         // the radio's reply "NG": refused or not understood
constexpr uint8_t kController = 0xE0; // the controller's address, as ICOM's own software uses
constexpr uint8_t kBroadcast = 0x00;  // transceive frames are sent to everybody
constexpr int kNoSub = -1;

// What follows the command (and its sub-command) in a frame that sets something.
enum class CivData {
    None,       // nothing: the frame reads, or the command itself is the action
    Frequency,  // five bytes of BCD, least significant pair first (byte 0: 10 Hz and 1 Hz)
    Switch,     // one byte, 00 off or 01 on
    ModeFilter, // mode code, then filter 01 to 03 (FIL1 to FIL3)
    Tone,       // three bytes of BCD, most significant first, tenths of a hertz
};

struct CivCommand {
    uint8_t Code;
    int Sub; // kNoSub when the command has none
    CivData Data;
    const char* Name;
};

// Read the selected band's frequency; answered 03 <frequency>.
constexpr CivCommand kReadFrequency{0x03, kNoSub, CivData::None, "read the operating frequency"};
// Read the selected band's mode; answered 04 <mode> <filter>.
constexpr CivCommand kReadMode{0x04, kNoSub, CivData::None, "read the operating mode"};
// Set the selected band's frequency.
constexpr CivCommand kSetFrequency{0x05, kNoSub, CivData::Frequency, "set the operating frequency"};
// Set the selected band's mode and filter; a frame without the filter selects FIL1.
constexpr CivCommand kSetMode{0x06, kNoSub, CivData::ModeFilter, "set the operating mode"};
// Make the MAIN band the one the other commands address (the downlink in satellite mode).
constexpr CivCommand kSelectMain{0x07, 0xD0, CivData::None, "select MAIN"};
// Make the SUB band the one the other commands address (the uplink in satellite mode).
constexpr CivCommand kSelectSub{0x07, 0xD1, CivData::None, "select SUB"};
// The selected band's repeater tone (CTCSS encoder), on or off.
constexpr CivCommand kToneEncoder{0x16, 0x42, CivData::Switch, "set the repeater tone"};
// Satellite mode of the IC-9700 and IC-9100; read with the sub-command alone.
constexpr CivCommand kSatelliteMode{0x16, 0x5A, CivData::Switch, "set satellite mode"};
// Satellite mode of the IC-910, in its own command group.
constexpr CivCommand kSatelliteMode910{0x1A, 0x07, CivData::Switch, "set satellite mode"};
// The selected band's repeater tone frequency.
constexpr CivCommand kToneFrequency{0x1B, 0x00, CivData::Tone, "set the repeater tone frequency"};
// Transmit (01) or receive (00).
constexpr CivCommand kTransmit{0x1C, 0x00, CivData::Switch, "set transmit/receive"};
// Sent unsolicited by a radio with "CI-V Transceive" on when its dial moves.
constexpr CivCommand kTransceiveFrequency{0x00, kNoSub, CivData::Frequency, "transceive frequency"};
constexpr CivCommand kTransceiveMode{0x01, kNoSub, CivData::ModeFilter, "transceive mode"};

// One frame as it came off the line, the preamble and FD taken away.
struct CivFrame {
    uint8_t To = 0;
    uint8_t From = 0;
    uint8_t Command = 0;
    QByteArray Data; // the sub-command, if any, and the data
};

// FE FE <to> <from> <command> [<sub-command>] <data> FD.
QByteArray BuildFrame(uint8_t to, uint8_t from, const CivCommand& command,
                      const QByteArray& data = QByteArray());

// Takes the first whole frame out of `received`, dropping what comes before its preamble.
// False when no whole frame is there yet (what may still become one is kept).
bool TakeFrame(QByteArray& received, CivFrame& frame);

QByteArray EncodeFrequency(uint32_t hz);
// Throws ConvertError when the bytes are not five BCD bytes.
uint32_t DecodeFrequency(const QByteArray& bytes);
QByteArray EncodeTone(int tenthsOfHz);

// Bytes as upper-case hexadecimal pairs: "FE FE A2 E0 03 FD".
QString HexText(const QByteArray& bytes);

} // namespace Civ
