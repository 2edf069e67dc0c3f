// Where the settings, the daily logs and the catalogues live: beside a portable copy, under the
// XDG folders for an installed one, with the user's catalogue copies before the shipped ones.
// The folders are a temporary tree; the home folder is injected, the real one is never used.

#include "FileLocations.h"
#include "ExecutableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// An environment variable set for the life of the object, then put back as it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value)
        : FName(name), FWasSet(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedVariable() {
        if (FWasSet)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    bool FWasSet;
    QByteArray FOld;
};

// A tree under <root>:
//   portable/velmora, portable/Satellite.xml, portable/Transceiver.xml    a folder of its own
//   readonly/velmora, readonly/Transceiver.xml                           the same, read-only
//   prefix/bin/velmora, prefix/share/velmora/{Satellite,Transceiver}.xml  an installed prefix
//   home/, xdgconfig/, xdgdata/                                          the user's folders
class FileLocationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file :
             {"portable/velmora", "portable/Satellite.xml", "portable/Transceiver.xml",
              "readonly/velmora", "readonly/Transceiver.xml", "prefix/bin/velmora",
              "prefix/share/velmora/Satellite.xml", "prefix/share/velmora/Transceiver.xml"})
            Touch(QString::fromLatin1(file));
        for (const char* folder : {"home", "xdgconfig", "xdgdata"})
            QDir().mkpath(Root(QString::fromLatin1(folder)));
    }

    QString Root(const QString& relative = QString()) const {
        return Dir.path() + QLatin1Char('/') + relative;
    }
    void Touch(const QString& relative) const {
        QDir().mkpath(QFileInfo(Root(relative)).absolutePath());
        QFile f(Root(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relative.toStdString();
    }
    // "<root>" in an expected path or a variable stands for the temporary tree.
    QString Expand(const char* text) const {
        return QString::fromLatin1(text).replace(QStringLiteral("<root>/"), Root());
    }

    QTemporaryDir Dir;
};

TEST_F(FileLocationsTest, ChoiceByWritabilityXdgVariablesAndUserCopies) {
    const struct {
        const char* Name;
        const char* Executable;
        bool Writable;
        const char* XdgConfig; // as the variable is set; "" for unset
        const char* XdgData;
        const char* UserCopy; // a user's Satellite.xml to put in place first, or ""
        const char* Settings;
        const char* LogFolder;
        const char* Satellite;
        const char* Transceiver;
    } cases[] = {
        {"a portable folder keeps everything beside it, user copies or not",
         "<root>/portable/velmora", true, "<root>/xdgconfig", "<root>/xdgdata",
         "<root>/xdgdata/velmora/Satellite.xml", "<root>/portable/velmora.xml", "<root>/portable/",
         "<root>/portable/Satellite.xml", "<root>/portable/Transceiver.xml"},
        {"an extension is replaced by .xml", "<root>/portable/velmora.exe", true, "", "", "",
         "<root>/portable/velmora.xml", "<root>/portable/", "<root>/portable/Satellite.xml",
         "<root>/portable/Transceiver.xml"},
        {"installed, XDG set, no user copy: the shipped catalogues", "<root>/prefix/bin/velmora",
         false, "<root>/xdgconfig", "<root>/xdgdata", "", "<root>/xdgconfig/velmora/velmora.xml",
         "<root>/xdgdata/velmora/log/", "<root>/prefix/share/velmora/Satellite.xml",
         "<root>/prefix/share/velmora/Transceiver.xml"},
        {"installed, XDG set, the user's copy first", "<root>/prefix/bin/velmora", false,
         "<root>/xdgconfig/", "<root>/xdgdata/", "<root>/xdgdata/velmora/Satellite.xml",
         "<root>/xdgconfig/velmora/velmora.xml", "<root>/xdgdata/velmora/log/",
         "<root>/xdgdata/velmora/Satellite.xml", "<root>/prefix/share/velmora/Transceiver.xml"},
        {"installed, XDG unset: the defaults below the home folder", "<root>/prefix/bin/velmora",
         false, "", "", "<root>/home/.local/share/velmora/Satellite.xml",
         "<root>/home/.config/velmora/velmora.xml", "<root>/home/.local/share/velmora/log/",
         "<root>/home/.local/share/velmora/Satellite.xml",
         "<root>/prefix/share/velmora/Transceiver.xml"},
        {"installed, XDG relative: ignored as unset", "<root>/prefix/bin/velmora", false,
         "xdgconfig", "xdgdata", "", "<root>/home/.config/velmora/velmora.xml",
         "<root>/home/.local/share/velmora/log/", "<root>/prefix/share/velmora/Satellite.xml",
         "<root>/prefix/share/velmora/Transceiver.xml"},
        {"a prefix its user can write (~/.local) is still installed", "<root>/prefix/bin/velmora",
         true, "<root>/xdgconfig", "<root>/xdgdata", "", "<root>/xdgconfig/velmora/velmora.xml",
         "<root>/xdgdata/velmora/log/", "<root>/prefix/share/velmora/Satellite.xml",
         "<root>/prefix/share/velmora/Transceiver.xml"},
        {"a read-only folder of its own: shipped copies beside it, a missing one the user's",
         "<root>/readonly/velmora", false, "<root>/xdgconfig", "<root>/xdgdata", "",
         "<root>/xdgconfig/velmora/velmora.xml", "<root>/xdgdata/velmora/log/",
         "<root>/xdgdata/velmora/Satellite.xml", "<root>/readonly/Transceiver.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(Root(QStringLiteral("xdgdata"))).removeRecursively();
        QDir(Root(QStringLiteral("home/.local"))).removeRecursively();
        if (*c.UserCopy) {
            const QString copy = Expand(c.UserCopy);
            QDir().mkpath(QFileInfo(copy).absolutePath());
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }

        FileLocations::Environment env;
        env.ExecutableFile = Expand(c.Executable);
        env.Home = Root(QStringLiteral("home"));
        env.XdgConfigHome = Expand(c.XdgConfig);
        env.XdgDataHome = Expand(c.XdgData);
        const QString expectedFolder = QFileInfo(env.ExecutableFile).absolutePath();
        env.IsWritableFolder = [&](const QString& folder) {
            EXPECT_EQ(QDir::cleanPath(folder), expectedFolder);
            return c.Writable;
        };
        env.Exists = [](const QString& path) { return QFileInfo::exists(path); };
        const FileLocations where(env);

        EXPECT_EQ(where.SettingsFile(), Expand(c.Settings));
        EXPECT_EQ(where.LogFolder(), Expand(c.LogFolder));
        EXPECT_EQ(where.CatalogueFile(QStringLiteral("Satellite.xml")), Expand(c.Satellite));
        EXPECT_EQ(where.CatalogueFile(QStringLiteral("Transceiver.xml")), Expand(c.Transceiver));
    }
}

// The folder test itself, on real folders. Tests run as root here, and root may write any
// folder: a folder whose mode grants no write permission must still count as read-only.
TEST_F(FileLocationsTest, WritableFolderFollowsTheModeEvenForRoot) {
    const QString folder = Root(QStringLiteral("portable"));
    const struct {
        const char* Name;
        QString Path;
        mode_t Mode; // 0: left as created
        bool Writable;
    } cases[] = {
        {"a folder of its own", folder, 0755, true},
        {"made read-only", folder, 0555, false},
        {"no permission at all", folder, 0, false},
        {"missing", Root(QStringLiteral("missing")), 0, false},
        {"a file, not a folder", Root(QStringLiteral("portable/velmora")), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Path == folder) {
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.Mode), 0);
        }
        EXPECT_EQ(IsWritableFolder(c.Path), c.Writable);
    }
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// The running program: the folders it writes to are made when it first asks for them, and
// the XDG variables of its environment are honoured.
TEST_F(FileLocationsTest, RunningProgramMakesTheFoldersOfAnInstalledCopy) {
    const ScopedVariable config("XDG_CONFIG_HOME", Root(QStringLiteral("xdgconfig")));
    const ScopedVariable data("XDG_DATA_HOME", Root(QStringLiteral("xdgdata")));
    SetExecutableFileForTesting(Root(QStringLiteral("prefix/bin/velmora")));

    EXPECT_EQ(SettingsFileName(), Root(QStringLiteral("xdgconfig/velmora/velmora.xml")));
    EXPECT_TRUE(QFileInfo(Root(QStringLiteral("xdgconfig/velmora"))).isDir());
    EXPECT_EQ(LogFolder(), Root(QStringLiteral("xdgdata/velmora/log/")));
    EXPECT_TRUE(QFileInfo(LogFolder()).isDir());
    EXPECT_EQ(UserConfigFolder(), Root(QStringLiteral("xdgconfig/velmora/")));
    EXPECT_EQ(CatalogueFileName(QStringLiteral("Satellite.xml")),
              Root(QStringLiteral("prefix/share/velmora/Satellite.xml")));
    EXPECT_EQ(CatalogueFileName(QStringLiteral("Missing.xml")),
              Root(QStringLiteral("xdgdata/velmora/Missing.xml")));

    SetExecutableFileForTesting(QString());
}

} // namespace
