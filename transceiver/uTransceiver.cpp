/*
 * Gives radio drivers the groundwork they share: a serial link held as a child object, mode and
 * tone tables parsed from text, the CI-V style address byte and the conversions between frames and
 * numbers. Line settings go straight to the link, which exists from construction, so they can be
 * set before Open. Open and Close bracket the active state, and the frequency exchanges themselves
 * are left to the derived drivers. Two checks deal with a tone the radio lacks, each remembering
 * the last tone it spoke of so that a repeated command does not repeat the notice.
 */
#include "uTransceiver.h"

#include "CPortX.h"
#include "CommaText.h"
#include "Errors.h"

#include <cmath>

namespace {

// Each detailed mode name with the family it belongs to.
const char kTypicalModes[] = "LSB=SSB,USB=SSB,CW-R=CW,CW(N)=CW,CW(N)-R,AM(N)=AM,FM(N)=FM,WFM=FM";

// Accepts ASCII digits only, so a full-width digit yields -1 like any other character. Callers
// must test for -1 before doing arithmetic with the result.
int HexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

TCustomTransceiver::TCustomTransceiver(QObject* AOwner)
    : QObject(AOwner), FComPort(new TCPortX(this)) {
    FActive = false;
    FSatelliteMode = tsOff;
    FTypicalModeList = ParseCommaText(QLatin1String(kTypicalModes));
}

// The serial link is a child and goes with the transceiver, closing an open port; nothing is
// sent to the radio.
TCustomTransceiver::~TCustomTransceiver() = default;

void TCustomTransceiver::Open() {
    // Cleared first and set again only after the port has opened, so a failed open leaves the
    // transceiver inactive.
    FActive = false;
    // Whatever state the radio was left in, the driver starts from normal operation.
    FSatelliteMode = tsOff;
    try {
        FComPort->Open();
    } catch (const Error&) {
        throw RadioOpenError(tr("Comm Port ---- Open ERROR "));
    }
    FActive = true;
}

void TCustomTransceiver::Close() {
    // Cleared before the port is touched, so the transceiver counts as inactive even if closing
    // raises.
    FActive = false;
    if (FComPort->Connected())
        FComPort->Close();
}

namespace {

bool InRanges(const TFreqRanges& ranges, uint32_t Freq) {
    // No ranges means no known bounds, so every frequency passes and the radio decides.
    if (ranges.empty())
        return true;
    for (const TFreqRange& range : ranges)
        if (Freq >= range.Low && Freq <= range.High)
            return true;
    return false;
}

} // namespace

bool TCustomTransceiver::CanReceive(uint32_t Freq) const {
    return InRanges(ReceiveRanges(), Freq);
}

bool TCustomTransceiver::CanTransmit(uint32_t Freq) const {
    return InRanges(TransmitRanges(), Freq);
}

void TCustomTransceiver::ReportMissingTone(const QString& radio, double Tone) {
    if (Tone == 0 || Tone == FReportedTone)
        return;
    // Stored before the throw, otherwise each repeat of the tone would raise the notice again.
    // Only one tone is remembered: a different missing tone in between makes the first one be
    // reported anew.
    FReportedTone = Tone;
    throw RadioNotice(
        tr("%1 has no CTCSS tone of %2 Hz: it sends without a tone.").arg(radio, FormatTone(Tone)));
}

bool TCustomTransceiver::KeyingRefused(TPtt Ptt, const QString& radio) {
    // PTT off is never refused, so a keyed transmitter can be released whatever tone is missing.
    if (Ptt != ttPttOn || FMissingTone == 0)
        return false;
    // The notice for this tone has already been raised, so the caller just learns that it must not
    // key.
    if (FMissingTone == FRefusedPttTone)
        return true;
    FRefusedPttTone = FMissingTone;
    throw RadioNotice(tr("%1 cannot send the activation tone of %2 Hz, so the "
                         "transmitter is not keyed.")
                          .arg(radio, FormatTone(FMissingTone)));
}

void TCustomTransceiver::ClearBuffer() {
    FComPort->Clear();
}

void TCustomTransceiver::SetModeText(const QString& value) {
    FModeText = value;
    FMode_CodeList = ParseCommaText(value);
    // The reverse table is appended to below, so entries of an earlier text must go first. An
    // entry "USB=01" becomes "01=USB".
    FCode_ModeList.clear();
    for (const QString& line : FMode_CodeList)
        FCode_ModeList << ValueOfLine(line) + QLatin1Char('=') + NameOfLine(line);
}

void TCustomTransceiver::SetToneText(const QString& value) {
    FToneText = value;
    FToneList = ParseCommaText(value);
}

QString TCustomTransceiver::Address() const {
    return QStringLiteral("%1").arg(FAddress, 2, 16, QLatin1Char('0')).toUpper();
}

void TCustomTransceiver::SetAddress(const QString& value) {
    if (value.size() > 2)
        throw AddressTooLong(tr("Addressは、2桁以内で指定してください"));
    int address = 0;
    // Builds the value in a local, so a bad digit leaves the stored address as it was. "4C" gives
    // 4 * 16 + 12 = 76, and a single "5" gives 5, which Address() returns as "05".
    for (QChar c : value) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            address = -1;
            break;
        }
        address = address * 16 + digit;
    }
    // An empty text skips the loop with address still 0, so it has to be rejected explicitly.
    if (value.isEmpty() || address < 0)
        throw ConvertError(
            tr("'%1' is not a valid address: give one or two hexadecimal digits").arg(value));
    FAddress = uint8_t(address);
}

QString TCustomTransceiver::Port() const {
    return FComPort->Port();
}
void TCustomTransceiver::SetPort(const QString& value) {
    FComPort->SetPort(value);
}
QString TCustomTransceiver::BaudRate() const {
    return FComPort->BaudRate();
}
void TCustomTransceiver::SetBaudRate(const QString& value) {
    FComPort->SetBaudRate(value);
}
QString TCustomTransceiver::StopBit() const {
    return FComPort->StopBits();
}
void TCustomTransceiver::SetStopBit(const QString& value) {
    FComPort->SetStopBits(value);
}
QString TCustomTransceiver::DataBit() const {
    return FComPort->DataBits();
}
void TCustomTransceiver::SetDataBit(const QString& value) {
    FComPort->SetDataBits(value);
}
QString TCustomTransceiver::Parity() const {
    return FComPort->Parity();
}
void TCustomTransceiver::SetParity(const QString& value) {
    FComPort->SetParity(value);
}
QString TCustomTransceiver::FlowControl() const {
    return FComPort->FlowControl();
}
void TCustomTransceiver::SetFlowControl(const QString& value) {
    FComPort->SetFlowControl(value);
}
void TCustomTransceiver::SetDelimite(const QString& value) {
    FComPort->SetDelimiter(value);
}

// Reads the first two characters and ignores what follows; a shorter text throws.
uint8_t HexPairToByte(const QString& text) {
    const int high = text.size() >= 2 ? HexDigit(text.at(0)) : -1;
    const int low = text.size() >= 2 ? HexDigit(text.at(1)) : -1;
    if (high < 0 || low < 0)
        throw ConvertError(QStringLiteral("'%1' is not a hexadecimal byte").arg(text.left(2)));
    return uint8_t(high * 16 + low);
}

QByteArray HexStrToBytes(const QString& text) {
    if (text.size() != 10)
        throw ConvertError(
            QStringLiteral("'%1' is not a five-byte frame in hexadecimal").arg(text));
    QByteArray bytes(5, '\0');
    for (int i = 0; i < 5; ++i)
        bytes[i] = char(HexPairToByte(text.mid(2 * i, 2)));
    return bytes;
}

// Takes the first four bytes, most significant digits first, and ignores later ones: 14 58 00 00
// gives 14580000. Eight decimal digits reach at most 99999999, which fits 32 bits.
uint32_t BcdToInt(const QByteArray& bytes) {
    if (bytes.size() < 4)
        throw ConvertError(
            QStringLiteral("A BCD frequency needs four bytes, got %1").arg(bytes.size()));
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int high = uchar(bytes[i]) >> 4, low = uchar(bytes[i]) & 0x0F;
        // A nibble above 9 would otherwise blend into the neighbouring digits and pass for a
        // plausible frequency.
        if (high > 9 || low > 9)
            throw ConvertError(
                QStringLiteral("Malformed frequency from the transceiver: %1 is not BCD")
                    .arg(QString::fromLatin1(bytes.left(4).toHex(' ').toUpper())));
        value = value * 100 + uint32_t(high * 10 + low);
    }
    return value;
}

QString FormatTone(double Tone) {
    // Rounding to whole tenths before splitting lets a carry reach the integer part: 99.96 becomes
    // 1000 tenths, hence "100.0".
    const long long tenths = std::llround(std::fabs(Tone) * 10.0);
    const QString text =
        QStringLiteral("%1.%2").arg(tenths / 10, 2, 10, QLatin1Char('0')).arg(tenths % 10);
    // The sign is dropped when the value rounds to zero, so -0.04 gives "00.0".
    return Tone < 0 && tenths != 0 ? QLatin1Char('-') + text : text;
}

QString FreqText(int64_t Freq) {
    QString text = QString::number(Freq / 1e6, 'f', 6);
    // Stops with three decimals left: 1267350000 starts as "1267.350000" and ends as "1267.350".
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 4)
        text.chop(1);
    return text + QStringLiteral(" MHz");
}
