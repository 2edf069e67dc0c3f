#include "CatSession.h"

#include "Errors.h"
#include "Guarded.h"
#include "MonotonicClock.h"
#include "SatTransceiver.h"
#include "TuningSource.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

void Send(TSatTransceiver& pair, const RadioCommand& command) {
    switch (command.What) {
    case RadioCommand::UplinkFreq:
        pair.SetUplinkFreq(command.Freq);
        break;
    case RadioCommand::DownlinkFreq:
        pair.SetDownlinkFreq(command.Freq);
        break;
    case RadioCommand::UplinkMode:
        pair.SetUplinkMode(command.Mode);
        break;
    case RadioCommand::DownlinkMode:
        pair.SetDownlinkMode(command.Mode);
        break;
    case RadioCommand::UplinkTone:
        pair.SetUplinkTone(command.Tone);
        break;
    }
}

// The open error's box has its own button.
bool OpenError(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RadioOpenError&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool IsUplink(const RadioCommand& command) {
    return command.What == RadioCommand::UplinkFreq || command.What == RadioCommand::UplinkMode ||
           command.What == RadioCommand::UplinkTone;
}

} // namespace

CatSession::CatSession(QObject* parent)
    : QObject(parent), FRadios(new RadioWorker(this)), FClock(new QTimer(this)),
      FActivationTimer(new QTimer(this)), FFollow(new QTimer(this)) {
    FClock->setObjectName(QStringLiteral("tmrClock"));
    FClock->setInterval(500);
    FFollow->setObjectName(QStringLiteral("tmrFollow"));
    FFollow->setInterval(100);
    // Precise: a coarse timer may come up to 5 % late, and a turned dial waits for it.
    FFollow->setTimerType(Qt::PreciseTimer);
    connect(FFollow, &QTimer::timeout, this, &CatSession::Follow);
    connect(FRadios, &RadioWorker::DialTurned, this, &CatSession::DialTurned);
    FActivationTimer->setObjectName(QStringLiteral("tmrActivate"));
    FActivationTimer->setInterval(2200);
    FActivationTimer->setSingleShot(true);
}

CatSession::~CatSession() = default;

TSatTransceiver* CatSession::Pair() const {
    return FRadios ? FRadios->Pair() : nullptr;
}

// --- Saying what happened -------------------------------------------------------------------

void CatSession::Say(const QString& text, MsgIcon icon, MsgButton button, SaidIn where) {
    if (where == SaidIn::NoticeLine)
        emit Notice(text, icon);
    else
        emit Box(text, icon, button);
}

void CatSession::SayOutcome(const RadioWorker::Outcome& outcome, const std::vector<int>& sides,
                            SaidIn where) {
    // A box runs its own event loop until the operator closes it: said from here, inside the
    // answer to a tick, it would keep that tick from ending and so the next from starting.
    for (const MessageRequest& message : outcome.Messages)
        Say(message.Text, message.Icon, message.Button, where);
    // Tuning goes on whatever a side failed with.
    for (size_t step = 0; step < outcome.StepFailures.size(); ++step) {
        const int side = step < sides.size() ? sides[step] : RadioLedger::NoSide;
        const std::exception_ptr& failure = outcome.StepFailures[step];
        if (!failure) {
            FLedger.Answered(side);
            continue;
        }
        const QString text = ReportText(failure);
        if (text.isEmpty())
            continue;
        // Entered before a box, whose message loop may bring the same failure again.
        if (FLedger.Failed(side, text))
            Say(text, MsgIcon::Error, OpenError(failure) ? MsgButton::Yes : MsgButton::Ok, where);
    }
}

void CatSession::SaySilent(const TuningEffects& effects) {
    if (effects.Heard)
        FLedger.Heard();
    if (effects.SilentRadio.isEmpty())
        return;
    // A side whose failure has been said (a reply it garbled, an uplink rigctld cannot reach)
    // reads as silent too: that is the same news. Said or not, the side is failing until it
    // answers.
    const int side = effects.SilentRadio == QLatin1String("uplink") ? RadioLedger::Uplink
                                                                    : RadioLedger::Downlink;
    if (FLedger.Silent(side))
        emit Notice(tr("The %1 radio does not answer. Check that it is switched on, "
                       "its cable and its CAT settings; Velmora keeps trying.")
                        .arg(effects.SilentRadio),
                    MsgIcon::Warning);
}

// --- What the engine answers ----------------------------------------------------------------

RadioWorker::Steps CatSession::CommandSteps(const std::vector<RadioCommand>& commands,
                                            std::vector<int>& sides) {
    RadioWorker::Steps steps;
    for (const RadioCommand& command : commands) {
        steps.push_back([command](TSatTransceiver& pair) { Send(pair, command); });
        sides.push_back(IsUplink(command) ? RadioLedger::Uplink : RadioLedger::Downlink);
    }
    return steps;
}

void CatSession::SendToRadios(const std::vector<RadioCommand>& commands) {
    if (commands.empty() || !FRadios)
        return;
    // One job for the lot: the frames go out back to back, in the engine's order; one that
    // fails does not hold back the others.
    std::vector<int> sides;
    RadioWorker::Steps steps = CommandSteps(commands, sides);
    NoteSent(commands, MonotonicMs());
    const uint64_t session = FNumber;
    FRadios->Post(std::move(steps),
                  [this, sides, commands, session](const RadioWorker::Outcome& outcome) {
                      if (session == FNumber)
                          ForgetFailed(commands, outcome);
                      SayOutcome(outcome, sides);
                  });
}

namespace {

// Where a frequency frame's side is kept in CatSession::FLastSent; -1 for other frames.
int SentIndex(const RadioCommand& command) {
    return command.What == RadioCommand::UplinkFreq     ? 0
           : command.What == RadioCommand::DownlinkFreq ? 1
                                                        : -1;
}

// A side is told its frequency again after this long, changed or not: a radio whose dial the
// operator moved by hand, or that missed a frame, is put right.
constexpr int64_t ResendMs = 1000;

} // namespace

void CatSession::NoteSent(const std::vector<RadioCommand>& commands, int64_t nowMs) {
    for (const RadioCommand& command : commands)
        if (const int index = SentIndex(command); index >= 0)
            FLastSent[index] = SentFreq{command.Freq, nowMs};
}

void CatSession::ForgetFailed(const std::vector<RadioCommand>& commands,
                              const RadioWorker::Outcome& outcome) {
    for (size_t step = 0; step < commands.size(); ++step) {
        const bool went = step < outcome.StepFailures.size() && !outcome.StepFailures[step];
        const int index = SentIndex(commands[step]);
        if (!went && index >= 0 && FLastSent[index] &&
            FLastSent[index]->Freq == commands[step].Freq)
            FLastSent[index].reset();
    }
}

void CatSession::LeaveOutRepeats(std::vector<RadioCommand>& commands, int64_t nowMs) const {
    commands.erase(std::remove_if(commands.begin(), commands.end(),
                                  [&](const RadioCommand& command) {
                                      const int index = SentIndex(command);
                                      if (index < 0 || !FLastSent[index])
                                          return false;
                                      const SentFreq& last = *FLastSent[index];
                                      return last.Freq == command.Freq &&
                                             nowMs - last.AtMs < ResendMs;
                                  }),
                   commands.end());
}

void CatSession::Render(const TuningEffects& effects) {
    emit Shown(effects);
    SendToRadios(effects.Commands);
    SaySilent(effects);
}

void CatSession::ApplyPlan() {
    if (FSource)
        Render(FEngine.ApplyPlan(FSource->Beacon(), FSource->Transponder()));
}

void CatSession::SetBeaconFreq(int64_t value) {
    Render(FEngine.SetBeaconFreq(value));
}

void CatSession::SetUpLinkFreq(int64_t value) {
    Render(FEngine.SetUpLinkFreq(value));
}

void CatSession::SetDownlinkFreq(int64_t value) {
    Render(FEngine.SetDownlinkFreq(value));
}

void CatSession::SetUplinkMode(const QString& value) {
    Render(FEngine.SetUplinkMode(value));
}

void CatSession::SetDownlinkMode(const QString& value) {
    Render(FEngine.SetDownlinkMode(value));
}

void CatSession::SetAdjust(int32_t value) {
    Render(FEngine.SetAdjust(value));
}

void CatSession::SetPlTone(double value) {
    Render(FEngine.SetPlTone(value));
}

void CatSession::SetActivateTone(double value) {
    Render(FEngine.SetActivateTone(value));
}

void CatSession::SetScaleFreq(int64_t value) {
    Render(FEngine.SetScaleFreq(value));
}

// --- CAT on and off -------------------------------------------------------------------------

void CatSession::NewSession() {
    ++FNumber;
    FTickInFlight = false;
    FTickPending.reset();
    // A new connection: what the radios were told before is not known to hold.
    FLastSent[0].reset();
    FLastSent[1].reset();
}

void CatSession::Engage(bool on) {
    FEngine.SetRunning(on);
    if (on)
        FLedger.Heard();
}

void CatSession::SetRunning(bool on) {
    Engage(on);
    if (on) {
        FClock->start();
        FFollow->start();
    } else {
        FClock->stop();
        FFollow->stop();
    }
    emit Switched(on);
}

bool CatSession::Restart() {
    NewSession();
    FLedger.Clear();
    if (!FRadios)
        return false;
    // Whatever an earlier connection left queued is of no use to this one.
    FRadios->DropQueued();
    return true;
}

// Opening a radio may take long (a serial port, a host to reach): it runs on the radio thread
// while the window goes on.
void CatSession::Open() {
    if (!FRadios)
        return;
    FRadiosOpen.clear();
    const uint64_t session = FNumber;
    ++FJobs;
    emit StateChanged(Running(), Busy());
    FPairOpened = true;
    // What was opened, as the radios themselves have it (a radio without a satellite mode
    // has none switched on).
    auto opened = std::make_shared<QString>();
    FRadios->Post(
        [opened](TSatTransceiver& pair) {
            pair.Open();
            const auto radio = [](const TSatTransceiverSub* holder, const TTransceiver* driver) {
                CatRadio named;
                named.Model = holder->Model;
                named.Port = driver->Port().isEmpty() ? holder->Port : driver->Port();
                named.SatelliteMode = driver->SatelliteMode() == TSatelliteMode::tsSatellite;
                return named;
            };
            std::optional<CatRadio> second;
            if (pair.SubTrcv())
                second = radio(pair.SubTransceiver(), pair.SubTrcv());
            *opened = CatRadios(radio(pair.MainTransceiver(), pair.MainTrcv()), second);
        },
        [this, session, opened](const RadioWorker::Outcome& outcome) {
            Opening(session, outcome, *opened);
        });
}

void CatSession::Opening(uint64_t session, const RadioWorker::Outcome& outcome,
                         const QString& radios) {
    --FJobs;
    const bool current = session == FNumber && FEngine.Running();
    // A port that cannot be opened abandons the open after its message: Running stays true
    // with the clock stopped, so the next click switches off and closes what did open.
    const bool opened = current && !outcome.Dropped && !outcome.Failure();
    if (opened) {
        FRadiosOpen = radios;
        // Put the radio the engine computes from where it last was, before the first reading.
        SendToRadios(FEngine.FrequenciesAtStart());
        SetRunning(true);
        SendToRadios(FEngine.ModesAndToneAtStart());
        BeginTick(Cycle::Full);
    }
    emit Opened(current, opened, radios);
    emit StateChanged(Running(), Busy());
    // The open's own boxes (a port that cannot be opened, an address the radio cannot take)
    // come once tuning has started: ticks go on behind them. Their message loop may see the
    // tracking link change or lose the satellite: CAT is then off, and stays so.
    SayOutcome(outcome, {}, SaidIn::Boxes);
}

void CatSession::Stop() {
    NewSession();
    // Never leave a transmitter keyed behind a closed connection: end a burst first.
    const bool bursting = FActivationTimer->isActive();
    FActivationTimer->stop();
    if (FActivate || bursting)
        SetActivate(false);
    SetRunning(false);
    // Nothing to close: no open since the last close.
    if (!FRadios || !FPairOpened)
        return;
    FPairOpened = false;
    // What has not started is dropped: the exchange in progress ends, then the closing frames
    // go out, each bounded by its time-out.
    FRadios->DropQueued();
    RadioWorker::Steps steps;
    if (bursting)
        steps.push_back([](TSatTransceiver& pair) {
            if (pair.Active())
                pair.SetPtt(ttPttOff);
        });
    // A radio that cannot be told to unkey (its cable pulled) is closed all the same.
    steps.push_back([](TSatTransceiver& pair) { pair.Close(); });
    ++FJobs;
    emit StateChanged(Running(), Busy());
    FRadios->Post(std::move(steps),
                  [this](const RadioWorker::Outcome& outcome) { Closed(outcome); });
}

void CatSession::Closed(const RadioWorker::Outcome& outcome) {
    --FJobs;
    emit StateChanged(Running(), Busy());
    // A radio the operator has been told is silent cannot be told to leave satellite mode
    // either: that is the same news, not a second box (the ledger knows the side failing). CAT
    // is off: a box holds up no tuning.
    SayOutcome(outcome, {}, SaidIn::Boxes);
}

void CatSession::Abandon() {
    NewSession();
    SetRunning(false);
}

void CatSession::Resume() {
    SetRunning(true);
    BeginTick(Cycle::Full);
}

void CatSession::Release() {
    if (!FRadios)
        return;
    // A radio that fails to close still lets the pair go; the worker waits for the exchange
    // in progress and ends its thread.
    const auto release = qScopeGuard([this] {
        delete FRadios;
        FRadios = nullptr;
    });
    // Closing a pair that is not open sends nothing.
    Stop();
    while (FJobs > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void CatSession::Drain() {
    if (FRadios)
        FRadios->Drain();
}

void CatSession::WaitForRadios() {
    if (!FRadios)
        return;
    // What the queued exchanges answered is handled now, not at the next turn of the loop;
    // an answer may queue the next exchange of its tick.
    do {
        FRadios->Drain();
        QCoreApplication::sendPostedEvents(FRadios, QEvent::MetaCall);
    } while (FRadios->Busy());
}

void CatSession::RunNow(const std::function<void(TSatTransceiver&)>& job) {
    if (!FRadios)
        return;
    const RadioWorker::Outcome outcome = FRadios->Run(job);
    // What the radios say while tuning goes on (one that answers again) holds nothing up.
    for (const MessageRequest& message : outcome.Messages)
        Say(message.Text, message.Icon, message.Button,
            FEngine.Running() ? SaidIn::NoticeLine : SaidIn::Boxes);
    if (const std::exception_ptr failure = outcome.Failure())
        std::rethrow_exception(failure);
}

// --- Activate -------------------------------------------------------------------------------
//
// Some satellites relay only after hearing an activation tone: the uplink transmitter is keyed
// with that tone for 2.2 seconds, then unkeyed and the PL tone restored.

void CatSession::SetActivate(bool on) {
    FActivate = on;
    emit ActivateChanged(on);
}

void CatSession::Activate() {
    SetActivate(!FActivate);
    if (!FActivate)
        return;
    // Without an open connection there is no radio to key: the switch does not latch.
    if (FRadios)
        FRadios->Drain();
    if (!FRadios || !Pair()->Active()) {
        SetActivate(false);
        return;
    }
    const double tone = FEngine.ActivateTone();
    const RadioWorker::Outcome keyed = FRadios->Run([tone](TSatTransceiver& pair) {
        pair.SetUplinkTone(tone);
        if (tone != 0)
            pair.SetPtt(ttPttOn);
    });
    // Said on the notice line while tuning goes on; a burst that could not start is abandoned.
    SayOutcome(keyed, {RadioLedger::Uplink});
    if (keyed.Failure())
        throw SilentAbort();
    if (tone != 0)
        FActivationTimer->start();
    // Others may read that the transmitter is keyed.
    emit Shown(TuningEffects());
}

void CatSession::EndActivation() {
    FActivationTimer->stop();
    Activate();
    try {
        RunNow([](TSatTransceiver& pair) {
            if (pair.Active())
                pair.SetPtt(ttPttOff);
        });
    } catch (const SilentAbort&) {
        throw;
    } catch (...) {
        // The radio went away with the transmitter keyed: as CAT off during a burst does, stop
        // the clock and close the pair, and say so once (the close will fail alike).
        RadioWorker::Outcome unkey;
        unkey.StepFailures.push_back(std::current_exception());
        SetActivate(false);
        Stop();
        // CAT is off now: a box holds up no tuning, and the operator must act.
        SayOutcome(unkey, {}, SaidIn::Boxes);
        return;
    }
    SetPlTone(FEngine.PlTone());
}

// --- The tick -------------------------------------------------------------------------------
//
// The one place that decides when a tick's exchanges go out: Tick() starts one now or marks
// it pending behind the one in flight, and EndTick() starts the pending one.

void CatSession::Tick() {
    BeginTick(Cycle::Full);
}

void CatSession::Follow() {
    BeginTick(Cycle::Follow);
}

void CatSession::DialTurned(bool uplink, qint64 freq) {
    // Only the dial the engine computes from: the followed one is set, not read.
    const bool tuned = uplink ? FEngine.ReadsUplink() && !FEngine.ReadsDownlink()
                              : FEngine.ReadsDownlink() && !FEngine.ReadsUplink();
    if (!tuned || freq == 0)
        return;
    RadioReading told;
    (uplink ? told.Uplink : told.Downlink) = freq;
    BeginTick(Cycle::Follow, told);
}

void CatSession::BeginTick(Cycle cycle, const RadioReading& told) {
    if (!FEngine.Running() || !FRadios || !FSource)
        return;
    if (FTickInFlight) {
        // Read afresh when the one in flight ends: a dial told meanwhile is read then.
        FTickPending = FTickPending == Cycle::Full ? Cycle::Full : cycle;
        return;
    }
    FTickInFlight = true;
    const uint64_t session = FNumber;
    FEngine.AddRangeRate(FSource->RangeRate(), FSource->RangeRateTime());
    // What the radio told by itself is as exact as a reading, and newer.
    if ((told.Uplink || told.Downlink) && FEngine.ReadsUplink() == bool(told.Uplink) &&
        FEngine.ReadsDownlink() == bool(told.Downlink)) {
        FinishTick(session, told, cycle);
        return;
    }

    auto reading = std::make_shared<RadioReading>();
    RadioWorker::Steps steps;
    std::vector<int> sides;
    // One read of a side's dial; the mode read with it is not used.
    const auto read = [&](bool uplink) {
        steps.push_back([reading, uplink](TSatTransceiver& pair) {
            int64_t freq = 0;
            QString mode;
            uplink ? pair.GetUpLinkInfo(freq, mode) : pair.GetDownLinkInfo(freq, mode);
            (uplink ? reading->Uplink : reading->Downlink) = freq;
        });
        sides.push_back(uplink ? RadioLedger::Uplink : RadioLedger::Downlink);
    };
    if (FEngine.ReadsUplink())
        read(true);
    if (FEngine.ReadsDownlink())
        read(false);
    if (steps.empty()) {
        FinishTick(session, RadioReading(), cycle);
        return;
    }
    FRadios->Post(std::move(steps),
                  [this, reading, session, sides, cycle](const RadioWorker::Outcome& outcome) {
                      // An answer to a connection that has since been closed or reopened is
                      // late.
                      if (session != FNumber)
                          return;
                      SayOutcome(outcome, SidesAnswered(sides, outcome, *reading));
                      FinishTick(session, *reading, cycle);
                  });
}

std::vector<int> CatSession::SidesAnswered(const std::vector<int>& sides,
                                           const RadioWorker::Outcome& outcome,
                                           const RadioReading& reading) {
    // What its side failed with stays said; a read that raised is that side's failure.
    std::vector<int> answered = sides;
    for (size_t step = 0; step < answered.size(); ++step) {
        int& side = answered[step];
        const bool raised = step < outcome.StepFailures.size() && outcome.StepFailures[step];
        if (!raised &&
            (side == RadioLedger::Uplink ? reading.Uplink : reading.Downlink) == int64_t(0))
            side = RadioLedger::NoSide;
    }
    return answered;
}

void CatSession::FinishTick(uint64_t session, const RadioReading& reading, Cycle cycle) {
    // A box shown on the way here runs the message loop, in which CAT may have gone off.
    if (session != FNumber)
        return;
    // The frames reach the radio about as long after the arithmetic as they did last time.
    const int64_t computedMs = MonotonicMs();
    TuningEffects effects = FEngine.Tick(reading, computedMs + FSendDelayMs);
    if (FEngine.Running() && FEngine.HasPlan())
        FDopplerNumber = session;
    if (cycle == Cycle::Follow)
        LeaveOutRepeats(effects.Commands, computedMs);
    emit Shown(effects);
    emit Ticked();
    const bool sending = !effects.Commands.empty() && FRadios;
    if (sending) {
        std::vector<int> sides;
        RadioWorker::Steps steps = CommandSteps(effects.Commands, sides);
        NoteSent(effects.Commands, computedMs);
        // When the frames were out: the look-ahead of the next tick aims at that, not at the
        // end of what follows them.
        auto framesOutMs = std::make_shared<int64_t>(0);
        // The followed side set, the tuned one is attended again, so that a radio that tells
        // of its turned dial by itself tells of the operator's.
        if (cycle == Cycle::Follow && FEngine.ReadsUplink() != FEngine.ReadsDownlink()) {
            const bool uplink = FEngine.ReadsUplink();
            steps.push_back([framesOutMs](TSatTransceiver&) { *framesOutMs = MonotonicMs(); });
            sides.push_back(RadioLedger::NoSide);
            steps.push_back([uplink](TSatTransceiver& pair) {
                uplink ? pair.AttendUplink() : pair.AttendDownlink();
            });
            sides.push_back(uplink ? RadioLedger::Uplink : RadioLedger::Downlink);
        }
        FRadios->Post(std::move(steps),
                      [this, session, computedMs, sides, framesOutMs,
                       commands = effects.Commands](const RadioWorker::Outcome& outcome) {
                          if (session != FNumber)
                              return;
                          // Measured when they did arrive, for the next tick.
                          const int64_t outMs = *framesOutMs ? *framesOutMs : outcome.FinishedMs;
                          FSendDelayMs = std::max<int64_t>(0, outMs - computedMs);
                          ForgetFailed(commands, outcome);
                          SayOutcome(outcome, sides);
                          EndTick(session);
                      });
    }
    SaySilent(effects);
    if (!sending)
        EndTick(session);
}

void CatSession::EndTick(uint64_t session) {
    if (session != FNumber)
        return;
    FTickInFlight = false;
    if (FTickPending) {
        const Cycle pending = *FTickPending;
        FTickPending.reset();
        BeginTick(pending);
    }
}
