// The Doppler tuning engine's glue in TMain: the write accessors and the clock tick feed
// TuningEngine; what it answers is shown here and queued with the radio worker, so that no
// exchange with a radio runs on the window's thread.

#include "uMain.h"
#include "ui_uMain.h"

#include "Calsat32.h"
#include "Errors.h"
#include "Guarded.h"
#include "MessageService.h"
#include "MonotonicClock.h"
#include "RadioWorker.h"
#include "RegionalSettings.h"
#include "SatTransceiver.h"

#include <QTimer>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The CTCSS tone as the display shows it: one decimal, no leading zero ("##.0": 67.0, 88.5).
QString ToneText(double tone) {
    QString text = QString::number(tone, 'f', 1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), RegionalSettings::Current().DecimalSeparator);
    return text;
}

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

} // namespace

// --- Rendering ------------------------------------------------------------------------------

QString TMain::ShownFreq(int64_t value) const {
    // Before any satellite there is no frequency to show.
    return Engine.HasPlan() ? FormatFreq(value) : QString();
}

namespace {

bool IsUplink(const RadioCommand& command) {
    return command.What == RadioCommand::UplinkFreq || command.What == RadioCommand::UplinkMode ||
           command.What == RadioCommand::UplinkTone;
}

} // namespace

void TMain::ShowRadioOutcome(const RadioWorker::Outcome& outcome, const std::vector<int>& sides,
                             SaidIn where) {
    // A box runs its own event loop until the operator closes it: shown from here, inside the
    // answer to a tick, it would keep that tick from ending and so the next from starting.
    const auto say = [this, where](const QString& text, MsgIcon icon, MsgButton button) {
        if (where == SaidIn::NoticeLine)
            SayNotice(text, icon);
        else if (icon == MsgIcon::Error && button == MsgButton::Ok)
            ReportError(text);
        else
            ShowMessage(text, icon, button);
    };
    for (const MessageRequest& message : outcome.Messages)
        say(message.Text, message.Icon, message.Button);
    // A radio that has gone or babbles, or a notice a driver gives (a tone the radio lacks, an
    // uplink rigctld cannot reach), would otherwise come back at every tick: the first failure
    // of a side is said, and nothing more of that side until it goes through an exchange
    // again; a failure already said is not said for the other side either. Tuning goes on.
    for (size_t step = 0; step < outcome.StepFailures.size(); ++step) {
        const int side = step < sides.size() ? sides[step] : NoSide;
        const std::exception_ptr& failure = outcome.StepFailures[step];
        if (!failure) {
            if (side == NoSide)
                continue;
            FFailingSides &= ~side;
            for (auto said = FReportedFailures.begin(); said != FReportedFailures.end();) {
                said.value() &= ~side;
                said = said.value() == NoSide ? FReportedFailures.erase(said) : std::next(said);
            }
            continue;
        }
        const QString text = ReportText(failure);
        if (text.isEmpty())
            continue;
        // A failure of no side in particular (closing the pair) is news only while both
        // sides answer.
        const bool news = !FReportedFailures.contains(text) &&
                          (side == NoSide ? FFailingSides == NoSide : !(FFailingSides & side));
        FFailingSides |= side;
        FReportedFailures[text] |= side == NoSide ? (UplinkSide | DownlinkSide) : side;
        // Entered before a box, whose message loop may bring the same failure again.
        if (news)
            say(text, MsgIcon::Error, MsgButton::Ok);
    }
}

RadioWorker::Steps TMain::CommandSteps(const std::vector<RadioCommand>& commands,
                                       std::vector<int>& sides) {
    RadioWorker::Steps steps;
    for (const RadioCommand& command : commands) {
        steps.push_back([command](TSatTransceiver& pair) { Send(pair, command); });
        sides.push_back(IsUplink(command) ? UplinkSide : DownlinkSide);
    }
    return steps;
}

void TMain::SendToRadios(const std::vector<RadioCommand>& commands) {
    if (commands.empty() || !Radios)
        return;
    // One job for the lot: the frames go out back to back, in the engine's order; one that
    // fails does not hold back the others.
    std::vector<int> sides;
    RadioWorker::Steps steps = CommandSteps(commands, sides);
    Radios->Post(std::move(steps), [this, sides](const RadioWorker::Outcome& outcome) {
        ShowRadioOutcome(outcome, sides);
    });
}

namespace {

// The boxes show the satellite's frequencies; where a converter stands between, the tooltip
// gives what the radio's own dial reads.
QString RadioDialTip(const TSatTransceiver* pair, bool uplink, int64_t satelliteHz) {
    if (!pair || pair->Converter(uplink).None())
        return QString();
    const FrequencyConverter& converter = pair->Converter(uplink);
    return TMain::tr("On the radio: %1 Hz (%2 converter, %3)")
        .arg(FormatFreq(converter.RadioOf(satelliteHz)),
             uplink ? QStringLiteral("transmit") : QStringLiteral("receive"), converter.Text());
}

} // namespace

void TMain::ShowFields(const TuningEffects& effects) {
    // In the downlink stage the first box is the downlink's; in the others the second.
    const bool firstIsUplink =
        Engine.Stage() != TStage::tsDownlink && Engine.Stage() != TStage::tsBeacon;
    if (effects.Freq1) {
        ui->edtFreq1->setText(FormatFreq(*effects.Freq1));
        ui->edtFreq1->setToolTip(RadioDialTip(Transceivers(), firstIsUplink, *effects.Freq1));
    }
    if (effects.Freq2) {
        ui->edtFreq2->setText(FormatFreq(*effects.Freq2));
        ui->edtFreq2->setToolTip(
            RadioDialTip(Transceivers(), Engine.Stage() == TStage::tsDownlink, *effects.Freq2));
    }
    if (effects.Adjust)
        ui->edtAdjust->setText(FormatFreq(*effects.Adjust));
    if (effects.ScalePosition)
        ui->barScale->setValue(*effects.ScalePosition);
    if (effects.PlTone) {
        const bool hasTone = *effects.PlTone != 0;
        ui->lblPlTone->setVisible(hasTone);
        ui->edtPlTone->setVisible(hasTone);
        if (hasTone)
            ui->edtPlTone->setText(ToneText(*effects.PlTone));
    }
    if (effects.ActivateTone)
        ui->btnActivate->setVisible(*effects.ActivateTone != 0);
}

void TMain::ShowNotice(const TuningEffects& effects) {
    if (effects.SilentRadio.isEmpty())
        return;
    // A side whose failure has been said (a reply it garbled, an uplink rigctld cannot reach)
    // reads as silent too: that is the same news. Said or not, the side is failing until it
    // answers.
    const int side = effects.SilentRadio == QLatin1String("uplink") ? UplinkSide : DownlinkSide;
    const bool news = !(FFailingSides & side);
    FFailingSides |= side;
    if (news)
        SayNotice(tr("The %1 radio does not answer. Check that it is switched on, "
                                 "its cable and its CAT settings; Velmora keeps trying.")
                      .arg(effects.SilentRadio),
                  MsgIcon::Warning);
}

void TMain::Render(const TuningEffects& effects) {
    ShowFields(effects);
    SendToRadios(effects.Commands);
    ShowNotice(effects);
    ShareState();
}

// --- Write accessors ------------------------------------------------------------------------

void TMain::SetBeaconFreq(int64_t Value) {
    Render(Engine.SetBeaconFreq(Value));
}

void TMain::SetBeaconMode(const QString& Value) {
    Engine.SetBeaconMode(Value);
}

void TMain::SetDownlinkFreq(int64_t Value) {
    Render(Engine.SetDownlinkFreq(Value));
}

void TMain::SetUpLinkFreq(int64_t Value) {
    Render(Engine.SetUpLinkFreq(Value));
}

void TMain::SetUplinkMode(const QString& Value) {
    Render(Engine.SetUplinkMode(Value));
}

void TMain::SetDownlinkMode(const QString& Value) {
    Render(Engine.SetDownlinkMode(Value));
}

void TMain::SetAdjust(int32_t Value) {
    Render(Engine.SetAdjust(Value));
}

void TMain::SetPlTone(double Value) {
    Render(Engine.SetPlTone(Value));
}

void TMain::SetActivateTone(double Value) {
    Render(Engine.SetActivateTone(Value));
}

void TMain::SetScaleFreq(int64_t Value) {
    Render(Engine.SetScaleFreq(Value));
}

void TMain::SetScaleRange(int64_t edge1, int64_t edge2) {
    ui->barScale->setMinimum(0);
    ui->barScale->setMaximum(50);
    ui->barScale->setTickInterval(5);
    Engine.SetScaleRange(edge1, edge2);
}

int32_t TMain::CalcDoppler(int64_t f) const {
    return Engine.CalcDoppler(f);
}

// --- The tick -------------------------------------------------------------------------------
//
// The radio the operator tunes is read on the radio thread; the arithmetic runs here when the
// reading comes back, and the frames it asks for are queued behind. A tick is in flight from
// its reading until its frames are out, whether or not it reads a radio: the clock's ticks
// meanwhile become one, run when it ends with the range rate and reading of that moment. So
// a radio that waits out its time-outs holds at most one tick's frames in the queue.

void TMain::ClockTick() {
    WaitForRadios();
    BeginTick();
    WaitForRadios();
}

void TMain::tmrClockTimer() {
    BeginTick();
}

void TMain::BeginTick() {
    if (!Engine.Running() || !Radios || !Calsat32)
        return;
    if (bTickInProgress) {
        bTickPending = true;
        return;
    }
    bTickInProgress = true;
    const uint64_t session = FCatSession;
    Engine.AddRangeRate(Calsat32->RangeRate(), Calsat32->RangeRateTime());

    auto reading = std::make_shared<RadioReading>();
    RadioWorker::Steps steps;
    std::vector<int> sides;
    if (Engine.ReadsUplink()) {
        steps.push_back([reading](TSatTransceiver& pair) {
            int64_t freq = 0;
            QString mode; // not used
            pair.GetUpLinkInfo(freq, mode);
            reading->Uplink = freq;
        });
        sides.push_back(UplinkSide);
    }
    if (Engine.ReadsDownlink()) {
        steps.push_back([reading](TSatTransceiver& pair) {
            int64_t freq = 0;
            QString mode;
            pair.GetDownLinkInfo(freq, mode);
            reading->Downlink = freq;
        });
        sides.push_back(DownlinkSide);
    }
    if (steps.empty()) {
        FinishTick(session, RadioReading());
        return;
    }
    Radios->Post(std::move(steps), [this, reading, session,
                                    sides](const RadioWorker::Outcome& outcome) {
        // An answer to a connection that has since been closed or reopened is late.
        if (session != FCatSession)
            return;
        // A read that got no answer (0 Hz) and raised nothing has not answered either:
        // what its side failed with stays said. One that raised is that side's failure.
        std::vector<int> answered = sides;
        for (size_t step = 0; step < answered.size(); ++step) {
            int& side = answered[step];
            const bool raised = step < outcome.StepFailures.size() && outcome.StepFailures[step];
            if (!raised && (side == UplinkSide ? reading->Uplink : reading->Downlink) == int64_t(0))
                side = NoSide;
        }
        ShowRadioOutcome(outcome, answered);
        FinishTick(session, *reading);
    });
}

void TMain::FinishTick(uint64_t session, const RadioReading& reading) {
    // A box shown on the way here runs the message loop, in which CAT may have gone off.
    if (session != FCatSession)
        return;
    // The frames reach the radio about as long after the arithmetic as they did last time.
    const int64_t computedMs = MonotonicMs();
    const TuningEffects effects = Engine.Tick(reading, computedMs + FSendDelayMs);
    if (Engine.Running() && Engine.HasPlan())
        FDopplerSession = session;
    ShowFields(effects);
    ShareState();
    ShowStatus();
    const bool sending = !effects.Commands.empty() && Radios;
    if (sending) {
        std::vector<int> sides;
        RadioWorker::Steps steps = CommandSteps(effects.Commands, sides);
        Radios->Post(std::move(steps),
                     [this, session, computedMs, sides](const RadioWorker::Outcome& outcome) {
                         if (session != FCatSession)
                             return;
                         // Measured when they did arrive, for the next tick.
                         FSendDelayMs = std::max<int64_t>(0, outcome.FinishedMs - computedMs);
                         ShowRadioOutcome(outcome, sides);
                         EndTick(session);
                     });
    }
    ShowNotice(effects);
    if (!sending)
        EndTick(session);
}

void TMain::EndTick(uint64_t session) {
    if (session != FCatSession)
        return;
    bTickInProgress = false;
    if (bTickPending) {
        bTickPending = false;
        BeginTick();
    }
}
