/*
 * Converts the daily logs named on the command line into one ADIF stream on standard output and
 * sends messages about the conversion to standard error. All arguments are checked before the
 * first log is opened. The logs are then read in the order given, and one LogConversion is passed
 * along from file to file to gather records, warnings and the contact count. The records are
 * written in one go after the last log was read, so a log that fails to read leaves standard
 * output empty.
 */
#include "AdifCommand.h"

#include "AdifRecord.h"
#include "ContactLog.h"
#include "Errors.h"
#include "LogConversion.h"
#include "TerminalPrint.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The sign is chosen from the original value and the digits from its absolute value, so a negative
// offset needs no special case. For example, -12600 gives 210 minutes and so "UTC-03:30". Seconds
// short of a full minute are dropped.
QString OffsetText(int seconds) {
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// "Asia/Tokyo (UTC+09:00)", "Europe/Berlin (UTC+01:00, UTC+02:00 in summer time)": the
// offsets of this year.
QString ZoneText(const QTimeZone& zone) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int standard = zone.standardTimeOffset(now);
    int summer = standard;
    // Takes 13 samples, 30 days apart, from now to 360 days ahead, and keeps the largest offset.
    // For Berlin the standard offset is 3600 and a sample in summer gives 7200, so both are shown
    // whatever the season of the run.
    for (int days = 0; days < 366; days += 30)
        summer = std::max(summer, zone.offsetFromUtc(now.addDays(days)));
    QString text = QString::fromUtf8(zone.id()) + QStringLiteral(" (") + OffsetText(standard);
    if (summer != standard)
        text += QStringLiteral(", ") + OffsetText(summer) + QStringLiteral(" in summer time");
    return text + QLatin1Char(')');
}

// An empty result means that MY_GRIDSQUARE is left out. A station that does not read ends here as
// a message, so it does not stop the conversion of the logs.
QString SavedLocator(const TrackerSettings& settings) {
    try {
        if (const auto station = settings.Station())
            return station->ShownLocator();
    } catch (const Error& e) {
        Print(stderr, QStringLiteral("velmora-tracker adif: the saved station does not read (%1); "
                                     "MY_GRIDSQUARE is left out\n")
                          .arg(e.Message()));
    }
    return QString();
}

} // namespace

QString AdifUsage() {
    return QStringLiteral(
        "Usage: velmora-tracker adif FILE... > contacts.adi\n"
        "\n"
        "Writes the contacts of Velmora's daily logs (yyyymmdd.txt, one contact a line) as one\n"
        "ADIF file to standard output, for LoTW (TQSL) and logging programs: PROP_MODE SAT,\n"
        "SAT_NAME as LoTW names the satellite, SAT_MODE, BAND and FREQ of the uplink, BAND_RX\n"
        "and FREQ_RX of the downlink, MODE and SUBMODE, the call sign, reports and locator read\n"
        "from the contact's text, MY_GRIDSQUARE of the saved station, the rest as COMMENT.\n"
        "A daily log holds the local time and the transponder's centre frequencies: the times\n"
        "are read in this machine's time zone and written in UTC, the frequencies are the\n"
        "centres (velmora.adi, which Velmora writes as you log, has the frequencies tuned).\n"
        "What was taken, and each line left out or read with a doubt, is said on standard\n"
        "error. Exit codes: 0 done, 1 a log could not be read (nothing is written), 2 bad\n"
        "arguments.\n");
}

int RunAdifCommand(const QStringList& arguments, const TrackerSettings& settings) {
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        Print(stdout, AdifUsage());
        return 0;
    }
    QStringList files;
    for (const QString& argument : arguments) {
        // A leading "-" makes an argument an option, even after file names, so a log whose name
        // starts that way has to be given with a path, as "./-name.txt".
        if (argument.startsWith(QLatin1Char('-'))) {
            Print(stderr, QStringLiteral("velmora-tracker adif: unknown option \"%1\"\n"
                                         "Try \"velmora-tracker adif --help\".\n")
                              .arg(argument));
            return 2;
        }
        files << argument;
    }
    if (files.isEmpty()) {
        Print(stderr, QStringLiteral("velmora-tracker adif: name the daily logs to convert\n"
                                     "Try \"velmora-tracker adif --help\".\n"));
        return 2;
    }

    // Zone and locator are fetched once, before the loop, so that all files of a run are converted
    // with the same values.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QString myLocator = SavedLocator(settings);
    LogConversion conversion;
    for (const QString& file : files) {
        QStringList lines;
        QString reason;
        // Leaving here drops what earlier files added to the conversion, which keeps half a result
        // from being taken for a whole one.
        if (!ReadLogFile(file, lines, reason)) {
            Print(stderr, QStringLiteral("velmora-tracker adif: cannot read \"%1\": %2\n")
                              .arg(QDir::toNativeSeparators(file), reason));
            return 1;
        }
        ConvertLogLines(QFileInfo(file).fileName(), lines, zone, myLocator, conversion);
    }

    const QString zoneText = ZoneText(zone);
    const QStringList notes{
        QStringLiteral("Converted by velmora-tracker adif from %1 daily log(s): local times read "
                       "in this machine's time zone, %2, and written in UTC; frequencies are the "
                       "transponders' centres.")
            .arg(files.size())
            .arg(zoneText)};
    const QByteArray adif =
        AdifHeaderBytes(QDateTime::currentDateTimeUtc(), notes) + conversion.Records;
    std::fwrite(adif.constData(), 1, size_t(adif.size()), stdout);
    // Standard output may be buffered while standard error usually is not. Flushing first keeps
    // the records ahead of the messages when both go to the same place.
    std::fflush(stdout);

    for (const QString& warning : conversion.Warnings)
        Print(stderr, QStringLiteral("velmora-tracker adif: %1\n").arg(warning));
    Print(stderr,
          QStringLiteral("velmora-tracker adif: %1 contact(s) from %2 file(s); local times read "
                         "in this machine's time zone, %3, and written in UTC; frequencies are "
                         "the transponders' centres; %4\n")
              .arg(conversion.Contacts)
              .arg(files.size())
              .arg(zoneText,
                   myLocator.isEmpty()
                       ? QStringLiteral("no station is saved, so MY_GRIDSQUARE is left out "
                                        "(\"velmora-tracker station\" saves one)")
                       : QStringLiteral("MY_GRIDSQUARE %1, the saved station").arg(myLocator)));
    return 0;
}
