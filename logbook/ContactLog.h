#pragma once
// The daily contact log's file name, line layout and file encoding, apart from the window:
// written by TMain (app/uMainLog.cpp), read back by the ADIF conversion.

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>

// "<folder>yyyymmdd.txt"; folder ends with its separator.
QString LogFileNameFor(const QString& folder, const QDate& day);

// A name beside the log that does not exist yet: "yyyymmdd-2.txt", "-3", and so on.
QString SpareLogFileName(const QString& logFileName);

// "yyyy<ds>mm<ds>dd hh<ts>nn", hours 00 to 23.
QString LogTimeStamp(const QDateTime& when, QChar dateSeparator, QChar timeSeparator);

// One contact: the time stamp, then each value right-aligned in a field of 1 to 5 characters
// (a longer value is written whole), each after one blank:
//   stamp qso satellite uplinkCentre downlinkCentre uplinkMode
QString BuildLogLine(const QString& timeStamp, const QString& qso, const QString& satellite,
                     int64_t uplinkCentreHz, int64_t downlinkCentreHz, const QString& uplinkMode);

// The lines of a log file's bytes. A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE;
// without one the bytes are in the system's 8-bit code page. Lines end at CR LF, LF or CR.
// False when the bytes are not valid in that encoding: such a file would not survive being
// written back.
bool DecodeLogText(const QByteArray& bytes, QStringList& lines);

// UTF-8 with the byte-order mark, CR LF after every line including the last.
QByteArray EncodeLogText(const QStringList& lines);

// Reads a log file. False with the reason when it cannot be read or decoded.
bool ReadLogFile(const QString& path, QStringList& lines, QString& reason);

// One line of a daily log read back: the time stamp as written (local time), the contact's
// text, the satellite (empty before any), the two passband centres and the uplink mode.
struct LogLine {
    QDate Day;
    QTime Time;
    QString Text;
    QString Satellite;
    int64_t UplinkCentreHz = 0;
    int64_t DownlinkCentreHz = 0;
    QString UplinkMode;
};

// Reads a line of the form BuildLogLine writes, whatever the date and time separators of the
// locale it was written in. False when the line has another form. A satellite name is one
// word: a name with blanks in it gives its last word, the others staying with the text.
bool ParseLogLine(const QString& line, LogLine& parsed);
