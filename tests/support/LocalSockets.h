#pragma once
// Raw sockets on 127.0.0.1 for the servers and proxies tests start and for tests of network
// failures: a free port, a listener, a connection under way, and a server whose accept queue is
// full, which stands in for a firewalled host.

#include <QtGlobal>

#include <netinet/in.h>

#include <vector>

// 127.0.0.1:`port` as the socket calls take it.
sockaddr_in LoopbackAddress(quint16 port);

// A free port below Linux's ephemeral range (32768 and up), for a server a test starts
// (rigctld, rotctld): the kernel never hands it to another test's outgoing connection as its
// source port while the server starts, which a port taken from that range can be. Free unless
// another process binds it in between: the caller starts its server again on another one then.
// 0 when none is found.
quint16 FreeLocalPort();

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
