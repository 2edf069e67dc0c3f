#include "Ft2000.h"

#include "CPortX.h"
#include "CommaText.h"
#include "Errors.h"

#include <iterator>

namespace {

// Commands, each ended by ";".
const char kAutoInformationOff[] = "AI0;"; // no unasked-for status texts from the radio
const char kVfoAFrequency[] = "FA";        // + eight or more digits of Hz: tune main
const char kVfoBFrequency[] = "FB";        // + eight or more digits of Hz: tune sub
const char kMode[] = "MD";                 // + selector + mode character
const char kToneState[] = "CT";            // + selector + 0 off, 2 CTCSS encoder on
const char kToneNumber[] = "CN";           // + selector + tone number 00..49
const char kMoxOn[] = "MX1;";              // transmit
const char kMoxOff[] = "MX0;";             // receive
const char kMainInformation[] = "IF";      // answered with 27 characters about main
const char kSubInformation[] = "OI";       // answered with 27 characters about sub

const char kMainSelector[] = "0";
const char kSubSelector[] = "1";

// The answer to "IF;" or "OI;": the command's two letters, the memory channel (3), the
// frequency in Hz (8, characters 6 to 13), clarifier, mode and tone fields, ";".
const int kInformationLength = 27;
const int kFrequencyStart = 5; // counted from 0
const int kFrequencyDigits = 8;

// The radio's mode characters.
const char kModeTable[] = "LSB=1,USB=2,CW=3,FM=4,AM=5,CW-R=7,FM(N)=B";

// The radio's 50 CTCSS tones, keyed by their "00.0" text, valued with the tone numbers.
const char kToneTable[] =
    "67.0=00,69.3=01,71.9=02,74.4=03,77.0=04,79.7=05,82.5=06,85.4=07,88.5=08,91.5=09,"
    "94.8=10,97.4=11,100.0=12,103.5=13,107.2=14,110.9=15,114.8=16,118.8=17,123.0=18,"
    "127.3=19,131.8=20,136.5=21,141.3=22,146.2=23,151.4=24,156.7=25,159.8=26,162.2=27,"
    "165.5=28,167.9=29,171.3=30,173.8=31,177.3=32,179.9=33,183.5=34,186.2=35,189.9=36,"
    "192.8=37,196.6=38,199.5=39,203.5=40,206.5=41,210.7=42,218.1=43,225.7=44,229.1=45,"
    "233.6=46,241.8=47,250.3=48,254.1=49";

// The radio's coverage, as its operating manual gives it (USA version, the widest).
const TFreqRange kFt2000Receive[] = {
    {MHz(0.03), MHz(60)}, // general coverage
};
const TFreqRange kFt2000Transmit[] = {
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
};

QString FrequencyCommand(const char* command, uint32_t Freq) {
    return QLatin1String(command) + QStringLiteral("%1;").arg(Freq, 8, 10, QLatin1Char('0'));
}

} // namespace

TFt2000::TFt2000(QObject* AOwner) : TTransceiver(AOwner) {
    SetModeText(QLatin1String(kModeTable));
    SetToneText(QLatin1String(kToneTable));
}

TFreqRanges TFt2000::ReceiveRanges() const {
    return TFreqRanges(std::begin(kFt2000Receive), std::end(kFt2000Receive));
}

TFreqRanges TFt2000::TransmitRanges() const {
    return TFreqRanges(std::begin(kFt2000Transmit), std::end(kFt2000Transmit));
}

void TFt2000::Send(const QString& command) {
    FComPort->WriteStr(command);
}

void TFt2000::Open() {
    TTransceiver::Open();
    Send(QLatin1String(kAutoInformationOff));
}

void TFt2000::ReadInformation(const QString& command, uint32_t& Freq) {
    // Drop whatever an earlier, late answer left behind, so that it is not taken for this one.
    FComPort->Clear(true, false);
    Send(command + QLatin1Char(';'));
    QString reply;
    FComPort->ReadStr(reply, kInformationLength);
    DecodeInformation(command, reply, Freq);
}

void TFt2000::DecodeInformation(const QString& command, const QString& reply, uint32_t& Freq) {
    if (!reply.startsWith(command))
        return;
    // An answer cut off within the frequency is no frequency at all: it is left as it was.
    if (reply.size() < kFrequencyStart + kFrequencyDigits)
        return;
    const QString digits = reply.mid(kFrequencyStart, kFrequencyDigits);
    bool ok = true;
    for (QChar c : digits)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok)
        throw ConvertError(QStringLiteral("Malformed frequency from the transceiver: '%1' in %2")
                               .arg(digits, reply));
    Freq = digits.toUInt();
}

void TFt2000::GetMainInfo(uint32_t& Freq, QString&) {
    ReadInformation(QLatin1String(kMainInformation), Freq);
}

void TFt2000::GetSubInfo(uint32_t& Freq, QString&) {
    ReadInformation(QLatin1String(kSubInformation), Freq);
}

void TFt2000::SetMainFreq(uint32_t Freq) {
    Send(FrequencyCommand(kVfoAFrequency, Freq));
}

void TFt2000::SetSubFreq(uint32_t Freq) {
    Send(FrequencyCommand(kVfoBFrequency, Freq));
}

void TFt2000::SendMode(const QString& selector, const QString& Mode) {
    const QString code = ValueByName(FMode_CodeList, Mode);
    if (code.isEmpty())
        return;
    Send(QLatin1String(kMode) + selector + code + QLatin1Char(';'));
}

void TFt2000::SetMainMode(const QString& Mode) {
    SendMode(QLatin1String(kMainSelector), Mode);
}

void TFt2000::SetSubMode(const QString& Mode) {
    SendMode(QLatin1String(kSubSelector), Mode);
}

void TFt2000::SendTone(const QString& selector, double Tone) {
    const QString state = QLatin1String(kToneState) + selector;
    const QString number = Tone == 0 ? QString() : ValueByName(FToneList, FormatTone(Tone));
    FMissingTone = Tone != 0 && number.isEmpty() ? Tone : 0;
    // A tone the radio does not have: rather no tone than whichever one the radio holds (the
    // last satellite's).
    if (number.isEmpty()) {
        Send(state + QStringLiteral("0;"));
        ReportMissingTone(QStringLiteral("FT-2000"), FMissingTone);
        return;
    }
    Send(state + QStringLiteral("2;") + QLatin1String(kToneNumber) + selector + number +
         QLatin1Char(';'));
}

void TFt2000::SetMainTone(double Tone) {
    SendTone(QLatin1String(kMainSelector), Tone);
}

void TFt2000::SetSubTone(double Tone) {
    SendTone(QLatin1String(kSubSelector), Tone);
}

void TFt2000::SetPtt(TPtt Ptt) {
    if (KeyingRefused(Ptt, QStringLiteral("FT-2000")))
        return;
    // The radio answers no command: one that went out is taken.
    SendPttKeeping(Ptt, [&] {
        Send(QLatin1String(Ptt == ttPttOn ? kMoxOn : kMoxOff));
        return true;
    });
}

void TFt2000::SetSatelliteMode(TSatelliteMode) {}
