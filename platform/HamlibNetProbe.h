#pragma once
// A bounded look at a TCP address before Hamlib opens it. Hamlib's network open resolves the
// host and connects with the system's own waits (a firewalled host: about two minutes), which
// nothing outside can cut short; resolving and connecting here first, within a bound, turns a
// wrong or unreachable address into a prompt message.

#include <QString>

struct THostPort {
    QString Host;
    QString Port;
};

// "host:port", "[v6 address]:port", "host" alone or an IPv6 address alone (then `defaultPort`);
// an empty text gives `defaultHost` and `defaultPort`.
THostPort SplitHostPort(const QString& address, const QString& defaultHost,
                        const QString& defaultPort);

// Resolves the host and connects to the port, giving up after `timeoutMs` in all; the connection
// is closed again at once. Empty when a connection was made, otherwise what went wrong, in words
// that name the host, the port and the `server` expected there ("rigctld", "rotctld").
QString ProbeTcpAddress(const THostPort& address, int timeoutMs, const QString& server);
