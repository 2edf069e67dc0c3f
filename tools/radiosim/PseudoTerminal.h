#pragma once
// A POSIX pseudo-terminal pair in raw mode: the simulator reads and writes the master side,
// the program under test opens the slave device as its serial port.

#include <QString>

namespace radiosim {

// The line settings the program has put on the device, as the terminal holds them.
struct LineSettings {
    int BaudRate = 0; // bit/s
    int DataBits = 8;
    int StopBits = 1;  // 1 or 2
    char Parity = 'N'; // N, O, E, M (mark), S (space)
    bool RtsCts = false;
    bool XonXoffOut = false; // IXON: our sending stops on XOFF
    bool XonXoffIn = false;  // IXOFF
};

class PseudoTerminal {
public:
    // Throws std::runtime_error when the system has no pseudo-terminal to give.
    PseudoTerminal();
    ~PseudoTerminal();

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Non-blocking, close-on-exec.
    int MasterFd() const { return FMaster; }
    QString SlavePath() const { return FSlavePath; }
    // Bytes written by the slave side that the master has not read yet.
    int PendingInput() const;
    LineSettings Line() const;
    void Close();

private:
    int FMaster = -1;
    // Held open for the simulator's whole life: without it the master sees a hang-up (and
    // reads fail with EIO) every time the program closes its port, and the line settings would
    // be lost between two opens.
    int FSlaveKeepAlive = -1;
    QString FSlavePath;
};

} // namespace radiosim
