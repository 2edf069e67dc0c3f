#pragma once
// TMain: the main window and everything that lives in it. One class, split by concern:
//   uMain.cpp          window, creation and closing, keyboard, menu
//   uMainTuning.cpp    Doppler tuning engine: write accessors and the clock tick
//   uMainCat.cpp       transceiver connection control: CAT on/off, Activate burst
//   uMainSelection.cpp satellite, stage and mode selection, loop test, per-satellite memory
//   uMainLog.cpp       the daily contact log

#include "Doppler.h"

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QCloseEvent;
class QKeyEvent;
class QTimer;
class TCalsat32;
class TSatTransceiver;
class TSatTransceiverSub;

namespace Ui {
class TMain;
}

class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);
    ~TMain() override;

    // --- Tuning engine (uMainTuning.cpp) -------------------------------------------------
    TStage Stage() const { return FStage; }
    bool Running() const { return FRunning; }
    void SetRunning(bool Value);

    int64_t BeaconFreq() const { return FBeaconFreq; }
    void SetBeaconFreq(int64_t Value);
    QString BeaconMode() const { return FBeaconMode; }
    void SetBeaconMode(const QString& Value);
    int64_t UpLinkFreq() const { return FUpLinkFreq; }
    void SetUpLinkFreq(int64_t Value);
    int64_t DownlinkFreq() const { return FDownlinkFreq; }
    void SetDownlinkFreq(int64_t Value);
    QString UplinkMode() const { return FUplinkMode; }
    void SetUplinkMode(const QString& Value);
    QString DownlinkMode() const { return FDownlinkMode; }
    void SetDownlinkMode(const QString& Value);
    int32_t Adjust() const { return FAdjust; }
    void SetAdjust(int32_t Value);
    double PlTone() const { return FPlTone; }
    void SetPlTone(double Value);
    double ActivateTone() const { return FActivateTone; }
    void SetActivateTone(double Value);
    int64_t ScaleFreq() const { return FScaleFreq; }
    void SetScaleFreq(int64_t Value);

    int64_t UplinkCenterFreq() const { return FUplinkCenterFreq; }
    int64_t DownLinkCenterFreq() const { return FDownLinkCenterFreq; }
    int64_t HeteroFreq() const { return FHeteroFreq; }
    int64_t SatelliteFreq1() const { return FSatelliteFreq1; }
    int64_t SatelliteFreq2() const { return FSatelliteFreq2; }

    int32_t CalcDoppler(uint32_t f) const;
    void SetScaleRange(int64_t edge1, int64_t edge2);
    void ClockTick();

    // --- Connection control (uMainCat.cpp) ----------------------------------------------
    void StartCat();
    void StopCat();
    void ReadTransceivers();
    void ReadTransceiver(TSatTransceiverSub* Holder, const QString& Number);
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

    TCalsat32* Link() const { return Calsat32; }
    TSatTransceiver* Transceivers() const { return SatTransceiver; }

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
    void btnBeaconClick(int tag);
    void cmbModeChange(const QString& text);

    // Connection control (uMainCat.cpp)
    bool RadioAnswered(uint32_t reading, const QString& side);
    void btnCatOnClick();
    void btnActivateClick();
    void tmrActivateTimer();
    void tmrClockTimer();
    void CreateTransceivers();
    void ReleaseTransceivers();

    // Selection (uMainSelection.cpp)
    void CreateTrackingLink();
    void ReleaseTrackingLink();
    void btnLoopTestClick();
    QString SatelliteSection() const;

    // Contact log (uMainLog.cpp)
    void PrepareLog();
    void SaveLog(); // throws FileError; the lines stay in memory

    std::unique_ptr<Ui::TMain> ui;
    // Message-loop timers; children of the window named "tmrClock" and "tmrActivate".
    QTimer* tmrClock = nullptr;    // 500 ms, the tuning tick
    QTimer* tmrActivate = nullptr; // 2200 ms, single shot, ends an activation-tone burst
    bool bClosed = false;          // the closing steps have run; a later close repeats none
    // Centred before it was shown: centred again by its outer size once it is framed.
    bool bCentreWhenFramed = false;

    TCalsat32* Calsat32 = nullptr;
    TSatTransceiver* SatTransceiver = nullptr;
    QString XmlIniFile;
    QColor EditColor;

    // Tuning engine
    TStage FStage = tsUplink;
    bool FRunning = false;
    int64_t FBeaconFreq = 0;
    QString FBeaconMode;
    int64_t FUpLinkFreq = 0;
    int64_t FDownlinkFreq = 0;
    int64_t FUplinkCenterFreq = 0;
    int64_t FDownLinkCenterFreq = 0;
    int64_t FHeteroFreq = 0;
    int32_t FUplinkDoppler = 0;
    int32_t FDownlinkDoppler = 0;
    int64_t FSatelliteFreq1 = 0;
    int64_t FSatelliteFreq2 = 0;
    int32_t FAdjust = 0;
    QString FUplinkMode;
    QString FDownlinkMode;
    QString FLastUplinkMode;
    QString FLastDownlinkMode;
    double FPlTone = 0;
    double FActivateTone = 0;
    int64_t FScaleFreq = 0;
    int64_t FScaleMin = 0;
    int64_t FScaleUnit = 0;

    // Connection control
    bool bActivate = false;
    // A radio failed to answer a status read and the operator has been told; cleared by the
    // next answer or the next CAT on.
    bool bRadioSilent = false;

    // Selection
    QString FSatellite;
    QString FLastSatellite;
    QString FMode;
    QString FModeX;
    bool bLoopTest = false;

    // Contact log
    QStringList LogFile;
    QString LogFileName;
    // The day's file existed but could not be read at start: LogFile then holds only this
    // run's lines, and the file must not be replaced by them.
    bool bLogUnreadable = false;
};
