#pragma once
// The station's hub: what the radios are doing, told to other programs by the conventions they
// already speak: a read-only rigctld-protocol server for loggers set up for Hamlib's NET
// rigctl, and posts to a Wavelog or Cloudlog site's radio API. Each runs on a thread of its
// own; the window only hands over the state (a copy under a lock, no waiting). Shaped as the
// rotator's driver is: calls in, Notice out, never shows anything.
//
//     hub = new StationHub(this);
//     connect(hub, &StationHub::Notice, ...);    // said once each
//     hub->Configure(share, wavelog, ownRadios); // at start and after Options
//     hub->Update(state);                        // after each tick shown, CAT on/off, ...

#include "HubSettings.h"
#include "StationState.h"

#include <QObject>

class QThread;
class RigctlServer;
class WavelogPoster;

class StationHub : public QObject {
    Q_OBJECT
public:
    explicit StationHub(QObject* parent = nullptr);
    ~StationHub() override;

    void Configure(const ShareSettings& share, const WavelogSettings& wavelog,
                   const QList<OwnRadio>& ownRadios);
    void Update(const StationState& state);

    // For tests: waits until the servers' threads have run what was queued to them.
    void WaitForThreads();

signals:
    void Notice(const QString& text);

private:
    QThread* FThread = nullptr;
    RigctlServer* FServer = nullptr;
    WavelogPoster* FPoster = nullptr;
    bool bConfigured = false;
    ShareSettings FShare;
    QList<OwnRadio> FOwnRadios;
};
