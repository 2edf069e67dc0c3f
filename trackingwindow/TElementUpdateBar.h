#pragma once
// "Update elements" in the Tracking window: the update "velmora-tracker update" runs, from the
// sources saved in tracker.xml, on a thread of its own so that the window and the main window's
// tuning go on meanwhile. A line beside the button says where the fetches stand and then what
// became of each source; a source that fails keeps its old file.

#include "TrackingClock.h"
#include "TrackingSources.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class TMessageArea;
class QPushButton;
class QThread;
struct UpdateProgress;

class TElementUpdateBar : public QWidget {
    Q_OBJECT
public:
    // `clock`: seconds since 1970 UTC, the system clock when empty; it dates the fetches that
    // hold a source back for two hours, so it is never a replayed pass's clock. Read on this
    // widget's thread only.
    TElementUpdateBar(TrackingSources sources, QWidget* parent = nullptr, TrackingClock clock = {});
    // Gives up the fetches under way and waits for the thread (a tenth of a second).
    ~TElementUpdateBar() override;

    // The button's action; nothing while an update runs.
    void StartUpdate();
    bool Updating() const;
    // Each fetch's time-out, 30 s unless set.
    void SetTimeoutMs(int ms) { FTimeoutMs = ms; }
    QString Line() const;

signals:
    void ProgressShown(const QString& line);
    // The update has ended, the folder changed or not: the passes may be searched again.
    void UpdateFinished();

private:
    void ShowLine(const QString& line);
    void ShowProgress(const UpdateProgress& progress);
    void Finish(const QString& result);

    TrackingSources FSources;
    TrackingClock FClock;
    int FTimeoutMs = 30000;
    QPushButton* btnUpdateElements = nullptr;
    TMessageArea* lblUpdate = nullptr;
    QPointer<QThread> FThread;
    std::shared_ptr<std::atomic_bool> FCancel;
};
