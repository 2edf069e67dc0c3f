#pragma once
// A simulated CAT transceiver on a pseudo-terminal. The program under test opens the slave
// device (DevicePath()) like any serial port; the simulator answers on the master side from a
// thread of its own, so a caller that blocks in a synchronous read still gets its reply.
//
// It keeps the radio's VFO state, answers the status reads from it, logs every command with
// its arrival time, can turn its own dial as an operator would, can misbehave on request
// (silent, short, malformed or late replies) and can take the wire time of a baud rate.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "PseudoTerminal.h"

namespace radiosim {

enum class Model { Ft847, Ft2000, Ic9700, Ic9100, Ic910 };

// "FT-847", "FT-2000", "IC-9700", "IC-9100" or "IC-910", letter case ignored; false for
// anything else.
bool ParseModel(const QString& text, Model& model);
QString ModelName(Model model);

// The VFOs whose frequency, mode and tone the simulator keeps.
// FT-847: Main is the normal VFO, SatRx and SatTx the satellite-mode receive and transmit
// VFOs; Sub is taken as SatTx.
// FT-2000: Main is VFO-A (FA, IF), Sub is VFO-B (FB, OI); SatRx is taken as Main and SatTx
// as Sub, so that one dial script serves both models.
// ICOM: Main is the MAIN band's current VFO (A or B), Sub the SUB band's; SatRx is taken as
// Main (the downlink in satellite mode) and SatTx as Sub (the uplink).
enum class Vfo { Main, SatRx, SatTx, Sub };

// "main", "sub", "satrx", "sattx" (any case); false for anything else.
bool ParseVfo(const QString& text, Vfo& vfo);

enum class ReplyBehaviour {
    Normal,    // every status read is answered in full
    Silent,    // commands are logged and acted on, status reads get no answer
    Short,     // a status read gets only the first ShortLength bytes of its answer
    Malformed, // FT-847: a BCD half-byte above 9; FT-2000: a letter among the frequency digits
    Noise,     // a status read gets random bytes, as many as its answer has
};

struct LoggedCommand {
    QDateTime Time;   // when its last byte was read from the line
    QByteArray Bytes; // as received, the FT-2000's ";" included
    QString Text;     // FT-847: hex bytes "43 57 95 00 21"; FT-2000: the text "FA14200000;"
    QString Ignored;  // why the radio did not act on it ("satellite mode is off"); empty if it did
    QString Meaning;  // ICOM: what the frame asks and what the radio answered
};

struct VfoState {
    uint32_t Freq = 0; // Hz
    // The radio's own mode code (FT-847: the mode byte; FT-2000: the character of "MD"),
    // and its name ("USB", "CW(N)"), empty for a code the radio has no name for.
    int ModeCode = 0;
    QString Mode;
    bool ToneOn = false;
    QString Tone;   // CTCSS tone as the radio holds it: "67.0" (FT-847, ICOM), "00".."49" (FT-2000)
    int Filter = 1; // ICOM: the IF filter, FIL1 to FIL3
    int DataMode = 0; // ICOM: DATA mode, 0 off, 1 to 3 D1 to D3
};

struct RadioState {
    bool CatOn = false;         // FT-847: CAT on received (the radio ignores all else before)
    bool SatelliteMode = false; // FT-847 only
    bool Ptt = false;
    bool AutoInformation = true; // FT-2000: "AI1;"/"AI0;"
    VfoState Main, SatRx, SatTx, Sub;
    // ICOM. Main and Sub above are the current VFO of the MAIN and SUB band; MainOther and
    // SubOther the band's other VFO (B while A is current, and the other way round).
    VfoState MainOther, SubOther;
    bool MainOnB = false, SubOnB = false;
    bool SubSelected = false; // the band CI-V commands address: 07 D0 MAIN, 07 D1 SUB
    bool Split = false;       // 0F
    bool EchoBack = false;    // "CI-V USB Echo Back": each frame repeated before its reply
    bool Transceive = false;  // "CI-V Transceive": dial changes sent unsolicited to 00
    uint8_t Address = 0;      // the radio's CI-V address
};

class RadioSimulator {
public:
    // A simulator of the model, already running on a fresh pseudo-terminal. Throws
    // std::runtime_error when no pseudo-terminal can be had.
    static std::unique_ptr<RadioSimulator> Create(Model model);
    virtual ~RadioSimulator();

    RadioSimulator(const RadioSimulator&) = delete;
    RadioSimulator& operator=(const RadioSimulator&) = delete;

    Model RadioModel() const { return FModel; }
    // The slave device the program opens ("/dev/pts/7").
    QString DevicePath() const;
    // The line settings the program has set on the device.
    LineSettings Line() const;

    // Command log, oldest first.
    QList<LoggedCommand> Commands() const;
    QStringList CommandTexts() const;
    void ClearCommands();
    // Waits until at least `count` commands are logged; false when the time runs out first.
    bool WaitForCommands(int count, int timeoutMs) const;
    // Waits until everything written to the device so far has been read and handled and every
    // answer has been sent; false when the time runs out first.
    bool WaitUntilIdle(int timeoutMs) const;

    RadioState State() const;
    // Puts the radio in a state, as one that kept it while its cable was out.
    void SetState(const RadioState& state);
    // Turns the dial of one VFO, as the operator would (Hz).
    void SetDial(Vfo vfo, uint32_t freq);
    // Selects a mode on the radio's panel by name ("USB"); false for a name the radio lacks.
    bool SetPanelMode(Vfo vfo, const QString& mode);
    // ICOM: selects the IF filter (1 to 3) on the panel.
    void SetPanelFilter(Vfo vfo, int filter);
    // Puts a raw mode code in the VFO, even one the radio has no name for.
    void SetPanelModeCode(Vfo vfo, int code);

    void SetReplyBehaviour(ReplyBehaviour behaviour, int shortLength = 3);
    // Every answer leaves this long after its request has arrived (on top of any wire time).
    void SetReplyDelay(int ms);
    // Takes the wire time of this rate for every byte received and sent; 0 answers at once.
    // bitsPerCharacter counts start, data, parity and stop bits (10 for 8N1, 11 for 8N2).
    void SetBaudRate(int baud, int bitsPerCharacter = 10);

    // Called on the simulator's thread for each command right after it is logged.
    void SetCommandObserver(std::function<void(const LoggedCommand&)> observer);

    // Stops the thread and closes the pseudo-terminal; DevicePath() then no longer opens.
    void Stop();

    // ICOM settings, as on the radio's menu; ignored by the Yaesu models.
    void SetEchoBack(bool on);
    void SetTransceive(bool on);
    void SetAddress(uint8_t address);
    // Satellite mode from the front panel.
    void SetPanelSatelliteMode(bool on);

protected:
    explicit RadioSimulator(Model model);

    // The following run on the simulator's thread with the lock held.
    // True when the bytes received since the last command make a whole command.
    virtual bool EndsCommand(const QByteArray& pending) const = 0;
    // Acts on one command and returns the answer to send (empty for none).
    virtual QByteArray Execute(const QByteArray& command) = 0;
    virtual QString CommandText(const QByteArray& command) const = 0;
    // The answer spoilt for ReplyBehaviour::Malformed.
    virtual QByteArray Malform(const QByteArray& answer) const = 0;
    // Random bytes that a driver would read as a well-formed answer are one: noise that
    // happens to be one is drawn again, so that noise never answers.
    virtual bool ReadsAsAnswer(const QByteArray& bytes) const {
        (void)bytes;
        return false;
    }
    // Where SetDial/SetPanelMode of `vfo` lands.
    virtual VfoState& VfoOf(Vfo vfo) = 0;
    // The radio's mode table: the name of a code (empty when none), the code of a name (-1).
    virtual QString ModeName(int code) const = 0;
    virtual int ModeCode(const QString& name) const = 0;
    // Sets a VFO's mode code and the name that goes with it.
    void SetModeCode(VfoState& vfo, int code) const;
    // Called from Execute for a command the radio does not act on: the reason is logged with it.
    void NoteIgnored(const QString& reason) { FIgnored = reason; }
    // Called from Execute: what the command meant, for the log.
    void NoteMeaning(const QString& meaning) { FMeaning = meaning; }
    // What the radio sends unsolicited when the operator turned `vfo`'s dial or mode (ICOM
    // transceive frames); empty by default.
    virtual QByteArray DialTurned(Vfo vfo);
    virtual QByteArray ModeTurned(Vfo vfo);

    void Start();

    // Guarded by FMutex.
    RadioState FState;

private:
    void Run();
    void Answer(const QByteArray& answer);
    // Writes bytes at the line's pace; whole answers never interleave.
    void Transmit(const QByteArray& bytes, std::chrono::steady_clock::time_point start,
                  std::chrono::nanoseconds byteTime);
    void SendUnsolicited(const QByteArray& bytes);
    void SleepUntil(const std::chrono::steady_clock::time_point& when) const;
    std::chrono::nanoseconds ByteTime() const;

    Model FModel;
    std::unique_ptr<PseudoTerminal> FPty;
    std::thread FThread;
    int FWakeFd = -1;
    bool FStopping = false;

    mutable std::mutex FMutex;
    mutable std::condition_variable FChanged;
    QList<LoggedCommand> FLog;
    std::function<void(const LoggedCommand&)> FObserver;
    ReplyBehaviour FBehaviour = ReplyBehaviour::Normal;
    int FShortLength = 3;
    int FReplyDelayMs = 0;
    int FBaud = 0;
    int FBitsPerCharacter = 10;
    bool FBusy = false;
    QString FIgnored; // set by NoteIgnored during one Execute
    QString FMeaning; // set by NoteMeaning during one Execute
    std::mutex FWriteMutex;
};

} // namespace radiosim
