/*
 * Turns the text form of serial line settings into the typed settings of TComPort and back,
 * through one table per setting that is searched in both directions. A setter looks its text up
 * and hands the value to the base class; a getter asks the base class again and looks the value
 * up, so no setting's text is stored here. Flow control maps a word to four flags instead of one
 * value. The constructor fixes the time-outs, and the delimiter decides whether the
 * event-character notification runs.
 */
#include "CPortX.h"

#include "CommaText.h"

namespace {

template <class T> struct TextEntry {
    const char* Text;
    T Value;
};

const TextEntry<TBaudRate> kBaudRates[] = {
    {"Custom", TBaudRate::brCustom}, {"110", TBaudRate::br110},
    {"300", TBaudRate::br300},       {"600", TBaudRate::br600},
    {"1200", TBaudRate::br1200},     {"2400", TBaudRate::br2400},
    {"4800", TBaudRate::br4800},     {"9600", TBaudRate::br9600},
    {"14400", TBaudRate::br14400},   {"19200", TBaudRate::br19200},
    {"38400", TBaudRate::br38400},   {"56000", TBaudRate::br56000},
    {"57600", TBaudRate::br57600},   {"115200", TBaudRate::br115200},
    {"128000", TBaudRate::br128000}, {"256000", TBaudRate::br256000},
};

const TextEntry<TDataBits> kDataBits[] = {
    {"5", TDataBits::dbFive},
    {"6", TDataBits::dbSix},
    {"7", TDataBits::dbSeven},
    {"8", TDataBits::dbEight},
};

const TextEntry<TStopBits> kStopBits[] = {
    {"1", TStopBits::sbOneStopBit},
    {"1.5", TStopBits::sbOne5StopBits},
    {"2", TStopBits::sbTwoStopBits},
};

const TextEntry<TParityBits> kParities[] = {
    {"None", TParityBits::prNone}, {"Odd", TParityBits::prOdd},     {"Even", TParityBits::prEven},
    {"Mark", TParityBits::prMark}, {"Space", TParityBits::prSpace},
};

enum class FlowText { Hardware, Software, None, Custom };
const TextEntry<FlowText> kFlowControls[] = {
    {"Hardware", FlowText::Hardware},
    {"Software", FlowText::Software},
    {"None", FlowText::None},
    {"Custom", FlowText::Custom},
};

// The first entry whose text equals `text` without regard to ASCII letter case.
template <class T, size_t N>
T FromText(const TextEntry<T> (&table)[N], const QString& text, T fallback) {
    // Both sides are upper-cased, so "even" finds "Even", while " even" with its blank finds
    // nothing.
    const QString wanted = AsciiUpper(text);
    for (const TextEntry<T>& entry : table)
        if (AsciiUpper(QLatin1String(entry.Text)) == wanted)
            return entry.Value;
    return fallback;
}

// A value with no entry in the table gives a null QString.
template <class T, size_t N> QString ToText(const TextEntry<T> (&table)[N], T value) {
    for (const TextEntry<T>& entry : table)
        if (entry.Value == value)
            return QLatin1String(entry.Text);
    return QString();
}

} // namespace

TCPortX::TCPortX(QObject* AOwner) : TComPort(AOwner) {
    // A five-byte reply may take 550 ms, a 27-character one 770 ms, whether or not the radio
    // answers; a pause of half a second within a reply ends it.
    TComTimeouts timeouts;
    timeouts.ReadInterval = 500;
    timeouts.ReadTotalMultiplier = 10;
    timeouts.ReadTotalConstant = 500;
    // Writes get the same allowance per byte: an 11-byte command may take 11 * 10 + 500 = 610 ms.
    timeouts.WriteTotalMultiplier = 10;
    timeouts.WriteTotalConstant = 500;
    SetTimeouts(timeouts);
    // Matches the empty FDelimiter a new port starts with.
    SetRxFlagEvent(false);
}

TCPortX::~TCPortX() = default;

void TCPortX::Open() {
    TComPort::Open();
    // Reached only when the base Open returns, so an exception there leaves the flag as it was.
    FActive = true;
}

void TCPortX::Close() {
    TComPort::Close();
    FActive = false;
}

QString TCPortX::BaudRate() const {
    return ToText(kBaudRates, TComPort::BaudRate());
}

void TCPortX::SetBaudRate(const QString& value) {
    // A text outside the table, such as "19,200", selects 9600 and is itself not kept.
    TComPort::SetBaudRate(FromText(kBaudRates, value, TBaudRate::br9600));
}

QString TCPortX::DataBits() const {
    return ToText(kDataBits, TComPort::DataBits());
}

void TCPortX::SetDataBits(const QString& value) {
    TComPort::SetDataBits(FromText(kDataBits, value, TDataBits::dbEight));
}

QString TCPortX::StopBits() const {
    return ToText(kStopBits, TComPort::StopBits());
}

void TCPortX::SetStopBits(const QString& value) {
    TComPort::SetStopBits(FromText(kStopBits, value, TStopBits::sbOneStopBit));
}

QString TCPortX::Parity() const {
    return ToText(kParities, TComPort::Parity());
}

void TCPortX::SetParity(const QString& value) {
    TComPort::SetParity(FromText(kParities, value, TParityBits::prNone));
}

QString TCPortX::FlowControl() const {
    const TComFlowControl flow = TComPort::FlowControl();
    // Custom stands unless all four flags fit a pattern: RTS/CTS together with XonXoffIn alone
    // passes none of the three tests.
    FlowText text = FlowText::Custom;
    if (flow.RtsHandshake && flow.OutCtsFlow && !flow.XonXoffIn && !flow.XonXoffOut)
        text = FlowText::Hardware;
    else if (!flow.RtsHandshake && !flow.OutCtsFlow && flow.XonXoffIn && flow.XonXoffOut)
        text = FlowText::Software;
    else if (!flow.RtsHandshake && !flow.OutCtsFlow && !flow.XonXoffIn && !flow.XonXoffOut)
        text = FlowText::None;
    return ToText(kFlowControls, text);
}

void TCPortX::SetFlowControl(const QString& value) {
    // Starts from the current settings so that fields not assigned below keep their values.
    TComFlowControl flow = TComPort::FlowControl();
    switch (FromText(kFlowControls, value, FlowText::Custom)) {
    case FlowText::Hardware:
        flow.RtsHandshake = flow.OutCtsFlow = true;
        flow.XonXoffIn = flow.XonXoffOut = false;
        break;
    case FlowText::Software:
        flow.RtsHandshake = flow.OutCtsFlow = false;
        flow.XonXoffIn = flow.XonXoffOut = true;
        break;
    case FlowText::None:
        flow.RtsHandshake = flow.OutCtsFlow = false;
        flow.XonXoffIn = flow.XonXoffOut = false;
        break;
    case FlowText::Custom:
        // Leaves before the port is written, so the XON and XOFF characters stay as they are too.
        return;
    }
    // ASCII DC1 and DC3, the usual XON and XOFF; they are set for Hardware and None as well.
    flow.XonChar = 17;
    flow.XoffChar = 19;
    TComPort::SetFlowControl(flow);
}

void TCPortX::SetDelimiter(const QString& value) {
    FDelimiter = value;
    if (value.isEmpty()) {
        SetRxFlagEvent(false);
    } else {
        // Only the low byte of the first UTF-16 unit counts: a CR LF delimiter watches for 13
        // alone. It is set first, so the notification does not start on an old character.
        SetEventChar(char(value.at(0).unicode() & 0xFF));
        SetRxFlagEvent(true);
    }
}
