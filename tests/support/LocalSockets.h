#pragma once
// Raw sockets on 127.0.0.1 for tests of network failures: a listener, a connection under way,
// and a server whose accept queue is full, which stands in for a firewalled host.

#include <QtGlobal>

#include <vector>

// A listening socket on 127.0.0.1 with a port of the kernel's choosing; -1 on failure.
int ListenLocally(int backlog, quint16& port);

// A non-blocking connection to 127.0.0.1:port, under way or made.
int ConnectLocally(quint16 port);

// A server that never accepts, its accept queue full: the kernel drops every further SYN, so
// a connect hangs as it does towards a firewalled host (about two minutes).
class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    quint16 Port() const { return FPort; }

private:
    int FListener = -1;
    quint16 FPort = 0;
    std::vector<int> FClients;
};
