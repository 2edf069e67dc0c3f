// velmora-fault-saver <folder> [once]: saves the settings file and the day's contact log in
// that folder over and over, and appends a contact to velmora.adi, as the program does in the
// middle of a pass, until it is killed (or one round only with "once"). Each
// round writes one generation number into every key, every log line and its ADIF record, so
// that a file holding two generations at once shows a torn save. Prints "saving" once the
// first round is done.

#include "AdifFile.h"
#include "AdifRecord.h"
#include "AtomicFile.h"
#include "ContactLog.h"
#include "Errors.h"
#include "XMLInifile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>

namespace {

const int Keys = 60;
const int LogLines = 60;

void SaveSettings(const QString& file, int generation) {
    TXMLIniFile store(file);
    store.OpenNode(QStringLiteral("/Faults"), true);
    store.WriteInteger(QStringLiteral("Generation"), generation);
    // Enough text that the save takes several writes' worth of time.
    const QString text = QStringLiteral("generation %1 ").arg(generation).repeated(6);
    for (int k = 0; k < Keys; ++k)
        store.WriteString(QStringLiteral("Key%1").arg(k), text);
    store.UpdateFile();
}

void SaveLog(const QString& file, int generation) {
    QStringList lines;
    for (int n = 0; n < LogLines; ++n)
        lines << BuildLogLine(
            QStringLiteral("2026/12/15 10:%1").arg(n % 60, 2, 10, QLatin1Char('0')),
            QStringLiteral("JA1ZZZ %1").arg(generation), QStringLiteral("FO-29"), 145950000,
            435850000, QStringLiteral("LSB"));
    WriteFileAtomically(file, EncodeLogText(lines));
}

void AppendContact(const QString& file, int generation) {
    SatelliteContact contact;
    contact.When = QDateTime::currentDateTimeUtc();
    contact.Text = QStringLiteral("JA1ZZZ 59 ROUND-%1").arg(generation);
    contact.Satellite = QStringLiteral("FO-29");
    contact.UplinkHz = 145950000;
    contact.DownlinkHz = 435850000;
    contact.UplinkMode = QStringLiteral("LSB");
    AppendAdifRecords(file, AdifHeaderBytes(contact.When),
                      AdifRecordBytes(AdifFieldsOf(contact, ParseContactText(contact.Text))));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: velmora-fault-saver FOLDER [once]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString settings = folder.filePath(QStringLiteral("velmora.xml"));
    const QString log = folder.filePath(QStringLiteral("20261215.txt"));
    const QString adif = folder.filePath(QStringLiteral("velmora.adi"));
    try {
        int generation = 0;
        {
            TXMLIniFile store(settings);
            store.OpenNode(QStringLiteral("/Faults"), true);
            generation = store.ReadInteger(QStringLiteral("Generation"), 0);
        }
        for (bool first = true;; first = false) {
            ++generation;
            SaveSettings(settings, generation);
            SaveLog(log, generation);
            AppendContact(adif, generation);
            if (first) {
                std::printf("saving\n");
                std::fflush(stdout);
                if (argc == 3)
                    return 0;
            }
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
