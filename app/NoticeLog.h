#pragma once
// What the main window's notice line holds: the notice shown now (kept until the next one or
// until the operator dismisses it) and the last few, newest last, for the list a click shows.
// No widgets: the line renders it.

#include "MessageService.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct NoticeItem {
    QDateTime When; // local time it was said
    QString Text;
    MsgIcon Icon = MsgIcon::Information;

    // "14:47:03 The uplink radio …", the time in the regional long time format.
    QString Line() const;
};

class NoticeLog {
public:
    // How many notices the list keeps.
    static constexpr int Capacity = 10;

    void Add(const NoticeItem& notice);
    // The notice on the line, if one is shown.
    const std::optional<NoticeItem>& Current() const { return FCurrent; }
    // The operator closed the line; the list keeps it.
    void Dismiss() { FCurrent.reset(); }
    // Oldest first.
    const QList<NoticeItem>& Recent() const { return FRecent; }

private:
    std::optional<NoticeItem> FCurrent;
    QList<NoticeItem> FRecent;
};
