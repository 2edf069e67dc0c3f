// The daily contact log of TMain: one text line per contact, written to the log folder
// (FileLocations) with every contact and again when the window closes, so a crash in the
// middle of a pass loses none of them.
#include "ContactLog.h"
#include "uMain.h"
#include "ui_uMain.h"

#include "AtomicFile.h"
#include "FileLocations.h"
#include "MessageService.h"
#include "RegionalSettings.h"
#include "ValueSyntax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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
        reason = QStringLiteral("it is a folder");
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
        reason = QStringLiteral("its text is not valid in its encoding");
        return false;
    }
    return true;
}

void TMain::PrepareLog() {
    // The day the program started names the file for the whole run, past midnight too.
    LogFileName = LogFileNameFor(LogFolder(), QDate::currentDate());
    LogFile.clear();
    bLogUnreadable = false;
    if (!QFileInfo::exists(LogFileName))
        return;
    QString reason;
    if (ReadLogFile(LogFileName, LogFile, reason))
        return;
    LogFile.clear();
    bLogUnreadable = true;
    ShowMessage(QStringLiteral("The contact log \"%1\" cannot be read: %2.\n"
                               "Contacts logged now are kept and saved when the program closes; "
                               "that file is not replaced.")
                    .arg(QDir::toNativeSeparators(LogFileName), reason),
                MsgIcon::Warning, MsgButton::Ok);
}

void TMain::WriteLog() {
    const QString text = TrimBlanks(ui->edtQso->text());
    ui->edtQso->setText(text);
    if (text.isEmpty())
        return;
    const RegionalSettings& regional = RegionalSettings::Current();
    const QString stamp =
        LogTimeStamp(QDateTime::currentDateTime(), regional.DateSeparator, regional.TimeSeparator);
    LogFile << BuildLogLine(stamp, text, FSatellite, Engine.UplinkCenterFreq(),
                            Engine.DownLinkCenterFreq(), Engine.UplinkMode());
    ui->edtQso->clear();
    // A save that fails is reported; the line stays in memory and the next save takes it along.
    SaveLog();
}

void TMain::SaveLog() {
    if (LogFile.isEmpty())
        return;
    if (!bLogUnreadable) {
        WriteFileAtomically(LogFileName, EncodeLogText(LogFile));
        return;
    }

    // The day's file could not be read at start, so LogFile holds this run's contacts only.
    // Never replace the earlier ones with them: merge when the file reads now, else put this
    // run's lines in a file of their own beside it.
    QStringList earlier;
    QString reason;
    if (!QFileInfo::exists(LogFileName) || ReadLogFile(LogFileName, earlier, reason)) {
        const QStringList merged = earlier + LogFile;
        WriteFileAtomically(LogFileName, EncodeLogText(merged));
        LogFile = merged;
        bLogUnreadable = false;
        return;
    }
    const QString spare = SpareLogFileName(LogFileName);
    WriteFileAtomically(spare, EncodeLogText(LogFile));
    const QString unreadable = LogFileName;
    LogFileName = spare;
    bLogUnreadable = false;
    ShowMessage(QStringLiteral("The contact log \"%1\" could not be read, so the contacts of this "
                               "run were saved to \"%2\".")
                    .arg(QDir::toNativeSeparators(unreadable), QDir::toNativeSeparators(spare)),
                MsgIcon::Information, MsgButton::Ok);
}
