/*
 * Answers a text CAT protocol from simulated radio state: Execute splits a command into its two
 * letters and its parameters, then either changes FState or builds an answer from it. Main serves
 * as VFO-A and Sub as VFO-B; Selected and VfoOf map a protocol digit or a Vfo value onto these
 * two. Set commands return nothing whether obeyed or refused, so a client learns the outcome only
 * by a later query. The mode table both translates codes and decides which ones are accepted.
 */
#include "Ft2000Simulator.h"

namespace radiosim {

namespace {

// The radio's mode characters ("MD0x;" and the mode field of "IF"/"OI").
struct Ft2000Mode {
    char Code;
    const char* Name;
};
const Ft2000Mode kFt2000Modes[] = {
    {'1', "LSB"},    {'2', "USB"},    {'3', "CW"},    {'4', "FM"},
    {'5', "AM"},     {'6', "RTTY-L"}, {'7', "CW-R"},  {'8', "PKT-L"},
    {'9', "RTTY-U"}, {'A', "PKT-FM"}, {'B', "FM(N)"}, {'C', "PKT-U"},
};

// Empty text is refused, and so are signs and spaces, which Qt's number conversions would let
// through.
bool AllDigits(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

Ft2000Simulator::Ft2000Simulator() : RadioSimulator(Model::Ft2000) {
    FState.Main.Freq = 14200000;
    SetModeCode(FState.Main, '2');
    FState.Sub.Freq = 7074000;
    SetModeCode(FState.Sub, '1');
}

// Stop runs here because virtual calls no longer reach this class's overrides once the base
// destructor has begun.
Ft2000Simulator::~Ft2000Simulator() {
    Stop();
}

bool Ft2000Simulator::EndsCommand(const QByteArray& pending) const {
    return pending.endsWith(';');
}

QString Ft2000Simulator::CommandText(const QByteArray& command) const {
    return QString::fromLatin1(command);
}

VfoState& Ft2000Simulator::VfoOf(Vfo vfo) {
    return vfo == Vfo::Main || vfo == Vfo::SatRx ? FState.Main : FState.Sub;
}

// An empty result marks an unknown code; Execute relies on that to refuse an MD command.
QString Ft2000Simulator::ModeName(int code) const {
    for (const Ft2000Mode& entry : kFt2000Modes)
        if (entry.Code == code)
            return QString::fromLatin1(entry.Name);
    return QString();
}

int Ft2000Simulator::ModeCode(const QString& name) const {
    for (const Ft2000Mode& entry : kFt2000Modes)
        if (name.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0)
            return entry.Code;
    return -1;
}

// Index 7 is the third frequency digit of an IF answer, so IF00114200000 at its start becomes
// IF00114A00000. Answers of seven characters or fewer, such as AI0;, come back unchanged.
QByteArray Ft2000Simulator::Malform(const QByteArray& answer) const {
    QByteArray spoilt = answer;
    // A letter among the frequency digits (characters 6 to 13 of "IF"/"OI").
    if (spoilt.size() > 7)
        spoilt[7] = 'A';
    return spoilt;
}

VfoState* Ft2000Simulator::Selected(char selector) {
    if (selector == '0')
        return &FState.Main;
    if (selector == '1')
        return &FState.Sub;
    return nullptr;
}

// 27 characters: command, memory channel (3), frequency in Hz (8), clarifier sign and offset
// (5), RX and TX clarifier (1 each), mode (1), VFO/memory (1), CTCSS state (1), tone (2),
// repeater shift (1), ";".
QByteArray Ft2000Simulator::Information(const char* command, const VfoState& vfo) const {
    // Modulo and padding hold the field at eight digits, so the fields after it keep their
    // positions: 7074000 gives 07074000.
    const QByteArray freq = QByteArray::number(vfo.Freq % 100000000).rightJustified(8, '0');
    const char ctcss = vfo.ToneOn ? '2' : '0';
    const QByteArray tone = vfo.Tone.isEmpty() ? QByteArray("00") : vfo.Tone.toLatin1();
    return QByteArray(command) + "001" + freq + "+0000" + "00" + char(vfo.ModeCode) + "0" + ctcss +
           tone.rightJustified(2, '0').left(2) + "0" + ";";
}

QByteArray Ft2000Simulator::Execute(const QByteArray& command) {
    const QByteArray name = command.left(2);
    // The closing ; is dropped with the two letters: FA14200000; leaves 14200000, while FA; leaves
    // nothing, which marks a query.
    const QByteArray parameters = command.mid(2, command.size() - 3);
    if (name == "AI") {
        if (parameters.isEmpty())
            return FState.AutoInformation ? "AI1;" : "AI0;";
        FState.AutoInformation = parameters == "1";
    } else if (name == "FA" || name == "FB") {
        VfoState& vfo = name == "FA" ? FState.Main : FState.Sub;
        if (parameters.isEmpty())
            return name + QByteArray::number(vfo.Freq).rightJustified(8, '0') + ";";
        if (AllDigits(parameters))
            vfo.Freq = parameters.toUInt();
    } else if (name == "MD" && parameters.size() == 2) {
        if (VfoState* vfo = Selected(parameters[0]); vfo && !ModeName(parameters[1]).isEmpty())
            SetModeCode(*vfo, parameters[1]);
    } else if (name == "CT" && parameters.size() == 2) {
        // 0 off, 1 encoder and decoder, 2 encoder only, 3 DCS.
        if (VfoState* vfo = Selected(parameters[0]))
            vfo->ToneOn = parameters[1] != '0';
    } else if (name == "CN" && parameters.size() == 3 && AllDigits(parameters)) {
        // CN012; gives main tone number 12, kept as two digits of text, the form in which
        // Information sends it back.
        if (VfoState* vfo = Selected(parameters[0]); vfo && parameters.mid(1).toInt() <= 49)
            vfo->Tone = QString::fromLatin1(parameters.mid(1));
    } else if (name == "MX" && (parameters == "0" || parameters == "1")) {
        FState.Ptt = parameters == "1";
    } else if (name == "IF" && parameters.isEmpty()) {
        return Information("IF", FState.Main);
    } else if (name == "OI" && parameters.isEmpty()) {
        return Information("OI", FState.Sub);
    }
    return {};
}

} // namespace radiosim
