// The Doppler tuning engine's glue in TMain: the write accessors and the clock tick feed
// TuningEngine; what it answers is shown here and queued with the radio worker, so that no
// exchange with a radio runs on the window's thread.

#include "uMain.h"
#include "ui_uMain.h"

#include "Calsat32.h"
#include "Guarded.h"
#include "MessageService.h"
#include "MonotonicClock.h"
#include "RadioWorker.h"
#include "RegionalSettings.h"
#include "SatTransceiver.h"

#include <QTimer>
#include <algorithm>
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

// A radio that has gone, or answers garbage, fails at every tick: the clock stops with the first
// failure, so the operator is told once; CAT Off then closes what is open.
void ReportStoppingClock(QTimer* clock, const RadioWorker::Outcome& outcome) {
    if (outcome.Failure)
        clock->stop();
    outcome.Report();
}

} // namespace

void TMain::SendToRadios(const std::vector<RadioCommand>& commands, bool wait) {
    if (commands.empty() || !Radios)
        return;
    // One job for the lot: the frames go out back to back, in the engine's order, and a
    // failure stops the rest as it stops the step that asked for them.
    auto job = [commands](TSatTransceiver& pair) {
        for (const RadioCommand& command : commands)
            Send(pair, command);
    };
    if (wait) {
        ReportStoppingClock(tmrClock, Radios->Run(job));
        return;
    }
    Radios->Post(job, [this](const RadioWorker::Outcome& outcome) {
        ReportStoppingClock(tmrClock, outcome);
    });
}

void TMain::Render(const TuningEffects& effects, bool wait) {
    if (effects.Freq1)
        ui->edtFreq1->setText(FormatFreq(*effects.Freq1));
    if (effects.Freq2)
        ui->edtFreq2->setText(FormatFreq(*effects.Freq2));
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
    SendToRadios(effects.Commands, wait);
    if (!effects.SilentRadio.isEmpty())
        ShowMessage(QStringLiteral("The %1 radio does not answer. Check that it is switched on, "
                                   "its cable and its CAT settings; Velmora keeps trying.")
                        .arg(effects.SilentRadio),
                    MsgIcon::Warning, MsgButton::Ok);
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

int32_t TMain::CalcDoppler(uint32_t f) const {
    return Engine.CalcDoppler(f);
}

// --- The tick -------------------------------------------------------------------------------
//
// The radio the operator tunes is read on the radio thread; the arithmetic runs here when the
// reading comes back, and the frames it asks for are queued behind. A tick still waiting for
// a radio holds back the next one: ticks never overlap.

void TMain::ClockTick() {
    BeginTick(true);
}

void TMain::tmrClockTimer() {
    BeginTick(false);
}

void TMain::BeginTick(bool wait) {
    if (!Engine.Running() || !Radios || !Calsat32)
        return;
    if (bTickInProgress) {
        bTickPending = true;
        return;
    }
    Engine.AddRangeRate(Calsat32->RangeRate(), Calsat32->RangeRateTime());

    const bool readUplink = Engine.ReadsUplink();
    const bool readDownlink = Engine.ReadsDownlink();
    if (!readUplink && !readDownlink) {
        FinishTick(RadioReading());
        if (wait)
            WaitForRadios();
        return;
    }

    auto reading = std::make_shared<RadioReading>();
    auto read = [reading, readUplink, readDownlink](TSatTransceiver& pair) {
        QString mode; // not used
        if (readUplink) {
            uint32_t freq = 0;
            pair.GetUpLinkInfo(freq, mode);
            reading->Uplink = freq;
        }
        if (readDownlink) {
            uint32_t freq = 0;
            pair.GetDownLinkInfo(freq, mode);
            reading->Downlink = freq;
        }
    };

    if (wait) {
        ReportStoppingClock(tmrClock, Radios->Run(read));
        FinishTick(*reading);
        WaitForRadios();
        return;
    }

    bTickInProgress = true;
    const uint64_t session = FCatSession;
    Radios->Post(read, [this, reading, session](const RadioWorker::Outcome& outcome) {
        // An answer to a connection that has since been closed or reopened is late.
        if (session != FCatSession)
            return;
        bTickInProgress = false;
        const bool pending = bTickPending;
        bTickPending = false;
        // The next tick is due however this one ends.
        if (pending)
            QTimer::singleShot(0, this, [this] { Guarded([this] { BeginTick(false); }); });
        ReportStoppingClock(tmrClock, outcome);
        FinishTick(*reading);
    });
}

void TMain::FinishTick(const RadioReading& reading) {
    // The frames reach the radio about as long after the arithmetic as they did last time.
    const int64_t computedMs = MonotonicMs();
    const TuningEffects effects = Engine.Tick(reading, computedMs + FSendDelayMs);
    Render(effects);
    if (effects.Commands.empty() || !Radios)
        return;
    // Measure when they did arrive, for the next tick.
    Radios->Post([](TSatTransceiver&) {},
                 [this, computedMs](const RadioWorker::Outcome& outcome) {
                     FSendDelayMs = std::max<int64_t>(0, outcome.FinishedMs - computedMs);
                 });
}
