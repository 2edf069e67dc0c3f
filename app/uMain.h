#pragma once
// TMain: the main window and everything that lives in it. One class, split by concern:
//   uMain.cpp          window, creation and closing, keyboard, menu
//   uMainTuning.cpp    what the CAT session shows: the display fields it changed, its notices
//                      and boxes; the write accessors and the clock tick are calls on it
//   uMainCat.cpp       the CAT and Activate switches over the session, the transceivers'
//                      settings, and CAT back on after Option
//   uMainSelection.cpp satellite, stage and mode selection, loop test, per-satellite memory
//   uMainLog.cpp       the daily contact log, and each contact as a record of velmora.adi
//   uMainShare.cpp     the station's hub: what other programs read of the radios
//   uMainNotices.cpp   the notice line and the status line under the window's controls

#include "CatSession.h"
#include "MessageService.h"
#include "StatusLine.h"
#include "TrackingAge.h"
#include "TuningEngine.h"

#include <QColor>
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
class TrackingLinkSource;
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

    // --- Tuning (uMainTuning.cpp): glue over the CAT session; the window renders it -----
    TStage Stage() const { return Engine().Stage(); }
    bool Running() const { return Engine().Running(); }
    void SetRunning(bool Value);

    int64_t BeaconFreq() const { return Engine().BeaconFreq(); }
    void SetBeaconFreq(int64_t Value);
    QString BeaconMode() const { return Engine().BeaconMode(); }
    void SetBeaconMode(const QString& Value);
    int64_t UpLinkFreq() const { return Engine().UpLinkFreq(); }
    void SetUpLinkFreq(int64_t Value);
    int64_t DownlinkFreq() const { return Engine().DownlinkFreq(); }
    void SetDownlinkFreq(int64_t Value);
    QString UplinkMode() const { return Engine().UplinkMode(); }
    void SetUplinkMode(const QString& Value);
    QString DownlinkMode() const { return Engine().DownlinkMode(); }
    void SetDownlinkMode(const QString& Value);
    int32_t Adjust() const { return Engine().Adjust(); }
    void SetAdjust(int32_t Value);
    double PlTone() const { return Engine().PlTone(); }
    void SetPlTone(double Value);
    double ActivateTone() const { return Engine().ActivateTone(); }
    void SetActivateTone(double Value);
    int64_t ScaleFreq() const { return Engine().ScaleFreq(); }
    void SetScaleFreq(int64_t Value);

    int64_t UplinkCenterFreq() const { return Engine().UplinkCenterFreq(); }
    int64_t DownLinkCenterFreq() const { return Engine().DownLinkCenterFreq(); }
    int64_t HeteroFreq() const { return Engine().HeteroFreq(); }
    int64_t SatelliteFreq1() const { return Engine().SatelliteFreq1(); }
    int64_t SatelliteFreq2() const { return Engine().SatelliteFreq2(); }

    int32_t CalcDoppler(uint32_t f) const;
    void SetScaleRange(int64_t edge1, int64_t edge2);
    // One tick that returns when its exchanges with the radios are done, after those of a
    // tick still in flight.
    void ClockTick();

    // --- Connection control (uMainCat.cpp) ----------------------------------------------
    // `readSettings`: the transceivers' settings are read from the settings file first (CAT
    // On); CAT back on after Option's Cancel keeps the ones it had.
    void StartCat(bool readSettings = true);
    void StopCat();
    void ReadTransceivers();
    void ReadTransceiver(TSatTransceiverSub* Holder, const QString& Number);
    // "/Options" "LookAhead": carry the range rate forward to when each frame reaches the radio.
    void ReadLookAhead();
    bool ActivateOn() const { return Session->Activating(); }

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
    bool CatBusy() const { return Session->Busy(); }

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

    // Rendering (uMainTuning.cpp)
    const TuningEngine& Engine() const { return Session->Engine(); }
    // The session's signals, rendered.
    void ConnectSession();
    void ShowFields(const TuningEffects& effects);
    // A box the session asks for (the open's and the close's).
    void ShowBox(const QString& text, MsgIcon icon, MsgButton button);
    void ShowSwitch(bool on);
    QString ShownFreq(int64_t value) const;

    // Connection control (uMainCat.cpp)
    void btnCatOnClick();
    void btnActivateClick();
    void tmrActivateTimer();
    void tmrClockTimer();
    void ReleaseTransceivers();
    // The open queued by StartCat has ended (CatSession::Opened).
    void CatOpened(bool current, bool opened, const QString& radios);
    // The CAT switch is enabled when the selection allows it and no open or close is under way.
    void SetCatAllowed(bool allowed);
    void UpdateCatButton();
    // After Option closed, CAT that was on comes back on: `tuning` it was ticking on open
    // radios, `session` and `satellite` those of then, `accepted` OK was pressed and `changed`
    // the transceivers' settings read then differ from the open ones'.
    void CatOnAfterOptions(bool tuning, uint64_t session, const QString& satellite, bool accepted,
                           bool changed);
    // The transceivers' settings the pair holds, to tell whether Option changed them.
    QStringList HeldTransceiverSettings() const;
    // What the next CAT On drives, from the settings file (CatRadios).
    QString RadiosInSettings() const;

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
    // The CAT session: the engine, the radio thread, the tick. Its timers are the window's
    // "tmrClock" (500 ms, the tuning tick) and "tmrActivate" (2200 ms, single shot, ends an
    // activation-tone burst).
    CatSession* Session = nullptr;
    QTimer* tmrClock = nullptr;
    QTimer* tmrActivate = nullptr;
    bool bClosed = false; // the closing steps have run; a later close repeats none
    // Centred before it was shown: centred again by its outer size once it is framed.
    bool bCentreWhenFramed = false;

    TCalsat32* Calsat32 = nullptr;
    // The tracking link as the session reads it.
    std::unique_ptr<TrackingLinkSource> FTuningSource;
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

    // What the next CAT On would drive (CatRadios).
    QString FRadiosInSettings;
    // Option is open while CAT was on: the switch shows off, ticks wait.
    bool bOptionsPaused = false;
    // The open under way brings CAT back on after Option.
    bool bCatBackAfterOptions = false;
    // The satellite Automatic switched to while Option was open.
    QString FAutomaticDuringOptions;
    // The selection allows CAT on (a usable satellite, or none yet).
    bool bCatAllowed = true;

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
