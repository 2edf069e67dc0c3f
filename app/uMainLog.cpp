// The daily contact log of TMain: one text line per contact, written to the log folder
// (FileLocations) with every contact and again when the window closes, so a crash in the
// middle of a pass loses none of them. Each contact also goes to velmora.adi in the same
// folder as an ADIF record, with the frequencies the radios were tuned to.
#include "AdifFile.h"
#include "AdifRecord.h"
#include "ContactLog.h"
#include "ContactText.h"
#include "uMain.h"
#include "ui_uMain.h"

#include "AtomicFile.h"
#include "Errors.h"
#include "FileLocations.h"
#include "MessageService.h"
#include "RegionalSettings.h"
#include "TrackerSettings.h"
#include "ValueSyntax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TMain::PrepareLog() {
    // The day the program started names the file for the whole run, past midnight too.
    const QString folder = LogFolder();
    LogFileName = LogFileNameFor(folder, QDate::currentDate());
    FAdifFileName = AdifFileNameIn(folder);
    LogFile.clear();
    bLogUnreadable = false;
    if (!QFileInfo::exists(LogFileName))
        return;
    QString reason;
    if (ReadLogFile(LogFileName, LogFile, reason))
        return;
    LogFile.clear();
    bLogUnreadable = true;
    ShowMessage(tr("The contact log \"%1\" cannot be read: %2.\n"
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
    const QDateTime now = QDateTime::currentDateTime();
    const RegionalSettings& regional = RegionalSettings::Current();
    const QString stamp = LogTimeStamp(now, regional.DateSeparator, regional.TimeSeparator);
    LogFile << BuildLogLine(stamp, text, FSatellite, Engine().UplinkCenterFreq(),
                            Engine().DownLinkCenterFreq(), Engine().UplinkMode());
    const ContactText parsed = ParseContactText(text);
    FAdifPending += AdifRecordBytes(AdifFieldsOf(TunedContact(text, now), parsed));
    ui->edtQso->clear();
    // A save that fails is reported; the line stays in memory and the next save takes it along,
    // and so does the ADIF record.
    SaveLog();
    if (parsed.Call.isEmpty() && !bCallSignHintGiven) {
        bCallSignHintGiven = true;
        SayNotice(tr("The contact \"%1\" went to \"%2\" without a call sign: its "
                                 "first word \"%3\" does not read as one (letters and digits, "
                                 "at least one of each, with an optional \"/\" part, such as "
                                 "JA1ABC or JA1ABC/P). Type the call sign first: LoTW and the "
                                 "logging programs need it in the record. This is said once.")
                      .arg(text, QDir::toNativeSeparators(FAdifFileName), parsed.FirstWord),
                  MsgIcon::Information);
    }
}

SatelliteContact TMain::TunedContact(const QString& text, const QDateTime& when) const {
    SatelliteContact contact;
    contact.When = when;
    contact.Text = text;
    contact.Satellite = FSatellite;
    // What the radios are tuned to while CAT runs (the uplink the operator transmits on); the
    // transponder's centres when there is no CAT connection to know it from.
    contact.UplinkHz = Engine().Running() ? Engine().UpLinkFreq() : Engine().UplinkCenterFreq();
    contact.DownlinkHz =
        Engine().Running() ? Engine().DownlinkFreq() : Engine().DownLinkCenterFreq();
    contact.UplinkMode = Engine().UplinkMode();
    // Read at each contact, so that a station saved meanwhile (Tracking window, the terminal
    // tracker) counts; a settings file that does not read only leaves the field out.
    try {
        if (const auto station = TrackerSettings::ForThisProgram().Station())
            contact.MyLocator = station->ShownLocator();
    } catch (const Error&) {
    }
    return contact;
}

void TMain::SaveLog() {
    const QString adifProblem = SaveAdif();
    try {
        SaveTextLog();
    } catch (const FileError& e) {
        // One message for one full disk.
        if (adifProblem.isEmpty())
            throw;
        throw FileError(e.Message() + QStringLiteral("\n\n") + adifProblem);
    }
    if (!adifProblem.isEmpty())
        ShowMessage(adifProblem, MsgIcon::Warning, MsgButton::Ok);
}

QString TMain::SaveAdif() {
    if (FAdifPending.isEmpty())
        return QString();
    const int contacts = FAdifPending.count("<EOR>");
    AdifAppend done;
    try {
        done = AppendAdifRecords(FAdifFileName, AdifHeaderBytes(QDateTime::currentDateTimeUtc()),
                                 FAdifPending);
    } catch (const FileError& e) {
        // Said when it starts failing, not again at every contact while it goes on.
        if (bAdifFailureTold)
            return QString();
        bAdifFailureTold = true;
        const QString waiting =
            contacts == 1
                ? tr("The contact waits and is written with the next one")
                : tr("The %1 contacts not yet in it wait and are written with the "
                                 "next one")
                      .arg(contacts);
        return tr("%1.\n%2; every contact is in the day's log as well, which "
                              "\"velmora-tracker adif\" turns into ADIF.")
            .arg(e.Message(), waiting);
    }
    FAdifPending.clear();
    bAdifFailureTold = false;
    if (done.RemovedBytes > 0)
        return QStringLiteral("\"%1\" ended in part of a record (%2 bytes), as a power cut in "
                              "the middle of a write leaves it; that part was removed. Its "
                              "contact is in the daily log of its day.")
            .arg(QDir::toNativeSeparators(FAdifFileName))
            .arg(done.RemovedBytes);
    return QString();
}

void TMain::SaveTextLog() {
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
    ShowMessage(tr("The contact log \"%1\" could not be read, so the contacts of this "
                               "run were saved to \"%2\".")
                    .arg(QDir::toNativeSeparators(unreadable), QDir::toNativeSeparators(spare)),
                MsgIcon::Information, MsgButton::Ok);
}
