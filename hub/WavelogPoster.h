#pragma once
// Tells a Wavelog or Cloudlog site the station's radio through its radio API, from a thread
// of its own (moveToThread, then calls queued to it): a site that is down, slow or answers an
// error page never holds up the window or the radios. At most one post is under way; each is
// given up after kTimeoutMs. A failure is said once in Notice and tried again later; the key
// never appears in a notice.

#include "HubSettings.h"
#include "StationState.h"
#include "WavelogPost.h"

#include <QObject>
#include <QUrl>

#include <mutex>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

class WavelogPoster : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 10000;

    WavelogPoster();
    ~WavelogPoster() override;

    // On the poster's thread. An empty address stops the posts.
    void Configure(const WavelogSettings& settings);
    // From any thread: the state the next post tells.
    void PostState(const StationState& state);
    // Before Configure, for tests: how long a post may take.
    void SetTimeoutMs(int ms) { FTimeoutMs = ms; }

signals:
    void Notice(const QString& text);
    // A post ended: accepted, or not (for tests and the status of the option).
    void Answered(bool accepted);

private:
    void Consider();
    void Send(const StationState& state);
    void Finish(QNetworkReply* reply, const StationState& state);
    QString Where() const;

    QNetworkAccessManager* FNetwork = nullptr;
    QTimer* FClock = nullptr;
    WavelogSettings FSettings;
    QUrl FUrl;
    WavelogSchedule FSchedule;
    QNetworkReply* FInFlight = nullptr;
    bool bFailureSaid = false;
    int FTimeoutMs = kTimeoutMs;
    std::mutex FStateLock;
    StationState FState;
    bool bConsiderQueued = false; // under FStateLock
};
