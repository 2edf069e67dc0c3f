/*
 * Fetches several URLs side by side and blocks in a local event loop until the last transfer has
 * ended. Each reply has one way out, its finished signal: there the result is collected, the
 * watcher told and the count of running transfers lowered. Time-out and cancelling do not end a
 * transfer on their own but abort the reply, which brings it to that same signal. The caller then
 * gets the results and can ask each for its Problem, worded for the operator.
 */
#include "ElementDownload.h"

#include "QuotedInput.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

QString Seconds(int ms) {
    // Whole seconds go without a decimal: 30000 gives "30", 1500 gives "1.5".
    return ms % 1000 == 0 ? QString::number(ms / 1000) : QString::number(ms / 1000.0, 'f', 1);
}

void Collect(QNetworkReply* reply, DownloadReply& result) {
    result.HttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.HttpReason =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    // After redirects this is the host that answered last; the host of the URL asked for stays
    // when the reply has none.
    result.Host = reply->url().host().isEmpty() ? result.Host : reply->url().host();
    result.Body += reply->readAll();
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    // A missing header does not convert to a number, which leaves `known` false; -1 keeps that
    // apart from an announced length of 0.
    result.ContentLength = known ? length : -1;
    result.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QString encoding = QString::fromLatin1(reply->rawHeader("Content-Encoding")).trimmed();
    if (encoding.compare(QLatin1String("identity"), Qt::CaseInsensitive) != 0)
        result.ContentEncoding = encoding;
    result.RedirectLoop = reply->error() == QNetworkReply::TooManyRedirectsError;
    // An HTTP error status is told by the status; the error's text is for a broken transfer.
    if (reply->error() != QNetworkReply::NoError &&
        (result.HttpStatus == 0 || (result.HttpStatus >= 200 && result.HttpStatus < 300))) {
        // A 404 also sets the reply's error but is left to HttpStatus; a connection lost after a
        // 200, or before any status (0), lands here.
        result.Failed = true;
        result.ErrorText = reply->errorString();
    }
}

} // namespace

QString DownloadReply::Problem(int timeoutMs) const {
    const QString host = Host.isEmpty() ? Url : Host;
    // The order matters: a time-out also sets Failed, and a redirect loop may carry a 3xx status,
    // so both are told before the general cases that would hide them.
    if (TimedOut)
        return QStringLiteral("%1: no complete answer within %2 s").arg(host, Seconds(timeoutMs));
    if (RedirectLoop)
        return QStringLiteral("%1: the redirects go round in a loop (%2 followed, no file came); "
                              "the source's URL needs mending")
            .arg(host)
            .arg(MaxRedirects);
    // Answered() keeps status 0, no HTTP reply at all, from being reported as an error status
    // below 200.
    if (Answered() && (HttpStatus < 200 || HttpStatus >= 300))
        return QStringLiteral("%1: HTTP %2 %3")
            .arg(host)
            .arg(HttpStatus)
            .arg(InputExcerpt(HttpReason))
            .trimmed();
    // Asked for as it is (Accept-Encoding: identity); what came packed cannot be checked
    // against its announced length nor read.
    if (!ContentEncoding.isEmpty() && !Failed)
        return QStringLiteral("%1: the file came compressed (Content-Encoding: %2) though it "
                              "was asked for as it is; it is not taken")
            .arg(host, InputExcerpt(ContentEncoding));
    if (Failed && !Answered())
        return QStringLiteral("%1: %2").arg(host, ErrorText);
    return {};
}

std::vector<DownloadReply> DownloadFiles(const QStringList& urls, int timeoutMs,
                                         const DownloadWatch& watch) {
    // This holds for the whole application and stays on after the function returns.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkAccessManager manager;
    QEventLoop loop;
    // Sized once, before any request starts: the handlers below keep references to its elements,
    // which would dangle if the vector grew.
    std::vector<DownloadReply> results(urls.size());
    int running = 0;
    for (int i = 0; i < urls.size(); ++i) {
        DownloadReply& result = results[i];
        result.Url = urls.at(i);
        const QUrl url(urls.at(i));
        result.Host = url.host();
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        // Qt's default of 50 would follow a loop five times longer than any real chain.
        request.setMaximumRedirectsAllowed(MaxRedirects);
        // The whole file as it is, so that its length can be checked against Content-Length.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QStringLiteral("velmora-tracker (element update)"));
        QNetworkReply* reply = manager.get(request);
        ++running;
        // As a child of the reply the timer is deleted with it. It is started once and not
        // restarted by incoming data, so the limit covers the whole transfer, redirects included.
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, reply, [reply, &result] {
            // Set before abort(), which emits finished: the handler below reads the flag to mark
            // the result as failed.
            result.TimedOut = true;
            reply->abort();
        });
        timer->start(timeoutMs);
        if (watch.Progress)
            QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                             [&watch, i](qint64 received, qint64 total) {
                                 watch.Progress(i, received, total, false);
                             });
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply, i] {
            Collect(reply, result);
            if (result.TimedOut)
                result.Failed = true;
            if (watch.Progress)
                watch.Progress(i, result.Body.size(), result.ContentLength, true);
            // Deletion must wait for the event loop, because the reply is still emitting its
            // signal and, after an abort, the code that called abort() is still using it.
            reply->deleteLater();
            if (--running == 0)
                loop.quit();
        });
    }
    QTimer cancelPoll;
    // An empty std::function throws when called, so without this callback no polling is set up.
    if (watch.Cancelled) {
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (!watch.Cancelled())
                return;
            cancelPoll.stop();
            // The manager is the parent of its replies, so its children are the transfers. Those
            // aborted are deleted later, which keeps the pointers of this list valid throughout
            // the loop.
            for (QNetworkReply* reply : manager.findChildren<QNetworkReply*>())
                if (reply->isRunning())
                    reply->abort();
        });
        cancelPoll.start(100);
    }
    // With no URLs nothing would ever call quit(), and exec() would not return.
    if (running > 0)
        loop.exec();
    return results;
}
