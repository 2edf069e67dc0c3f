// velmora.adi grows record by record: a new file gets its header once, a record is appended in
// place, a write that fails leaves no part of it, and a torn end left by a power cut is
// removed before the next record.
#include "AdifFile.h"
#include "AdifReader.h"
#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QByteArray Header("Velmora test\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n");

QByteArray Record(const QByteArray& call, const QByteArray& comment = QByteArray()) {
    QByteArray r = "<CALL:" + QByteArray::number(call.size()) + '>' + call + " <PROP_MODE:3>SAT ";
    if (!comment.isEmpty())
        r += "<COMMENT:" + QByteArray::number(comment.size()) + '>' + comment + ' ';
    return r + "<EOR>\r\n";
}

class AdifFileTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    QString Path = AdifFileNameIn(Dir.path() + QLatin1Char('/'));

    QByteArray Bytes() const {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Put(const QByteArray& bytes) const {
        QFile f(Path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static ino_t Inode(const QString& path) {
        struct stat s {};
        ::stat(QFile::encodeName(path).constData(), &s);
        return s.st_ino;
    }
    QStringList Names() const {
        return QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(AdifFileTest, NewFileGetsTheHeaderOnceAndRecordsAreAppendedInPlace) {
    EXPECT_EQ(Path, Dir.path() + QStringLiteral("/velmora.adi"));
    EXPECT_TRUE(AppendAdifRecords(Path, Header, Record("JA1ABC")).Created);
    EXPECT_EQ(Bytes(), Header + Record("JA1ABC"));

    // A big file is not rewritten for one more record: the same file grows.
    const ino_t inode = Inode(Path);
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += Record("JR1XYZ", QByteArray::number(i));
    AdifAppend done = AppendAdifRecords(Path, Header, many);
    EXPECT_FALSE(done.Created);
    done = AppendAdifRecords(Path, Header, Record("7K1ABC"));
    EXPECT_EQ(done.RemovedBytes, 0);
    EXPECT_EQ(Inode(Path), inode);
    EXPECT_EQ(Bytes(), Header + Record("JA1ABC") + many + Record("7K1ABC"));
    EXPECT_EQ(Names(), QStringList{QStringLiteral("velmora.adi")});

    const AdifRead read = ReadAdif(Bytes());
    ASSERT_TRUE(read.Problem.isEmpty()) << read.Problem.toStdString();
    EXPECT_EQ(read.Records.size(), 20002);
}

TEST_F(AdifFileTest, AnEmptyFileIsStartedAfresh) {
    Put(QByteArray());
    EXPECT_TRUE(AppendAdifRecords(Path, Header, Record("JA1ABC")).Created);
    EXPECT_EQ(Bytes(), Header + Record("JA1ABC"));
}

TEST_F(AdifFileTest, TornEndIsRemovedAndWhatIsNoRecordIsKept) {
    const QByteArray whole = Header + Record("JA1ABC");
    struct {
        QByteArray End;  // what follows the last whole record
        QByteArray Kept; // what of it stays before the new record
    } cases[] = {
        // Part of a record, as a power cut in the middle of its write leaves it.
        {"<CALL:6>JR1", ""},
        {"<CALL:6>JR1XYZ <PROP_MODE:3>SA", ""},
        {"<CALL:6>JR1XYZ <PROP_MODE:3>SAT <EO", ""},
        {"<CALL:6>JR1XYZ ", ""},
        // Cut just after an "<EOR>" typed into the comment: the length says the value goes on.
        {"<CALL:6>JR1XYZ <COMMENT:9>A <EOR>", ""},
        // Zeros where the data never reached the disk.
        {QByteArray(700, '\0'), ""},
        {"<CALL:6>JR1" + QByteArray(100, '\0'), ""},
        {"\r\n\r\n<CALL:", "\r\n\r\n"},
        {"checked\r\n<CALL:6>JR", "checked\r\n"},
        // Blanks and text that is no tag: a reader skips them, so they stay.
        {"\r\n", "\r\n"},
        {"checked 2026-12-20\r\n", "checked 2026-12-20\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        Put(whole + c.End);
        const AdifAppend done = AppendAdifRecords(Path, Header, Record("7K1ABC"));
        EXPECT_EQ(done.RemovedBytes, c.End.size() - c.Kept.size()) << c.End.toStdString();
        // A record always starts on a line of its own.
        const QByteArray joint =
            (whole + c.Kept).endsWith('\n') ? QByteArray() : QByteArrayLiteral("\r\n");
        EXPECT_EQ(Bytes(), whole + c.Kept + joint + Record("7K1ABC")) << c.End.toStdString();
        if (c.Kept.trimmed().isEmpty()) {
            const AdifRead read = ReadAdif(Bytes());
            EXPECT_TRUE(read.Problem.isEmpty()) << read.Problem.toStdString();
            EXPECT_EQ(read.Records.size(), 2);
        }
    }
    // Of a line of two records, the whole one stays.
    Put(Header + "<CALL:1>X <EOR><CALL:2>Y");
    EXPECT_EQ(AppendAdifRecords(Path, Header, Record("7K1ABC")).RemovedBytes, 9);
    EXPECT_EQ(Bytes(), Header + "<CALL:1>X <EOR>\r\n" + Record("7K1ABC"));
    // Another program's record whose comment spans lines is whole.
    const QByteArray spanning = Header + "<CALL:6>JR1XYZ <COMMENT:8>one\r\ntwo <EOR>\r\n";
    Put(spanning);
    EXPECT_EQ(AppendAdifRecords(Path, Header, Record("7K1ABC")).RemovedBytes, 0);
    EXPECT_EQ(Bytes(), spanning + Record("7K1ABC"));
    EXPECT_EQ(ReadAdif(Bytes()).Records.size(), 2);
    // ... also when the value's next line begins with a "<", even one that reads as a tag.
    for (const QByteArray& angled :
         {Header + "<CALL:6>JR1XYZ <COMMENT:9>one\r\n<two <EOR>\r\n",
          Header + "<CALL:6>JR1XYZ <COMMENT:14>x\r\n<CALL:9>abc <EOR>\r\n",
         // ... and when the line before ends in a mark typed into the value, and the last line
         // holds text between what read as fields.
         Header + "<CALL:6>JR1XYZ <COMMENT:37>x <EOH>\r\n<CALL:3>JA1 text <QTH:2>ab / <EOR>\r\n"}) {
        Put(angled);
        EXPECT_EQ(AppendAdifRecords(Path, Header, Record("7K1ABC")).RemovedBytes, 0);
        EXPECT_EQ(Bytes(), angled + Record("7K1ABC"));
        EXPECT_EQ(ReadAdif(Bytes()).Records.size(), 2);
    }
    // A last record without its line end gets one before the next.
    Put(Header + Record("JA1ABC").chopped(2));
    AppendAdifRecords(Path, Header, Record("7K1ABC"));
    EXPECT_EQ(Bytes(), Header + Record("JA1ABC") + Record("7K1ABC"));
}

TEST_F(AdifFileTest, FileThatIsNoAdifOfOursIsLeftAlone) {
    for (const QByteArray& foreign :
         {QByteArray("my notes, no records\r\n"), QByteArray("<CALL:6>JA1ABC <PROP_MODE:3>SAT"),
          QByteArray("<EOR>") + QByteArray(300 * 1024, 'x') + "<CALL:1>X"}) {
        Put(foreign);
        try {
            AppendAdifRecords(Path, Header, Record("7K1ABC"));
            ADD_FAILURE() << "appended to " << foreign.left(40).toStdString();
        } catch (const FileError& e) {
            EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(Path)))
                << e.Message().toStdString();
        }
        EXPECT_EQ(Bytes(), foreign);
    }
    QFile::remove(Path);
    ASSERT_TRUE(QDir().mkdir(Path));
    EXPECT_THROW(AppendAdifRecords(Path, Header, Record("7K1ABC")), FileError);
}

// A file-size limit stops a write part way, as a full disk does: what was written of the
// record is cut off again, and the next append, with room, writes it whole.
TEST_F(AdifFileTest, WriteThatStopsPartWayLeavesNoPartOfTheRecord) {
    AppendAdifRecords(Path, Header, Record("JA1ABC"));
    const QByteArray before = Bytes();
    const QByteArray big = Record("JR1XYZ", QByteArray(8000, '.'));

    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = rlim_t(before.size() + 100);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool refused = false;
    try {
        AppendAdifRecords(Path, Header, big);
    } catch (const FileError& e) {
        refused = true;
        EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(Path)))
            << e.Message().toStdString();
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(Bytes(), before);

    AppendAdifRecords(Path, Header, big);
    EXPECT_EQ(Bytes(), before + big);
}

} // namespace
