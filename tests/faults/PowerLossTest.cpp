// Power lost in the middle of a save: a child process saving the settings file and the contact
// log in a loop, and appending a contact to velmora.adi, is killed with SIGKILL at random
// moments. After every kill both files load and each holds one whole generation, velmora.adi
// holds whole records only, and nothing is left in the folder that the next start would trip
// over: the next saver starts from what is there and saves again.

#include "AdifReader.h"
#include "ContactLog.h"
#include "XMLInifile.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

const int Kills = 200;

// The generation every key of the settings file holds; -1 (with a failure) when they differ.
int SettingsGeneration(const QString& file) {
    TXMLIniFile store(file);
    EXPECT_TRUE(store.OpenNode(QStringLiteral("/Faults"), false));
    const int generation = store.ReadInteger(QStringLiteral("Generation"), -1);
    QStringList keys;
    store.GetNodeNames(keys, store.CurrentNode());
    const QString text = QStringLiteral("generation %1 ").arg(generation).repeated(6);
    for (const QString& key : keys) {
        if (key == QLatin1String("Generation"))
            continue;
        const QString value = store.ReadString(key, QString());
        if (value != text) {
            ADD_FAILURE() << "settings key " << key.toStdString() << " holds "
                          << value.toStdString() << " beside generation " << generation;
            return -1;
        }
    }
    return generation;
}

// The generation every line of the log holds; -1 (with a failure) when they differ.
int LogGeneration(const QString& file) {
    QStringList lines;
    QString reason;
    if (!ReadLogFile(file, lines, reason)) {
        ADD_FAILURE() << "the log does not read: " << reason.toStdString();
        return -1;
    }
    static const QRegularExpression call(QStringLiteral("JA1ZZZ (\\d+) "));
    int generation = -1;
    for (const QString& line : lines) {
        const auto match = call.match(line);
        const int g = match.hasMatch() ? match.captured(1).toInt() : -2;
        if (generation != -1 && g != generation) {
            ADD_FAILURE() << "log line \"" << line.toStdString() << "\" beside generation "
                          << generation;
            return -1;
        }
        generation = g;
    }
    if (lines.size() != 60)
        ADD_FAILURE() << "the log holds " << lines.size() << " lines";
    return generation;
}

// The generations of velmora.adi's records, each whole, in the order they were appended; -1
// (with a failure) when the file is not well-formed.
QList<int> AdifGenerations(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no velmora.adi";
        return {-1};
    }
    const AdifRead read = ReadAdif(f.readAll());
    if (!read.Problem.isEmpty()) {
        ADD_FAILURE() << "velmora.adi: " << read.Problem.toStdString();
        return {-1};
    }
    QList<int> generations;
    for (const auto& record : read.Records)
        generations << record.value(QStringLiteral("COMMENT")).section(QLatin1Char('-'), 1).toInt();
    return generations;
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(PowerLoss, KilledSavesLeaveWholeFilesAndNothingElse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settings = folder.filePath(QStringLiteral("velmora.xml"));
    const QString log = folder.filePath(QStringLiteral("20261215.txt"));
    const QString adif = folder.filePath(QStringLiteral("velmora.adi"));
    int lastSettings = 0;
    qsizetype lastRecords = 0;
    int lastLog = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess saver;
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(QStringLiteral(VELMORA_FAULT_SAVER), {folder.path()});
        ASSERT_TRUE(saver.waitForStarted());
        // Once it has saved a first round, it dies at a random moment within the next ones.
        ASSERT_TRUE(saver.waitForReadyRead(30000)) << "the saver did not start saving";
        QThread::usleep(QRandomGenerator::global()->bounded(20000));
        const qint64 pid = saver.processId();
        ::kill(pid_t(pid), SIGKILL);
        ASSERT_TRUE(saver.waitForFinished(30000));
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << "the saver stopped by itself";

        const int s = SettingsGeneration(settings);
        const int l = LogGeneration(log);
        ASSERT_GE(s, lastSettings) << "after kill " << kill;
        ASSERT_GE(l, lastLog) << "after kill " << kill;
        // The log is saved after the settings of the same round.
        ASSERT_TRUE(l == s || l == s - 1) << "settings " << s << ", log " << l;
        lastSettings = s;
        lastLog = l;
        // Every round appends its generation after saving the log; a round killed before
        // that leaves a gap, never a part of a record.
        const QList<int> records = AdifGenerations(adif);
        ASSERT_GE(records.size(), lastRecords) << "after kill " << kill;
        for (qsizetype i = 1; i < records.size(); ++i)
            ASSERT_LT(records[i - 1], records[i]) << "after kill " << kill;
        ASSERT_LE(records.last(), l) << "after kill " << kill;
        lastRecords = records.size();
        // A save killed between naming its new file and renaming it over the old one leaves
        // that file; the next save clears it away, so leftovers never pile up.
        const QString killed = QStringLiteral(".%1.tmp").arg(pid);
        for (const QString& name : Entries(folder.path()))
            ASSERT_TRUE(name == QLatin1String("20261215.txt") ||
                        name == QLatin1String("velmora.xml") ||
                        name == QLatin1String("velmora.adi") || name.endsWith(killed))
                << name.toStdString() << " after kill " << kill;
    }
    // A last save that ends by itself leaves exactly the two files.
    QProcess last;
    last.start(QStringLiteral(VELMORA_FAULT_SAVER), {folder.path(), QStringLiteral("once")});
    ASSERT_TRUE(last.waitForFinished(30000));
    ASSERT_EQ(last.exitCode(), 0);
    EXPECT_EQ(Entries(folder.path()),
              (QStringList{QStringLiteral("20261215.txt"), QStringLiteral("velmora.adi"),
                           QStringLiteral("velmora.xml")}));
    EXPECT_GT(AdifGenerations(adif).size(), Kills) << "every saver appended at least once";
    EXPECT_GT(lastSettings, Kills) << "every saver saved at least once";
}

} // namespace
