// Transceiver connection control of TMain: the CAT switch, the transceivers' settings, the
// pair's life, and the Activate switch with its activation-tone burst.

#include "uMain.h"
#include "ui_uMain.h"

#include "Errors.h"
#include "MessageService.h"
#include "RadioWorker.h"
#include "SatTransceiver.h"
#include "XMLInifile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <exception>

// --- The CAT switch -------------------------------------------------------------------------

void TMain::SetRunning(bool Value) {
    Engine.SetRunning(Value);
    // The invisible partner in the exclusive group is how the switch is released.
    if (Value) {
        ui->btnCatOn->setChecked(true);
        tmrClock->start();
    } else {
        ui->btnCatOff->setChecked(true);
        tmrClock->stop();
    }
    ShareState();
}

void TMain::btnCatOnClick() {
    // Each click flips the switch from what the program believes, whatever the button did.
    if (Engine.Running())
        ui->btnCatOff->setChecked(true);
    else
        ui->btnCatOn->setChecked(true);
    Engine.SetRunning(ui->btnCatOn->isChecked());
    if (Engine.Running())
        StartCat();
    else
        StopCat();
}

// Opening a radio may take long (a serial port, a host to reach): it runs on the radio thread
// while the window goes on, and the CAT switch waits for it.
void TMain::StartCat() {
    ++FCatSession;
    bTickInProgress = false;
    bTickPending = false;
    FReportedFailures.clear();
    FFailingSides = NoSide;
    if (!Radios)
        return;
    // Whatever an earlier connection left queued is of no use to this one.
    Radios->DropQueued();
    ReadTransceivers();
    const uint64_t session = FCatSession;
    ++FCatJobs;
    UpdateCatButton();
    bPairOpened = true;
    Radios->Post(
        [](TSatTransceiver& pair) { pair.Open(); },
        [this, session](const RadioWorker::Outcome& outcome) { CatOpened(session, outcome); });
    // Values nothing publishes any more are said as CAT goes on.
    ShowTrackingAge();
}

void TMain::CatOpened(uint64_t session, const RadioWorker::Outcome& outcome) {
    --FCatJobs;
    UpdateCatButton();
    // A port that cannot be opened is reported by the transceiver itself, which then abandons
    // the open (SilentAbort): Running stays true with the clock stopped, so the next click
    // switches off and closes what did open.
    if (session == FCatSession && Engine.Running() && !outcome.Dropped && !outcome.Failure()) {
        // Put the radio the engine computes from where it last was, before the first reading.
        SendToRadios(Engine.FrequenciesAtStart());
        SetRunning(true);
        SendToRadios(Engine.ModesAndToneAtStart());
        BeginTick();
    }
    // The open's own boxes (a port that cannot be opened, an address the radio cannot take)
    // come once tuning has started: ticks go on behind them. Their message loop may see the
    // tracking link change or lose the satellite: CAT is then off, and stays so.
    ShowRadioOutcome(outcome, {}, SaidIn::Boxes);
}

void TMain::StopCat() {
    // Whatever a radio still answers to this connection comes too late.
    ++FCatSession;
    bTickInProgress = false;
    bTickPending = false;
    // Never leave a transmitter keyed behind a closed connection: end a burst first.
    const bool bursting = tmrActivate->isActive();
    tmrActivate->stop();
    if (bActivate || bursting) {
        bActivate = false;
        ui->btnActivateOff->setChecked(true);
    }
    SetRunning(false);
    // Nothing to close: no open since the last close.
    if (!Radios || !bPairOpened)
        return;
    bPairOpened = false;
    // What has not started is dropped: the exchange in progress ends, then the closing frames
    // go out, each bounded by its time-out. The window goes on meanwhile; the CAT switch waits.
    Radios->DropQueued();
    RadioWorker::Steps steps;
    if (bursting)
        steps.push_back([](TSatTransceiver& pair) {
            if (pair.Active())
                pair.SetPtt(ttPttOff);
        });
    // A radio that cannot be told to unkey (its cable pulled) is closed all the same.
    steps.push_back([](TSatTransceiver& pair) { pair.Close(); });
    ++FCatJobs;
    UpdateCatButton();
    Radios->Post(std::move(steps),
                 [this](const RadioWorker::Outcome& outcome) { CatClosed(outcome); });
}

void TMain::CatClosed(const RadioWorker::Outcome& outcome) {
    --FCatJobs;
    UpdateCatButton();
    // A radio the operator has been told is silent cannot be told to leave satellite mode
    // either: that is the same news, not a second box. A failure already said is not said
    // again.
    // CAT is off: a box holds up no tuning.
    if (Engine.RadioSilent()) {
        RadioWorker::Outcome messagesOnly;
        messagesOnly.Messages = outcome.Messages;
        ShowRadioOutcome(messagesOnly, {}, SaidIn::Boxes);
        return;
    }
    ShowRadioOutcome(outcome, {}, SaidIn::Boxes);
}

void TMain::SetCatAllowed(bool allowed) {
    bCatAllowed = allowed;
    UpdateCatButton();
}

void TMain::UpdateCatButton() {
    ui->btnCatOn->setEnabled(bCatAllowed && FCatJobs == 0);
}

void TMain::WaitWhileCatBusy() {
    while (FCatJobs > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TMain::RunOnRadios(const std::function<void(TSatTransceiver&)>& job) {
    if (!Radios)
        return;
    const RadioWorker::Outcome outcome = Radios->Run(job);
    // What the radios say while tuning goes on (one that answers again) holds nothing up.
    for (const MessageRequest& message : outcome.Messages)
        if (Engine.Running())
            SayNotice(message.Text, message.Icon);
        else
            ShowMessage(message.Text, message.Icon, message.Button);
    if (const std::exception_ptr failure = outcome.Failure())
        std::rethrow_exception(failure);
}

TSatTransceiver* TMain::Transceivers() const {
    return Radios ? Radios->Pair() : nullptr;
}

void TMain::WaitForRadios() {
    if (!Radios)
        return;
    // What the queued exchanges answered is handled now, not at the next turn of the loop;
    // an answer may queue the next exchange of its tick.
    do {
        Radios->Drain();
        QCoreApplication::sendPostedEvents(Radios, QEvent::MetaCall);
    } while (Radios->Busy());
}

// --- Transceiver settings -------------------------------------------------------------------

void TMain::ReadTransceivers() {
    if (!Radios)
        return;
    // The holders are read by the radio thread at every exchange: none may be under way.
    Radios->Drain();
    ReadTransceiver(Transceivers()->MainTransceiver(), QStringLiteral("1"));
    ReadTransceiver(Transceivers()->SubTransceiver(), QStringLiteral("2"));
    ReadLookAhead();
}

void TMain::ReadLookAhead() {
    TXMLIniFile ini(XmlIniFile);
    // Reading must not add the section; without it the default holds.
    if (ini.OpenNode(QStringLiteral("/Options"), false))
        Engine.SetLookAhead(ini.ReadBool(QStringLiteral("LookAhead"), true));
    else
        Engine.SetLookAhead(true);
}

void TMain::ReadTransceiver(TSatTransceiverSub* Holder, const QString& Number) {
    TXMLIniFile ini(XmlIniFile);
    // A transceiver never set up keeps what the holder had; reading must not add a section.
    if (!ini.OpenNode(QStringLiteral("/Transceiver/Transceiver") + Number + QLatin1Char('/'),
                      false))
        return;
    const QString none;
    Holder->Model = ini.ReadString(QStringLiteral("Model"), none);
    Holder->Enable = ini.ReadBool(QStringLiteral("Enable"), false);
    Holder->Port = ini.ReadString(QStringLiteral("Port"), none);
    Holder->Address = ini.ReadString(QStringLiteral("Address"), none);
    Holder->BaudRate = ini.ReadString(QStringLiteral("BaudRate"), none);
    Holder->DataBit = ini.ReadString(QStringLiteral("DataSize"), none);
    Holder->StopBit = ini.ReadString(QStringLiteral("StopBit"), none);
    Holder->Parity = ini.ReadString(QStringLiteral("Parity"), none);
    Holder->FlowControl = ini.ReadString(QStringLiteral("FlowControl"), none);
}

// --- The pair's life ------------------------------------------------------------------------

void TMain::CreateTransceivers() {
    Radios = new RadioWorker(this);
}

void TMain::ReleaseTransceivers() {
    if (!Radios)
        return;
    // A radio that fails to close still lets the pair go; the worker waits for the exchange
    // in progress and ends its thread.
    const auto release = qScopeGuard([this] {
        delete Radios;
        Radios = nullptr;
    });
    // Closing a pair that is not open sends nothing. The window answers while the closing
    // frames go out.
    StopCat();
    WaitWhileCatBusy();
}

// --- The Activate switch --------------------------------------------------------------------
//
// Some satellites relay only after hearing an activation tone: one click keys the uplink
// transmitter with that tone for 2.2 seconds, then unkeys it and restores the PL tone.

void TMain::btnActivateClick() {
    if (bActivate)
        ui->btnActivateOff->setChecked(true);
    else
        ui->btnActivate->setChecked(true);
    bActivate = ui->btnActivate->isChecked();
    if (!bActivate)
        return;

    // Without an open connection there is no radio to key: the switch does not latch.
    if (Radios)
        Radios->Drain();
    if (!Radios || !Transceivers()->Active()) {
        bActivate = false;
        ui->btnActivateOff->setChecked(true);
        return;
    }

    const double tone = Engine.ActivateTone();
    const RadioWorker::Outcome keyed = Radios->Run([tone](TSatTransceiver& pair) {
        pair.SetUplinkTone(tone);
        if (tone != 0)
            pair.SetPtt(ttPttOn);
    });
    // Said on the notice line while tuning goes on; a burst that could not start is abandoned.
    ShowRadioOutcome(keyed, {UplinkSide});
    if (keyed.Failure())
        throw SilentAbort();
    if (tone != 0)
        tmrActivate->start();
    ShareState();
}

void TMain::tmrActivateTimer() {
    tmrActivate->stop();
    btnActivateClick();
    try {
        RunOnRadios([](TSatTransceiver& pair) {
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
        bActivate = false;
        ui->btnActivateOff->setChecked(true);
        StopCat();
        // CAT is off now: a box holds up no tuning, and the operator must act.
        ShowRadioOutcome(unkey, {}, SaidIn::Boxes);
        return;
    }
    SetPlTone(Engine.PlTone());
}
