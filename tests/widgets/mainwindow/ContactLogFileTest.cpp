// The daily log file through a whole run of the window: read at start, written with every
// contact and at close.
#include "ContactLog.h"
#include "MainWindowFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The day's file for a window started now; the window's own answer is checked against it.
QString TodaysLog(const TempFolder& folder) {
    return LogFileNameFor(folder.Path(), QDate::currentDate());
}

} // namespace

TEST_F(MainWindowTest, LogLivesBesideTheExecutableNamedAfterTheStartDate) {
    const QString before = TodaysLog(Folder);
    auto window = MakeWindow();
    const QString after = TodaysLog(Folder);
    EXPECT_TRUE(window->LogFilePath() == before || window->LogFilePath() == after)
        << window->LogFilePath().toStdString();
}

TEST_F(MainWindowTest, WriteButtonLogsTheTrimmedContactAndEmptiesTheBox) {
    auto window = MakeWindow();
    Qso(*window)->setText(QStringLiteral("  JA1ABC 59 "));
    Control<QPushButton>(*window, "btnWrite")->click();

    ASSERT_EQ(window->LogLines().size(), 1);
    // Before any satellite: two blanks for the name and zeros padded to their widths.
    EXPECT_TRUE(window->LogLines()[0].endsWith(QStringLiteral(" JA1ABC 59      0    0      ")))
        << window->LogLines()[0].toStdString();
    EXPECT_TRUE(Qso(*window)->text().isEmpty());

    // A blank contact writes nothing and leaves the box empty.
    Qso(*window)->setText(QStringLiteral(" \t "));
    window->WriteLog();
    EXPECT_EQ(window->LogLines().size(), 1);
    EXPECT_TRUE(Qso(*window)->text().isEmpty());
}

TEST_F(MainWindowTest, CloseAppendsTheRunsContactsToTheDaysFile) {
    auto window = MakeWindow();
    const QString log = window->LogFilePath();
    for (const char* contact : {"JA1ABC 59", "JR1XYZ 57"}) {
        Qso(*window)->setText(QString::fromLatin1(contact));
        window->WriteLog();
    }
    const QStringList lines = window->LogLines();
    ASSERT_TRUE(window->close());

    EXPECT_EQ(FileBytes(log),
              QByteArray("\xEF\xBB\xBF") + lines[0].toUtf8() + "\r\n" + lines[1].toUtf8() + "\r\n");

    // The next run of the day reads them and adds its own after them.
    auto next = MakeWindow();
    EXPECT_EQ(next->LogLines(), lines);
    Qso(*next)->setText(QStringLiteral("7K1ABC"));
    next->WriteLog();
    ASSERT_TRUE(next->close());
    QStringList reread;
    ASSERT_TRUE(DecodeLogText(FileBytes(log), reread));
    ASSERT_EQ(reread.size(), 3);
    EXPECT_EQ(reread.mid(0, 2), lines);
    EXPECT_TRUE(reread[2].contains(QStringLiteral(" 7K1ABC ")));
}

TEST_F(MainWindowTest, RunWithoutLinesCreatesNoFile) {
    {
        auto window = MakeWindow();
        ASSERT_TRUE(window->close());
        EXPECT_FALSE(QFile::exists(window->LogFilePath()));
    }
    // An empty file of the day gives no lines either, and stays as it is.
    WriteBytes(TodaysLog(Folder), QByteArray());
    auto window = MakeWindow();
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(window->LogFilePath()));
    EXPECT_TRUE(FileBytes(window->LogFilePath()).isEmpty());
}

TEST_F(MainWindowTest, FileWithoutBomIsReadInTheCodePageAndWrittenBackAsUtf8) {
    // UTF-8 is the code page here; LF line ends as an editor may leave them.
    WriteBytes(TodaysLog(Folder),
               QByteArray("2016/12/19 10:05 \xEF\xBE\x83\xEF\xBD\xBD\xEF\xBE\x84\n"
                          "2016/12/19 10:07 JA1ABC\n"));
    auto window = MakeWindow();
    ASSERT_EQ(window->LogLines().size(), 2);
    Qso(*window)->setText(QStringLiteral("JR1XYZ"));
    window->WriteLog();
    const QString added = window->LogLines().last();
    ASSERT_TRUE(window->close());

    EXPECT_EQ(FileBytes(window->LogFilePath()),
              QByteArray("\xEF\xBB\xBF"
                         "2016/12/19 10:05 \xEF\xBE\x83\xEF\xBD\xBD\xEF\xBE\x84\r\n"
                         "2016/12/19 10:07 JA1ABC\r\n") +
                  added.toUtf8() + "\r\n");
}

TEST_F(MainWindowTest, EachContactIsOnDiskAsSoonAsItIsWritten) {
    auto window = MakeWindow();
    Qso(*window)->setText(QStringLiteral("JA1ABC 59"));
    Control<QPushButton>(*window, "btnWrite")->click();
    // Before any close: a crash from here on loses nothing.
    EXPECT_EQ(FileBytes(window->LogFilePath()), EncodeLogText(window->LogLines()));
}

TEST_F(MainWindowTest, LogThatCannotBeWrittenKeepsTheWindowOpenUntilAClosingSucceeds) {
    auto window = MakeShownWindow();
    const QString log = window->LogFilePath();
    // A folder where the file should go: no rename can replace it, not even as root.
    ASSERT_TRUE(QDir().mkdir(log));
    Messages.Clear();
    Qso(*window)->setText(QStringLiteral("JA1ABC 59"));
    Control<QPushButton>(*window, "btnWrite")->click();
    // The failed save is reported; the contact is kept in memory.
    ASSERT_EQ(MessagesWith(MsgIcon::Error).size(), 1);
    EXPECT_TRUE(MessagesWith(MsgIcon::Error)[0].contains(QDir::toNativeSeparators(log)));
    EXPECT_EQ(window->LogLines().size(), 1);
    Messages.Clear();

    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(MessagesWith(MsgIcon::Error).size(), 1);
    EXPECT_EQ(window->LogLines().size(), 1);
    // No later closing step ran: the position is not stored yet.
    EXPECT_FALSE(Folder.Read(QStringLiteral("velmora.xml")).contains("<Main>"));

    // The operator clears the way; the next close saves and closes.
    ASSERT_TRUE(QDir().rmdir(log));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(FileBytes(log), EncodeLogText(window->LogLines()));
    EXPECT_TRUE(Folder.Read(QStringLiteral("velmora.xml")).contains("<Main>"));
}

// A day's file that exists but cannot be read is never replaced by this run's lines alone.
TEST_F(MainWindowTest, UnreadableLogIsKeptAndTheRunsContactsGoBesideIt) {
    const QString log = TodaysLog(Folder);
    const QByteArray shiftJis("2016/12/19 10:05 \x83\x65\x83\x58\x83\x67\r\n");
    WriteBytes(log, shiftJis);
    // A file of an earlier such run already holds the "-2" name.
    const QString second =
        QFileInfo(log).path() + "/" + QFileInfo(log).completeBaseName() + "-2.txt";
    const QString third =
        QFileInfo(log).path() + "/" + QFileInfo(log).completeBaseName() + "-3.txt";
    WriteBytes(second, QByteArray("earlier"));

    auto window = MakeWindow();
    ASSERT_EQ(MessagesWith(MsgIcon::Warning).size(), 1);
    EXPECT_TRUE(MessagesWith(MsgIcon::Warning)[0].contains(QDir::toNativeSeparators(log)));
    EXPECT_TRUE(window->LogLines().isEmpty());
    Messages.Clear();
    Qso(*window)->setText(QStringLiteral("JA1ABC 59"));
    window->WriteLog();
    // The first contact goes beside the unreadable file, and the operator is told where.
    ASSERT_EQ(MessagesWith(MsgIcon::Information).size(), 1);
    EXPECT_TRUE(MessagesWith(MsgIcon::Information)[0].contains(QDir::toNativeSeparators(third)));
    Qso(*window)->setText(QStringLiteral("JR1XYZ 57"));
    window->WriteLog();
    const QStringList lines = window->LogLines();
    ASSERT_EQ(lines.size(), 2);

    EXPECT_TRUE(window->close());
    EXPECT_EQ(FileBytes(log), shiftJis);
    EXPECT_EQ(FileBytes(second), QByteArray("earlier"));
    EXPECT_EQ(FileBytes(third), EncodeLogText(lines));
    EXPECT_EQ(MessagesWith(MsgIcon::Information).size(), 1);
}

TEST_F(MainWindowTest, LogUnreadableAtStartButReadableAtTheFirstContactIsMerged) {
    const QString log = TodaysLog(Folder);
    ASSERT_TRUE(QDir().mkdir(log)); // in the way at start
    auto window = MakeWindow();
    EXPECT_EQ(MessagesWith(MsgIcon::Warning).size(), 1);

    // Meanwhile the folder gave way to a readable file of earlier contacts.
    ASSERT_TRUE(QDir().rmdir(log));
    WriteBytes(log, QByteArray("\xEF\xBB\xBF"
                               "2016/12/19 10:05 JA1ABC\r\n"));
    Messages.Clear();
    Qso(*window)->setText(QStringLiteral("JR1XYZ"));
    window->WriteLog();
    const QString added = window->LogLines().last();
    EXPECT_TRUE(window->close());

    EXPECT_EQ(FileBytes(log), EncodeLogText({QStringLiteral("2016/12/19 10:05 JA1ABC"), added}));
    EXPECT_TRUE(MessagesWith(MsgIcon::Information).isEmpty());
}

TEST_F(MainWindowTest, UnreadableLogWithoutContactsWritesNothing) {
    const QString log = TodaysLog(Folder);
    ASSERT_TRUE(QDir().mkdir(log));
    auto window = MakeWindow();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFileInfo(log).isDir());
    EXPECT_EQ(QDir(Folder.Path()).entryList({QStringLiteral("*.txt")}, QDir::Files).size(), 0);
}
