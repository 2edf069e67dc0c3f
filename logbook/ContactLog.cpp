#include "ContactLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

QString LogFileNameFor(const QString& folder, const QDate& day) {
    return folder + QString::asprintf("%04d%02d%02d.txt", day.year(), day.month(), day.day());
}

QString SpareLogFileName(const QString& logFileName) {
    const QFileInfo info(logFileName);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

QString LogTimeStamp(const QDateTime& when, QChar dateSeparator, QChar timeSeparator) {
    const QDate d = when.date();
    const QTime t = when.time();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + dateSeparator +
           two(d.month()) + dateSeparator + two(d.day()) + QLatin1Char(' ') + two(t.hour()) +
           timeSeparator + two(t.minute());
}

QString BuildLogLine(const QString& timeStamp, const QString& qso, const QString& satellite,
                     int64_t uplinkCentreHz, int64_t downlinkCentreHz, const QString& uplinkMode) {
    // Each value padded on the left and never cut. Put together piece by piece, not by chained
    // QString::arg: a "%2" typed into the contact would be taken for the next placeholder.
    const auto field = [](const QString& value, int width) {
        return QLatin1Char(' ') + value.rightJustified(width, QLatin1Char(' '));
    };
    return timeStamp + field(qso, 1) + field(satellite, 2) +
           field(QString::number(uplinkCentreHz), 3) + field(QString::number(downlinkCentreHz), 4) +
           field(uplinkMode, 5);
}

bool DecodeLogText(const QByteArray& bytes, QStringList& lines) {
    QStringConverter::Encoding encoding = QStringConverter::System;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringConverter::Utf8;
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        skip = 2;
    }
    // Stateless: a sequence cut off at the end of the file counts as an error too.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return false;

    lines.clear();
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        lines << text.mid(start, end - start);
        if (end < size && text.at(end) == QLatin1Char('\r'))
            ++end;
        if (end < size && text.at(end) == QLatin1Char('\n'))
            ++end;
        start = end;
    }
    return true;
}

QByteArray EncodeLogText(const QStringList& lines) {
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

bool ReadLogFile(const QString& path, QStringList& lines, QString& reason) {
    if (QFileInfo(path).isDir()) {
        reason = QCoreApplication::translate("ContactLog", "it is a folder");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    if (!DecodeLogText(bytes, lines)) {
        reason = QCoreApplication::translate("ContactLog", "its text is not valid in its encoding");
        return false;
    }
    return true;
}

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Steps back over the blanks that end at `end`; returns where they begin.
qsizetype BlanksBefore(const QString& text, qsizetype end) {
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return end;
}

// Steps back over the digits that end at `end`; returns where they begin.
qsizetype DigitsBefore(const QString& text, qsizetype end) {
    while (end > 0 && IsAsciiDigit(text.at(end - 1)))
        --end;
    return end;
}

// The number that ends, after one blank or more, where `start` is: its digits, and `start`
// moved back to where they begin. False when there is no blank or no digit there.
bool NumberBefore(const QString& text, qsizetype& start, QString& number) {
    const qsizetype end = BlanksBefore(text, start);
    if (end == start)
        return false;
    start = DigitsBefore(text, end);
    if (start == end)
        return false;
    number = text.mid(start, end - start);
    return true;
}

} // namespace

bool ParseLogLine(const QString& line, LogLine& parsed) {
    // The stamp in its fixed order; the separators are whatever the locale of the day gave.
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{4})([^\\d ])(\\d{2})\\2(\\d{2}) (\\d{2})([^\\d ])(\\d{2}) "));
    const QRegularExpressionMatch m = stamp.match(line);
    if (!m.hasMatch())
        return false;
    const QDate day(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    const QTime time(m.captured(5).toInt(), m.captured(7).toInt());
    if (!day.isValid() || !time.isValid())
        return false;
    // Each value is right-aligned after one blank, so the line is read from its end: the mode
    // (no blanks in it, possibly empty), the downlink and uplink centres, then the satellite
    // and the contact's text, which may hold blanks.
    const QString rest = line.mid(m.capturedLength());
    qsizetype start = rest.size();
    while (start > 0 && rest.at(start - 1) != QLatin1Char(' '))
        --start;
    const QString mode = rest.mid(start);
    QString downlink;
    QString uplink;
    if (!NumberBefore(rest, start, downlink) || !NumberBefore(rest, start, uplink))
        return false;
    const qsizetype beforeUplink = BlanksBefore(rest, start);
    if (beforeUplink == start)
        return false;

    // An empty satellite leaves its two blanks and their separator: four blanks or more
    // before the uplink's own padding. A named one is followed by a single blank.
    const qsizetype padding = std::max<qsizetype>(0, 3 - uplink.size());
    const bool noSatellite = start - beforeUplink - padding >= 4;
    QString satellite;
    qsizetype textEnd = beforeUplink;
    if (!noSatellite) {
        qsizetype satelliteStart = textEnd;
        while (satelliteStart > 0 && rest.at(satelliteStart - 1) != QLatin1Char(' '))
            --satelliteStart;
        satellite = rest.mid(satelliteStart, textEnd - satelliteStart);
        textEnd = BlanksBefore(rest, satelliteStart);
    }
    const QString text = rest.left(textEnd).trimmed();
    if (text.isEmpty())
        return false;

    parsed.Day = day;
    parsed.Time = time;
    parsed.Text = text;
    parsed.Satellite = satellite;
    parsed.UplinkCentreHz = uplink.toLongLong();
    parsed.DownlinkCentreHz = downlink.toLongLong();
    parsed.UplinkMode = mode;
    return true;
}
