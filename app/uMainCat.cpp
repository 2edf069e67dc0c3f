// Transceiver connection control of TMain: the CAT and Activate switches over the CAT session,
// the transceivers' settings, and CAT back on after Option.

#include "uMain.h"
#include "ui_uMain.h"

#include "Errors.h"
#include "MessageService.h"
#include "SatTransceiver.h"
#include "TransceiverSettings.h"
#include "XMLInifile.h"

#include <optional>
#include <utility>

// --- The CAT switch -------------------------------------------------------------------------

void TMain::btnCatOnClick() {
    // Each click flips the switch from what the program believes, whatever the button did.
    if (Engine().Running())
        ui->btnCatOff->setChecked(true);
    else
        ui->btnCatOn->setChecked(true);
    Session->Engage(ui->btnCatOn->isChecked());
    if (Engine().Running())
        StartCat();
    else
        StopCat();
}

// Opening a radio may take long (a serial port, a host to reach): it runs on the radio thread
// while the window goes on, and the CAT switch waits for it.
void TMain::StartCat(bool readSettings) {
    if (!Session->Restart())
        return;
    if (readSettings)
        ReadTransceivers();
    FRadiosInSettings = RadiosInSettings();
    Session->Open();
    // Values nothing publishes any more are said as CAT goes on.
    ShowTrackingAge();
}

void TMain::CatOpened(bool current, bool opened, const QString& radios) {
    const bool backAfterOptions = std::exchange(bCatBackAfterOptions, false);
    if (opened) {
        if (backAfterOptions)
            SayNotice(tr("CAT is on again after Option: %1.").arg(radios), MsgIcon::Information);
    } else if (current && backAfterOptions) {
        // Nobody pressed CAT On: a connection that did not come back is off, not half on.
        StopCat();
        SayNotice(tr("CAT did not come back on after Option: %1 did not open. "
                     "Check the settings and press CAT On.")
                      .arg(FRadiosInSettings.isEmpty() ? tr("the transceiver") : FRadiosInSettings),
                  MsgIcon::Warning);
    }
}

void TMain::StopCat() {
    Session->Stop();
}

void TMain::SetCatAllowed(bool allowed) {
    bCatAllowed = allowed;
    UpdateCatButton();
}

void TMain::UpdateCatButton() {
    ui->btnCatOn->setEnabled(bCatAllowed && !Session->Busy());
    ShowStatus();
}

TSatTransceiver* TMain::Transceivers() const {
    return Session->Pair();
}

void TMain::WaitForRadios() {
    Session->WaitForRadios();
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
    const bool same = session == Session->Number() && satellite == FSatellite;
    const bool automatic =
        !same && !FAutomaticDuringOptions.isEmpty() && FAutomaticDuringOptions == FSatellite;
    FAutomaticDuringOptions.clear();
    if (!bCatAllowed || (!same && !automatic) || Engine().Running()) {
        if (!Engine().Running())
            SayNotice(tr("CAT stays off: the satellite changed while Option was "
                         "open. Press CAT On to tune %1.")
                          .arg(FSatellite.isEmpty() ? tr("the next one") : FSatellite),
                      MsgIcon::Information);
        return;
    }
    if (same && tuning && !changed) {
        Session->Resume();
        SayNotice(tr("CAT is on again after Option: %1.").arg(Session->RadiosOpen()),
                  MsgIcon::Information);
        return;
    }
    // New settings, a new satellite, or radios that had not opened: opened afresh, as CAT On
    // does; the switch shows on once they are.
    bCatBackAfterOptions = true;
    Session->Engage(true);
    StartCat(accepted);
}

QStringList TMain::HeldTransceiverSettings() const {
    QStringList settings;
    if (!Session->Pair())
        return settings;
    Session->Drain();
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
    if (!Session->Pair())
        return;
    // The holders are read by the radio thread at every exchange: none may be under way.
    Session->Drain();
    ReadTransceiver(Transceivers()->MainTransceiver(), QStringLiteral("1"));
    ReadTransceiver(Transceivers()->SubTransceiver(), QStringLiteral("2"));
    ReadLookAhead();
}

void TMain::ReadLookAhead() {
    // Reading must not add the section; without it the default holds.
    TuningOptions options;
    options.Load(XmlIniFile);
    Session->SetLookAhead(options.LookAhead);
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

void TMain::ReleaseTransceivers() {
    // The window answers while the closing frames go out.
    Session->Release();
}

// --- The Activate switch --------------------------------------------------------------------
//
// Some satellites relay only after hearing an activation tone: one click keys the uplink
// transmitter with that tone for 2.2 seconds, then unkeys it and restores the PL tone.

void TMain::btnActivateClick() {
    Session->Activate();
}

void TMain::tmrActivateTimer() {
    Session->EndActivation();
}
