/*
 * Plays the radio's side of the CI-V protocol for three models that share one command interpreter
 * and differ through a table. Execute strips the preamble, checks the address and hands command,
 * data and sender to Act, which reads or changes FState and wraps its answer with Reply, Ok or Ng.
 * Most commands work on the VFO that Selected returns, so band and VFO switching decides what
 * later frames touch. DialTurned and ModeTurned build the unrequested frames that report changes
 * made at the radio itself. Each handled command also leaves a readable meaning through
 * NoteMeaning.
 */
#include "IcomSimulator.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace radiosim {

namespace {

const uint8_t kPreamble = 0xFE;
const uint8_t kEnd = 0xFD;
const uint8_t kOk = 0xFB;
const uint8_t kNg = 0xFA;
const uint8_t kBroadcast = 0x00;

// What differs between the three radios' command sets.
struct IcomModel {
    // The key that ModelOf searches for.
    Model Value;
    uint8_t Address; // the factory default CI-V address
    // Satellite mode: 16 5A on the IC-9700 and IC-9100, 1A 07 on the IC-910.
    uint8_t SatelliteCommand, SatelliteSub;
    // When false, Act answers both commands with NG.
    bool HasUnselectedVfoCommands; // 25 and 26 (IC-9700 only)
    // Read by InBand, which adds the shortwave range to the three bands shared by all the models.
    bool HasHf;                    // the IC-9100 also covers 0.03 to 60 MHz
    bool HasDataMode;              // 1A 06: DATA mode (off, D1 to D3) with its filter
};
const IcomModel kModels[] = {
    {Model::Ic9700, 0xA2, 0x16, 0x5A, true, false, true},
    {Model::Ic9100, 0x7C, 0x16, 0x5A, false, true, true},
    {Model::Ic910, 0x60, 0x1A, 0x07, false, false, false},
};

// A model missing from the table gets the first entry's command set and address, so the order of
// the table matters for that case.
const IcomModel& ModelOf(Model model) {
    for (const IcomModel& entry : kModels)
        if (entry.Value == model)
            return entry;
    return kModels[0];
}

// Operating-mode codes of commands 01, 04, 06 and 26.
struct IcomModeEntry {
    int Code;
    const char* Name;
};
// The table is also the validity check: Act refuses a mode code for which ModeName finds no entry
// here.
const IcomModeEntry kIcomModes[] = {
    {0x00, "LSB"}, {0x01, "USB"},  {0x02, "AM"},     {0x03, "CW"}, {0x04, "RTTY"},
    {0x05, "FM"},  {0x07, "CW-R"}, {0x08, "RTTY-R"}, {0x17, "DV"},
};

// The 50 CTCSS tones of command 1B 00, in tenths of a hertz.
const int kIcomTones[] = {670,  693,  719,  744,  770,  797,  825,  854,  885,  915,
                          948,  974,  1000, 1035, 1072, 1109, 1148, 1188, 1230, 1273,
                          1318, 1365, 1413, 1462, 1514, 1567, 1598, 1622, 1655, 1679,
                          1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966, 1995,
                          2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// Frequencies: five bytes of BCD, least significant pair first (byte 0: 10 Hz and 1 Hz).
QByteArray EncodeBcdFrequency(uint32_t hz) {
    // 145950000 Hz is taken apart in pairs from the right, 00, 00, 95, 45 and 01, and is sent as
    // 00 00 95 45 01.
    QByteArray bytes(5, '\0');
    for (int i = 0; i < 5; ++i) {
        const int pair = int(hz % 100);
        hz /= 100;
        bytes[i] = char(((pair / 10) << 4) | (pair % 10));
    }
    return bytes;
}

// Returns false for a wrong length, a half-byte above 9 or a value beyond 32 bits, and in those
// cases leaves hz untouched.
bool DecodeBcdFrequency(const QByteArray& bytes, uint32_t& hz) {
    if (bytes.size() != 5)
        return false;
    // Ten decimal digits reach 9,999,999,999, more than 32 bits hold, so the sum is built in 64
    // bits and checked before it is narrowed.
    uint64_t value = 0;
    // The last byte holds the most significant pair, so reading starts there.
    for (int i = 4; i >= 0; --i) {
        const int high = uchar(bytes[i]) >> 4, low = uchar(bytes[i]) & 0xF;
        if (high > 9 || low > 9)
            return false;
        value = value * 100 + uint64_t(high * 10 + low);
    }
    if (value > 0xFFFFFFFFu)
        return false;
    hz = uint32_t(value);
    return true;
}

// Tones: three bytes of BCD, most significant first, of tenths of a hertz (88.5 Hz: 00 08 85).
QByteArray EncodeTone(int tenths) {
    QByteArray bytes(3, '\0');
    for (int i = 2; i >= 0; --i) {
        const int pair = tenths % 100;
        tenths /= 100;
        bytes[i] = char(((pair / 10) << 4) | (pair % 10));
    }
    return bytes;
}

// Gives -1 when a half-byte is not a decimal digit. Since -1 is not in kIcomTones, the caller's
// table search refuses such a tone without a separate test. The length is left to the caller,
// which passes three bytes.
int DecodeTone(const QByteArray& bytes) {
    int value = 0;
    for (char c : bytes) {
        const int high = uchar(c) >> 4, low = uchar(c) & 0xF;
        if (high > 9 || low > 9)
            return -1;
        value = value * 100 + high * 10 + low;
    }
    return value;
}

// Writes exactly one decimal, so 885 becomes 88.5 and 1000 becomes 100.0; ToneTenths reverses it.
QString ToneText(int tenths) {
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

int ToneTenths(const QString& text) {
    // Adding 0.5 rounds to the nearest tenth; plain truncation could lose one when the binary
    // product falls just below the whole number. Text that is not a number counts as 0.
    return int(text.toDouble() * 10 + 0.5);
}

// 145,950,000 Hz
QString Hz(uint32_t hz) {
    QString digits = QString::number(hz);
    // Commas go in from the right, so positions still to be visited do not shift. Stopping above 0
    // avoids a leading comma on lengths such as six digits.
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits + QStringLiteral(" Hz");
}

QString OnOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The IF filter width as command 1A 03 gives it: SSB and CW 0 to 9 for 50 to 500 Hz and 10 to
// 40 for 600 to 3600 Hz, AM 0 to 49 for 200 Hz to 10 kHz; the radio's default widths of FIL1 to
// FIL3. FM has no adjustable width (-1).
int FilterWidthIndex(const VfoState& vfo) {
    // In the SSB range each step above index 10 adds 100 Hz, so 34 means 600 + 24 * 100 = 3000 Hz.
    // In AM each step adds 200 Hz, so 44 means 200 + 44 * 200 = 9000 Hz. A filter other than 1 or
    // 2 is treated as FIL3. DV ends in the default branch together with FM.
    switch (vfo.ModeCode) {
    case 0x00:                                                   // LSB
    case 0x01:                                                   // USB
        return vfo.Filter == 1 ? 34 : vfo.Filter == 2 ? 28 : 22; // 3.0, 2.4, 1.8 kHz
    case 0x03:                                                   // CW
    case 0x07:                                                   // CW-R
    case 0x04:                                                   // RTTY
    case 0x08:                                                   // RTTY-R
        return vfo.Filter == 1 ? 16 : vfo.Filter == 2 ? 9 : 4;   // 1.2 kHz, 500, 250 Hz
    case 0x02:                                                   // AM
        return vfo.Filter == 1 ? 44 : vfo.Filter == 2 ? 29 : 14; // 9, 6, 3 kHz
    default:
        return -1;
    }
}

} // namespace

// Main and Sub hold the VFO in use on each band, while MainOther and SubOther hold the one in the
// background. All four get a frequency, mode and tone, because VFO commands can bring either of a
// pair to the front.
IcomSimulator::IcomSimulator(Model model) : RadioSimulator(model) {
    FState.Address = ModelOf(model).Address;
    FState.CatOn = true; // CI-V needs no switching on
    FState.Main.Freq = 435800000;
    SetModeCode(FState.Main, 0x01);
    FState.MainOther.Freq = 435900000;
    SetModeCode(FState.MainOther, 0x01);
    FState.Sub.Freq = 145900000;
    SetModeCode(FState.Sub, 0x00);
    FState.SubOther.Freq = 145950000;
    SetModeCode(FState.SubOther, 0x00);
    // The tone is kept as text with one decimal; a read of command 1B turns it back into 885
    // tenths.
    for (VfoState* vfo : {&FState.Main, &FState.MainOther, &FState.Sub, &FState.SubOther})
        vfo->Tone = QStringLiteral("88.5");
}

// Stop comes before the base destructor, from which virtual calls would no longer reach this
// class's overrides.
IcomSimulator::~IcomSimulator() {
    Stop();
}

// The end byte cannot turn up inside a frequency or tone, since a BCD byte has no half-byte above
// 9.
bool IcomSimulator::EndsCommand(const QByteArray& pending) const {
    return !pending.isEmpty() && uchar(pending.back()) == kEnd;
}

QString IcomSimulator::CommandText(const QByteArray& command) const {
    return QString::fromLatin1(command.toHex(' ').toUpper());
}

QByteArray IcomSimulator::Malform(const QByteArray& answer) const {
    // A frequency that is not BCD: the 1 Hz digit of a reply to 03 becomes A.
    QByteArray spoilt = answer;
    // Searching for a frame addressed to E0 skips an echoed command in front of the reply, as the
    // echo carries the radio's address there. Answers to a controller with another address are
    // left unchanged.
    const int at = spoilt.indexOf(QByteArray("\xFE\xFE", 2) + char(0xE0));
    // From the match, offset 4 is the command and offset 5 the first frequency byte. A full reply
    // has 11 bytes, which the size test requires, so an NG or a shorter answer is not altered.
    if (at >= 0 && spoilt.size() > at + 10 && uchar(spoilt[at + 4]) == 0x03)
        spoilt[at + 5] = char((uchar(spoilt[at + 5]) & 0xF0) | 0x0A);
    return spoilt;
}

// Satellite receive shares Main's state; satellite transmit and Sub share Sub's.
VfoState& IcomSimulator::VfoOf(Vfo vfo) {
    return vfo == Vfo::Main || vfo == Vfo::SatRx ? FState.Main : FState.Sub;
}

QString IcomSimulator::ModeName(int code) const {
    for (const IcomModeEntry& entry : kIcomModes)
        if (entry.Code == code)
            return QString::fromLatin1(entry.Name);
    return QString();
}

int IcomSimulator::ModeCode(const QString& name) const {
    for (const IcomModeEntry& entry : kIcomModes)
        if (name.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0)
            return entry.Code;
    return -1;
}

// Builds the frame sent when the frequency is changed at the radio: command 00 to the broadcast
// address. Nothing is sent with transceive off, or when the VFO turned is not the selected one.
// The comparison is of addresses, so two VFOs with equal contents still count as different.
QByteArray IcomSimulator::DialTurned(Vfo vfo) {
    if (!FState.Transceive || (&VfoOf(vfo) != &Selected()))
        return {};
    return QByteArray(2, char(kPreamble)) + char(kBroadcast) + char(FState.Address) + char(0x00) +
           EncodeBcdFrequency(Selected().Freq) + char(kEnd);
}

// The counterpart of DialTurned for the mode, under the same two conditions: command 01 with the
// mode and filter bytes.
QByteArray IcomSimulator::ModeTurned(Vfo vfo) {
    if (!FState.Transceive || (&VfoOf(vfo) != &Selected()))
        return {};
    return QByteArray(2, char(kPreamble)) + char(kBroadcast) + char(FState.Address) + char(0x01) +
           char(Selected().ModeCode) + char(Selected().Filter) + char(kEnd);
}

// Returns the VFO in use on the selected band, whether it is called A or B: switching letters
// swaps the contents of the pair, so this method need not look at the letter. The result is a
// reference into FState, and it stands for another VFO once SubSelected changes.
VfoState& IcomSimulator::Selected() {
    return FState.SubSelected ? FState.Sub : FState.Main;
}

// The background VFO of the same band, not the VFO of the other band.
VfoState& IcomSimulator::Unselected() {
    return FState.SubSelected ? FState.SubOther : FState.MainOther;
}

bool IcomSimulator::SelectedOnB() const {
    return FState.SubSelected ? FState.SubOnB : FState.MainOnB;
}

// Band edges count as inside, so 144000000 and 148000000 are both accepted.
bool IcomSimulator::InBand(uint32_t hz) const {
    const auto within = [hz](double lowMHz, double highMHz) {
        return hz >= uint32_t(lowMHz * 1e6) && hz <= uint32_t(highMHz * 1e6);
    };
    return within(144, 148) || within(430, 450) || within(1240, 1300) ||
           (ModelOf(RadioModel()).HasHf && within(0.03, 60));
}

// Builds FE FE, the receiver, this radio's address, the body and FD. The body must already begin
// with the command byte or be a lone OK or NG code.
QByteArray IcomSimulator::Reply(uint8_t to, const QByteArray& body) const {
    return QByteArray(2, char(kPreamble)) + char(to) + char(FState.Address) + body + char(kEnd);
}

QByteArray IcomSimulator::Ng(uint8_t controller, const QString& why) {
    NoteMeaning(why + QStringLiteral(": NG"));
    return Reply(controller, QByteArray(1, char(kNg)));
}

QByteArray IcomSimulator::Ok(uint8_t controller, const QString& what) {
    NoteMeaning(what);
    return Reply(controller, QByteArray(1, char(kOk)));
}

// Takes one complete frame, end byte included, and returns the bytes to send back. With echo on,
// the incoming frame comes first in that result, even when it is ignored.
QByteArray IcomSimulator::Execute(const QByteArray& frame) {
    // The preamble may be sent more than twice; the radio skips the extra FE bytes.
    int start = 0;
    while (start < frame.size() && uchar(frame[start]) == kPreamble)
        ++start;
    const QByteArray echo = FState.EchoBack ? frame : QByteArray();
    // Two preamble bytes are required, followed by at least receiver, sender, command and end
    // byte.
    if (start < 2 || frame.size() - start < 4) {
        NoteIgnored(QStringLiteral("not a CI-V frame"));
        return echo;
    }
    const uint8_t to = uchar(frame[start]), from = uchar(frame[start + 1]);
    const uint8_t command = uchar(frame[start + 2]);
    // Four bytes besides the preamble are not data: two addresses, the command and the end byte.
    // FE FE A2 E0 03 FD therefore leaves data empty, the form of a plain read.
    const QByteArray data = frame.mid(start + 3, frame.size() - start - 4);
    if (to != FState.Address && to != kBroadcast) {
        NoteIgnored(QStringLiteral("addressed to %1").arg(to, 2, 16, QLatin1Char('0')).toUpper());
        return echo;
    }
    // Act runs for broadcast frames too, so their state changes take effect even though the answer
    // is dropped below.
    const QByteArray answer = Act(command, data, from);
    // A frame to everybody is acted on without an answer.
    return to == kBroadcast ? echo : echo + answer;
}

// Carries out one command and returns the whole answer frame. A branch that accepts its data
// returns directly; a break means the data did not fit and leads to the general NG at the end.
// Checks come before assignments, so a refused command leaves the state as it was.
QByteArray IcomSimulator::Act(uint8_t command, const QByteArray& data, uint8_t controller) {
    const IcomModel& model = ModelOf(RadioModel());
    const QString band = FState.SubSelected ? QStringLiteral("SUB") : QStringLiteral("MAIN");
    // Repeats the command byte in front of the body, as answers to reads need; plain
    // acknowledgements go through Ok instead.
    const auto reply = [&](const QByteArray& body, const QString& meaning) {
        NoteMeaning(meaning);
        return Reply(controller, QByteArray(1, char(command)) + body);
    };
    // Empty data also gives 0, so a branch for which 00 is a valid subcommand must check the size
    // of data as well.
    const uint8_t sub = data.isEmpty() ? 0 : uchar(data[0]);
    switch (command) {
    case 0x03: // read the operating frequency
        if (!data.isEmpty())
            break;
        return reply(EncodeBcdFrequency(Selected().Freq),
                     QStringLiteral("read %1 frequency: %2").arg(band, Hz(Selected().Freq)));
    case 0x04: // read the operating mode and filter
        if (!data.isEmpty())
            break;
        return reply(QByteArray(1, char(Selected().ModeCode)) + char(Selected().Filter),
                     QStringLiteral("read %1 mode: %2 FIL%3")
                         .arg(band, Selected().Mode)
                         .arg(Selected().Filter));
    case 0x05: { // set the operating frequency
        uint32_t hz = 0;
        // Bytes that do not decode end in the general NG, whereas a readable frequency outside the
        // bands gets an NG with its own explanation.
        if (!DecodeBcdFrequency(data, hz))
            break;
        if (!InBand(hz))
            return Ng(controller,
                      QStringLiteral("set %1 frequency %2, out of band").arg(band, Hz(hz)));
        Selected().Freq = hz;
        return Ok(controller, QStringLiteral("set %1 frequency %2").arg(band, Hz(hz)));
    }
    case 0x06: { // set the operating mode, and the filter (FIL1 when left out)
        if (data.isEmpty() || data.size() > 2 || ModeName(sub).isEmpty())
            break;
        // A one-byte command resets the filter to FIL1 rather than keeping the present one.
        const int filter = data.size() == 2 ? uchar(data[1]) : 1;
        if (filter < 1 || filter > 3)
            break;
        SetModeCode(Selected(), sub);
        Selected().Filter = filter;
        return Ok(controller,
                  QStringLiteral("set %1 mode %2 FIL%3").arg(band, Selected().Mode).arg(filter));
    }
    case 0x07: // select VFO mode, VFO A/B, the band
        if (data.isEmpty())
            return Ok(controller, QStringLiteral("select VFO mode"));
        if (data.size() != 1)
            break;
        switch (sub) {
        case 0x00:
        case 0x01: {
            bool& onB = FState.SubSelected ? FState.SubOnB : FState.MainOnB;
            // The pair is swapped only when the letter really changes. With A in use, a first 07
            // 01 brings B to the front; a second one must not swap again, or A would come back
            // under the name B.
            if (onB != (sub == 0x01)) {
                std::swap(Selected(), Unselected());
                onB = sub == 0x01;
            }
            return Ok(controller,
                      QStringLiteral("select %1 VFO %2")
                          .arg(band, sub == 0x01 ? QStringLiteral("B") : QStringLiteral("A")));
        }
        case 0xA0:
            // Copies the entire state of the VFO in use, tone and filter included, over the
            // background one; which letter is in front does not change.
            Unselected() = Selected();
            return Ok(controller, QStringLiteral("%1 VFO A=B").arg(band));
        case 0xB0:
            // All three swaps belong together: the background VFOs and the A/B letters must move
            // with the VFOs in use. SubSelected stays, so the same band remains selected but now
            // shows the other's contents.
            std::swap(FState.Main, FState.Sub);
            std::swap(FState.MainOther, FState.SubOther);
            std::swap(FState.MainOnB, FState.SubOnB);
            return Ok(controller, QStringLiteral("exchange MAIN and SUB"));
        case 0xD0:
        case 0xD1:
            FState.SubSelected = sub == 0xD1;
            return Ok(controller,
                      sub == 0xD1 ? QStringLiteral("select SUB") : QStringLiteral("select MAIN"));
        case 0xD2:
            return reply(QByteArray(1, char(0xD2)) + char(FState.SubSelected ? 1 : 0),
                         QStringLiteral("read the selected band: %1").arg(band));
        default:
            break;
        }
        break;
    case 0x0F: // split
        if (data.isEmpty())
            return reply(QByteArray(1, char(FState.Split ? 1 : 0)),
                         QStringLiteral("read split: %1").arg(OnOff(FState.Split)));
        if (data.size() != 1 || sub > 1)
            break;
        // Reading split still works in satellite mode; setting it is refused there, even to off.
        if (FState.SatelliteMode)
            return Ng(controller, QStringLiteral("split %1 in satellite mode").arg(OnOff(sub)));
        FState.Split = sub == 1;
        return Ok(controller, QStringLiteral("split %1").arg(OnOff(FState.Split)));
    case 0x16:
    case 0x1A:
        // The model table decides which command and subcommand pair means satellite mode; a pair
        // belonging to another model is not matched here.
        if (command == model.SatelliteCommand && sub == model.SatelliteSub) {
            // In these commands data still includes the subcommand, so one byte means a read and a
            // second byte carries the value to set.
            if (data.size() == 1)
                return reply(
                    data + char(FState.SatelliteMode ? 1 : 0),
                    QStringLiteral("read satellite mode: %1").arg(OnOff(FState.SatelliteMode)));
            if (data.size() != 2 || uchar(data[1]) > 1)
                break;
            FState.SatelliteMode = data[1] == 1;
            return Ok(controller,
                      QStringLiteral("satellite mode %1").arg(OnOff(FState.SatelliteMode)));
        }
        if (command == 0x1A && sub == 0x03 && data.size() == 1) { // IF filter width, read
            const int index = FilterWidthIndex(Selected());
            if (index < 0)
                return Ng(controller, QStringLiteral("read %1 filter width in FM").arg(band));
            // The index goes out as one BCD byte, so 34 is sent as hex 34.
            return reply(data + char(((index / 10) << 4) | (index % 10)),
                         QStringLiteral("read %1 filter width: index %2").arg(band).arg(index));
        }
        if (command == 0x1A && sub == 0x06 && model.HasDataMode) { // DATA mode, and its filter
            // With DATA mode off, the filter byte of the answer is 0 instead of the VFO's filter.
            if (data.size() == 1)
                return reply(
                    data + char(Selected().DataMode) +
                        char(Selected().DataMode ? Selected().Filter : 0),
                    QStringLiteral("read %1 DATA mode: %2").arg(band).arg(Selected().DataMode));
            if (data.size() < 2 || data.size() > 3 || uchar(data[1]) > 3)
                break;
            Selected().DataMode = uchar(data[1]);
            // A filter byte outside 1 to 3 is passed over without refusing the command: the DATA
            // mode is set and the filter stays.
            if (data.size() == 3 && uchar(data[2]) >= 1 && uchar(data[2]) <= 3)
                Selected().Filter = uchar(data[2]);
            return Ok(controller,
                      QStringLiteral("set %1 DATA mode %2").arg(band).arg(Selected().DataMode));
        }
        if (command == 0x16 && sub == 0x42) { // repeater tone encoder
            if (data.size() == 1)
                return reply(
                    data + char(Selected().ToneOn ? 1 : 0),
                    QStringLiteral("read %1 tone encoder: %2").arg(band, OnOff(Selected().ToneOn)));
            if (data.size() != 2 || uchar(data[1]) > 1)
                break;
            Selected().ToneOn = data[1] == 1;
            return Ok(controller,
                      QStringLiteral("%1 tone encoder %2").arg(band, OnOff(Selected().ToneOn)));
        }
        break;
    case 0x1B: // tone frequencies; 00 is the repeater tone
        if (sub != 0x00)
            break;
        if (data.size() == 1)
            return reply(data + EncodeTone(ToneTenths(Selected().Tone)),
                         QStringLiteral("read %1 tone: %2 Hz").arg(band, Selected().Tone));
        // Four bytes are the subcommand and three BCD bytes: 00 00 08 85 decodes to 885 and is
        // stored as 88.5. Only tones in the table are accepted.
        if (data.size() == 4) {
            const int tenths = DecodeTone(data.mid(1));
            if (std::find(std::begin(kIcomTones), std::end(kIcomTones), tenths) ==
                std::end(kIcomTones))
                return Ng(controller,
                          QStringLiteral("set %1 tone, not one of the radio's").arg(band));
            Selected().Tone = ToneText(tenths);
            return Ok(controller, QStringLiteral("set %1 tone %2 Hz").arg(band, Selected().Tone));
        }
        break;
    case 0x1C: // 00: transmit/receive
        if (sub != 0x00)
            break;
        if (data.size() == 1)
            return reply(data + char(FState.Ptt ? 1 : 0),
                         QStringLiteral("read PTT: %1").arg(OnOff(FState.Ptt)));
        if (data.size() != 2 || uchar(data[1]) > 1)
            break;
        FState.Ptt = data[1] == 1;
        return Ok(controller, FState.Ptt ? QStringLiteral("transmit") : QStringLiteral("receive"));
    case 0x19: // 00: the transceiver's ID, its address
        if (data.size() != 1 || sub != 0x00)
            break;
        return reply(data + char(FState.Address), QStringLiteral("read the transceiver ID"));
    case 0x25:   // frequency of the selected (00) or unselected (01) VFO
    case 0x26: { // mode, data mode and filter of the same
        if (!model.HasUnselectedVfoCommands || data.isEmpty() || sub > 1)
            break;
        const QString what = command == 0x25 ? QStringLiteral("frequency") : QStringLiteral("mode");
        const QString which = sub == 0 ? QStringLiteral("selected") : QStringLiteral("unselected");
        if (FState.SatelliteMode)
            return Ng(controller,
                      QStringLiteral("%1 of the %2 VFO in satellite mode").arg(what, which));
        // Both choices lie on the selected band, and the reference lets the reads and writes below
        // serve either VFO.
        VfoState& vfo = sub == 0 ? Selected() : Unselected();
        if (data.size() == 1)
            return command == 0x25
                       ? reply(data + EncodeBcdFrequency(vfo.Freq),
                               QStringLiteral("read %1 %2 VFO frequency: %3")
                                   .arg(band, which, Hz(vfo.Freq)))
                       : reply(
                             data + char(vfo.ModeCode) + char(0) + char(vfo.Filter),
                             QStringLiteral("read %1 %2 VFO mode: %3").arg(band, which, vfo.Mode));
        uint32_t hz = 0;
        // Undecodable and out-of-band frequencies are not told apart here; both reach the general
        // NG.
        if (command == 0x25 && DecodeBcdFrequency(data.mid(1), hz) && InBand(hz)) {
            vfo.Freq = hz;
            return Ok(controller,
                      QStringLiteral("set %1 %2 VFO frequency %3").arg(band, which, Hz(hz)));
        }
        if (command == 0x26 && data.size() == 4 && !ModeName(uchar(data[1])).isEmpty() &&
            uchar(data[3]) >= 1 && uchar(data[3]) <= 3) {
            SetModeCode(vfo, uchar(data[1]));
            vfo.Filter = uchar(data[3]);
            return Ok(controller, QStringLiteral("set %1 %2 VFO mode %3 FIL%4")
                                      .arg(band, which, vfo.Mode)
                                      .arg(vfo.Filter));
        }
        break;
    }
    default:
        break;
    }
    // The shared end of every break and of unknown commands. The note shows the command and its
    // data in hex, for example 1A 05.
    return Ng(controller,
              QStringLiteral("command %1 not understood")
                  .arg(QString::fromLatin1((char(command) + data).toHex(' ').toUpper())));
}

} // namespace radiosim
