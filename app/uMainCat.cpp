// Transceiver connection control of TMain: the CAT switch, the transceivers' settings, the
// pair's life, and the Activate switch with its activation-tone burst.

#include "uMain.h"
#include "ui_uMain.h"

#include "Errors.h"
#include "MessageService.h"
#include "RadioWorker.h"
#include "SatTransceiver.h"
#include "TransceiverSettings.h"
#include "XMLInifile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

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
    ShowStatus();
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
void TMain::StartCat(bool readSettings) {
    ++FCatSession;
    bTickInProgress = false;
    bTickPending = false;
    FReportedFailures.clear();
    FFailingSides = NoSide;
    if (!Radios)
        return;
    // Whatever an earlier connection left queued is of no use to this one.
    Radios->DropQueued();
    if (readSettings)
        ReadTransceivers();
    FRadiosInSettings = RadiosInSettings();
    FRadiosOpen.clear();
    const uint64_t session = FCatSession;
    ++FCatJobs;
    UpdateCatButton();
    bPairOpened = true;
    // What was opened, as the radios themselves have it (a radio without a satellite mode
    // has none switched on).
    auto opened = std::make_shared<QString>();
    Radios->Post(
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
            CatOpened(session, outcome, *opened);
        });
    // Values nothing publishes any more are said as CAT goes on.
    ShowTrackingAge();
}

void TMain::CatOpened(uint64_t session, const RadioWorker::Outcome& outcome,
                      const QString& radios) {
    --FCatJobs;
    const bool backAfterOptions = std::exchange(bCatBackAfterOptions, false);
    const bool current = session == FCatSession && Engine.Running();
    // A port that cannot be opened is reported by the transceiver itself, which then abandons
    // the open (SilentAbort): Running stays true with the clock stopped, so the next click
    // switches off and closes what did open.
    if (current && !outcome.Dropped && !outcome.Failure()) {
        FRadiosOpen = radios;
        // Put the radio the engine computes from where it last was, before the first reading.
        SendToRadios(Engine.FrequenciesAtStart());
        SetRunning(true);
        SendToRadios(Engine.ModesAndToneAtStart());
        BeginTick();
        if (backAfterOptions)
            SayNotice(tr("CAT is on again after Option: %1.").arg(radios),
                      MsgIcon::Information);
    } else if (current && backAfterOptions) {
        // Nobody pressed CAT On: a connection that did not come back is off, not half on.
        StopCat();
        SayNotice(tr("CAT did not come back on after Option: %1 did not open. "
                                 "Check the settings and press CAT On.")
                      .arg(FRadiosInSettings.isEmpty() ? tr("the transceiver")
                                                       : FRadiosInSettings),
                  MsgIcon::Warning);
    }
    UpdateCatButton();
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
    ShowStatus();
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

// --- Option while CAT is on -----------------------------------------------------------------
//
// Option stops the ticks and leaves the radios open; CAT that was on comes back on by itself
// when the dialog closes, with the settings OK stored. Settings that did not change need no new
// open: tuning resumes on the radios as they are.

void TMain::CatOnAfterOptions(bool tuning, uint64_t session, const QString& satellite,
                              bool accepted, bool changed) {
    // A satellite change closes CAT while the dialog is open, and its plan may be unusable:
    // the operator switches on for a new satellite, unless Automatic chose it.
    const bool same = session == FCatSession && satellite == FSatellite;
    const bool automatic =
        !same && !FAutomaticDuringOptions.isEmpty() && FAutomaticDuringOptions == FSatellite;
    FAutomaticDuringOptions.clear();
    if (!bCatAllowed || (!same && !automatic) || Engine.Running()) {
        if (!Engine.Running())
            SayNotice(tr("CAT stays off: the satellite changed while Option was "
                                     "open. Press CAT On to tune %1.")
                          .arg(FSatellite.isEmpty() ? tr("the next one") : FSatellite),
                      MsgIcon::Information);
        return;
    }
    if (same && tuning && !changed) {
        SetRunning(true);
        BeginTick();
        SayNotice(tr("CAT is on again after Option: %1.").arg(FRadiosOpen),
                  MsgIcon::Information);
        return;
    }
    // New settings, a new satellite, or radios that had not opened: opened afresh, as CAT On
    // does; the switch shows on once they are.
    bCatBackAfterOptions = true;
    Engine.SetRunning(true);
    StartCat(accepted);
}

QStringList TMain::HeldTransceiverSettings() const {
    QStringList settings;
    if (!Radios)
        return settings;
    Radios->Drain();
    for (const TSatTransceiverSub* holder :
         {Transceivers()->MainTransceiver(), Transceivers()->SubTransceiver()})
        settings << holder->Model << (holder->Enable ? QStringLiteral("on") : QStringLiteral("off"))
                 << holder->Port << holder->Address << holder->BaudRate << holder->DataBit
                 << holder->StopBit << holder->Parity << holder->FlowControl;
    return settings;
}

QString TMain::RadiosInSettings() const {
    std::optional<CatRadio> radios[2];
    for (int number = 0; number < 2; ++number) {
        TXMLIniFile ini(XmlIniFile);
        if (!ini.OpenNode(QStringLiteral("/Transceiver/Transceiver%1/").arg(number + 1), false))
            continue;
        // The first transceiver is opened whatever its Enable, the second only when enabled.
        if (number == 1 && !ini.ReadBool(QStringLiteral("Enable"), false))
            continue;
        radios[number] = CatRadio{ini.ReadString(QStringLiteral("Model"), QString()),
                                  ini.ReadString(QStringLiteral("Port"), QString()), false};
    }
    return radios[0] ? CatRadios(*radios[0], radios[1]) : QString();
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
    // Reading must not add the section; without it the default holds.
    TuningOptions options;
    options.Load(XmlIniFile);
    Engine.SetLookAhead(options.LookAhead);
}

void TMain::ReadTransceiver(TSatTransceiverSub* Holder, const QString& Number) {
    // A transceiver never set up keeps what the holder had; reading must not add a section.
    TransceiverSettings settings;
    if (!settings.Load(XmlIniFile, Number.toInt()))
        return;
    settings.LookUpHamlibModel(QStringLiteral("Transceiver ") + Number);
    Holder->Model = settings.Model;
    Holder->Enable = settings.Enable;
    Holder->Port = settings.Port;
    Holder->Address = settings.Address;
    Holder->BaudRate = settings.BaudRate;
    Holder->DataBit = settings.DataSize;
    Holder->StopBit = settings.StopBit;
    Holder->Parity = settings.Parity;
    Holder->FlowControl = settings.FlowControl;
    Holder->HamlibModel = settings.HamlibModel;
    Holder->HamlibModelFailure = settings.HamlibModelFailure;
    const QString owner = QStringLiteral("Transceiver ") + Number;
    Holder->RxConverter = FrequencyConverter::FromSettings(
        owner, QStringLiteral("RxConverter"), settings.RxConverter, settings.RxConverterSide);
    Holder->TxConverter = FrequencyConverter::FromSettings(
        owner, QStringLiteral("TxConverter"), settings.TxConverter, settings.TxConverterSide);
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
