#include "HubSettings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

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
        const QString said =
            OwnRadioConflict(share, {{QStringLiteral("FT-847"), QStringLiteral("/dev/ttyS0")},
                                     {QLatin1String(c.Model), QLatin1String(c.RadioPort)}});
        EXPECT_EQ(!said.isEmpty(), c.Conflict) << c.Address << " " << c.RadioPort;
    }
}

} // namespace
