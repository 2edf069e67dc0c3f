// What the CAT session shows, rendered in TMain: the display fields it changed, its notices and
// boxes, the CAT switch. The write accessors and the clock tick are calls on the session, so
// that no exchange with a radio runs on the window's thread.

#include "uMain.h"
#include "ui_uMain.h"

#include "Guarded.h"
#include "MessageService.h"
#include "RegionalSettings.h"
#include "SatTransceiver.h"
#include "TuningSource.h"

#include <QTimer>

namespace {

// The CTCSS tone as the display shows it: one decimal, no leading zero ("##.0": 67.0, 88.5).
QString ToneText(double tone) {
    QString text = QString::number(tone, 'f', 1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), RegionalSettings::Current().DecimalSeparator);
    return text;
}

} // namespace

// --- Rendering ------------------------------------------------------------------------------

void TMain::ConnectSession() {
    connect(Session, &CatSession::Shown, this, [this](const TuningEffects& effects) {
        ShowFields(effects);
        ShareState();
    });
    connect(Session, &CatSession::Notice, this,
            [this](const QString& text, MsgIcon icon) { SayNotice(text, icon); });
    connect(Session, &CatSession::Box, this, &TMain::ShowBox);
    connect(Session, &CatSession::Switched, this, &TMain::ShowSwitch);
    connect(Session, &CatSession::StateChanged, this, [this] { UpdateCatButton(); });
    connect(Session, &CatSession::Opened, this, &TMain::CatOpened);
    connect(Session, &CatSession::Ticked, this, [this] { ShowStatus(); });
    connect(Session, &CatSession::ActivateChanged, this,
            [this](bool on) { (on ? ui->btnActivate : ui->btnActivateOff)->setChecked(true); });
}

QString TMain::ShownFreq(int64_t value) const {
    // Before any satellite there is no frequency to show.
    return Engine().HasPlan() ? FormatFreq(value) : QString();
}

void TMain::ShowBox(const QString& text, MsgIcon icon, MsgButton button) {
    if (icon == MsgIcon::Error && button == MsgButton::Ok)
        ReportError(text);
    else
        ShowMessage(text, icon, button);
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
        Engine().Stage() != TStage::tsDownlink && Engine().Stage() != TStage::tsBeacon;
    if (effects.Freq1) {
        ui->edtFreq1->setText(FormatFreq(*effects.Freq1));
        ui->edtFreq1->setToolTip(RadioDialTip(Transceivers(), firstIsUplink, *effects.Freq1));
    }
    if (effects.Freq2) {
        ui->edtFreq2->setText(FormatFreq(*effects.Freq2));
        ui->edtFreq2->setToolTip(
            RadioDialTip(Transceivers(), Engine().Stage() == TStage::tsDownlink, *effects.Freq2));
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

void TMain::ShowSwitch(bool on) {
    // The invisible partner in the exclusive group is how the switch is released.
    (on ? ui->btnCatOn : ui->btnCatOff)->setChecked(true);
    ShareState();
    ShowStatus();
}

// --- Write accessors ------------------------------------------------------------------------

void TMain::SetRunning(bool Value) {
    Session->SetRunning(Value);
}

void TMain::SetBeaconFreq(int64_t Value) {
    Session->SetBeaconFreq(Value);
}

void TMain::SetBeaconMode(const QString& Value) {
    Session->SetBeaconMode(Value);
}

void TMain::SetDownlinkFreq(int64_t Value) {
    Session->SetDownlinkFreq(Value);
}

void TMain::SetUpLinkFreq(int64_t Value) {
    Session->SetUpLinkFreq(Value);
}

void TMain::SetUplinkMode(const QString& Value) {
    Session->SetUplinkMode(Value);
}

void TMain::SetDownlinkMode(const QString& Value) {
    Session->SetDownlinkMode(Value);
}

void TMain::SetAdjust(int32_t Value) {
    Session->SetAdjust(Value);
}

void TMain::SetPlTone(double Value) {
    Session->SetPlTone(Value);
}

void TMain::SetActivateTone(double Value) {
    Session->SetActivateTone(Value);
}

void TMain::SetScaleFreq(int64_t Value) {
    Session->SetScaleFreq(Value);
}

void TMain::SetScaleRange(int64_t edge1, int64_t edge2) {
    ui->barScale->setMinimum(0);
    ui->barScale->setMaximum(50);
    ui->barScale->setTickInterval(5);
    Session->SetScaleRange(edge1, edge2);
}

int32_t TMain::CalcDoppler(int64_t f) const {
    return Engine().CalcDoppler(f);
}

// --- The tick -------------------------------------------------------------------------------

void TMain::ClockTick() {
    Session->WaitForRadios();
    Session->Tick();
    Session->WaitForRadios();
}

void TMain::tmrClockTimer() {
    Session->Tick();
}
