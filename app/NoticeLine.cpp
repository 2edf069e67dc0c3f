#include "NoticeLine.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Wide enough to read a notice whole in the list, narrower than any screen.
constexpr int ListTextWidth = 520;

QString Elided(const QWidget* widget, const QString& text, int width) {
    // One line whatever the text holds: its line breaks read as blanks here.
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return widget->fontMetrics().elidedText(oneLine, Qt::ElideRight, std::max(width, 0));
}

} // namespace

NoticeLine::NoticeLine(QWidget* parent)
    : QWidget(parent), btnNotice(new QToolButton(this)), btnDismissNotice(new QToolButton(this)),
      mnuNotices(new QMenu(this)), lblValuesAge(new QLabel(this)) {
    btnNotice->setObjectName(QStringLiteral("btnNotice"));
    btnNotice->setAutoRaise(true);
    btnNotice->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    btnNotice->setFocusPolicy(Qt::NoFocus);
    btnDismissNotice->setObjectName(QStringLiteral("btnDismissNotice"));
    btnDismissNotice->setAutoRaise(true);
    btnDismissNotice->setText(QStringLiteral("×"));
    btnDismissNotice->setToolTip(QStringLiteral("Dismiss this notice"));
    btnDismissNotice->setFocusPolicy(Qt::NoFocus);
    mnuNotices->setObjectName(QStringLiteral("mnuNotices"));
    mnuNotices->setToolTipsVisible(true);
    lblValuesAge->setObjectName(QStringLiteral("lblValuesAge"));
    lblValuesAge->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* notice = new QHBoxLayout;
    notice->setContentsMargins(0, 0, 0, 0);
    notice->setSpacing(2);
    notice->addWidget(btnNotice, 1);
    notice->addWidget(btnDismissNotice);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 0, 4, 2);
    rows->setSpacing(0);
    rows->addLayout(notice);
    rows->addWidget(lblValuesAge);

    connect(btnNotice, &QToolButton::clicked, this, &NoticeLine::ShowList);
    connect(btnDismissNotice, &QToolButton::clicked, this, &NoticeLine::Dismiss);
    ShowCurrent();
}

void NoticeLine::Add(const NoticeItem& notice) {
    FLog.Add(notice);
    ShowCurrent();
}

void NoticeLine::Dismiss() {
    FLog.Dismiss();
    ShowCurrent();
}

void NoticeLine::SetValuesAge(const QString& text) {
    lblValuesAge->setToolTip(text);
    lblValuesAge->setText(Elided(lblValuesAge, text, lblValuesAge->width()));
}

QString NoticeLine::ValuesAge() const {
    return lblValuesAge->toolTip();
}

void NoticeLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowCurrent();
    SetValuesAge(ValuesAge());
}

void NoticeLine::ShowCurrent() {
    const std::optional<NoticeItem>& current = FLog.Current();
    const QString line = current ? current->Line() : QString();
    btnNotice->setToolTip(line);
    btnNotice->setText(Elided(btnNotice, line, btnNotice->width() - 8));
    btnNotice->setEnabled(!FLog.Recent().isEmpty());
    btnDismissNotice->setVisible(current.has_value());
}

void NoticeLine::ShowList() {
    mnuNotices->clear();
    const QList<NoticeItem>& recent = FLog.Recent();
    // Newest first, as the line shows the newest.
    for (auto notice = recent.rbegin(); notice != recent.rend(); ++notice) {
        QAction* action = mnuNotices->addAction(Elided(mnuNotices, notice->Line(), ListTextWidth));
        action->setToolTip(notice->Line());
    }
    if (recent.isEmpty())
        return;
    mnuNotices->popup(btnNotice->mapToGlobal(QPoint(0, btnNotice->height())));
}
