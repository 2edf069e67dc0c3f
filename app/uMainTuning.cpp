// The Doppler tuning engine of TMain: the write accessors that show and send each value, and
// the clock tick that reads the radio the operator tunes and sets the other one.
//
// Sign rule throughout: a frequency f leaving the ground arrives at the satellite as
// f - D(f), and one leaving the satellite arrives at the ground as f - D(f); going the other
// way the shift is added. D(f) is positive while the distance to the satellite grows.

#include "uMain.h"
#include "ui_uMain.h"

#include "Calsat32.h"
#include "MessageService.h"
#include "RegionalSettings.h"
#include "SatTransceiver.h"

#include <algorithm>
#include <limits>

namespace {

// The CTCSS tone as the display shows it: one decimal, no leading zero ("##.0": 67.0, 88.5).
QString ToneText(double tone) {
    QString text = QString::number(tone, 'f', 1);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), RegionalSettings::Current().DecimalSeparator);
    return text;
}

// What a status read leaves when the radio did not answer in time (switched off, cable out).
// No radio is tuned to 0 Hz; tuning the other radio from it, or sending it back, would throw
// both off the satellite, so such a tick changes nothing and the next one tries again.
constexpr uint32_t NoReading = 0;

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

// --- Write accessors ------------------------------------------------------------------------
//
// A frequency outside 0..4294967295 Hz cannot be sent to a radio. Only a broken plan or a
// wild radio reading can produce one; the accessors then leave the field, the radio and the
// display where they were, so the radio keeps its last good frequency and the box keeps
// showing it.

void TMain::SetBeaconFreq(int64_t Value) {
    if (Value == FBeaconFreq || !IsRadioFrequency(Value))
        return;
    FBeaconFreq = Value;
    if (FStage != TStage::tsBeacon)
        return;
    if (FRunning)
        SatTransceiver->SetDownlinkFreq(static_cast<uint32_t>(Value));
    ui->edtFreq1->setText(FormatFreq(Value));
}

void TMain::SetBeaconMode(const QString& Value) {
    FBeaconMode = Value;
}

void TMain::SetDownlinkFreq(int64_t Value) {
    if (!IsRadioFrequency(Value))
        return;
    FDownlinkFreq = Value;
    if (FRunning)
        SatTransceiver->SetDownlinkFreq(static_cast<uint32_t>(Value));
    // In the downlink stage the operator tunes the downlink: it is the first box.
    QLineEdit* box = FStage == TStage::tsDownlink ? ui->edtFreq1 : ui->edtFreq2;
    box->setText(FormatFreq(Value));
}

void TMain::SetUpLinkFreq(int64_t Value) {
    if (!IsRadioFrequency(Value))
        return;
    FUpLinkFreq = Value;
    // Listening to the beacon leaves the uplink radio alone.
    if (FStage == TStage::tsBeacon)
        return;
    if (FRunning)
        SatTransceiver->SetUplinkFreq(static_cast<uint32_t>(Value));
    QLineEdit* box = FStage == TStage::tsDownlink ? ui->edtFreq2 : ui->edtFreq1;
    box->setText(FormatFreq(Value));
}

void TMain::SetUplinkMode(const QString& Value) {
    FUplinkMode = Value;
    // A mode command makes some radios drop their filter settings: send only a change.
    if (FRunning && Value != FLastUplinkMode)
        SatTransceiver->SetUplinkMode(Value);
    FLastUplinkMode = Value;
}

void TMain::SetDownlinkMode(const QString& Value) {
    FDownlinkMode = Value;
    if (FRunning && Value != FLastDownlinkMode)
        SatTransceiver->SetDownlinkMode(Value);
    FLastDownlinkMode = Value;
}

void TMain::SetAdjust(int32_t Value) {
    // Unchanged values leave the box alone, so it stays empty until Adjust first moves off 0.
    if (Value == FAdjust)
        return;
    FAdjust = Value;
    ui->edtAdjust->setText(FormatFreq(Value));
}

void TMain::SetPlTone(double Value) {
    FPlTone = Value;
    const bool hasTone = Value != 0;
    ui->lblPlTone->setVisible(hasTone);
    ui->edtPlTone->setVisible(hasTone);
    if (hasTone)
        ui->edtPlTone->setText(ToneText(Value));
    if (FRunning)
        SatTransceiver->SetUplinkTone(Value);
}

void TMain::SetActivateTone(double Value) {
    FActivateTone = Value;
    ui->btnActivate->setVisible(Value != 0);
}

void TMain::SetScaleFreq(int64_t Value) {
    FScaleFreq = Value;
    ui->barScale->setValue(ScalePosition(Value, FScaleMin, FScaleUnit));
}

void TMain::SetScaleRange(int64_t edge1, int64_t edge2) {
    ui->barScale->setMinimum(0);
    ui->barScale->setMaximum(50);
    ui->barScale->setTickInterval(5);
    FScaleMin = std::min(edge1, edge2);
    FScaleUnit = (edge1 > edge2 ? edge1 - edge2 : edge2 - edge1) / 50;
}

// Said once, not at every tick: a box twice a second would bury the operator. The next answer
// or the next CAT on clears the notice, so a radio that drops out again is reported again.
bool TMain::RadioAnswered(uint32_t reading, const QString& side) {
    if (reading != NoReading) {
        bRadioSilent = false;
        return true;
    }
    if (!bRadioSilent) {
        bRadioSilent = true;
        ShowMessage(QStringLiteral("The %1 radio does not answer. Check that it is switched on, "
                                   "its cable and its CAT settings; Velmora keeps trying.")
                        .arg(side),
                    MsgIcon::Warning, MsgButton::Ok);
    }
    return false;
}

int32_t TMain::CalcDoppler(uint32_t f) const {
    return ::CalcDoppler(f, Calsat32 ? Calsat32->RangeRate() : 0.0);
}

// --- The tick -------------------------------------------------------------------------------

void TMain::ClockTick() {
    if (!FRunning || !SatTransceiver || !Calsat32)
        return;

    const TTransPonder& plan = Calsat32->Transponder();
    const bool nonInverting = plan.Heterodyne == thNonInvert;
    // Through the transponder: non-inverting downlink = uplink + H, inverting uplink +
    // downlink = H, both at the satellite.
    auto downOf = [&](int64_t up) { return nonInverting ? FHeteroFreq + up : FHeteroFreq - up; };
    auto upOf = [&](int64_t down) {
        return nonInverting ? down - FHeteroFreq : FHeteroFreq - down;
    };

    uint32_t f1 = 0, f2 = 0;
    QString m1, m2;

    if (bLoopTest) {
        // The operator listens to their own signal: how far the downlink radio sits from where
        // the uplink is predicted to come down is the transponder's error, the Adjust offset.
        SatTransceiver->GetUpLinkInfo(f1, m1);
        SatTransceiver->GetDownLinkInfo(f2, m2);
        // One verdict for the two readings: an answer from one radio must not clear the notice
        // that the other one is silent, or the notice would come back at every tick.
        const bool uplinkSilent = f1 == NoReading;
        const QString checked =
            uplinkSilent ? QStringLiteral("uplink") : QStringLiteral("downlink");
        if (!RadioAnswered(uplinkSilent ? f1 : f2, checked))
            return;
        SetUpLinkFreq(f1);
        SetDownlinkFreq(f2);
        FUplinkDoppler = CalcDoppler(static_cast<uint32_t>(FUpLinkFreq));
        FSatelliteFreq1 = FUpLinkFreq - FUplinkDoppler;
        FSatelliteFreq2 = downOf(FSatelliteFreq1);
        if (IsRadioFrequency(FSatelliteFreq2)) {
            FDownlinkDoppler = CalcDoppler(static_cast<uint32_t>(FSatelliteFreq2));
            SetAdjust(ClampToInt32(RoundFreq(FDownlinkFreq - FSatelliteFreq2 + FDownlinkDoppler)));
        }
        SetScaleFreq(FSatelliteFreq2);
        return;
    }

    switch (FStage) {
    case TStage::tsBeacon:
        SetBeaconFreq(Calsat32->Beacon().Frequency);
        FDownlinkDoppler = CalcDoppler(static_cast<uint32_t>(FBeaconFreq));
        SetDownlinkFreq(RoundFreq(FBeaconFreq - FDownlinkDoppler));
        SetScaleFreq(FSatelliteFreq2);
        break;

    case TStage::tsUplink:
        SatTransceiver->GetUpLinkInfo(f1, m1);
        if (!RadioAnswered(f1, QStringLiteral("uplink")))
            break;
        SetUpLinkFreq(f1);
        FUplinkDoppler = CalcDoppler(static_cast<uint32_t>(FUpLinkFreq));
        FSatelliteFreq1 = FUpLinkFreq - FUplinkDoppler;
        FSatelliteFreq2 = downOf(FSatelliteFreq1);
        if (IsRadioFrequency(FSatelliteFreq2)) {
            FDownlinkDoppler = CalcDoppler(static_cast<uint32_t>(FSatelliteFreq2));
            SetDownlinkFreq(RoundFreq(FSatelliteFreq2 - FDownlinkDoppler + FAdjust));
        }
        SetScaleFreq(FSatelliteFreq2);
        break;

    case TStage::tsDownlink: {
        SatTransceiver->GetDownLinkInfo(f2, m2);
        if (!RadioAnswered(f2, QStringLiteral("downlink")))
            break;
        SetDownlinkFreq(f2);
        // Our own signal comes down Adjust away from where the plan puts it (the loop test
        // measures it), so aim at the tuned frequency less Adjust. This undoes exactly what
        // the uplink stage adds: tuning either radio gives the same pair of frequencies.
        const int64_t aimed = FDownlinkFreq - FAdjust;
        if (!IsRadioFrequency(aimed))
            break;
        FDownlinkDoppler = CalcDoppler(static_cast<uint32_t>(aimed));
        FSatelliteFreq2 = aimed + FDownlinkDoppler;
        FSatelliteFreq1 = upOf(FSatelliteFreq2);
        if (IsRadioFrequency(FSatelliteFreq1)) {
            FUplinkDoppler = CalcDoppler(static_cast<uint32_t>(FSatelliteFreq1));
            SetUpLinkFreq(RoundFreq(FSatelliteFreq1 + FUplinkDoppler));
        }
        SetScaleFreq(FSatelliteFreq2);
        break;
    }

    case TStage::tsSatellite:
        FSatelliteFreq1 = Midpoint(plan.UplinkFreq1, plan.UplinkFreq2);
        FSatelliteFreq2 = Midpoint(plan.DownlinkFreq1, plan.DownlinkFreq2);
        // The uplink shift is taken at the frequency of the previous tick (the uplink centre
        // right after a satellite change): close enough, and it saves a second reading.
        FUplinkDoppler = CalcDoppler(static_cast<uint32_t>(FUpLinkFreq));
        SetUpLinkFreq(RoundFreq(FSatelliteFreq1 + FUplinkDoppler));
        FDownlinkDoppler = CalcDoppler(static_cast<uint32_t>(FSatelliteFreq2));
        SetDownlinkFreq(RoundFreq(FSatelliteFreq2 - FDownlinkDoppler));
        SetScaleFreq(FSatelliteFreq2);
        break;
    }
}
