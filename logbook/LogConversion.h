#pragma once
// Earlier daily text logs as ADIF: what "velmora-tracker adif" writes. A line of a daily log
// holds the local time and the transponder's centres, so the records take those centres, and
// the times are read in the time zone given (the machine's, for the tool) and written in UTC.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

struct LogConversion {
    QByteArray Records; // the ADIF records, in the order of the lines
    int Contacts = 0;
    QStringList Warnings; // "FILE:LINE: what", for lines left out or read in a way to know of
};

// Adds the contacts of one log's lines (`label` names the file in the warnings). A line that
// is not a contact line is left out with a warning; a blank one silently.
void ConvertLogLines(const QString& label, const QStringList& lines, const QTimeZone& zone,
                     const QString& myLocator, LogConversion& into);

// The instant a local date and time of `zone` stand for. A time the clocks skipped (they went
// forward) is read with the offset before the change, which is the time the clocks showed an
// hour later; a time they showed twice (they went back) is the first of the two. `note` then
// says so; it stays empty otherwise.
QDateTime LocalToUtc(const QDate& day, const QTime& time, const QTimeZone& zone, QString& note);
