#pragma once
// A TCP proxy on a free local port in front of a server (rigctld), forwarding both ways from a
// thread of its own. Told to stop forwarding it stands in for a network link that drops: the
// connections stay open and what either side sends is lost, so the client waits out its
// time-outs; told to forward again, the link is back. Stopped when the object goes.
//
//     Rigctld server;
//     TcpProxy link(server.Port());
//     holder->Port = link.Address();   // "127.0.0.1:<port>"
//     link.SetForwarding(false);       // the link drops

#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class TcpProxy {
public:
    // Forwards to 127.0.0.1:`targetPort`. Throws std::runtime_error when it cannot listen.
    explicit TcpProxy(quint16 targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    quint16 Port() const { return FPort; }
    QString Address() const;
    void SetForwarding(bool on) { FForwarding = on; }
    // The next `count` connections whose client speaks are reset at its first bytes, as a
    // server that drops a client it has already accepted does; a connection closed without a
    // word (an address probe) is closed and not counted.
    void ResetNext(int count) { FResetNext = count; }
    // Connections accepted so far.
    int Accepted() const { return FAccepted; }
    // Called on the proxy's thread with what a client sent, as it passes (a benchmark times
    // the frames a program sends to rigctld).
    void SetClientObserver(std::function<void(const char* data, size_t size)> observer);

private:
    void Run();

    quint16 FTargetPort;
    quint16 FPort = 0;
    int FListener = -1;
    int FWake[2] = {-1, -1};
    std::atomic<bool> FForwarding{true};
    std::atomic<int> FAccepted{0};
    std::atomic<int> FResetNext{0};
    std::mutex FObserverLock;
    std::function<void(const char*, size_t)> FClientObserver;
    std::thread FThread;
};
