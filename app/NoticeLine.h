#pragma once
// The main window's notice line, under the window's own controls: what a radio or the tracking
// link has to say while tuning goes on, with the time it was said, in one line that never grows
// the window (the full text is its tool tip). A click on it lists the last few notices; the
// button beside it dismisses the one shown. Below it, the status line: how old the tracking
// values are.

#include "NoticeLog.h"

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

class NoticeLine : public QWidget {
    Q_OBJECT
public:
    // Children: "btnNotice" (the line; click: the list), "btnDismissNotice", "mnuNotices"
    // (the list), "lblValuesAge" (the status line).
    explicit NoticeLine(QWidget* parent = nullptr);

    void Add(const NoticeItem& notice);
    void Dismiss();
    const NoticeLog& Log() const { return FLog; }

    // The status line's text: the tracking values' age.
    void SetValuesAge(const QString& text);
    QString ValuesAge() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowCurrent();
    void ShowList();

    NoticeLog FLog;
    QToolButton* btnNotice;
    QToolButton* btnDismissNotice;
    QMenu* mnuNotices;
    QLabel* lblValuesAge;
};
