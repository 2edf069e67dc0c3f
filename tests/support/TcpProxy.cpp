#include "TcpProxy.h"

#include "LocalSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes all of `data`; false when the peer has gone.
bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

TcpProxy::TcpProxy(quint16 targetPort) : FTargetPort(targetPort) {
    FListener = ListenLocally(16, FPort);
    if (FListener < 0 || ::pipe2(FWake, O_CLOEXEC) != 0) {
        if (FListener >= 0)
            ::close(FListener);
        throw std::runtime_error("TcpProxy: cannot listen on 127.0.0.1");
    }
    FThread = std::thread([this] { Run(); });
}

TcpProxy::~TcpProxy() {
    const char stop = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(FWake[1], &stop, 1);
    FThread.join();
    ::close(FListener);
    ::close(FWake[0]);
    ::close(FWake[1]);
}

QString TcpProxy::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(FPort);
}

void TcpProxy::SetClientObserver(std::function<void(const char*, size_t)> observer) {
    const std::lock_guard<std::mutex> hold(FObserverLock);
    FClientObserver = std::move(observer);
}

void TcpProxy::Run() {
    // Each connection is a client socket and the socket to the server, side by side.
    std::vector<int> sockets;
    const auto closePair = [&sockets](size_t first) {
        ::close(sockets[first]);
        ::close(sockets[first + 1]);
        sockets.erase(sockets.begin() + long(first), sockets.begin() + long(first) + 2);
    };
    // Clients to be reset once they send their first bytes; one that closes first (an address
    // probe) is closed and not counted.
    std::vector<int> awaitingReset;
    for (;;) {
        std::vector<pollfd> watched{{FWake[0], POLLIN, 0}, {FListener, POLLIN, 0}};
        for (const int fd : sockets)
            watched.push_back({fd, POLLIN, 0});
        // Where the clients awaiting a reset start in `watched`: taken before an accept adds to
        // either list.
        const size_t firstAwaiting = watched.size();
        for (const int fd : awaitingReset)
            watched.push_back({fd, POLLIN, 0});
        if (::poll(watched.data(), nfds_t(watched.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[0].revents)
            break;
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0 && FResetNext > 0) {
                awaitingReset.push_back(client);
            } else if (client >= 0) {
                const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in target = LoopbackAddress(FTargetPort);
                if (server >= 0 && ::connect(server, reinterpret_cast<const sockaddr*>(&target),
                                             sizeof target) == 0) {
                    const int on = 1;
                    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    sockets.push_back(client);
                    sockets.push_back(server);
                    ++FAccepted;
                } else {
                    ::close(client);
                    if (server >= 0)
                        ::close(server);
                }
            }
        }
        for (size_t i = watched.size(); i-- > firstAwaiting;) {
            if (!watched[i].revents)
                continue;
            char buffer[4096];
            const int client = watched[i].fd;
            if (::recv(client, buffer, sizeof buffer, 0) > 0 && FResetNext > 0) {
                --FResetNext;
                // Closing with a zero linger sends RST instead of FIN.
                const linger abort{1, 0};
                ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            }
            ::close(client);
            awaitingReset.erase(awaitingReset.begin() + long(i - firstAwaiting));
        }
        // From the last pair down, so that closing one leaves the indices before it valid.
        for (size_t i = firstAwaiting; i-- > 2;) {
            if (!watched[i].revents)
                continue;
            const size_t index = i - 2;
            const size_t first = index - index % 2;
            char buffer[4096];
            const ssize_t n = ::recv(watched[i].fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0 && index % 2 == 0 && FForwarding) {
                const std::lock_guard<std::mutex> hold(FObserverLock);
                if (FClientObserver)
                    FClientObserver(buffer, size_t(n));
            }
            // A dropped link loses what was sent; an open one passes it to the other side.
            if (n <= 0 ||
                (FForwarding && !WriteAll(sockets[first + (index % 2 == 0 ? 1 : 0)], buffer, n))) {
                closePair(first);
                // The rest of this round's indices no longer match: poll again.
                break;
            }
        }
    }
    for (const int fd : sockets)
        ::close(fd);
    for (const int fd : awaitingReset)
        ::close(fd);
}
