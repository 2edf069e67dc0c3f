// The notices of TMain: the notice line and the status line below the window's own controls.
// What a radio or the tracking link has to say while CAT is on goes there, not into a box: a
// box waits for the operator, and tuning must not.

#include "uMain.h"

#include "Calsat32.h"
#include "NoticeLine.h"

#include <QDateTime>

#include <QStatusBar>

namespace {

// Two lines of the window's 12-pixel font with their buttons. Fixed, so that the controls above
// stay where scripts and the operator's hands expect them, whatever the font.
constexpr int NoticeLinesHeight = 40;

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
    FNoticeLine->SetValuesAge(FTrackingAge.StatusText(read, written, now));
    const QString notice = FTrackingAge.Update(read, written, now, Engine.Running());
    if (!notice.isEmpty())
        SayNotice(notice,
                  TrackingAge::IsStale(written, now) ? MsgIcon::Warning : MsgIcon::Information);
}
