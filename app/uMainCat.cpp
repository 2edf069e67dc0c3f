// Transceiver connection control of TMain: the CAT switch, the transceivers' settings, the
// pair's life, and the Activate switch with its activation-tone burst.

#include "uMain.h"
#include "ui_uMain.h"

#include "SatTransceiver.h"
#include "XMLInifile.h"

#include <QScopeGuard>
#include <QTimer>
#include <exception>

// --- The CAT switch -------------------------------------------------------------------------

void TMain::SetRunning(bool Value) {
    FRunning = Value;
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
    if (FRunning)
        ui->btnCatOff->setChecked(true);
    else
        ui->btnCatOn->setChecked(true);
    FRunning = ui->btnCatOn->isChecked();
    if (FRunning)
        StartCat();
    else
        StopCat();
}

void TMain::StartCat() {
    bRadioSilent = false;
    ReadTransceivers();
    // A port that cannot be opened is reported by the transceiver itself, which then abandons
    // this whole operation (SilentAbort): FRunning stays true with the clock stopped, so the
    // next click switches off and closes what did open.
    SatTransceiver->Open();

    // Put the radio the engine computes from where it last was, before the first reading.
    // Frequency 0 means no satellite plan yet: nothing worth tuning to.
    auto sendUplink = [this] {
        if (FUpLinkFreq != 0)
            SatTransceiver->SetUplinkFreq(static_cast<uint32_t>(FUpLinkFreq));
    };
    auto sendDownlink = [this] {
        if (FDownlinkFreq != 0)
            SatTransceiver->SetDownlinkFreq(static_cast<uint32_t>(FDownlinkFreq));
    };
    switch (FStage) {
    case TStage::tsBeacon:
    case TStage::tsDownlink:
        sendDownlink();
        break;
    case TStage::tsUplink:
        sendUplink();
        break;
    case TStage::tsSatellite:
        sendUplink();
        sendDownlink();
        break;
    }

    SetRunning(true);

    // The radios may have been used for anything since: send the modes and the tone whether or
    // not they changed. An empty mode (no satellite yet) names nothing a radio knows.
    if (!FUplinkMode.isEmpty())
        SatTransceiver->SetUplinkMode(FUplinkMode);
    if (!FDownlinkMode.isEmpty())
        SatTransceiver->SetDownlinkMode(FDownlinkMode);
    SatTransceiver->SetUplinkTone(FPlTone);

    ClockTick();
}

void TMain::StopCat() {
    // Never leave a transmitter keyed behind a closed connection: end a burst first.
    const bool bursting = tmrActivate->isActive();
    tmrActivate->stop();
    // A radio that cannot be told to unkey (its cable pulled) must not keep the connection
    // running: the stop goes on and the failure is reported at its end.
    std::exception_ptr unkeyFailure;
    if (bActivate || bursting) {
        bActivate = false;
        ui->btnActivateOff->setChecked(true);
        if (bursting && SatTransceiver && SatTransceiver->Active()) {
            try {
                SatTransceiver->SetPtt(ttPttOff);
            } catch (...) {
                unkeyFailure = std::current_exception();
            }
        }
    }

    SetRunning(false);
    if (SatTransceiver)
        SatTransceiver->Close();
    if (unkeyFailure)
        std::rethrow_exception(unkeyFailure);
}

// --- Transceiver settings -------------------------------------------------------------------

void TMain::ReadTransceivers() {
    ReadTransceiver(SatTransceiver->MainTransceiver(), QStringLiteral("1"));
    ReadTransceiver(SatTransceiver->SubTransceiver(), QStringLiteral("2"));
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
    SatTransceiver = new TSatTransceiver(this);
}

void TMain::ReleaseTransceivers() {
    if (!SatTransceiver)
        return;
    // A radio that fails to close still lets the pair go.
    const auto release = qScopeGuard([this] {
        delete SatTransceiver;
        SatTransceiver = nullptr;
    });
    if (SatTransceiver->Active())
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
    if (!SatTransceiver || !SatTransceiver->Active()) {
        bActivate = false;
        ui->btnActivateOff->setChecked(true);
        return;
    }

    SatTransceiver->SetUplinkTone(FActivateTone);
    if (FActivateTone != 0) {
        SatTransceiver->SetPtt(ttPttOn);
        tmrActivate->start();
    }
}

void TMain::tmrActivateTimer() {
    tmrActivate->stop();
    btnActivateClick();
    if (SatTransceiver && SatTransceiver->Active())
        SatTransceiver->SetPtt(ttPttOff);
    SetPlTone(FPlTone);
}

void TMain::tmrClockTimer() {
    // A radio that has gone or answers garbage fails at every tick: it is reported once and the
    // clock stops, as after a port that does not open; CAT Off then closes what is open.
    try {
        ClockTick();
    } catch (...) {
        tmrClock->stop();
        throw;
    }
}
