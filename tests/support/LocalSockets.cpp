/*
 * Builds loopback sockets on the plain socket calls, all addressed through one helper. The
 * listener and the client connection are also the two halves of the full server, which queues
 * clients it never accepts until one cannot connect.
 */
#include "LocalSockets.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

sockaddr_in LoopbackAddress(quint16 port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

quint16 FreeLocalPort() {
    static QRandomGenerator random{quint32(getpid())};
    for (int attempt = 0; attempt < 200; ++attempt) {
        // bounded(12000) gives 0 to 11999, so the highest port tried is 31999.
        const quint16 port = quint16(20000 + random.bounded(12000));
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = LoopbackAddress(port);
        const bool free =
            bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (free)
            return port;
    }
    return 0;
}

int ListenLocally(int backlog, quint16& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    // Binding to port 0 makes the kernel choose; getsockname then reads the choice back into
    // address. The caller's port is set only when every step succeeded.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, backlog) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

int ConnectLocally(quint16 port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(port);
    // Being non-blocking, this returns before the handshake is settled; the caller polls for
    // writability to learn the outcome.
    connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return fd;
}

FullListener::FullListener() {
    FListener = ListenLocally(0, FPort);
    for (int i = 0; i < 8; ++i) {
        const int fd = ConnectLocally(FPort);
        // Kept open until the destructor, since these connections are what occupies the queue.
        FClients.push_back(fd);
        pollfd watched = {fd, POLLOUT, 0};
        // Zero means 300 ms passed with the connection still pending, whereas one that fits the
        // queue becomes writable almost at once.
        if (poll(&watched, 1, 300) == 0)
            return; // this one hangs: the queue is full
    }
}

FullListener::~FullListener() {
    for (int fd : FClients)
        close(fd);
    close(FListener);
}
