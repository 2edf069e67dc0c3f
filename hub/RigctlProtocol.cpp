#include "RigctlProtocol.h"

#include "ModeNames.h"

#include <QList>

namespace {

// Hamlib's error codes, as "RPRT -n".
constexpr int kRigInvalid = 1;       // RIG_EINVAL: not a command at all
constexpr int kRigNotAvailable = 11; // RIG_ENAVAIL: a command this server does not serve

enum class RigctlCommand {
    GetFreq,
    GetMode,
    GetVfo,
    GetSplitVfo,
    GetSplitFreq,
    GetSplitMode,
    GetPtt,
    ChkVfo,
    DumpState,
    GetPowerstat,
    SetVfo,
    Quit,
};

struct RigctlCommandEntry {
    char Short; // 0: long form only
    const char* Long;
    RigctlCommand What;
    bool TakesVfo; // may be followed by a VFO name, as a client in rigctld's --vfo mode sends
};

// The commands served; each answers as rigctld 4.5 does.
const RigctlCommandEntry kRigctlCommands[] = {
    {'f', "get_freq", RigctlCommand::GetFreq, true},            // receive frequency: downlink
    {'m', "get_mode", RigctlCommand::GetMode, true},            // receive mode and passband
    {'v', "get_vfo", RigctlCommand::GetVfo, false},             // the receiving VFO
    {'s', "get_split_vfo", RigctlCommand::GetSplitVfo, true},   // split and the transmit VFO
    {'i', "get_split_freq", RigctlCommand::GetSplitFreq, true}, // transmit frequency: uplink
    {'x', "get_split_mode", RigctlCommand::GetSplitMode, true}, // transmit mode and passband
    {'t', "get_ptt", RigctlCommand::GetPtt, true},              // the transmitter keyed
    {0, "chk_vfo", RigctlCommand::ChkVfo, false},               // VFO arguments expected: no
    {0, "dump_state", RigctlCommand::DumpState, false},         // what the client parses at open
    {0, "get_powerstat", RigctlCommand::GetPowerstat, false},   // the radio switched on
    {'V', "set_vfo", RigctlCommand::SetVfo, false},             // which side f and m read
    {'q', "quit", RigctlCommand::Quit, false},                  // the client leaves
    {'Q', "quit", RigctlCommand::Quit, false},
};

// VFO names a client may give; those of the transmit side read the uplink.
bool IsVfoName(const QByteArray& word, bool& transmit) {
    static const char* const receive[] = {"VFOA", "VFO", "currVFO", "Main", "MainA", "RX"};
    static const char* const send[] = {"VFOB", "Sub", "SubA", "MainB", "TX"};
    for (const char* name : receive)
        if (word == name) {
            transmit = false;
            return true;
        }
    for (const char* name : send)
        if (word == name) {
            transmit = true;
            return true;
        }
    return false;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The answer of one command, short form: the values one a line; extended: a header naming
// the command, "Name: value" lines and "RPRT 0", joined by the client's separator.
class Answer {
public:
    Answer(QByteArray& out, char separator, const char* longName)
        : FOut(out), FSeparator(separator) {
        if (FSeparator)
            Line(QByteArray(longName) + ':');
    }
    void Value(const char* label, const QByteArray& value) {
        Line(FSeparator ? QByteArray(label) + ": " + value : value);
    }
    void Done() { End(0); }
    void Error(int code) { End(code); }

private:
    void Line(const QByteArray& text) {
        FOut += text;
        FOut += FSeparator ? FSeparator : '\n';
    }
    void End(int code) {
        // The short form answers a successful get with its values alone.
        if (FSeparator || code != 0)
            FOut += "RPRT " + QByteArray::number(code == 0 ? 0 : -code);
        else
            return;
        FOut += '\n';
    }

    QByteArray& FOut;
    char FSeparator;
};

void AnswerMode(Answer& answer, const QString& mode, const char* modeLabel,
                const char* passbandLabel) {
    const QString name = RigctlModeName(mode);
    if (name.isEmpty())
        return answer.Error(kRigNotAvailable);
    answer.Value(modeLabel, name.toLatin1());
    // Velmora leaves the filter to the operator and does not read it: 0 is Hamlib's "normal".
    answer.Value(passbandLabel, "0");
    answer.Done();
}

void AnswerFreq(Answer& answer, int64_t hz, const char* label) {
    // Nothing tuned yet (no satellite): no frequency to give.
    if (hz <= 0)
        return answer.Error(kRigNotAvailable);
    answer.Value(label, QByteArray::number(qlonglong(hz)));
    answer.Done();
}

void AnswerCommand(QByteArray& out, char separator, const RigctlCommandEntry& entry,
                   bool transmitVfo, const StationState& state, RigctlClient& client, bool& quit) {
    if (entry.What == RigctlCommand::Quit) {
        // rigctld answers q in either form with a bare "RPRT 0" before it closes.
        out += "RPRT 0\n";
        quit = true;
        return;
    }
    if (entry.What == RigctlCommand::ChkVfo) {
        // rigctld's own form: no header and no RPRT, extended or not.
        out += separator ? "ChkVFO: 0\n" : "0\n";
        return;
    }
    Answer answer(out, separator, entry.Long);
    switch (entry.What) {
    case RigctlCommand::GetFreq:
        return AnswerFreq(answer, transmitVfo ? state.UplinkHz : state.DownlinkHz, "Frequency");
    case RigctlCommand::GetMode:
        return AnswerMode(answer, transmitVfo ? state.UplinkMode : state.DownlinkMode, "Mode",
                          "Passband");
    case RigctlCommand::GetVfo:
        answer.Value("VFO", client.TransmitVfo ? "VFOB" : "VFOA");
        return answer.Done();
    case RigctlCommand::GetSplitVfo:
        answer.Value("Split", state.Split ? "1" : "0");
        answer.Value("TX VFO", state.Split ? "VFOB" : "VFOA");
        return answer.Done();
    case RigctlCommand::GetSplitFreq:
        return AnswerFreq(answer, state.Split ? state.UplinkHz : state.DownlinkHz, "TX Frequency");
    case RigctlCommand::GetSplitMode:
        return AnswerMode(answer, state.Split ? state.UplinkMode : state.DownlinkMode, "TX Mode",
                          "TX Passband");
    case RigctlCommand::GetPtt:
        answer.Value("PTT", state.Ptt ? "1" : "0");
        return answer.Done();
    case RigctlCommand::DumpState: {
        QByteArray block = RigctlDumpState();
        if (separator && separator != '\n')
            block.replace('\n', separator);
        out += block;
        return answer.Done();
    }
    case RigctlCommand::GetPowerstat:
        // The server is there, and it answers for radios that are on whenever Velmora tunes
        // them; a client told "off" would try to switch them on.
        answer.Value("Power Status", "1");
        return answer.Done();
    case RigctlCommand::ChkVfo:
    case RigctlCommand::SetVfo:
    case RigctlCommand::Quit:
        break;
    }
}

const RigctlCommandEntry* FindCommand(const QByteArray& word) {
    for (const RigctlCommandEntry& entry : kRigctlCommands) {
        if (word.size() == 1 && entry.Short != 0 && entry.Short == word[0])
            return &entry;
        if (word.size() > 1 && word[0] == '\\' && word.mid(1) == entry.Long)
            return &entry;
    }
    return nullptr;
}

} // namespace

QByteArray RigctlDumpState() {
    // Protocol 1, as rigctld 4.5 writes it. Each line stays well under the 96 bytes the client
    // reads a line into. Modes: AM, CW, USB, LSB, FM, WFM, CWR (0xe7); VFOs A and B (0x3).
    // After the lists only settings that leave the client's model as it is: "has_set_freq=0"
    // or "vfo_ops=0x0" would clear the functions of Hamlib's NET rigctl model for the whole
    // client process, and a set is answered "not available" anyway.
    return QByteArrayLiteral("1\n" // protocol version
                             "2\n" // the rig model served: none of Hamlib's own, NET rigctl
                             "0\n" // ITU region (no longer used)
                             // receive range: from, to, modes, low and high power, VFOs, antennas
                             "100000.000000 10000000000.000000 0xe7 -1 -1 0x3 0x0\n"
                             "0 0 0 0 0 0 0\n"
                             // transmit range
                             "100000.000000 10000000000.000000 0xe7 -1 -1 0x3 0x0\n"
                             "0 0 0 0 0 0 0\n"
                             "0xe7 1\n" // tuning steps: 1 Hz in every mode
                             "0 0\n"
                             "0 0\n"          // filters: none told
                             "0\n"            // maximum RIT
                             "0\n"            // maximum XIT
                             "0\n"            // maximum IF shift
                             "0\n"            // announcements
                             "\n"             // preamplifiers: none
                             "\n"             // attenuators: none
                             "0x0\n"          // functions read
                             "0x0\n"          // functions set
                             "0x0\n"          // levels read
                             "0x0\n"          // levels set
                             "0x0\n"          // parameters read
                             "0x0\n"          // parameters set
                             "ptt_type=0x1\n" // PTT over CAT: ask t
                             "has_get_vfo=1\n"
                             "has_get_freq=1\n"
                             "done\n");
}

RigctlReply AnswerRigctlLine(const QByteArray& line, const StationState& state) {
    RigctlClient client;
    return AnswerRigctlLine(line, state, client);
}

RigctlReply AnswerRigctlLine(const QByteArray& line, const StationState& state,
                             RigctlClient& client) {
    RigctlReply reply;
    int pos = 0;
    const int size = line.size();
    auto nextWord = [&](int from) {
        int end = from;
        while (end < size && !IsBlank(line[end]))
            ++end;
        return end;
    };
    while (pos < size && !reply.Quit) {
        while (pos < size && IsBlank(line[pos]))
            ++pos;
        if (pos >= size)
            break;
        char separator = 0;
        const char prefix = line[pos];
        if (prefix == '+' || prefix == ';' || prefix == '|' || prefix == ',') {
            separator = prefix == '+' ? '\n' : prefix;
            if (++pos >= size)
                break;
        }
        // A long command runs to the next blank; a short one is one letter.
        const int end = line[pos] == '\\' ? nextWord(pos) : pos + 1;
        const QByteArray word = line.mid(pos, end - pos);
        pos = end;
        const RigctlCommandEntry* entry = FindCommand(word);
        if (!entry) {
            // A set command, or a get this server does not serve: not available. Bytes that
            // name no command at all: invalid. Either way the rest of the line is its
            // arguments, or more of the same, and is not read as commands: one answer a line.
            const char c = word[0];
            const bool printable = c > ' ' && c < 0x7f;
            const int code = printable ? kRigNotAvailable : kRigInvalid;
            if (separator) {
                const QByteArray rest = line.mid(pos).trimmed();
                const QByteArray name = c == '\\' ? word.mid(1) : word;
                reply.Text += name + ':' + (rest.isEmpty() ? QByteArray() : ' ' + rest.left(64));
                reply.Text += separator;
            }
            reply.Text += "RPRT -" + QByteArray::number(code) + '\n';
            break;
        }
        if (entry->What == RigctlCommand::SetVfo) {
            // One argument, the VFO; "currVFO" keeps the one chosen.
            int from = pos;
            while (from < size && IsBlank(line[from]))
                ++from;
            const int wordEnd = nextWord(from);
            const QByteArray vfo = line.mid(from, wordEnd - from);
            pos = wordEnd;
            bool transmit = false;
            const bool known = vfo == "currVFO" || IsVfoName(vfo, transmit);
            if (known && vfo != "currVFO")
                client.TransmitVfo = transmit;
            if (separator) {
                reply.Text += "set_vfo: " + vfo;
                reply.Text += separator;
            }
            reply.Text += known ? "RPRT 0\n" : "RPRT -1\n";
            if (!known)
                break;
            continue;
        }
        bool transmitVfo = client.TransmitVfo;
        if (entry->TakesVfo) {
            int from = pos;
            while (from < size && IsBlank(line[from]) && line[from] != '\n')
                ++from;
            const int wordEnd = nextWord(from);
            if (wordEnd > from && IsVfoName(line.mid(from, wordEnd - from), transmitVfo))
                pos = wordEnd;
        }
        AnswerCommand(reply.Text, separator, *entry, transmitVfo, state, client, reply.Quit);
    }
    return reply;
}
