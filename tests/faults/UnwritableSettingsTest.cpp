// The program's files when they cannot be written or read: an installed copy on a read-only
// file system, and a settings file that is a folder. The operator gets a message naming the
// file, the window starts with its defaults, and what cannot be read is never replaced.

#include "ExecutableFile.h"
#include "MessageRecorder.h"
#include "SmallDisk.h"
#include "TempFolder.h"
#include "XMLInifile.h"
#include "uMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QStringList Texts(const MessageRecorder& recorder) {
    QStringList texts;
    for (const MessageRequest& m : recorder.Messages())
        texts << m.Text;
    return texts;
}

const QByteArray Settings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
    "\t<Main>\n\t\t<Left Type=\"9\">40</Left>\n\t\t<Top Type=\"9\">30</Top>\n"
    "\t</Main>\n</root>\n";
const QByteArray EmptyCatalogue = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n";

TEST(UnwritableSettings, SettingsFileThatIsAFolderIsNamedAndLeftAlone) {
    TempFolder folder;
    MessageRecorder messages;
    ASSERT_TRUE(QDir().mkdir(folder.SettingsFile()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_DATA_DIR "/Transceiver.xml"),
                            folder.File(QStringLiteral("Transceiver.xml"))));

    auto window = std::make_unique<TMain>();
    const QStringList atStart = Texts(messages);
    ASSERT_FALSE(atStart.isEmpty());
    for (const QString& text : atStart)
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folder.SettingsFile())))
            << text.toStdString();
    messages.Clear();

    EXPECT_TRUE(window->close());
    window.reset();
    for (const QString& text : Texts(messages))
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folder.SettingsFile())))
            << text.toStdString();
    EXPECT_TRUE(QFileInfo(folder.SettingsFile()).isDir());
}

// A settings file its owner made read-only, in a folder Velmora may write: read at start, never
// renamed over, and the operator told once that nothing is saved there.
TEST(UnwritableSettings, ReadOnlySettingsFileIsReadNeverReplacedAndSaidOnce) {
    TempFolder folder;
    MessageRecorder messages;
    WriteBytes(folder.SettingsFile(), Settings);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_DATA_DIR "/Transceiver.xml"),
                            folder.File(QStringLiteral("Transceiver.xml"))));
    ASSERT_TRUE(QFile(folder.SettingsFile())
                    .setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ReadOther));

    auto window = std::make_unique<TMain>();
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    window->move(50, 60);
    EXPECT_TRUE(window->close());
    window.reset();
    // A second window in the same run says nothing more.
    window = std::make_unique<TMain>();
    EXPECT_TRUE(window->close());
    window.reset();
    const QStringList texts = Texts(messages);
    ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Velmora cannot save to \"%1\": the file is "
                                                   "read-only.")
                                        .arg(QDir::toNativeSeparators(folder.SettingsFile()))))
        << texts[0].toStdString();
    EXPECT_EQ(FileBytes(folder.SettingsFile()), Settings);
}

// A settings file of 2 GB (sparse): not read, said once, the window on its defaults, the file
// as it was.
TEST(UnwritableSettings, SettingsFileTooLargeIsSaidOnceAndLeftAsItIs) {
    TempFolder folder;
    MessageRecorder messages;
    WriteBytes(folder.SettingsFile(), Settings);
    ASSERT_TRUE(QFile(folder.SettingsFile()).resize(qint64(2) << 30));
    const QDateTime modified = QFileInfo(folder.SettingsFile()).lastModified();
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_DATA_DIR "/Transceiver.xml"),
                            folder.File(QStringLiteral("Transceiver.xml"))));

    auto window = std::make_unique<TMain>();
    window->move(50, 60);
    EXPECT_TRUE(window->close());
    window.reset();
    const QStringList texts = Texts(messages);
    ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("\"%1\" is 2048 MB, more than a settings or "
                                                   "catalogue file can sensibly be (64 MB).")
                                        .arg(QDir::toNativeSeparators(folder.SettingsFile()))))
        << texts[0].toStdString();
    const QFileInfo after(folder.SettingsFile());
    EXPECT_EQ(after.size(), qint64(2) << 30);
    EXPECT_EQ(after.lastModified(), modified);
}

// The executable's folder and the user's settings folder both on a read-only file system: an
// installed copy whose settings cannot be written.
TEST(UnwritableSettings, ReadOnlyFolderStartsWithItsSettingsAndSaysWhatWasNotSaved) {
    TempFolder folder; // the user's data folder; the executable is pointed at the disk below
    MessageRecorder messages;
    SmallDisk disk(512);
    ASSERT_TRUE(disk.Problem().isEmpty()) << disk.Problem().toStdString();
    ASSERT_TRUE(QDir().mkpath(disk.Path() + QStringLiteral("config/velmora")));
    const QString settings = disk.Path() + QStringLiteral("config/velmora/velmora.xml");
    WriteBytes(settings, Settings);
    WriteBytes(disk.Path() + QStringLiteral("Satellite.xml"), EmptyCatalogue);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_DATA_DIR "/Transceiver.xml"),
                            disk.Path() + QStringLiteral("Transceiver.xml")));
    ASSERT_TRUE(disk.MakeReadOnly()) << disk.Problem().toStdString();
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.Path() + QStringLiteral("config")));
    SetExecutableFileForTesting(disk.Path() + QStringLiteral("velmora"));

    auto window = std::make_unique<TMain>();
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    for (const QString& text : Texts(messages))
        EXPECT_TRUE(text.contains(disk.Path())) << text.toStdString();
    messages.Clear();

    // The window still closes; the operator learns that its place was not stored.
    window->move(50, 60);
    EXPECT_TRUE(window->close());
    window.reset();
    const QStringList atClose = Texts(messages);
    EXPECT_EQ(atClose.size(), 1) << atClose.join(QLatin1Char('\n')).toStdString();
    if (!atClose.isEmpty()) {
        EXPECT_TRUE(atClose[0].contains(QDir::toNativeSeparators(settings)))
            << atClose[0].toStdString();
    }
    EXPECT_EQ(FileBytes(settings), Settings);
    qputenv("XDG_CONFIG_HOME", configHome);
    SetExecutableFileForTesting(folder.Executable());
}

} // namespace
