/*
 * Formats a notice as one line and keeps a bounded history, dropping the oldest entries beyond
 * Capacity.
 */
#include "NoticeLog.h"

#include "RegionalSettings.h"

QString NoticeItem::Line() const {
    return When.toString(RegionalSettings::Current().LongTimeFormat) + QLatin1Char(' ') + Text;
}

void NoticeLog::Add(const NoticeItem& notice) {
    FCurrent = notice;
    FRecent.append(notice);
    while (FRecent.size() > Capacity)
        FRecent.removeFirst();
}
