// The version box fills its five value labels from the executable's version resource.

#include "ExecutableFile.h"
#include "MessageRecorder.h"
#include "TempFolder.h"
#include "VersionResource.h"
#include "uABOUT.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    void TearDown() override { SetVersionResourceProvider(nullptr); }
    // The executable's resource is `resource`; no other file has one.
    void Provide(std::optional<VersionResource> resource) {
        // The resource is captured by copy because the provider is called later, when the box is
        // built, and by then the parameter of Provide is gone.
        SetVersionResourceProvider([resource](const QString& file) {
            return file == ExecutableFile() ? resource : std::nullopt;
        });
    }
    static QStringList Shown(const TAboutBox& box) {
        QStringList texts;
        for (const char* name :
             {"lblProductName", "lblVersion", "lblCopyRight", "lblComment", "lblCompanyName"})
            texts << box.findChild<QLabel*>(name)->text();
        return texts;
    }
    TempFolder Folder;
    MessageRecorder Messages;
};

TEST_F(AboutBoxTest, ShowsTheFiveValuesEachInItsPlace) {
    VersionResource resource;
    // The translation value names the string block with its halves swapped: 0x04B00411 has 0411 in
    // the low word and 04B0 in the high word, and the block is called 041104B0, low word first.
    resource.Translations << 0x04B00411u;
    const QString block = QStringLiteral("\\StringFileInfo\\041104B0\\");
    resource.Strings.insert(block + "ProductName", "Velmora");
    resource.Strings.insert(block + "FileVersion", "1.2.3");
    // Differs from FileVersion on purpose: the version label must show 1.2.3, so a box that read
    // ProductVersion would fail here.
    resource.Strings.insert(block + "ProductVersion", "9.9");
    resource.Strings.insert(block + "LegalCopyright", "(C) JA1XYZ");
    resource.Strings.insert(block + "Comments", "Doppler tuning");
    resource.Strings.insert(block + "CompanyName", "JA1XYZ");
    resource.Strings.insert(block + "FileDescription", "not shown");
    Provide(resource);
    TAboutBox box;
    EXPECT_EQ(Shown(box),
              QStringList({"Velmora", "1.2.3", "(C) JA1XYZ", "Doppler tuning", "JA1XYZ"}));
    EXPECT_TRUE(Messages.Messages().isEmpty());
}

// What the operator sees: the program's own name, version, copyright, comment and author.
TEST_F(AboutBoxTest, ShowsWhatTheProgramWasBuiltWith) {
    TAboutBox box;
    EXPECT_EQ(Shown(box), QStringList({EXPECTED_PRODUCT_NAME, EXPECTED_VERSION, EXPECTED_COPYRIGHT,
                                       EXPECTED_COMMENTS, EXPECTED_COMPANY}));
    // The icon comes from a resource compiled into a static library.
    EXPECT_FALSE(box.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
}

TEST_F(AboutBoxTest, ResourceWithoutTranslationIsReportedAndTheBoxStillOpens) {
    VersionResource resource;
    // The string is there, but without a translation entry the box has no block name to look it up
    // under. The product name therefore stays empty like the other four, and one error is
    // reported.
    resource.Strings.insert("\\StringFileInfo\\041104B0\\ProductName", "Velmora");
    Provide(resource);
    TAboutBox box;
    ASSERT_EQ(Messages.Messages().size(), 1);
    EXPECT_EQ(Messages.Messages()[0].Text, QStringLiteral(u"情報の取得に失敗しました"));
    EXPECT_EQ(Messages.Messages()[0].Icon, MsgIcon::Error);
    EXPECT_EQ(Shown(box), QStringList({"", "", "", "", ""}));
    box.show();
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, NoResourceLeavesTheValuesEmpty) {
    // Having no resource at all is a quiet case, unlike a resource without a translation: the
    // labels are just as empty, but no message appears.
    Provide(std::nullopt);
    TAboutBox box;
    EXPECT_EQ(Shown(box), QStringList({"", "", "", "", ""}));
    EXPECT_TRUE(Messages.Messages().isEmpty());
}

} // namespace

// The line under the values tells the operator where the log and the settings are.
TEST_F(AboutBoxTest, ShowsTheFolderOfTheLogAndTheSettings) {
    // Makes share/velmora next to the bin folder of the installed path used below. The executable
    // at that path is not created; just its name is handed over.
    QDir().mkpath(Folder.File(QStringLiteral("prefix/share/velmora")));
    // HOME belongs to the whole process. The real value is kept to run the first two cases and to
    // be put back at the end.
    const QByteArray realHome = qgetenv("HOME");
    const QString installed = Folder.File(QStringLiteral("prefix/bin/velmora"));
    const QString userLog = Folder.File(QStringLiteral("data/velmora/log/"));
    const QString userSettings = Folder.File(QStringLiteral("config/velmora/velmora.xml"));
    const struct {
        const char* Name;
        QString Executable;
        QByteArray Home;
        QString Shown;
        QString Log;
        QString Settings;
    } cases[] = {
        {"portable: beside the executable", Folder.Executable(), realHome, Folder.Path(),
         Folder.Path(), Folder.SettingsFile()},
        {"installed: the user's folders", installed, realHome, userLog, userLog, userSettings},
        {"installed, below the home folder: shown from ~", installed,
         QFile::encodeName(Folder.Path()), QStringLiteral("~/data/velmora/log/"), userLog,
         userSettings},
    };
    // Executable and HOME must be set before the box is built, because the label is read straight
    // after construction. In the third case HOME is the temporary folder itself, so its
    // data/velmora/log/ is shown as ~/data/velmora/log/.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetExecutableFileForTesting(c.Executable);
        qputenv("HOME", c.Home);
        TAboutBox box;
        const QLabel* files = box.findChild<QLabel*>("lblFiles");
        ASSERT_NE(files, nullptr);
        // A long path loses its middle, never its ends.
        EXPECT_EQ(files->text(),
                  QFontMetrics(files->font()).elidedText(c.Shown, Qt::ElideMiddle, files->width()));
        // The tool tip carries both paths in full, neither elided nor shortened to ~, so the log's
        // real place can still be read when the label has no room for it.
        EXPECT_EQ(files->toolTip(),
                  QStringLiteral("Contact log: %1\nSettings: %2").arg(c.Log, c.Settings));
        EXPECT_EQ(box.findChild<QLabel*>("Files")->text(), QStringLiteral("Files"));
    }
    // Puts back the two process-wide settings, or later tests would look for their files under the
    // installed layout or a wrong home.
    SetExecutableFileForTesting(Folder.Executable());
    qputenv("HOME", realHome);
}
