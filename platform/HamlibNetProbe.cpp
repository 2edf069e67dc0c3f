/*
 * Checks whether a TCP address takes a connection within a time limit and returns an empty string
 * on success or a sentence for the operator. SplitHostPort separates typed text into host and
 * port; ProbeTcpAddress resolves them on a helper thread and then tries the addresses found in
 * turn. Lookup and connections share one deadline, and each socket is closed again once its
 * outcome is known.
 */
#include "HamlibNetProbe.h"

#include "MonotonicClock.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Examples: [::1]:4532 gives host ::1 and port 4532, :4532 gives the default host, and ::1 alone
// is taken whole with the default port.
THostPort SplitHostPort(const QString& address, const QString& defaultHost,
                        const QString& defaultPort) {
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {defaultHost, defaultPort};
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        if (close > 0) {
            const QString rest = text.mid(close + 1);
            const QString port = rest.startsWith(QLatin1Char(':')) ? rest.mid(1) : QString();
            return {text.mid(1, close - 1), port.isEmpty() ? defaultPort : port};
        }
    }
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    // More than one colon without brackets is an IPv6 address on its own.
    if (colon < 0 || text.indexOf(QLatin1Char(':')) != colon)
        return {text, defaultPort};
    const QString host = text.left(colon);
    const QString port = text.mid(colon + 1);
    return {host.isEmpty() ? defaultHost : host, port.isEmpty() ? defaultPort : port};
}

namespace {

// getaddrinfo() cannot be bounded: it runs on a thread of its own, which is left to finish
// alone when the wait ends first (it owns what it shares through the shared pointer).
struct Lookup {
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
    int Result = 0;
    addrinfo* Addresses = nullptr;
    // Runs when the last holder lets go, be it the caller or a lookup thread that finished late,
    // so the list is freed once in either case.
    ~Lookup() {
        if (Addresses)
            freeaddrinfo(Addresses);
    }
};

std::shared_ptr<Lookup> Resolve(const QByteArray& host, const QByteArray& port, int timeoutMs) {
    auto lookup = std::make_shared<Lookup>();
    // Host and port are captured by value because the thread can outlive the caller's arguments.
    std::thread([lookup, host, port] {
        addrinfo hints = {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* addresses = nullptr;
        const int result = getaddrinfo(host.constData(), port.constData(), &hints, &addresses);
        std::lock_guard<std::mutex> hold(lookup->Lock);
        lookup->Result = result;
        lookup->Addresses = addresses;
        lookup->Done = true;
        lookup->Finished.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(lookup->Lock);
    // The predicate covers a lookup that finished before the wait began as well as spurious
    // wake-ups.
    lookup->Finished.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                              [&] { return lookup->Done; });
    return lookup;
}

// 0 when connected within the time; otherwise the errno of the failure, ETIMEDOUT when the
// time ran out first.
int ConnectWithin(const addrinfo& address, int64_t deadlineMs) {
    const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                          address.ai_protocol);
    if (fd < 0)
        return errno;
    int error = 0;
    if (connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        error = errno;
        // An interrupted connect carries on in the background, so it is waited for like one in
        // progress instead of being called again.
        while (error == EINPROGRESS || error == EINTR) {
            const int64_t left = deadlineMs - MonotonicMs();
            if (left <= 0) {
                error = ETIMEDOUT;
                break;
            }
            pollfd watched = {fd, POLLOUT, 0};
            const int ready = poll(&watched, 1, int(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0) {
                error = ready == 0 ? ETIMEDOUT : errno;
                break;
            }
            socklen_t length = sizeof error;
            // The socket's own result replaces the error: 0 means connected and ends the loop, and
            // a refusal ends it with ECONNREFUSED.
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
    }
    close(fd);
    return error;
}

QString Seconds(int ms) {
    // Trailing zeros are dropped: 2500 ms reads 2.5 and 3000 ms reads 3.
    return QString::number(ms / 1000.0, 'g', 3);
}

} // namespace

QString ProbeTcpAddress(const THostPort& address, int timeoutMs, const QString& server) {
    // With 5000 ms allowed and a lookup that took 1200 ms, all connection attempts together have
    // 3800 ms left.
    const int64_t deadline = MonotonicMs() + timeoutMs;
    const std::shared_ptr<Lookup> lookup =
        Resolve(address.Host.toUtf8(), address.Port.toUtf8(), timeoutMs);
    // The lookup thread may still be running after a timeout, so its results are read under the
    // lock. The guard is declared after the shared pointer and so unlocks before the mutex can be
    // destroyed.
    std::lock_guard<std::mutex> hold(lookup->Lock);
    if (!lookup->Done)
        return QStringLiteral("looking up the host %1 (port %2) took more than %3 s")
            .arg(address.Host, address.Port, Seconds(timeoutMs));
    if (lookup->Result != 0)
        return QStringLiteral("the host %1 with port %2 cannot be found: %3")
            .arg(address.Host, address.Port, QString::fromLocal8Bit(gai_strerror(lookup->Result)));
    int error = ETIMEDOUT;
    for (const addrinfo* each = lookup->Addresses; each; each = each->ai_next) {
        error = ConnectWithin(*each, deadline);
        // Other failures move on to the next address, for instance from IPv6 to IPv4, and the last
        // one is reported. A timeout ends the search because the deadline is common to all
        // addresses.
        if (error == 0 || error == ETIMEDOUT)
            break;
    }
    if (error == 0)
        return QString();
    if (error == ETIMEDOUT)
        return QStringLiteral("the host %1 did not take a connection on port %2 within %3 s: "
                              "check the host and the port, that %4 runs there and that "
                              "no firewall blocks the port")
            .arg(address.Host, address.Port, Seconds(timeoutMs), server);
    if (error == ECONNREFUSED)
        return QStringLiteral("the host %1 refused a connection on port %2: is %3 running "
                              "there, on that port?")
            .arg(address.Host, address.Port, server);
    return QStringLiteral("the host %1 cannot be reached on port %2: %3")
        .arg(address.Host, address.Port, QString::fromLocal8Bit(std::strerror(error)));
}
