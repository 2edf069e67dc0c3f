// The registry stand-in on a real file: where it lives, keys that open or not, values read
// afresh after every kind of rewrite, errors that name the file, and no handle kept open.

#include "RegistryKey.h"
#include "Errors.h"
#include "TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QByteArray Header = "Windows Registry Editor Version 5.00\r\n\r\n";

class RegistryKeyTest : public ::testing::Test {
protected:
    // Written in place (same inode), as an editor would.
    void WriteInPlace(const QByteArray& content) {
        // QFile does not create missing folders, so opening would fail on a fresh configuration
        // folder.
        QDir().mkpath(QFileInfo(RegistryFileName()).absolutePath());
        QFile f(RegistryFileName());
        // Truncating empties the existing file and keeps its inode. A failed ASSERT leaves only
        // this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // Written beside it and renamed over it (a new inode), as publishers do.
    void Replace(const QByteArray& content) {
        // The temporary file is in the same folder, and so on the same file system, which rename
        // needs to swap the file in one step.
        const QString temp = RegistryFileName() + QStringLiteral(".new");
        QDir().mkpath(QFileInfo(RegistryFileName()).absolutePath());
        QFile f(temp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        // Closing writes out what QFile still buffers; renaming first could put an incomplete file
        // in place.
        f.close();
        // The C function replaces an existing target, whereas QFile::rename refuses to.
        ASSERT_EQ(::rename(QFile::encodeName(temp).constData(),
                           QFile::encodeName(RegistryFileName()).constData()),
                  0);
    }
    // Names of equal length give files of equal size, which the rewrite test relies on. Count is
    // there as a value that is not a string.
    static QByteArray Calsat(const QByteArray& satellite) {
        return Header + "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n\"Satellite\"=\"" + satellite +
               "\"\r\n\"Count\"=dword:00000001\r\n";
    }

    // GoogleTest builds a new fixture for each test, so each test gets its own folder object.
    TempFolder folder;
};

TEST_F(RegistryKeyTest, FileLivesInXdgConfigHomeOrHomeConfig) {
    // The environment belongs to the whole process, so HOME is kept here and put back after the
    // loop.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", "/home/op");
    const struct {
        const char* Xdg; // nullptr: unset
        const char* File;
    } cases[] = {
        {"/xdg", "/xdg/velmora/HKEY_CURRENT_USER.reg"},
        {"/xdg/", "/xdg/velmora/HKEY_CURRENT_USER.reg"},
        {nullptr, "/home/op/.config/velmora/HKEY_CURRENT_USER.reg"},
        {"", "/home/op/.config/velmora/HKEY_CURRENT_USER.reg"},
        {"relative/dir", "/home/op/.config/velmora/HKEY_CURRENT_USER.reg"},
    };
    for (const auto& c : cases) {
        // Unset and empty are separate cases, and both fall back to .config under HOME. So does a
        // relative path, which the XDG rules say to ignore.
        if (c.Xdg)
            qputenv("XDG_CONFIG_HOME", c.Xdg);
        else
            qunsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(RegistryFileName(), QString::fromLatin1(c.File)) << (c.Xdg ? c.Xdg : "unset");
    }
    qputenv("HOME", oldHome);
}

TEST_F(RegistryKeyTest, MissingFileHoldsOnlyTheRoot) {
    RegistryKey reg;
    EXPECT_TRUE(reg.OpenKey(QString()));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    // QString compares null and empty as equal, so this does not tell a missing value from an
    // empty one.
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QString());
}

TEST_F(RegistryKeyTest, OpensExistingKeysOnlyAndKeepsTheOpenKeyOnFailure) {
    WriteInPlace(Calsat("FO-29"));
    RegistryKey reg;
    EXPECT_TRUE(reg.OpenKey(QStringLiteral("software\\calsat32")));
    // CALSAT is only the beginning of an existing name. The failed call must leave both the path
    // and the values of the key opened before, which the next lines check.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\CALSAT")));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("software\\calsat32"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("FO-29"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("NoSuchValue")), QString());
    // Outer backslashes are accepted. Satellite belongs to CALSAT32 and not to Software, so the
    // empty result below shows that reads have moved to the newly opened key.
    EXPECT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QString());
}

TEST_F(RegistryKeyTest, ValueOfAnotherTypeIsAnError) {
    WriteInPlace(Calsat("FO-29"));
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    try {
        // Count is a dword, registry type 4, the number the message ends with.
        reg.ReadString(QStringLiteral("Count"));
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The registry value \"Count\" of "
                                              "HKEY_CURRENT_USER\\Software\\CALSAT32 is not a "
                                              "string (registry type 4)"));
    }
}

// The key is opened once and stays open through the rewrites, so each new result must come from
// the read itself and not from opening again.
TEST_F(RegistryKeyTest, SeesEveryRewriteAtTheNextRead) {
    WriteInPlace(Calsat("FO-29"));
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("FO-29"));

    // "RS-44" is as long as "FO-29", so the size alone cannot reveal this change.
    Replace(Calsat("RS-44")); // same size, new inode
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("RS-44"));

    // The inode stays the same here, but the file is one byte shorter.
    WriteInPlace(Calsat("AO-7")); // same inode, new size
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("AO-7"));

    // The key goes away under the open key: its values read as missing.
    Replace(Header + "[HKEY_CURRENT_USER\\Software\\Other]\r\n");
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QString());

    QFile::remove(RegistryFileName());
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QString());
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Other")));
}

TEST_F(RegistryKeyTest, KeepsNoHandleOnTheFile) {
    WriteInPlace(Calsat("FO-29"));
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    // The read makes sure the file has been used before the search for open handles.
    reg.ReadString(QStringLiteral("Satellite"));
    // The links in /proc/self/fd show resolved paths, so the path compared with them has to be
    // resolved too.
    const QString target = QFileInfo(RegistryFileName()).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed to list links to things that are not regular files, such as pipes and
    // sockets.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        EXPECT_NE(QFileInfo(fds.filePath(fd)).symLinkTarget(), target) << fd.toStdString();
}

TEST_F(RegistryKeyTest, MalformedFileIsAnErrorUntilItIsMended) {
    WriteInPlace(Calsat("FO-29"));
    RegistryKey reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));

    WriteInPlace(Header + "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n\"Satellite\"=FO-29\r\n");
    const QString expected =
        QStringLiteral("The registry file \"%1\" is malformed at line 4: ").arg(RegistryFileName());
    // The second read finds the file unchanged and must fail again, not return the earlier FO-29
    // or an empty text.
    for (int read = 0; read < 2; ++read) {
        try {
            reg.ReadString(QStringLiteral("Satellite"));
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the second read is still
            // tried.
            ADD_FAILURE() << "no error at read " << read;
        } catch (const RegistryError& e) {
            EXPECT_TRUE(e.Message().startsWith(expected)) << e.Message().toStdString();
        }
    }
    EXPECT_THROW(reg.OpenKey(QStringLiteral("Software\\CALSAT32")), RegistryError);

    // The key is not opened again: the errors above must not have closed it.
    Replace(Calsat("RS-44"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Satellite")), QStringLiteral("RS-44"));
}

TEST_F(RegistryKeyTest, UnreadableFileIsAnError) {
    // A folder cannot be read as a file even by root, whom permission bits would not stop.
    QDir().mkpath(RegistryFileName()); // a folder where the file should be
    RegistryKey reg;
    try {
        reg.OpenKey(QStringLiteral("Software"));
        FAIL() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_TRUE(e.Message().startsWith(
            QStringLiteral("The registry file \"%1\" cannot be read: ").arg(RegistryFileName())))
            << e.Message().toStdString();
    }
}

} // namespace

namespace {

TEST_F(RegistryKeyTest, LastWriteTimeIsWhenTheFileReadWasWritten) {
    RegistryKey reg;
    EXPECT_EQ(reg.LastWriteTime(), 0); // nothing read yet
    Replace(Calsat("FO-29"));
    // Published at a known moment: the file's time set back by 1.5 s.
    const QDateTime written = QDateTime::currentDateTimeUtc().addMSecs(-1500);
    {
        QFile f(RegistryFileName());
        // ReadWrite keeps the content, where WriteOnly alone would empty the file. The block
        // closes the file before the registry reads it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CALSAT32")));
    reg.ReadString(QStringLiteral("Satellite"));
    // The 1.5 s offset keeps the expected time apart from the time of the read, and its half
    // second would expose rounding to whole seconds.
    EXPECT_EQ(reg.LastWriteTime(), written.toMSecsSinceEpoch());

    QFile::remove(RegistryFileName());
    // The time is that of the last read, so a read after the removal is needed before it returns
    // to 0.
    reg.ReadString(QStringLiteral("Satellite"));
    EXPECT_EQ(reg.LastWriteTime(), 0);
}

} // namespace
