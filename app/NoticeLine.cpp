/*
 * Shows the current notice and three status lines, each cut to the width there is. Add and Dismiss
 * change the log and then call ShowCurrent; SetStatus stores the lines and calls ShowStatus. Both
 * Show methods work from the stored whole texts, so a resize can run them again and bring back
 * words that were cut before. A click on the notice fills the menu afresh from the log.
 */
#include "NoticeLine.h"

#include <QAction>
#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Wide enough to read a notice whole in the list, narrower than any screen.
constexpr int ListTextWidth = 520;

// Dark orange: a warning colour that stays readable on the window's white.
const QColor StaleColour(0xB3, 0x4D, 0x00);

QString Elided(const QWidget* widget, const QString& text, int width) {
    // One line whatever the text holds: its line breaks read as blanks here.
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // ShowCurrent passes the button's width less 8, which is negative for a very narrow button;
    // the width is held at zero or more.
    return widget->fontMetrics().elidedText(oneLine, Qt::ElideRight, std::max(width, 0));
}

} // namespace

NoticeLine::NoticeLine(QWidget* parent)
    : QWidget(parent), btnNotice(new QToolButton(this)), btnDismissNotice(new QToolButton(this)),
      mnuNotices(new QMenu(this)), lblStatusSatellite(new QLabel(this)),
      lblStatusTuning(new QLabel(this)), lblStatusCat(new QLabel(this)) {
    btnNotice->setObjectName(QStringLiteral("btnNotice"));
    btnNotice->setAutoRaise(true);
    btnNotice->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Ignored keeps the text's own length out of the layout, so a long notice cannot widen the
    // window; the stretch of 1 below gives the button the room that is left.
    btnNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    btnNotice->setFocusPolicy(Qt::NoFocus);
    btnDismissNotice->setObjectName(QStringLiteral("btnDismissNotice"));
    btnDismissNotice->setAutoRaise(true);
    btnDismissNotice->setText(QStringLiteral("×"));
    btnDismissNotice->setToolTip(tr("Dismiss this notice"));
    btnDismissNotice->setFocusPolicy(Qt::NoFocus);
    mnuNotices->setObjectName(QStringLiteral("mnuNotices"));
    // A menu hides its actions' tool tips unless told otherwise, and the list relies on them for
    // the full text.
    mnuNotices->setToolTipsVisible(true);
    lblStatusSatellite->setObjectName(QStringLiteral("lblStatusSatellite"));
    lblStatusTuning->setObjectName(QStringLiteral("lblStatusTuning"));
    lblStatusCat->setObjectName(QStringLiteral("lblStatusCat"));
    for (QLabel* line : {lblStatusSatellite, lblStatusTuning, lblStatusCat})
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* notice = new QHBoxLayout;
    notice->setContentsMargins(0, 0, 0, 0);
    notice->setSpacing(2);
    notice->addWidget(btnNotice, 1);
    notice->addWidget(btnDismissNotice);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 0, 4, 2);
    rows->setSpacing(0);
    rows->addLayout(notice);
    for (QLabel* line : {lblStatusSatellite, lblStatusTuning, lblStatusCat})
        rows->addWidget(line);

    connect(btnNotice, &QToolButton::clicked, this, &NoticeLine::ShowList);
    connect(btnDismissNotice, &QToolButton::clicked, this, &NoticeLine::Dismiss);
    // With the log still empty this disables the notice button and hides the dismiss button.
    ShowCurrent();
}

void NoticeLine::Add(const NoticeItem& notice) {
    FLog.Add(notice);
    ShowCurrent();
}

void NoticeLine::Dismiss() {
    // The notice leaves the line but stays in the recent list, so the button can still open it.
    FLog.Dismiss();
    ShowCurrent();
}

void NoticeLine::SetStatus(const StatusLines& lines, bool stale) {
    FStatus = lines;
    bStale = stale;
    ShowStatus();
}

StatusLines NoticeLine::Status() const {
    return FStatus;
}

void NoticeLine::ShowStatus() {
    const std::pair<QLabel*, const QString*> lines[] = {{lblStatusSatellite, &FStatus.Satellite},
                                                        {lblStatusTuning, &FStatus.Tuning},
                                                        {lblStatusCat, &FStatus.Cat}};
    for (const auto& [label, text] : lines) {
        label->setToolTip(*text);
        label->setText(Elided(label, *text, label->width()));
    }
    // Values nothing publishes any more must catch the eye, also when their words are cut.
    QPalette palette = lblStatusSatellite->palette();
    // The normal colour comes from this widget, not from the label, whose own palette may still
    // hold the warning colour from an earlier call. The local variable hides the method palette(),
    // hence "this->".
    palette.setColor(QPalette::WindowText,
                     bStale ? StaleColour : this->palette().color(QPalette::WindowText));
    lblStatusSatellite->setPalette(palette);
}

void NoticeLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The texts were cut for the old width, so both parts are cut anew from the whole ones.
    ShowCurrent();
    ShowStatus();
}

void NoticeLine::ShowCurrent() {
    const std::optional<NoticeItem>& current = FLog.Current();
    const QString line = current ? current->Line() : QString();
    btnNotice->setToolTip(line);
    btnNotice->setText(Elided(btnNotice, line, btnNotice->width() - 8));
    // Depends on the list, not on the notice shown: after a dismissal the line is blank but a
    // click still lists the earlier notices.
    btnNotice->setEnabled(!FLog.Recent().isEmpty());
    btnDismissNotice->setVisible(current.has_value());
}

void NoticeLine::ShowList() {
    // The menu is kept between clicks, so the entries of the last showing must go first.
    mnuNotices->clear();
    const QList<NoticeItem>& recent = FLog.Recent();
    // Newest first, as the line shows the newest.
    for (auto notice = recent.rbegin(); notice != recent.rend(); ++notice) {
        QAction* action = mnuNotices->addAction(Elided(mnuNotices, notice->Line(), ListTextWidth));
        action->setToolTip(notice->Line());
    }
    if (recent.isEmpty())
        return;
    // The menu opens with its corner at the button's lower left; popup returns at once and does
    // not wait for a choice.
    mnuNotices->popup(btnNotice->mapToGlobal(QPoint(0, btnNotice->height())));
}
