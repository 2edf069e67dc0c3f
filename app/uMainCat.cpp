// Transceiver connection control of TMain: the CAT switch, the transceivers' settings, the
// pair's life, and the Activate switch with its activation-tone burst.

#include "uMain.h"
#include "ui_uMain.h"

#include "Errors.h"
#include "RadioWorker.h"
#include "SatTransceiver.h"
#include "XMLInifile.h"

#include <QCoreApplication>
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

void TMain::StartCat() {
    ++FCatSession;
    bTickInProgress = false;
    bTickPending = false;
    ReadTransceivers();
    // A port that cannot be opened is reported by the transceiver itself, which then abandons
    // this whole operation (SilentAbort): Running stays true with the clock stopped, so the
    // next click switches off and closes what did open.
    RunOnRadios([](TSatTransceiver& pair) { pair.Open(); });

    // Put the radio the engine computes from where it last was, before the first reading.
    SendToRadios(Engine.FrequenciesAtStart(), false);
    SetRunning(true);
    SendToRadios(Engine.ModesAndToneAtStart(), false);
    ClockTick();
}

void TMain::StopCat() {
    // Whatever a radio still answers to this connection comes too late.
    ++FCatSession;
    bTickInProgress = false;
    bTickPending = false;
    // Never leave a transmitter keyed behind a closed connection: end a burst first.
    const bool bursting = tmrActivate->isActive();
    tmrActivate->stop();
    // A radio that cannot be told to unkey (its cable pulled) must not keep the connection
    // running: the stop goes on and the failure is reported at its end.
    std::exception_ptr unkeyFailure;
    if (bActivate || bursting) {
        bActivate = false;
        ui->btnActivateOff->setChecked(true);
        if (bursting && Radios) {
            try {
                RunOnRadios([](TSatTransceiver& pair) {
                    if (pair.Active())
                        pair.SetPtt(ttPttOff);
                });
            } catch (...) {
                unkeyFailure = std::current_exception();
            }
        }
    }

    SetRunning(false);
    // Waits for the exchange in progress (at most one read time-out), then closes. A radio
    // the operator has been told is silent cannot be told to leave satellite mode either:
    // that is the same news, not a second box.
    if (Radios) {
        try {
            RunOnRadios([](TSatTransceiver& pair) { pair.Close(); });
        } catch (const SilentAbort&) {
            throw;
        } catch (...) {
            if (!Engine.RadioSilent())
                throw;
        }
    }
    if (unkeyFailure)
        std::rethrow_exception(unkeyFailure);
}

void TMain::RunOnRadios(const std::function<void(TSatTransceiver&)>& job) {
    if (Radios)
        Radios->Run(job).Report();
}

TSatTransceiver* TMain::Transceivers() const {
    return Radios ? Radios->Pair() : nullptr;
}

void TMain::WaitForRadios() {
    if (!Radios)
        return;
    Radios->Drain();
    // What the queued exchanges answered is handled now, not at the next turn of the loop.
    QCoreApplication::sendPostedEvents(Radios, QEvent::MetaCall);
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
    Radios->Drain();
    if (Transceivers()->Active())
        StopCat();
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
    RunOnRadios([tone](TSatTransceiver& pair) {
        pair.SetUplinkTone(tone);
        if (tone != 0)
            pair.SetPtt(ttPttOn);
    });
    if (tone != 0)
        tmrActivate->start();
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
        // the clock and close the pair, and say so once, not at every tick that follows.
        const std::exception_ptr unkeyFailure = std::current_exception();
        bActivate = false;
        ui->btnActivateOff->setChecked(true);
        tmrActivate->stop();
        ++FCatSession;
        SetRunning(false);
        try {
            RunOnRadios([](TSatTransceiver& pair) { pair.Close(); });
        } catch (...) {
        }
        std::rethrow_exception(unkeyFailure);
    }
    SetPlTone(Engine.PlTone());
}
