#pragma once
// The CAT session: the tuning engine, the transceiver pair on its radio thread, and the tick
// that keeps the radios tuned, without a window. Calls come in (CAT on and off, Activate, a
// stage, mode, plan or loop-test change, a tick); what is to be shown goes out as signals,
// which the window renders: the session never shows anything itself.
//
// Each CAT on and off starts a new session number: what a radio answers to an older one comes
// too late and changes nothing.
//
// The tick. The radio the operator tunes is read on the radio thread; the arithmetic runs on
// this object's thread when the reading comes back, and the frames it asks for are queued
// behind. A tick is in flight from its reading until its frames are out, whether or not it
// reads a radio: ticks asked for meanwhile become one, run when it ends with the range rate
// and reading of that moment. So a radio that waits out its time-outs holds at most one tick's
// frames in the queue.

#include "MessageService.h"
#include "RadioLedger.h"
#include "RadioWorker.h"
#include "TuningEngine.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QTimer;
class TSatTransceiver;
class TuningSource;

class CatSession : public QObject {
    Q_OBJECT
public:
    // Creates the pair on its radio thread.
    explicit CatSession(QObject* parent = nullptr);
    ~CatSession() override;

    // Where the range rate and the satellite's plan are read; none: no tick runs.
    void SetSource(const TuningSource* source) { FSource = source; }

    const TuningEngine& Engine() const { return FEngine; }
    // The pair lives on the radio thread: touch it only while no exchange is queued (Drain).
    // Null once released.
    TSatTransceiver* Pair() const;
    // The clock that asks for a tick (500 ms, named "tmrClock") and the one that ends an
    // activation-tone burst (2200 ms, single shot, "tmrActivate"): the session starts and
    // stops them; whoever owns the session runs Tick() and EndActivation() on them.
    QTimer* Clock() const { return FClock; }
    QTimer* ActivationTimer() const { return FActivationTimer; }

    uint64_t Number() const { return FNumber; }
    bool Running() const { return FEngine.Running(); }
    // The pair is being opened or closed.
    bool Busy() const { return FJobs > 0; }
    // An open has been queued since the last close: the pair may hold open radios.
    bool PairOpened() const { return FPairOpened; }
    // What the open pair drives (CatRadios), empty until it has opened.
    QString RadiosOpen() const { return FRadiosOpen; }
    // This session's ticks have computed Doppler corrections (the engine's are current).
    bool DopplerApplied() const { return FDopplerNumber == FNumber && FEngine.Running(); }
    // The Activate switch is on.
    bool Activating() const { return FActivate; }

    // --- CAT on and off ---------------------------------------------------------------------
    // The switch: the engine runs or not (CAT On does so before the radios have opened).
    void Engage(bool on) { FEngine.SetRunning(on); }
    // The engine runs and the clock ticks, or neither.
    void SetRunning(bool on);
    // A new session for a CAT On: what the last one queued is dropped and nothing is said yet.
    // False when there is no pair (released).
    bool Restart();
    // Queues the opening of the pair with the transceivers' settings it holds; Opened() says
    // how it went, then tuning starts when it did.
    void Open();
    // CAT off: a new session, an activation burst ended, the clock stopped, and the pair closed
    // (its closing frames go out after the exchange in progress).
    void Stop();
    // The satellite cannot be tuned: a new session with CAT off, the pair left open.
    void Abandon();
    // CAT back on over the radios as they are (after Option changed nothing).
    void Resume();
    // CAT off and the pair released, once its closing frames are out.
    void Release();

    // --- Activate -------------------------------------------------------------------------
    // The Activate switch flips; switched on with an open pair, the uplink is keyed with the
    // activation tone until the burst's timer ends it. A burst that cannot start throws
    // SilentAbort once its failure has been said.
    void Activate();
    // The burst's time is up: unkey and restore the PL tone.
    void EndActivation();

    // --- What the operator tunes -----------------------------------------------------------
    void SetStage(TStage stage) { FEngine.SetStage(stage); }
    void SetLoopTest(bool on) { FEngine.SetLoopTest(on); }
    void SetLookAhead(bool on) { FEngine.SetLookAhead(on); }
    // The source's satellite plan, applied.
    void ApplyPlan();
    void SetBeaconFreq(int64_t value);
    void SetBeaconMode(const QString& value) { FEngine.SetBeaconMode(value); }
    void SetUpLinkFreq(int64_t value);
    void SetDownlinkFreq(int64_t value);
    void SetUplinkMode(const QString& value);
    void SetDownlinkMode(const QString& value);
    void SetAdjust(int32_t value);
    void SetPlTone(double value);
    void SetActivateTone(double value);
    void SetScaleFreq(int64_t value);
    void SetScaleRange(int64_t edge1, int64_t edge2) { FEngine.SetScaleRange(edge1, edge2); }

    // --- The tick --------------------------------------------------------------------------
    // Asks for a tick: it starts now, or when the one in flight ends.
    void Tick();
    // Waits until every exchange queued with the radios has ended and its outcome is handled,
    // including the exchanges those outcomes queue in turn (a tick's frames after its reading).
    void WaitForRadios();
    // Waits until every exchange queued so far has run (their outcomes come later).
    void Drain();

signals:
    // Display fields the engine changed (and the state others may read has changed).
    void Shown(const TuningEffects& effects);
    // For the notice line: nothing waits for the operator.
    void Notice(const QString& text, MsgIcon icon);
    // For a box: what the open and the close raised, which the operator must see while CAT is
    // off or before tuning goes on.
    void Box(const QString& text, MsgIcon icon, MsgButton button);
    // SetRunning: the switch shows on or off.
    void Switched(bool on);
    // An open or close began or ended.
    void StateChanged(bool running, bool busy);
    // The open queued by Open() ended: `current` it is still this session's with CAT on,
    // `opened` tuning has started, `radios` what opened (CatRadios).
    void Opened(bool current, bool opened, const QString& radios);
    // A tick's arithmetic is done: the Doppler corrections are the engine's.
    void Ticked();
    // The Activate switch is now on or off.
    void ActivateChanged(bool on);

private:
    // Where an exchange's messages and failures are said: on the notice line while tuning
    // goes on, or in boxes (the open's and the close's, which the CAT switch waits for).
    enum class SaidIn { NoticeLine, Boxes };

    // A new session number: whatever a radio still answers to the last one comes too late.
    void NewSession();
    void Render(const TuningEffects& effects);
    void SendToRadios(const std::vector<RadioCommand>& commands);
    // One step per command, and the side each works on.
    static RadioWorker::Steps CommandSteps(const std::vector<RadioCommand>& commands,
                                           std::vector<int>& sides);
    void Opening(uint64_t session, const RadioWorker::Outcome& outcome, const QString& radios);
    void Closed(const RadioWorker::Outcome& outcome);
    void SetActivate(bool on);
    // Runs a job with the pair now, waiting for any exchange in progress; its messages are
    // said (on the notice line while CAT is on) and its failure raised here.
    void RunNow(const std::function<void(TSatTransceiver&)>& job);

    // The tick in three turns: the reading queued, the arithmetic on its answer with the
    // frames queued, and the end when they are out.
    void BeginTick();
    void FinishTick(uint64_t session, const RadioReading& reading);
    void EndTick(uint64_t session);
    // A read that got no answer (0 Hz) and raised nothing has not answered either.
    static std::vector<int> SidesAnswered(const std::vector<int>& sides,
                                          const RadioWorker::Outcome& outcome,
                                          const RadioReading& reading);

    // Says what an exchange asked to say and what it raised, as far as it is news. `sides`
    // gives the side (RadioLedger::Side) each step worked on.
    void SayOutcome(const RadioWorker::Outcome& outcome, const std::vector<int>& sides,
                    SaidIn where = SaidIn::NoticeLine);
    void SaySilent(const TuningEffects& effects);
    void Say(const QString& text, MsgIcon icon, MsgButton button, SaidIn where);

    TuningEngine FEngine;
    RadioWorker* FRadios = nullptr;
    const TuningSource* FSource = nullptr;
    QTimer* FClock = nullptr;
    QTimer* FActivationTimer = nullptr;
    uint64_t FNumber = 0;
    // The session whose tick last computed the Doppler corrections.
    uint64_t FDopplerNumber = 0;
    bool FTickInFlight = false;
    bool FTickPending = false;
    // How long after a tick's arithmetic its frames have reached the radios, last seen (ms).
    int64_t FSendDelayMs = 0;
    // Opens and closes of the pair queued and not yet ended.
    int FJobs = 0;
    bool FPairOpened = false;
    QString FRadiosOpen;
    bool FActivate = false;
    RadioLedger FLedger;
};
