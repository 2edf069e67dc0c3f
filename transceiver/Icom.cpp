#include "Icom.h"

#include "CPortX.h"
#include "CommaText.h"
#include "Errors.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Civ;

namespace {

// What each radio tunes, as its operating manual gives it.
const TFreqRanges kIc9700Bands = {
    {MHz(144), MHz(148)},   // 2 m
    {MHz(430), MHz(450)},   // 70 cm
    {MHz(1240), MHz(1300)}, // 23 cm
};
const TFreqRanges kIc9100Receive = {
    {MHz(0.03), MHz(60)},   // HF and 6 m, general coverage
    {MHz(136), MHz(174)},   // around 2 m
    {MHz(420), MHz(480)},   // around 70 cm
    {MHz(1240), MHz(1320)}, // around 23 cm (UX-9100)
};
const TFreqRanges kIc9100Transmit = {
    {MHz(1.8), MHz(2.0)},       // 160 m
    {MHz(3.5), MHz(4.0)},       // 80 m
    {MHz(5.3305), MHz(5.405)},  // 60 m channels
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
    {MHz(1240), MHz(1300)},     // 23 cm (UX-9100)
};
const TFreqRanges kIc910Receive = {
    {MHz(136), MHz(174)},   // around 2 m
    {MHz(420), MHz(480)},   // around 70 cm
    {MHz(1240), MHz(1320)}, // around 23 cm (UX-910)
};
const TFreqRanges kIc910Transmit = {
    {MHz(144), MHz(148)},   // 2 m
    {MHz(430), MHz(450)},   // 70 cm
    {MHz(1240), MHz(1300)}, // 23 cm (UX-910)
};

// Where the three radios differ.
struct IcomRadio {
    TIcom::Radio Value;
    const char* Name;
    uint8_t Address;             // the factory default CI-V address
    const CivCommand* Satellite; // the satellite-mode command
    uint8_t NarrowFilter;        // the filter a "(N)" mode selects
    const TFreqRanges* Receive;
    const TFreqRanges* Transmit;
};
const IcomRadio kRadios[] = {
    {TIcom::Radio::Ic9700, "IC-9700", 0xA2, &kSatelliteMode, 0x03, &kIc9700Bands, &kIc9700Bands},
    {TIcom::Radio::Ic9100, "IC-9100", 0x7C, &kSatelliteMode, 0x03, &kIc9100Receive,
     &kIc9100Transmit},
    // The IC-910 has two filters per mode: 1 normal, 2 narrow.
    {TIcom::Radio::Ic910, "IC-910", 0x60, &kSatelliteMode910, 0x02, &kIc910Receive,
     &kIc910Transmit},
};

const IcomRadio& RadioOf(TIcom::Radio radio) {
    for (const IcomRadio& entry : kRadios)
        if (entry.Value == radio)
            return entry;
    return kRadios[0];
}

// The mode names of the satellite catalogue with the radio's mode codes. A plain name keeps
// the band's filter; a "(N)" name selects the narrow one.
struct IcomMode {
    const char* Name;
    uint8_t Code;
    bool Narrow;
};
const IcomMode kIcomModes[] = {
    {"LSB", 0x00, false},  {"USB", 0x01, false},  {"AM", 0x02, false},   {"CW", 0x03, false},
    {"FM", 0x05, false},   {"CW-R", 0x07, false}, {"CW(N)", 0x03, true}, {"CW(N)-R", 0x07, true},
    {"AM(N)", 0x02, true}, {"FM(N)", 0x05, true},
};

// The radios' 50 CTCSS tones, in tenths of a hertz.
const int kTones[] = {670,  693,  719,  744,  770,  797,  825,  854,  885,  915,  948,  974,  1000,
                      1035, 1072, 1109, 1148, 1188, 1230, 1273, 1318, 1365, 1413, 1462, 1514, 1567,
                      1598, 1622, 1655, 1679, 1713, 1738, 1773, 1799, 1835, 1862, 1899, 1928, 1966,
                      1995, 2035, 2065, 2107, 2181, 2257, 2291, 2336, 2418, 2503, 2541};

// The shortest frame, FE FE <to> <from> FB FD, and the longest answer Velmora asks for (the
// frequency: five data bytes).
const int kShortestFrame = 6;
const int kLongestAnswer = 11;

QString ModeNameOf(uint8_t code) {
    for (const IcomMode& mode : kIcomModes)
        if (mode.Code == code)
            return QLatin1String(mode.Name);
    return QString();
}

} // namespace

std::unique_ptr<TIcom> TIcom::ForModel(const QString& model, QObject* AOwner) {
    const QString upper = AsciiUpper(model);
    for (const IcomRadio& entry : kRadios)
        if (upper == QLatin1String(entry.Name))
            return std::make_unique<TIcom>(entry.Value, AOwner);
    return nullptr;
}

TIcom::TIcom(Radio radio, QObject* AOwner) : TTransceiver(AOwner), FRadio(radio) {
    FAddress = RadioOf(radio).Address;
    FModel = QLatin1String(RadioOf(radio).Name);
    QStringList modes;
    for (const IcomMode& mode : kIcomModes)
        if (!mode.Narrow)
            modes << QStringLiteral("%1=%2")
                         .arg(QLatin1String(mode.Name))
                         .arg(mode.Code, 2, 16, QLatin1Char('0'));
    SetModeText(modes.join(QLatin1Char(',')));
    // Queued: a Read that waits inside an exchange raises it too, and reads the bytes itself.
    connect(FComPort, &TComPort::BytesArrived, this, &TIcom::TakeUnsolicited, Qt::QueuedConnection);
}

TFreqRanges TIcom::ReceiveRanges() const {
    return *RadioOf(FRadio).Receive;
}

TFreqRanges TIcom::TransmitRanges() const {
    return *RadioOf(FRadio).Transmit;
}

QString TIcom::RadioName() const {
    return QLatin1String(RadioOf(FRadio).Name);
}

const CivCommand& TIcom::SatelliteCommand() const {
    return *RadioOf(FRadio).Satellite;
}

void TIcom::Open() {
    TTransceiver::Open();
    FReceived.clear();
    FStale = true; // whatever the line holds from before is not ours
    FReportedTone = 0;
    FTransceiveFreq[Main] = FTransceiveFreq[Sub] = 0;
}

void TIcom::Close() {
    TTransceiver::Close();
}

void TIcom::Receive(int count) {
    QByteArray buffer(count, '\0');
    const int got = FComPort->Read(buffer.data(), count);
    FReceived.append(buffer.constData(), std::max(0, got));
}

void TIcom::NoteTransceive(const CivFrame& frame) {
    try {
        if (frame.Command == kTransceiveFrequency.Code) {
            FTransceiveFreq[FRadioBand] = DecodeFrequency(frame.Data);
            emit DialTurned(FRadioBand == Sub, FTransceiveFreq[FRadioBand]);
        } else if (frame.Command == kTransceiveMode.Code && !frame.Data.isEmpty())
            FBandMode[FRadioBand] = ModeNameOf(uchar(frame.Data[0]));
    } catch (const ConvertError&) {
        // A spoilt broadcast is no answer to anything: nothing to report.
    }
}

std::optional<QByteArray> TIcom::Exchange(const CivCommand& command, const QByteArray& data,
                                          int answerBytes) {
    if (FStale) {
        FComPort->Clear(true, false);
        FReceived.clear();
        FStale = false;
    }
    const QByteArray frame = BuildFrame(FAddress, kController, command, data);
    FComPort->Write(frame.constData(), int(frame.size()));
    const TComTimeouts timeouts = FComPort->Timeouts();
    const int boundMs = timeouts.ReadTotalConstant + timeouts.ReadTotalMultiplier * kLongestAnswer;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        CivFrame reply;
        while (TakeFrame(FReceived, reply)) {
            // Our own frame echoed back, or a frame of another station on the bus.
            if (reply.From != FAddress)
                continue;
            if (reply.To == kBroadcast) {
                NoteTransceive(reply);
                continue;
            }
            if (reply.To != kController)
                continue;
            // A read is answered with data: an OK there is a late answer to an earlier command.
            if (reply.Command == kOk && answerBytes == 0)
                return QByteArray();
            if (reply.Command == kOk)
                continue;
            if (reply.Command == kNg)
                throw Error(tr("%1 refused \"%2\" (%3): it answered NG.")
                                .arg(RadioName(), QLatin1String(command.Name), HexText(frame)));
            const bool sameSub = command.Sub == kNoSub ||
                                 (!reply.Data.isEmpty() && uchar(reply.Data[0]) == command.Sub);
            if (reply.Command == command.Code && sameSub)
                return reply.Data.mid(command.Sub == kNoSub ? 0 : 1);
            // An answer to another command, come late: not this one's.
        }
        if (clock.elapsed() >= boundMs) {
            FStale = true;
            return std::nullopt;
        }
        // Ask for what completes the shortest frame that can be there, so that a whole reply
        // is read in one or two calls and a read never waits for bytes that are not coming.
        const int start = FReceived.indexOf(QByteArray(2, char(kPreamble)));
        const int partial = start < 0 ? 0 : int(FReceived.size()) - start;
        const bool ours = partial >= 5 && uchar(FReceived[start + 2]) == kController &&
                          uchar(FReceived[start + 4]) == command.Code;
        const int expected =
            ours ? kShortestFrame + (command.Sub == kNoSub ? 0 : 1) + answerBytes : kShortestFrame;
        const int before = int(FReceived.size());
        Receive(std::max(1, expected - partial));
        if (FReceived.size() == before) {
            FStale = true;
            return std::nullopt;
        }
    }
}

void TIcom::TakeUnsolicited() {
    // Inside an exchange, Exchange itself reads what comes; a stale line is cleared by the
    // next one, which would drop a dial frame read now with the late answer.
    if (!FActive || FStale || !FComPort->Connected())
        return;
    const int waiting = FComPort->BytesWaiting();
    if (waiting <= 0)
        return;
    Receive(waiting);
    CivFrame frame;
    while (TakeFrame(FReceived, frame))
        if (frame.From == FAddress && frame.To == kBroadcast)
            NoteTransceive(frame);
}

void TIcom::Attend(bool sub) {
    const Band band = sub ? Sub : Main;
    if (FRadioBand != band)
        Select(band);
}

void TIcom::Select(Band band) {
    if (Exchange(band == Sub ? kSelectSub : kSelectMain))
        FRadioBand = band;
}

void TIcom::ReadInfo(Band band, uint32_t& Freq, QString& Mode) {
    Freq = 0;
    Mode.clear();
    Select(band);
    const std::optional<QByteArray> reply = Exchange(kReadFrequency, QByteArray(), 5);
    if (!reply)
        return;
    Freq = DecodeFrequency(*reply);
    // The engine reads frequencies only: the mode is the one last set, or last reported.
    Mode = FBandMode[band];
}

void TIcom::SendFreq(Band band, uint32_t Freq) {
    Select(band);
    Exchange(kSetFrequency, EncodeFrequency(Freq));
}

void TIcom::SendMode(Band band, const QString& Mode) {
    const QString wanted = AsciiUpper(Mode);
    const IcomMode* mode =
        std::find_if(std::begin(kIcomModes), std::end(kIcomModes),
                     [&](const IcomMode& m) { return wanted == QLatin1String(m.Name); });
    if (mode == std::end(kIcomModes))
        return;
    Select(band);
    uint8_t filter = RadioOf(FRadio).NarrowFilter;
    if (!mode->Narrow) {
        // The operator's filter stays: a mode frame without one would select FIL1.
        const std::optional<QByteArray> present = Exchange(kReadMode, QByteArray(), 2);
        filter = present && present->size() >= 2 ? uchar(present->at(1)) : 0x01;
    }
    if (Exchange(kSetMode, QByteArray(1, char(mode->Code)) + char(filter)))
        FBandMode[band] = QLatin1String(mode->Name);
}

void TIcom::SendTone(Band band, double Tone) {
    Select(band);
    if (Tone == 0) {
        Exchange(kToneEncoder, QByteArray(1, '\x00'));
        return;
    }
    const int tenths = int(std::lround(Tone * 10));
    if (std::find(std::begin(kTones), std::end(kTones), tenths) == std::end(kTones)) {
        // Rather no tone than the one left over from the last satellite.
        Exchange(kToneEncoder, QByteArray(1, '\x00'));
        ReportMissingTone(RadioName(), Tone);
        return;
    }
    // The tone first, so the encoder never starts on the previous one.
    Exchange(kToneFrequency, EncodeTone(tenths));
    Exchange(kToneEncoder, QByteArray(1, '\x01'));
}

void TIcom::GetMainInfo(uint32_t& Freq, QString& Mode) {
    ReadInfo(Main, Freq, Mode);
}

void TIcom::GetSubInfo(uint32_t& Freq, QString& Mode) {
    ReadInfo(Sub, Freq, Mode);
}

void TIcom::SetMainFreq(uint32_t Freq) {
    SendFreq(Main, Freq);
}

void TIcom::SetMainMode(const QString& Mode) {
    SendMode(Main, Mode);
}

void TIcom::SetMainTone(double Tone) {
    FMainTone = Tone;
    SendTone(Main, Tone);
}

void TIcom::SetSubFreq(uint32_t Freq) {
    SendFreq(Sub, Freq);
}

void TIcom::SetSubMode(const QString& Mode) {
    SendMode(Sub, Mode);
}

void TIcom::SetSubTone(double Tone) {
    FSubTone = Tone;
    SendTone(Sub, Tone);
}

void TIcom::SetPtt(TPtt Ptt) {
    // Taken when the radio has answered it.
    SendPttKeeping(Ptt, [&] {
        return Exchange(kTransmit, QByteArray(1, Ptt == ttPttOn ? '\x01' : '\x00')).has_value();
    });
}

void TIcom::SetSatelliteMode(TSatelliteMode SatelliteMode) {
    const CivCommand& command = SatelliteCommand();
    if (SatelliteMode == tsSatellite) {
        // How the radio was found counts, not how a reopened port finds it again.
        if (!FSatelliteStateKnown) {
            // The command with its sub-command alone reads the present state.
            const CivCommand read{command.Code, command.Sub, CivData::None, "read satellite mode"};
            const std::optional<QByteArray> state = Exchange(read, QByteArray(), 1);
            FFoundInSatelliteMode = state && !state->isEmpty() && state->at(0) == 1;
            FSatelliteStateKnown = true;
        }
        Exchange(command, QByteArray(1, '\x01'));
    } else {
        if (!FFoundInSatelliteMode)
            Exchange(command, QByteArray(1, '\x00'));
        FSatelliteStateKnown = false;
    }
    FSatelliteMode = SatelliteMode;
}
