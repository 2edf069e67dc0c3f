#pragma once
// The rotator line of the Tracking window, shown when tracker.xml names a rotator: where the
// antennas point, where they are sent, the plan of the pass (the flip or the unwind said before
// AOS), Park and Stop. The rotator itself is driven by a RotatorDriver on a thread of its own;
// this line only tells it what to do and shows what it reports.
//
// What it points at: the satellite the window follows. While none is followed, the plan of the
// picked satellite's next pass is shown, and the antennas are not moved for it.

#include "RotatorDriver.h"

#include <QWidget>

#include <functional>

class QLabel;
class TMessageArea;
class QPushButton;
class QThread;
class QTimer;

class TRotatorLine : public QWidget {
    Q_OBJECT
public:
    // Nothing when `trackerFile` names no rotator; a line that says why when its settings do
    // not read. `clock` gives seconds since 1970 UTC.
    static TRotatorLine* ForSettings(const QString& trackerFile, std::function<double()> clock,
                                     QWidget* parent);
    ~TRotatorLine() override;

    void Follow(const QString& satellite, const TwoLineElements& elements, const Station& station);
    // The satellite followed is let go: the picked one's plan is shown again.
    void Unfollow();
    void ShowPicked(const QString& satellite, const TwoLineElements& elements,
                    const Station& station);
    // The window's Minimum elevation: the passes planned are those the table lists.
    void SetMinElevation(double degrees);
    void Park();
    void Stop();
    // Sends the clock's time to the driver; the line's timer does so once a second.
    void Tick();

    const RotatorReport& LastReport() const { return FReport; }
    // The notices said so far, oldest first.
    const QStringList& Notices() const { return FNotices; }

signals:
    // The line shows the driver's latest report.
    void Shown();
    void Said(const QString& text);

private:
    TRotatorLine(std::function<double()> clock, QWidget* parent);
    void BuildControls();
    void Start(const RotatorSettings& settings);
    void Show(const RotatorReport& report);
    void Note(const QString& text);
    // Runs `call` on the driver's thread.
    void Queue(std::function<void(RotatorDriver&)> call);

    std::function<double()> FClock;
    QThread* FThread = nullptr;
    RotatorDriver* FDriver = nullptr;
    QTimer* tmrRotator = nullptr;
    QLabel* lblRotatorPosition = nullptr;
    QLabel* lblRotatorTarget = nullptr;
    QLabel* lblRotatorPlan = nullptr;
    TMessageArea* lblRotatorNotice = nullptr;
    QPushButton* btnRotatorPark = nullptr;
    QPushButton* btnRotatorStop = nullptr;
    RotatorReport FReport;
    QStringList FNotices;
    bool FFollowing = false;
    bool FCanPark = false; // a park position is set
    // The picked satellite, shown again once Follow ends.
    std::function<void(RotatorDriver&)> FPicked;
};
