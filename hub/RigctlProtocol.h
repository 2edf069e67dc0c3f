#pragma once
// Hamlib's rigctld protocol, read only: one line a client sent, answered from the station's
// state. What a program set up for Hamlib's "NET rigctl" (model 2) asks while it opens and
// polls: the receive side is the downlink (f, m), the transmit side the uplink with split on
// (s, i, x), the VFO (v), PTT (t), \chk_vfo, \dump_state, \get_powerstat, and q. Short and long
// command forms, several short commands on one line ("fmv"), an optional VFO argument
// ("f VFOB"), and the extended response form ("+f"; ";", "|" and "," for other separators).
// Every set command is answered "RPRT -11" (not available): nobody but Velmora tunes the radios.
// Only V (set_vfo) is taken, as rigctld takes it: it chooses which side this client's next
// f and m read, and touches no radio. Hamlib's client reads the split frequency and mode by
// V VFOB, i or x, V VFOA once it knows split is on.

#include "StationState.h"

#include <QByteArray>

struct RigctlReply {
    QByteArray Text;
    bool Quit = false; // the client said q: close once the text is out
};

// What one client has chosen: the VFO its f and m read.
struct RigctlClient {
    bool TransmitVfo = false; // VFOB, the uplink
};

RigctlReply AnswerRigctlLine(const QByteArray& line, const StationState& state,
                             RigctlClient& client);
// For a client that never chose a VFO.
RigctlReply AnswerRigctlLine(const QByteArray& line, const StationState& state);

// What \dump_state answers: the protocol-1 block Hamlib 4.5's NET rigctl client parses at open.
QByteArray RigctlDumpState();
