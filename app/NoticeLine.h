#pragma once
// The main window's notice line, under the window's own controls: what a radio or the tracking
// link has to say while tuning goes on, with the time it was said, in one line that never grows
// the window (the full text is its tool tip). A click on it lists the last few notices; the
// button beside it dismisses the one shown. Below it, the status line's three lines
// (StatusLines), each cut to the width with its whole text as its tool tip.

#include "NoticeLog.h"
#include "StatusLine.h"

#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

class NoticeLine : public QWidget {
    Q_OBJECT
public:
    // Children: "btnNotice" (the line; click: the list), "btnDismissNotice", "mnuNotices"
    // (the list), and the status line's "lblStatusSatellite", "lblStatusTuning" and
    // "lblStatusCat".
    explicit NoticeLine(QWidget* parent = nullptr);

    void Add(const NoticeItem& notice);
    void Dismiss();
    const NoticeLog& Log() const { return FLog; }

    // `stale`: the tracking values have stopped coming; their line takes the warning colour.
    void SetStatus(const StatusLines& lines, bool stale);
    // The lines as set, whole.
    StatusLines Status() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowCurrent();
    void ShowList();
    void ShowStatus();

    NoticeLog FLog;
    QToolButton* btnNotice;
    QToolButton* btnDismissNotice;
    QMenu* mnuNotices;
    QLabel* lblStatusSatellite;
    QLabel* lblStatusTuning;
    QLabel* lblStatusCat;
    StatusLines FStatus;
    bool bStale = false;
};
