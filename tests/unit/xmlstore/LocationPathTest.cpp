// Location paths: absolute and relative forms, "/" for the root element, first match wins,
// and a failed open that leaves the current section alone.

#include "StoreFixture.h"
#include "XMLInifile.h"

namespace {

// Opens sections of one small settings file by path and checks which node becomes current. SetUp
// writes the file before each test, and each test then builds its own TXMLIniFile on it, so no
// test depends on what another created. The file holds "Dup" twice, with different children, to
// show which of two equal names a path takes. One test also saves a created section and loads the
// file again to find it.
class LocationPath : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        WriteSettings("<?xml version=\"1.0\"?>\n"
                      "<root>"
                      "<Main><Left Type=\"9\">10</Left></Main>"
                      "<Transceiver><Transceiver1><Port>COM1</Port></Transceiver1></Transceiver>"
                      "<Dup><Which>first</Which></Dup><Dup><Which>second</Which><Only/></Dup>"
                      "</root>\n");
    }
};

TEST_F(LocationPath, PathsResolveFromTheRootOrTheCurrentSection) {
    // An empty path keeps the current section and "/" goes to the root. One trailing slash is
    // accepted, but two make the open fail. Names are case-sensitive, so "/main" fails. A key such
    // as "Left" opens like a section.
    struct Case {
        const char* current;
        const char* path;
        bool opens;
        const char* after;
    } const cases[] = {
        {"/", "/Main", true, "/Main/"},
        {"/", "/Main/", true, "/Main/"},
        {"/", "Main", true, "/Main/"},
        {"/Main/", "", true, "/Main/"},
        {"/Main/", "/", true, "/"},
        {"/Transceiver/", "Transceiver1", true, "/Transceiver/Transceiver1/"},
        {"/Transceiver/", "Transceiver1/", true, "/Transceiver/Transceiver1/"},
        {"/Main/", "Left", true, "/Main/Left/"},
        {"/Main/", "Transceiver1", false, "/Main/"},
        {"/Main/", "/Nowhere", false, "/Main/"},
        {"/Main/", "/main", false, "/Main/"},
        {"/Main/", "/Main//", false, "/Main/"},
        {"/", "/Transceiver/Transceiver1", true, "/Transceiver/Transceiver1/"},
    };
    TXMLIniFile ini(SettingsFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " + " + c.path);
        // All cases share one object, so each first moves to its own starting point.
        ASSERT_TRUE(ini.OpenNode(QString::fromLatin1(c.current), false));
        TXMLNode before = ini.CurrentNode();
        EXPECT_EQ(ini.OpenNode(QString::fromLatin1(c.path), false), c.opens);
        EXPECT_EQ(ini.CurrentLocationPath(), QString::fromLatin1(c.after));
        if (!c.opens) {
            // The node is compared as well as the path, since two sections of one name have the
            // same path.
            EXPECT_EQ(ini.CurrentNode(), before);
        }
    }
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/"), false));
    EXPECT_EQ(ini.CurrentNode(), ini.RootNode());
}

TEST_F(LocationPath, OpenedSectionIsTheOneItsKeysAreReadFrom) {
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Transceiver/Transceiver1"), false));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Port"), QString()), QStringLiteral("COM1"));
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Left"), 0), 10);
    // CloseNode does not leave the section: the path stays and keys are still read from it.
    ini.CloseNode();
    EXPECT_EQ(ini.CurrentLocationPath(), QStringLiteral("/Main/"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Left"), 0), 10);
}

TEST_F(LocationPath, TheFirstSectionOfANameWins) {
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Dup"), false));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Which"), QString()), QStringLiteral("first"));
    // The second "Dup" is never reached, not even for a child only it has.
    EXPECT_FALSE(ini.NodeExists(QStringLiteral("/Dup/Only")));
    // Creation also goes through the first "Dup": it lacks "Only", so a new one is added there
    // although the second has one.
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Dup/Only"), true));
    EXPECT_EQ(ini.CurrentNode()->parent,
              ini.ChildNodeByName(QStringLiteral("Dup"), ini.RootNode()));
}

TEST_F(LocationPath, OpeningWithCreationAddsOnlyWhatIsMissing) {
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Transceiver/Transceiver2"), true));
    EXPECT_EQ(ini.CurrentLocationPath(), QStringLiteral("/Transceiver/Transceiver2/"));
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Transceiver"), false));
    QStringList names;
    ini.GetNodeNames(names);
    // The new section comes after the existing one, and "Transceiver" itself was reused, not added
    // again.
    EXPECT_EQ(names, (QStringList{"Transceiver1", "Transceiver2"}));
    // A section created and nothing written in it is still saved.
    ini.UpdateFile();
    TXMLIniFile again(SettingsFile());
    EXPECT_TRUE(again.NodeExists(QStringLiteral("/Transceiver/Transceiver2")));
    // No slash in front: the path starts at the current section, which is the root in a newly
    // loaded file.
    EXPECT_TRUE(again.NodeExists(QStringLiteral("Transceiver/Transceiver1/Port")));
    EXPECT_FALSE(again.NodeExists(QStringLiteral("/Transceiver/Transceiver3")));
    // NodeExists looks without moving the current section.
    EXPECT_EQ(again.CurrentLocationPath(), QStringLiteral("/"));
}

TEST_F(LocationPath, SatelliteNamesWithDashesAreSections) {
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Satellite/AO-7"), true));
    ini.WriteInteger(QStringLiteral("Stage"), 2);
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Satellite/AO-73"), true));
    // The value must still be found in "AO-7" once a sibling whose name begins the same way
    // exists.
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Satellite/AO-7"), false));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Stage"), 0), 2);
}

} // namespace
