#pragma once
// TMain: the main window and everything that lives in it. One class, split by concern:
//   uMain.cpp          window, creation and closing, keyboard, menu
//   uMainTuning.cpp    the tuning engine's glue: write accessors and the clock tick feed
//                      TuningEngine; its effects are shown here and sent by the RadioWorker
//   uMainCat.cpp       transceiver connection control: CAT on/off, Activate burst, the radio
//                      thread's life
//   uMainSelection.cpp satellite, stage and mode selection, loop test, per-satellite memory
//   uMainLog.cpp       the daily contact log, and each contact as a record of velmora.adi
//   uMainShare.cpp     the station's hub: what other programs read of the radios
//   uMainNotices.cpp   the notice line and the status line under the window's controls

#include "MessageService.h"
#include "RadioWorker.h"
#include "StatusLine.h"
#include "TrackingAge.h"
#include "TuningEngine.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCloseEvent;
class QDateTime;
class QKeyEvent;
class ListeningNotice;
class NoticeLine;
class NoticeLog;
class QTimer;
class StationHub;
class TCalsat32;
class TSatTransceiver;
class TSatTransceiverSub;
class TTrackingWindow;
class THelpWindow;
struct SatelliteContact;

namespace Ui {
class TMain;
}

class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);
    ~TMain() override;

    // --- Tuning engine (uMainTuning.cpp): glue that feeds TuningEngine and renders it ------
    TStage Stage() const { return Engine.Stage(); }
    bool Running() const { return Engine.Running(); }
    void SetRunning(bool Value);

    int64_t BeaconFreq() const { return Engine.BeaconFreq(); }
    void SetBeaconFreq(int64_t Value);
    QString BeaconMode() const { return Engine.BeaconMode(); }
    void SetBeaconMode(const QString& Value);
    int64_t UpLinkFreq() const { return Engine.UpLinkFreq(); }
    void SetUpLinkFreq(int64_t Value);
    int64_t DownlinkFreq() const { return Engine.DownlinkFreq(); }
    void SetDownlinkFreq(int64_t Value);
    QString UplinkMode() const { return Engine.UplinkMode(); }
    void SetUplinkMode(const QString& Value);
    QString DownlinkMode() const { return Engine.DownlinkMode(); }
    void SetDownlinkMode(const QString& Value);
    int32_t Adjust() const { return Engine.Adjust(); }
    void SetAdjust(int32_t Value);
    double PlTone() const { return Engine.PlTone(); }
    void SetPlTone(double Value);
    double ActivateTone() const { return Engine.ActivateTone(); }
    void SetActivateTone(double Value);
    int64_t ScaleFreq() const { return Engine.ScaleFreq(); }
    void SetScaleFreq(int64_t Value);

    int64_t UplinkCenterFreq() const { return Engine.UplinkCenterFreq(); }
    int64_t DownLinkCenterFreq() const { return Engine.DownLinkCenterFreq(); }
    int64_t HeteroFreq() const { return Engine.HeteroFreq(); }
    int64_t SatelliteFreq1() const { return Engine.SatelliteFreq1(); }
    int64_t SatelliteFreq2() const { return Engine.SatelliteFreq2(); }
    const TuningEngine& Tuning() const { return Engine; }

    int32_t CalcDoppler(int64_t f) const;
    void SetScaleRange(int64_t edge1, int64_t edge2);
    // One tick that returns when its exchanges with the radios are done, after those of a
    // tick still in flight.
    void ClockTick();
    // A tick is waiting for a radio; the clock's next tick waits for it.
    bool TickInProgress() const { return bTickInProgress; }

    // --- Connection control (uMainCat.cpp) ----------------------------------------------
    // `readSettings`: the transceivers' settings are read from the settings file first (CAT
    // On); CAT back on after Option's Cancel keeps the ones it had.
    void StartCat(bool readSettings = true);
    void StopCat();
    void ReadTransceivers();
    void ReadTransceiver(TSatTransceiverSub* Holder, const QString& Number);
    // "/Options" "LookAhead": carry the range rate forward to when each frame reaches the radio.
    void ReadLookAhead();
    bool ActivateOn() const { return bActivate; }

    // --- Selection (uMainSelection.cpp) -------------------------------------------------
    void ChangeSatellite(const QString& Satellite);
    void ErrorSatellite(QObject* Sender, const QString& Satellite, int Error);
    void SetStage(TStage Value);
    void SetMode(const QString& Text);
    void CycleMode(bool Next);
    QString Satellite() const { return FSatellite; }
    QString Mode() const { return FMode; }
    bool LoopTest() const { return bLoopTest; }

    // --- Contact log (uMainLog.cpp) -----------------------------------------------------
    void WriteLog();
    const QStringList& LogLines() const { return LogFile; }
    QString LogFilePath() const { return LogFileName; }
    // velmora.adi beside the day's log: every contact as an ADIF record.
    QString AdifFilePath() const { return FAdifFileName; }

    // --- Notices (uMainNotices.cpp) -----------------------------------------------------
    // Shows a notice on the notice line, with the time: nothing waits for the operator.
    void SayNotice(const QString& text, MsgIcon icon);
    const NoticeLog& Notices() const;
    // The status line's three lines, whole (as their tool tips hold them).
    StatusLines Status() const;
    // What the lamp beside the CAT switch shows.
    CatState CatShown() const;

    TCalsat32* Link() const { return Calsat32; }
    TTrackingWindow* Tracking() const { return TrackingWindow; }
    // The Tracking window's clock (seconds since 1970 UTC), given before it is first opened;
    // the system clock when none is given. Tuning keeps the system clock.
    void SetTrackingClock(std::function<double()> clock) { FTrackingClock = std::move(clock); }
    // The pair lives on the radio thread: touch it only while no exchange is queued.
    TSatTransceiver* Transceivers() const;
    // Waits until every exchange queued with the radios has ended and its outcome is shown,
    // including the exchanges those outcomes queue in turn (a tick's frames after its reading).
    void WaitForRadios();
    // The pair is being opened or closed: the CAT switch waits for it.
    bool CatBusy() const { return FCatJobs > 0; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window (uMain.cpp)
    void FormCreate();
    void CentreOnPrimaryScreen();
    bool FormClose(); // false when the window must stay open (the log could not be saved)
    bool FormKeyDown(QKeyEvent* event); // true when the key was consumed
    void ConnectControls();
    void mnuExitClick();
    void mnuOptionClick();
    void mnuAboutClick();
    void mnuTrackingClick();
    void mnuHelpClick();
    void btnBeaconClick(int tag);
    void cmbModeChange(const QString& text);

    // Tuning engine glue (uMainTuning.cpp)
    // Shows what the engine changed and queues its commands with the radios.
    void Render(const TuningEffects& effects);
    void ShowFields(const TuningEffects& effects);
    void ShowNotice(const TuningEffects& effects);
    // Where an exchange's messages and failures are said: on the notice line while tuning
    // goes on, or in boxes (the open's and the close's, which the CAT switch waits for).
    enum class SaidIn { NoticeLine, Boxes };
    void SendToRadios(const std::vector<RadioCommand>& commands);
    // One step per command, and the side each works on.
    static RadioWorker::Steps CommandSteps(const std::vector<RadioCommand>& commands,
                                           std::vector<int>& sides);
    // The tick in three turns: the reading queued, the arithmetic on its answer with the
    // frames queued, and the end when they are out. One tick at most is in flight.
    void BeginTick();
    void FinishTick(uint64_t session, const RadioReading& reading);
    void EndTick(uint64_t session);
    // Shows what an exchange with the radios asked to show and what it raised. `sides` gives
    // the side (RadioSide) each step worked on. A side that fails is said once, and again
    // only after it has since gone through an exchange.
    void ShowRadioOutcome(const RadioWorker::Outcome& outcome, const std::vector<int>& sides,
                          SaidIn where = SaidIn::NoticeLine);
    QString ShownFreq(int64_t value) const;

    // Connection control (uMainCat.cpp)
    void btnCatOnClick();
    void btnActivateClick();
    void tmrActivateTimer();
    void tmrClockTimer();
    void CreateTransceivers();
    void ReleaseTransceivers();
    // The open queued by StartCat has ended; `session` is the connection it was for, `radios`
    // what it opened (CatRadios).
    void CatOpened(uint64_t session, const RadioWorker::Outcome& outcome, const QString& radios);
    void CatClosed(const RadioWorker::Outcome& outcome);
    // The CAT switch is enabled when the selection allows it and no open or close is under way.
    void SetCatAllowed(bool allowed);
    void UpdateCatButton();
    // Runs the message loop until no open or close is under way.
    void WaitWhileCatBusy();
    // After Option closed, CAT that was on comes back on: `tuning` it was ticking on open
    // radios, `session` and `satellite` those of then, `accepted` OK was pressed and `changed`
    // the transceivers' settings read then differ from the open ones'.
    void CatOnAfterOptions(bool tuning, uint64_t session, const QString& satellite, bool accepted,
                           bool changed);
    // The transceivers' settings the pair holds, to tell whether Option changed them.
    QStringList HeldTransceiverSettings() const;
    // What the next CAT On drives, from the settings file (CatRadios).
    QString RadiosInSettings() const;
    // Runs a job with the pair now, waiting for any exchange in progress; its messages are
    // shown (on the notice line while CAT is on) and its failure raised here.
    void RunOnRadios(const std::function<void(TSatTransceiver&)>& job);

    // Selection (uMainSelection.cpp)
    void CreateTrackingLink();
    void ReleaseTrackingLink();
    // After Options: the link reads the tracking key stored now.
    void FollowTrackingKey();
    void btnLoopTestClick();
    QString SatelliteSection() const;

    // The station's hub (uMainShare.cpp): created with the window, configured from the settings
    // at start and after Options, given the state after each change shown.
    void CreateHub();
    void ConfigureHub();
    void ShareState();

    // Notices (uMainNotices.cpp): builds the notice and status lines below the window's own
    // controls; returns their height.
    int BuildNoticeLine();
    // After each poll of the tracking link and at CAT on: the values' age on the status line,
    // and on the notice line when they go stale or fresh again while CAT is on.
    void ShowTrackingAge();
    // The status line and the CAT lamp as things stand; after each poll, tick and CAT change.
    void ShowStatus();

    // Contact log (uMainLog.cpp)
    void PrepareLog();
    // The text log and the ADIF records not yet written. Throws FileError when the text log
    // cannot be written (naming velmora.adi too when it fails with it); the lines and records
    // stay in memory.
    void SaveLog();
    void SaveTextLog(); // throws FileError
    // Appends the waiting records to velmora.adi; what to tell the operator, or empty.
    QString SaveAdif();
    // The contact as the station has it now: the frequencies tuned, the saved locator.
    SatelliteContact TunedContact(const QString& text, const QDateTime& when) const;

    std::unique_ptr<Ui::TMain> ui;
    // Message-loop timers; children of the window named "tmrClock" and "tmrActivate".
    QTimer* tmrClock = nullptr;    // 500 ms, the tuning tick
    QTimer* tmrActivate = nullptr; // 2200 ms, single shot, ends an activation-tone burst
    bool bClosed = false;          // the closing steps have run; a later close repeats none
    // Centred before it was shown: centred again by its outer size once it is framed.
    bool bCentreWhenFramed = false;

    TCalsat32* Calsat32 = nullptr;
    ListeningNotice* Notice = nullptr;
    NoticeLine* FNoticeLine = nullptr;
    // Started with the window: values written before it are an earlier run's.
    TrackingAge FTrackingAge;
    QString XmlIniFile;
    // Opened by the first Tracking command, kept (hidden when closed) until the window goes.
    TTrackingWindow* TrackingWindow = nullptr;
    THelpWindow* HelpWindow = nullptr; // the manual, made at its first opening
    std::function<double()> FTrackingClock;
    // The satellite Automatic switched to while CAT was on: CAT comes back on for it once its
    // plan is applied. A change made by hand leaves CAT off, for the operator to switch on.
    QString FCatOnForSatellite;
    QColor EditColor;

    TuningEngine Engine;
    RadioWorker* Radios = nullptr;
    // Each CAT on and off starts a new session: what a radio answers to an older one is late.
    uint64_t FCatSession = 0;
    // The session whose tick last computed the Doppler corrections, for the status line.
    uint64_t FDopplerSession = 0;
    // What the open pair drives, and what the next CAT On would (CatRadios).
    QString FRadiosOpen;
    QString FRadiosInSettings;
    // Option is open while CAT was on: the switch shows off, ticks wait.
    bool bOptionsPaused = false;
    // The open under way brings CAT back on after Option.
    bool bCatBackAfterOptions = false;
    // The satellite Automatic switched to while Option was open.
    QString FAutomaticDuringOptions;
    bool bTickInProgress = false;
    bool bTickPending = false;
    // Opens and closes of the pair queued and not yet ended.
    int FCatJobs = 0;
    // An open has been queued since the last close: the pair may hold open radios.
    bool bPairOpened = false;
    // The selection allows CAT on (a usable satellite, or none yet).
    bool bCatAllowed = true;
    // The side of a contact an exchange with the radios works on.
    enum RadioSide { NoSide = 0, UplinkSide = 1, DownlinkSide = 2 };
    // Failures said since CAT on, each with the sides (RadioSide bits) still failing with it,
    // and the sides whose last exchange failed.
    QHash<QString, int> FReportedFailures;
    int FFailingSides = NoSide;
    // How long after a tick's arithmetic its frames have reached the radios, last seen (ms).
    int64_t FSendDelayMs = 0;

    // Connection control
    bool bActivate = false;

    // Selection
    QString FSatellite;
    QString FLastSatellite;
    QString FMode;
    QString FModeX;
    bool bLoopTest = false;

    StationHub* Hub = nullptr;

    // Contact log
    QStringList LogFile;
    QString LogFileName;
    // The day's file existed but could not be read at start: LogFile then holds only this
    // run's lines, and the file must not be replaced by them.
    bool bLogUnreadable = false;
    QString FAdifFileName;
    QByteArray FAdifPending;       // records not yet in velmora.adi
    bool bAdifFailureTold = false; // velmora.adi has failed since it last took the records
    bool bCallSignHintGiven = false;
};
