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
//
// Two clocks ask for ticks. The clock's tick (500 ms) sends every frame it computes, as it
// always has. Between its ticks the follow cycle (100 ms) reads the tuned radio again and sets
// a frequency only where it differs from the one last sent to that side, or that one is a
// second old: a turned dial reaches the other radio within a cycle, and a radio whose exchange
// takes longer than a cycle is read back to back, never twice at once. An ICOM radio with
// CI-V Transceive on tells of its turned dial by itself: that reading starts a cycle at once.

#include "MessageService.h"
#include "RadioLedger.h"
#include "RadioWorker.h"
#include "TuningEngine.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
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
    // The follow cycle's clock (100 ms, named "tmrFollow"), which the session runs itself while
    // the clock runs.
    QTimer* FollowClock() const { return FFollow; }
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
    void Engage(bool on);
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
    // Asks for a follow cycle: as a tick, but a frequency the radio was last sent under a
    // second ago is not sent again.
    void Follow();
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
    enum class Cycle {
        Follow, // between the clock's ticks: only what has changed is sent
        Full,   // the clock's tick: every frame computed is sent
    };
    // `told`: the tuned radio's frequency as the radio itself reported it, not read again.
    void BeginTick(Cycle cycle, const RadioReading& told = RadioReading());
    void FinishTick(uint64_t session, const RadioReading& reading, Cycle cycle);
    void EndTick(uint64_t session);
    // The radio thread tells of a dial the operator turned (RadioWorker::DialTurned).
    void DialTurned(bool uplink, qint64 freq);
    // A follow cycle's frames: a frequency equal to the one last sent to its side, under a
    // second ago, is left out.
    void LeaveOutRepeats(std::vector<RadioCommand>& commands, int64_t nowMs) const;
    // The frequencies of frames posted to the radios, and when.
    void NoteSent(const std::vector<RadioCommand>& commands, int64_t nowMs);
    // A frequency frame that failed tells the radio nothing: the next cycle sends it again.
    void ForgetFailed(const std::vector<RadioCommand>& commands,
                      const RadioWorker::Outcome& outcome);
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
    QTimer* FFollow = nullptr;
    bool FTickInFlight = false;
    // The tick asked for while one is in flight; a clock's tick outweighs a follow cycle.
    std::optional<Cycle> FTickPending;
    // The frequency last sent to each side (uplink, downlink) in this session, and when
    // (MonotonicMs()).
    struct SentFreq {
        int64_t Freq; // the satellite's frequency, before any converter
        int64_t AtMs;
    };
    std::optional<SentFreq> FLastSent[2];
    // How long after a tick's arithmetic its frames have reached the radios, last seen (ms).
    int64_t FSendDelayMs = 0;
    // Opens and closes of the pair queued and not yet ended.
    int FJobs = 0;
    bool FPairOpened = false;
    QString FRadiosOpen;
    bool FActivate = false;
    RadioLedger FLedger;
};
