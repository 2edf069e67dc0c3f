/*
 * Checks how the share and Wavelog settings are stored in one settings file, and when sharing
 * would collide with a radio of the station itself. The file tests work in a temporary folder,
 * write through the public functions, then look at the result by reading it back or by asking the
 * file system. The conflict test needs no file: it passes settings and a radio list straight in.
 */
#include "HubSettings.h"
#include "TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(HubSettings, DefaultsAndWhatIsStored) {
    TempFolder folder;
    const ShareSettings none = ReadShareSettings(folder.SettingsFile());
    EXPECT_FALSE(none.Enable);
    EXPECT_EQ(none.Port, 4532);
    EXPECT_TRUE(none.Address.isEmpty());
    EXPECT_EQ(ShareAddress(none.Address), QHostAddress(QHostAddress::LocalHost));
    // Reading adds nothing.
    EXPECT_FALSE(folder.Read(QStringLiteral("velmora.xml")).contains("Share"));

    WriteShareSettings(folder.SettingsFile(), {true, QStringLiteral("0.0.0.0"), 4534});
    EXPECT_EQ(ReadShareSettings(folder.SettingsFile()),
              (ShareSettings{true, QStringLiteral("0.0.0.0"), 4534}));
    // The radio name is left out here and has to come back as an empty string.
    WriteWavelogSettings(folder.SettingsFile(),
                         {QStringLiteral("https://log.example.org"), QStringLiteral("k3y"), {}});
    EXPECT_EQ(ReadWavelogSettings(folder.SettingsFile()),
              (WavelogSettings{QStringLiteral("https://log.example.org"), QStringLiteral("k3y"),
                               QString()}));
}

// The settings file holds the API key: readable by its owner alone, a file written before
// included.
TEST(HubSettings, TheFileWithTheKeyIsTheOwnersAlone) {
    const struct {
        int Before; // -1: no file yet
        unsigned After;
    } cases[] = {{-1, 0600}, {0644, 0600}, {0666, 0600}, {0640, 0600}, {0600, 0600}};
    for (const auto& c : cases) {
        TempFolder folder;
        const QByteArray path = QFile::encodeName(folder.SettingsFile());
        // With -1 the write below creates the file itself; the other cases start from an existing
        // one.
        if (c.Before >= 0) {
            folder.Write(QStringLiteral("velmora.xml"),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root/>\n");
            // Set explicitly, since the umask limits the mode a new file gets: under 022, 0666
            // would become 0644.
            ASSERT_EQ(::chmod(path.constData(), mode_t(c.Before)), 0);
        }
        WriteWavelogSettings(
            folder.SettingsFile(),
            {QStringLiteral("https://log.example.org"), QStringLiteral("k3y"), {}});
        struct stat written;
        ASSERT_EQ(::stat(path.constData(), &written), 0);
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(written.st_mode & 0777, c.After) << std::oct << c.Before;
        EXPECT_TRUE(folder.Read(QStringLiteral("velmora.xml")).contains("k3y"));
    }
}

TEST(HubSettings, OneOfTheStationsRadiosAtTheSameAddress) {
    const struct {
        const char* Address;
        int Port;
        const char* Model;
        const char* RadioPort;
        bool Conflict;
    } cases[] = {
        {"", 4532, "NET rigctl", "", true}, // both defaults
        {"", 4532, "NET rigctl", "localhost:4532", true},
        {"", 4532, "net RIGCTL", "127.0.0.1:4532", true},
        {"", 4532, "NET rigctl", "localhost:4534", false}, // another rigctld
        {"", 4534, "NET rigctl", "localhost", false},
        {"0.0.0.0", 4532, "NET rigctl", "192.168.1.20:4532", true},
        {"", 4532, "NET rigctl", "192.168.1.20:4532", false}, // another machine's
        {"", 4532, "IC-9700", "/dev/ttyUSB0", false},
        {"192.168.1.5", 4532, "NET rigctl", "192.168.1.5:4532", true},
    };
    for (const auto& c : cases) {
        const ShareSettings share{true, QLatin1String(c.Address), c.Port};
        // The serial radio comes first in the list, so a check that stopped at the first entry
        // would miss the conflict. An empty text means there is none.
        const QString said =
            OwnRadioConflict(share, {{QStringLiteral("FT-847"), QStringLiteral("/dev/ttyS0")},
                                     {QLatin1String(c.Model), QLatin1String(c.RadioPort)}});
        EXPECT_EQ(!said.isEmpty(), c.Conflict) << c.Address << " " << c.RadioPort;
    }
}

} // namespace
