#pragma once
// Fetches element files over HTTP(S) with Qt Network: redirects followed (never from https to
// plain http), the system's proxy settings (https_proxy, http_proxy, no_proxy and the like)
// honoured, each file given a time-out of its own. All files are fetched at once.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Redirects followed before a download is given up as a loop.
constexpr int MaxRedirects = 10;

struct DownloadReply {
    QString Url;
    QString Host;
    int HttpStatus = 0; // 0 when no HTTP reply came
    QString HttpReason;
    bool TimedOut = false;
    bool Failed = false; // a network error, the time-out included
    QString ErrorText;   // Qt's description of the network error
    QByteArray Body;
    qint64 ContentLength = -1; // as announced; -1 when not
    QString ContentType;
    QString ContentEncoding;   // as announced ("gzip"); empty when the body is the file as it is
    bool RedirectLoop = false; // the redirects went on past MaxRedirects

    // True when a server answered with a status line, whatever the status.
    bool Answered() const { return HttpStatus != 0; }
    // For the operator: "celestrak.org: HTTP 404 Not Found", "celestrak.org: no answer within
    // 30 s", "celestrak.org: Host celestrak.org not found", a redirect loop, a body sent
    // compressed though asked for as it is. Empty for a good reply.
    QString Problem(int timeoutMs) const;
};

// Who watches a download: told of the bytes as they come, and asked (ten times a second)
// whether to give up, after which every file still under way ends as an aborted transfer.
struct DownloadWatch {
    // The file at `index` of the URLs has `received` bytes of `total` (-1: not announced);
    // `finished` once its transfer has ended, whatever the outcome.
    std::function<void(int index, qint64 received, qint64 total, bool finished)> Progress;
    std::function<bool()> Cancelled;
};

// Fetches every URL, waiting at most `timeoutMs` for each; needs an event dispatcher in the
// calling thread (the main thread's QCoreApplication, or any QThread). The replies are in the
// order of `urls`.
std::vector<DownloadReply> DownloadFiles(const QStringList& urls, int timeoutMs,
                                         const DownloadWatch& watch = {});
