/*
 * Posts the station's radio state to the configured site, one request at a time. PostState stores
 * the newest state under FStateLock and queues Consider on this object's thread; the one-second
 * clock and Configure call Consider too. Consider copies the state, asks FSchedule whether it is
 * due and hands it to Send, whose reply ends in Finish. Finish tells FSchedule the outcome, which
 * decides when the next post goes.
 */
#include "WavelogPoster.h"

#include "MonotonicClock.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

WavelogPoster::WavelogPoster() {
    qRegisterMetaType<StationState>();
}

WavelogPoster::~WavelogPoster() {
    // Disconnected first: abort() emits finished, which would otherwise run Finish on an object
    // being destroyed.
    if (FInFlight) {
        FInFlight->disconnect(this);
        FInFlight->abort();
        delete FInFlight;
    }
}

QString WavelogPoster::Where() const {
    // The site's address as the operator typed it, without anything a URL may carry besides.
    return FUrl.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

void WavelogPoster::Configure(const WavelogSettings& settings) {
    // Made at the first call, not in the constructor: Configure runs on the poster's thread, so
    // the manager and the timer belong to it.
    if (!FNetwork) {
        FNetwork = new QNetworkAccessManager(this);
        FClock = new QTimer(this);
        // The 10-minute post and a change held back by the once-a-second rule need a clock.
        FClock->setInterval(1000);
        connect(FClock, &QTimer::timeout, this, &WavelogPoster::Consider);
    }
    // Unchanged settings leave the schedule and a post under way alone. An invalid address keeps
    // the clock stopped, so the same settings are then gone through again and the notice is
    // repeated.
    if (settings == FSettings && FClock->isActive() == !settings.Url.isEmpty())
        return;
    FSettings = settings;
    FSchedule.Reset();
    bFailureSaid = false;
    // This post carries the old settings. Still connected, abort() would run Finish, whose Failed
    // would hold back the first post under the new ones for the retry wait.
    if (FInFlight) {
        FInFlight->disconnect(this);
        FInFlight->abort();
        FInFlight->deleteLater();
        FInFlight = nullptr;
    }
    FClock->stop();
    FUrl = QUrl();
    if (settings.Url.trimmed().isEmpty())
        return;
    FUrl = WavelogRadioUrl(settings.Url);
    if (!FUrl.isValid()) {
        emit Notice(tr("Wavelog: \"%1\" is not an http:// or https:// address; "
                       "the station's radio is not posted. Give the site's address "
                       "in Option, page Share.")
                        .arg(settings.Url.trimmed()));
        return;
    }
    if (FUrl.scheme().toLower() == QLatin1String("http") && !IsThisMachine(FUrl.host()))
        emit Notice(tr("Wavelog: %1 is an http:// address on another machine: the "
                       "API key goes to it unencrypted. Use its https:// address "
                       "if it has one.")
                        .arg(Where()));
    FClock->start();
    Consider();
}

void WavelogPoster::PostState(const StationState& state) {
    std::lock_guard<std::mutex> hold(FStateLock);
    FState = state;
    // One queued look at a time, whatever the window posts meanwhile.
    if (bConsiderQueued)
        return;
    // Flag and state change under one lock: a state stored after Consider took its copy finds the
    // flag cleared and queues another look.
    bConsiderQueued = true;
    QMetaObject::invokeMethod(this, &WavelogPoster::Consider, Qt::QueuedConnection);
}

void WavelogPoster::Consider() {
    StationState state;
    {
        std::lock_guard<std::mutex> hold(FStateLock);
        bConsiderQueued = false;
        state = FState;
    }
    // A state that arrives during a post waits in FState; the clock looks at it again once the
    // reply is in.
    if (!FUrl.isValid() || FInFlight)
        return;
    if (FSchedule.Due(state, MonotonicMs()))
        Send(state);
}

void WavelogPoster::Send(const StationState& state) {
    FSchedule.Tried(MonotonicMs());
    QNetworkRequest request(FUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(FTimeoutMs);
    FInFlight = FNetwork->post(request, WavelogRadioBody(FSettings, state));
    QNetworkReply* reply = FInFlight;
    // The lambda keeps its own copy of the state: FState may have changed before the answer, and
    // Posted must record what was sent.
    connect(reply, &QNetworkReply::finished, this, [this, reply, state] { Finish(reply, state); });
}

namespace {

// Why a finished post was not taken; empty when it was. A site answers {"status":"success"};
// a refusal carries a "reason" (a wrong key: "missing api key" or the like).
QString RefusalOf(QNetworkReply* reply, int timeoutMs) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->isOpen() ? reply->read(64 * 1024) : QByteArray();
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QString reason = answer.value(QStringLiteral("reason")).toString().left(200);
    // Configure and the destructor disconnect before they abort, so a cancelled reply seen here
    // ran out of time; 10000 ms reads as "10 s".
    if (reply->error() == QNetworkReply::OperationCanceledError ||
        reply->error() == QNetworkReply::TimeoutError)
        return QCoreApplication::translate("WavelogPoster", "no answer within %1 s")
            .arg(timeoutMs / 1000.0);
    if (status == 0)
        return reply->errorString();
    if (status < 200 || status >= 300)
        return reason.isEmpty()
                   ? QCoreApplication::translate("WavelogPoster", "it answered HTTP %1").arg(status)
                   : QCoreApplication::translate("WavelogPoster", "it answered HTTP %1: %2")
                         .arg(status)
                         .arg(reason);
    // A 2xx status alone is not enough: a web page in place of JSON parses to an empty object and
    // ends here without a reason.
    if (answer.value(QStringLiteral("status")).toString() != QLatin1String("success"))
        return reason.isEmpty()
                   ? QCoreApplication::translate("WavelogPoster",
                                                 "its answer is not that of Wavelog's radio API "
                                                 "(is the address the site's own?)")
                   : QCoreApplication::translate("WavelogPoster", "it refused the post: %1")
                         .arg(reason);
    return QString();
}

} // namespace

void WavelogPoster::Finish(QNetworkReply* reply, const StationState& state) {
    reply->deleteLater();
    if (reply != FInFlight)
        return;
    FInFlight = nullptr;
    QString refusal = RefusalOf(reply, FTimeoutMs);
    // A site that echoes what it was sent must not put the key into a notice.
    if (!FSettings.Key.isEmpty())
        refusal.replace(FSettings.Key, QStringLiteral("(the key)"));
    const int64_t now = MonotonicMs();
    if (refusal.isEmpty()) {
        FSchedule.Posted(state, now);
        if (bFailureSaid)
            emit Notice(tr("Wavelog: %1 takes the station's radio again.").arg(Where()));
        bFailureSaid = false;
        emit Answered(true);
        return;
    }
    FSchedule.Failed(now);
    // Said once per run of failures; a success or new settings clear the flag.
    if (!bFailureSaid)
        emit Notice(tr("Wavelog: the station's radio could not be posted to %1: %2. "
                       "Velmora tries again every %3 s; tuning goes on.")
                        .arg(Where(), refusal)
                        .arg(WavelogSchedule::kRetryMs / 1000));
    bFailureSaid = true;
    emit Answered(false);
}
