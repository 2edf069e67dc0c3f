// The notices of TMain: the notice line and the status line below the window's own controls.
// What a radio or the tracking link has to say while CAT is on goes there, not into a box: a
// box waits for the operator, and tuning must not.

#include "uMain.h"
#include "ui_uMain.h"

#include "Calsat32.h"
#include "CatLamp.h"
#include "NoticeLine.h"
#include "TTrackingWindow.h"

#include <QDateTime>
#include <QStatusBar>
#include <QTimer>

namespace {

// The notice line with its buttons and the status line's three lines, in the window's 12-pixel
// font. Fixed, so that the controls above stay where scripts and the operator's hands expect
// them, whatever the font.
constexpr int NoticeLinesHeight = 76;

} // namespace

int TMain::BuildNoticeLine() {
    auto* bar = new QStatusBar(this);
    bar->setFixedHeight(NoticeLinesHeight);
    bar->setObjectName(QStringLiteral("stbMain"));
    bar->setSizeGripEnabled(false);
    FNoticeLine = new NoticeLine(bar);
    FNoticeLine->setObjectName(QStringLiteral("pnlNotices"));
    bar->addWidget(FNoticeLine, 1);
    setStatusBar(bar);
    return NoticeLinesHeight;
}

void TMain::SayNotice(const QString& text, MsgIcon icon) {
    NoticeItem notice;
    notice.When = QDateTime::currentDateTime();
    notice.Text = text;
    notice.Icon = icon;
    FNoticeLine->Add(notice);
    TellNoticed(MessageRequest{text, icon, MsgButton::Ok});
}

const NoticeLog& TMain::Notices() const {
    return FNoticeLine->Log();
}

void TMain::ShowTrackingAge() {
    if (!Calsat32 || !FNoticeLine)
        return;
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    const bool read = Calsat32->ValuesRead();
    const int64_t written = Calsat32->WrittenAt();
    const QString notice = FTrackingAge.Update(read, written, now, Engine().Running());
    if (!notice.isEmpty())
        SayNotice(notice,
                  TrackingAge::IsStale(written, now) ? MsgIcon::Warning : MsgIcon::Information);
    ShowStatus();
}

StatusLines TMain::Status() const {
    return FNoticeLine ? FNoticeLine->Status() : StatusLines();
}

CatState TMain::CatShown() const {
    return ui->shpCatLamp->State();
}

void TMain::ShowStatus() {
    if (!FNoticeLine)
        return;
    StatusFacts facts;
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    int64_t written = 0;
    if (Calsat32) {
        written = Calsat32->WrittenAt();
        facts.ValuesRead = Calsat32->ValuesRead();
        facts.Satellite = Calsat32->Satellite();
        facts.Publisher = Calsat32->Publisher();
        facts.Age = FTrackingAge.StatusText(facts.ValuesRead, written, now);
        facts.RangeRate = Calsat32->RangeRate();
    }
    // Only Velmora's own tracking knows where the satellite is: the Tracking window's Follow.
    if (TrackingWindow && !facts.Satellite.isEmpty() &&
        TrackingWindow->Followed() == facts.Satellite) {
        if (const std::optional<LookAngles> look = TrackingWindow->FollowedLook()) {
            facts.AzimuthDeg = look->AzimuthDeg;
            facts.ElevationDeg = look->ElevationDeg;
        }
    }

    if (bOptionsPaused)
        facts.Cat = CatState::PausedOptions;
    else if (Session->Busy())
        facts.Cat = Engine().Running() ? CatState::Opening : CatState::Closing;
    else if (Engine().Running())
        facts.Cat = tmrClock->isActive() ? CatState::On : CatState::NotTuning;
    facts.HasPlan = Engine().HasPlan();
    facts.Stage = Engine().Stage();
    // The corrections the last tick applied, as the engine computed them: the uplink is sent
    // at the satellite's frequency + D, the downlink heard at it - D.
    if (Session->DopplerApplied()) {
        facts.RxCorrectionHz = -int64_t(Engine().DownlinkDoppler());
        if (Engine().Stage() != TStage::tsBeacon)
            facts.TxCorrectionHz = int64_t(Engine().UplinkDoppler());
    }
    const bool opened = facts.Cat == CatState::On || facts.Cat == CatState::PausedOptions;
    facts.Radios =
        opened && !Session->RadiosOpen().isEmpty() ? Session->RadiosOpen() : FRadiosInSettings;

    FNoticeLine->SetStatus(ComposeStatus(facts), TrackingAge::IsStale(written, now));
    ui->shpCatLamp->SetState(facts.Cat);
}
