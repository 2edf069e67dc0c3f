#pragma once
// The Tracking window: the coming passes of the catalogue's satellites over the saved station,
// from the elements "velmora-tracker update" downloads. Files are read and passes searched on
// a thread of their own, so that the main window's tuning never waits for them.

#include "SampleSchedule.h"
#include "Station.h"
#include "TrackingClock.h"
#include "TrackingPublisher.h"
#include "TrackingSources.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QThread;
class QTimer;
class ElementFolderCache;
class Sgp4;
class TElementUpdateBar;
class TMessageArea;
class TSkyPlot;
class TRotatorLine;

class TTrackingWindow : public QWidget {
    Q_OBJECT
public:
    // The reading of the files and the pass search, run off the window's thread.
    using PassesSearch = std::function<ComingPassesReading(
        const TrackingSources&, const ComingPassesQuery&, ElementFolderCache*)>;

    // `settingsFile` is Velmora's settings file, where the window keeps its place and its state
    // ("/Tracking": the filters, the ticked satellites, Automatic, the picked satellite and the
    // one followed), so that a new window opens as the last one was left.
    // `search` is ReadComingPasses unless given (a test gives one it can hold up).
    TTrackingWindow(TrackingSources sources, QString settingsFile, QWidget* parent = nullptr,
                    TrackingClock clock = {}, PassesSearch search = {});
    ~TTrackingWindow() override;

    // Reads the files and searches the passes again, off this thread. One search at a time:
    // asked while one runs, the search runs once after it, with the inputs of that moment, and
    // the table shows only its result.
    void Refresh();
    const ComingPassesReading& Reading() const { return FReading; }
    TSkyPlot* Plot() const { return SkyPlot; }
    // Writes the window's place to "/Tracking" of the settings file.
    void SavePlace();
    // Whether the window left in `settingsFile` was following a satellite (by hand or with
    // Automatic) when it ended: the program opens it at start so that Follow goes on.
    static bool FollowWasRunning(const QString& settingsFile);

    // Publishes the picked satellite's name and range rate to the tracking key once a second,
    // as "velmora-tracker track" does; only satellites with a plan (Satellite.xml's or an
    // imported one), under the name the tracking link finds it by.
    void Follow();
    // Ends publishing; the last values stay in the key.
    void StopFollowing();
    // The satellite published, empty when none is.
    QString Followed() const { return FFollowed; }
    // Where the satellite followed was at the sample last published; none while nothing is.
    std::optional<LookAngles> FollowedLook() const { return FFollowedLook; }
    // Automatic: follows, among the satellites ticked in the table, the one with a pass under
    // way, switching at its LOS to the next one rising.
    void SetAutomatic(bool on);
    bool Automatic() const;
    void SetTicked(const QString& satellite, bool ticked);

signals:
    // The table shows the result of the last Refresh.
    void PassesShown();
    // Automatic has switched to `satellite` (not emitted for a pick by hand).
    void AutomaticSwitched(const QString& satellite);
    // A Follow running when the last window ended has been taken up again (or could not be);
    // `notice` says so in a sentence, as the follow line does, for the main window's notices.
    void FollowResumed(const QString& notice);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void RestorePlace();
    // The filters, ticks, Automatic, pick and Follow of "/Tracking", restored before the first
    // search; written at each change, so that what a crash leaves is the last state too.
    void RestoreState();
    void SaveState();
    // The table's row of each pass shown: the satellite's entry of the reading and which of its
    // passes (0 the first, k the k-th of Later).
    struct ShownRow {
        size_t Entry = 0;
        size_t Pass = 0;
    };
    const SatellitePass& PassOfRow(const ShownRow& row) const;
    // The row showing `satellite`'s pass that rises at `aosUnix` (its first row when no pass
    // does), -1 when none.
    int RowOf(const QString& satellite, double aosUnix = 0) const;
    // The picked row moved to the satellite followed, so that the plot and the readouts show
    // what is tuned.
    void PickFollowed();
    void ResumeFollow();
    void ShowFollowLine();
    ComingPassesQuery Query() const;
    void StartSearch();
    void SearchEnded(const ComingPassesReading& reading);
    void ShowReading(const ComingPassesReading& reading);
    void ShowStatusLine();
    // Once a second: countdowns, look angles of the satellites up, and a new search once a
    // pass listed has ended.
    void Tick();
    double Now() const;
    // The row picked in the table, -1 when none.
    int SelectedRow() const;
    // The plot and the readouts beside it follow the picked satellite.
    void ShowSelectedTrack();
    void ShowSelectedNow();
    void UpdateFollowButtons();
    void FollowRow(int row);
    // Automatic's pick at the clock's time, followed when it differs from the one followed.
    void RunAutomatic();
    // Publishes when a sample is due on the clock and arms the timer for the next one.
    void PublishDue();
    void EndFollowing(const QString& note);
    // Station…: the saved station edited; the passes searched again once it is saved.
    void EditStation();

    TrackingSources FSources;
    QString FSettingsFile;
    TrackingClock FClock;

    QSpinBox* spnMinElevation = nullptr;
    QSpinBox* spnHours = nullptr;
    QCheckBox* chkOnlyCatalogue = nullptr;
    QCheckBox* chkLaterPasses = nullptr;
    QTableWidget* tblPasses = nullptr;
    QLabel* lblElements = nullptr;
    QLabel* lblOldElements = nullptr; // a warning sign beside it while elements are old
    QLabel* lblStation = nullptr;
    TMessageArea* lblProblems = nullptr;
    TSkyPlot* SkyPlot = nullptr;
    QSplitter* splitter = nullptr; // the table beside the plot
    QLabel* lblSelected = nullptr;
    QLabel* lblAzimuth = nullptr;
    QLabel* lblElevation = nullptr;
    QLabel* lblRange = nullptr;
    QLabel* lblRangeRate = nullptr;
    QLabel* lblUplinkDoppler = nullptr;
    QLabel* lblDownlinkDoppler = nullptr;
    QTimer* tmrTick = nullptr;
    QPushButton* btnFollow = nullptr;
    QPushButton* btnStop = nullptr;
    QCheckBox* chkAutomatic = nullptr;
    QLabel* lblAutomatic = nullptr; // Automatic's switches, each with its time
    QSet<QString> FTicked;
    TMessageArea* lblFollow = nullptr;
    QTimer* tmrPublish = nullptr;
    TElementUpdateBar* UpdateBar = nullptr;
    QPushButton* btnStation = nullptr;
    // Unchanged element files are not parsed again at each search.
    std::shared_ptr<ElementFolderCache> FElementCache;
    TRotatorLine* RotatorLine = nullptr; // only when tracker.xml names a rotator

    ComingPassesReading FReading;
    std::vector<std::unique_ptr<Sgp4>> FModels; // one per entry of FReading
    std::vector<ShownRow> FRows;                // one per table row
    // Restored from the settings and used by the first table that lists them.
    QString FRestoredPick;
    QString FResumeFollow;
    bool FResumeAutomatic = false;
    QString FResumeNote;     // said under the follow line while the resumed Follow runs
    QString FFollowLine;     // the follow line's latest news
    bool FRestoring = false; // the controls are being set from the settings
    PassesSearch FSearch;
    QPointer<QThread> FSearchThread; // the search under way, if any
    bool FRefreshPending = false;    // asked while it runs

    // Following: the satellite, its own model (the table may be searched again meanwhile),
    // the station it was picked from, and the samples' grid.
    QString FFollowed;
    // The pass it was followed for; kept while under way, taken from each new search before.
    std::optional<ComingPass> FFollowedPass;
    std::unique_ptr<Sgp4> FFollowModel;
    std::optional<Station> FFollowStation;
    std::optional<SampleSchedule> FSchedule;
    std::unique_ptr<TrackingPublisher> FPublisher;
    std::optional<LookAngles> FFollowedLook;
};
