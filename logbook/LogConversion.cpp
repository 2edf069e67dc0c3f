/*
 * Converts the lines of daily logs to ADIF records and collects warnings on the way.
 * ConvertLogLines parses each line, has LocalToUtc fix its instant, splits the contact's text and
 * appends the record. It only adds to `into`, so several logs can be gathered by calling it once
 * for each with the same object.
 */
#include "LogConversion.h"

#include "AdifRecord.h"
#include "ContactLog.h"
#include "ContactText.h"

#include <algorithm>

QDateTime LocalToUtc(const QDate& day, const QTime& time, const QTimeZone& zone, QString& note) {
    note.clear();
    // The wall-clock reading as if it were UTC; the real instant is that less the offset.
    const QDateTime wall(day, time, QTimeZone::utc());
    // A day on either side lies beyond any one change of the clocks.
    const int before = zone.offsetFromUtc(wall.addDays(-1));
    const int after = zone.offsetFromUtc(wall.addDays(1));
    const QDateTime withBefore = wall.addSecs(-before);
    const QDateTime withAfter = wall.addSecs(-after);
    // An offset holds if the zone really uses it at the instant it leads to. On an ordinary day
    // the two offsets are equal and both hold.
    const bool beforeHolds = zone.offsetFromUtc(withBefore) == before;
    const bool afterHolds = zone.offsetFromUtc(withAfter) == after;
    const QString shown = time.toString(QStringLiteral("HH:mm"));
    // With clocks going from UTC+2 back to UTC+1 at 01:00 UTC, 02:30 fits both 00:30 and 01:30
    // UTC; the smaller is the first showing.
    if (beforeHolds && afterHolds && before != after) {
        note = QStringLiteral("%1 was shown twice in %2 that day (the clocks went back); the "
                              "first time is taken")
                   .arg(shown, QString::fromUtf8(zone.id()));
        return std::min(withBefore, withAfter);
    }
    // Reached for times later than the change on that day, or on the day after it.
    if (afterHolds && !beforeHolds)
        return withAfter;
    if (beforeHolds)
        return withBefore;
    // Neither holds: with UTC+1 going to UTC+2 at 01:00 UTC, 02:30 is read as 01:30 UTC, which the
    // clocks showed as 03:30.
    note = QStringLiteral("%1 was skipped in %2 that day (the clocks went forward); read as %3")
               .arg(shown, QString::fromUtf8(zone.id()),
                    withBefore.toTimeZone(zone).time().toString(QStringLiteral("HH:mm")));
    return withBefore;
}

void ConvertLogLines(const QString& label, const QStringList& lines, const QTimeZone& zone,
                     const QString& myLocator, LogConversion& into) {
    for (int i = 0; i < lines.size(); ++i) {
        const QString where = QStringLiteral("%1:%2: ").arg(label).arg(i + 1);
        if (lines.at(i).trimmed().isEmpty())
            continue;
        LogLine line;
        if (!ParseLogLine(lines.at(i), line)) {
            into.Warnings << where + QStringLiteral("not a contact line of a daily log; left out");
            continue;
        }
        QString note;
        SatelliteContact contact;
        contact.When = LocalToUtc(line.Day, line.Time, zone, note);
        if (!note.isEmpty())
            into.Warnings << where + note;
        contact.Text = line.Text;
        contact.Satellite = line.Satellite;
        contact.UplinkHz = line.UplinkCentreHz;
        contact.DownlinkHz = line.DownlinkCentreHz;
        contact.UplinkMode = line.UplinkMode;
        contact.MyLocator = myLocator;
        const ContactText text = ParseContactText(line.Text);
        // Only a warning: the record is still written and counted, with its CALL empty.
        if (text.Call.isEmpty())
            into.Warnings << where +
                                 QStringLiteral("the first word \"%1\" is not a call sign; CALL "
                                                "is left empty")
                                     .arg(text.FirstWord);
        into.Records += AdifRecordBytes(AdifFieldsOf(contact, text));
        ++into.Contacts;
    }
}
