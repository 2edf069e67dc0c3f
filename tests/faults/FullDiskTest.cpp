// The settings file, the contact log and velmora.adi written on a disk with no free block
// left: the operator is told which file was not saved, the files on the disk stay as they were
// (velmora.adi keeps no part of a record), nothing is taken for saved that was not, and once
// space is back the next save writes it all.

#include "AdifReader.h"
#include "ContactLog.h"
#include "Errors.h"
#include "ExecutableFile.h"
#include "MessageRecorder.h"
#include "SmallDisk.h"
#include "TempFolder.h"
#include "XMLInifile.h"
#include "uMain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Disk.Problem().isEmpty()) << Disk.Problem().toStdString();
        SetExecutableFileForTesting(Disk.Path() + QStringLiteral("velmora"));
    }

    QStringList Errors() const {
        QStringList texts;
        for (const MessageRequest& m : Messages.Messages())
            texts << m.Text;
        return texts;
    }

    TempFolder Folder; // the registry stand-in and the executable's place, restored at the end
    SmallDisk Disk{512};
    MessageRecorder Messages;
};

TEST_F(FullDisk, SettingsSaveFailsNamingTheFileAndKeepsTheOldOne) {
    const QString file = Disk.Path() + QStringLiteral("velmora.xml");
    {
        TXMLIniFile store(file);
        store.OpenNode(QStringLiteral("/Main"), true);
        store.WriteInteger(QStringLiteral("Left"), 10);
        store.UpdateFile();
    }
    const QByteArray before = FileBytes(file);
    ASSERT_FALSE(before.isEmpty());

    Disk.Fill();
    TXMLIniFile store(file);
    store.OpenNode(QStringLiteral("/Main"), true);
    store.WriteInteger(QStringLiteral("Left"), 20);
    store.WriteString(QStringLiteral("Remark"), QString(8192, QLatin1Char('r')));
    try {
        store.UpdateFile();
        FAIL() << "a save on a full disk was taken for done";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(QDir(Disk.Path()).entryList(QDir::Files), QStringList{QStringLiteral("velmora.xml")});

    // Space again: the same store, still changed, saves all of it.
    Disk.Free();
    store.UpdateFile();
    TXMLIniFile saved(file);
    saved.OpenNode(QStringLiteral("/Main"), false);
    EXPECT_EQ(saved.ReadInteger(QStringLiteral("Left"), 0), 20);
    EXPECT_EQ(saved.ReadString(QStringLiteral("Remark"), QString()).size(), 8192);
}

TEST_F(FullDisk, ContactLoggedOnAFullDiskIsReportedKeptAndSavedLater) {
    auto window = std::make_unique<TMain>();
    const QString log = window->LogFilePath();
    ASSERT_TRUE(log.startsWith(Disk.Path()));
    auto* qso = window->findChild<QLineEdit*>(QStringLiteral("edtQso"));
    auto* write = window->findChild<QPushButton*>(QStringLiteral("btnWrite"));
    ASSERT_TRUE(qso && write);
    const QString adif = window->AdifFilePath();
    ASSERT_TRUE(adif.startsWith(Disk.Path()));
    qso->setText(QStringLiteral("JA1ABC 59"));
    write->click();
    const QByteArray before = FileBytes(log);
    ASSERT_EQ(before, EncodeLogText(window->LogLines()));
    const QByteArray adifBefore = FileBytes(adif);
    ASSERT_EQ(ReadAdif(adifBefore).Records.size(), 1);
    Messages.Clear();

    // The record is longer than what is left of velmora.adi's last block, so its write stops
    // part way.
    Disk.Fill();
    qso->setText(QStringLiteral("JR1XYZ 57 ") + QString(4096, QLatin1Char('.')));
    write->click();
    // One message for the full disk, naming both files.
    ASSERT_EQ(Errors().size(), 1) << Errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Errors()[0].contains(QDir::toNativeSeparators(log))) << Errors()[0].toStdString();
    EXPECT_TRUE(Errors()[0].contains(QDir::toNativeSeparators(adif))) << Errors()[0].toStdString();
    EXPECT_EQ(FileBytes(log), before);
    EXPECT_EQ(FileBytes(adif), adifBefore);
    EXPECT_EQ(window->LogLines().size(), 2);
    Messages.Clear();

    // Closing on the full disk says so again and keeps the window (and the contact) alive.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(Errors().size(), 1);
    EXPECT_EQ(FileBytes(log), before);
    EXPECT_EQ(FileBytes(adif), adifBefore);

    Disk.Free();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(FileBytes(log), EncodeLogText(window->LogLines()));
    EXPECT_EQ(window->LogLines().size(), 2);
    const AdifRead read = ReadAdif(FileBytes(adif));
    ASSERT_TRUE(read.Problem.isEmpty()) << read.Problem.toStdString();
    ASSERT_EQ(read.Records.size(), 2);
    EXPECT_EQ(read.Records[1].value("CALL"), QStringLiteral("JR1XYZ"));
    EXPECT_EQ(read.Records[1].value("COMMENT"), QString(4096, QLatin1Char('.')));
    window.reset();
    // The settings written at close load again.
    TXMLIniFile settings(Disk.Path() + QStringLiteral("velmora.xml"));
    EXPECT_TRUE(settings.NodeExists(QStringLiteral("/Main")));
}

} // namespace
