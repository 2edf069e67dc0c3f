// Whatever the store writes must load again: a settings file that does not load is never
// overwritten, so one write the parser refuses would fail every later start. libxml2's default
// parser refuses elements nested deeper than 256 levels below the root, names longer than
// 50,000 bytes, text nodes longer than 10,000,000 bytes, and a file whose markup is not ASCII
// in the encoding it names.

#include "Errors.h"
#include "MessageRecorder.h"
#include "StoreFixture.h"
#include "XMLInifile.h"

#include <functional>

namespace {

// 256 sections "S" below the root: the deepest level the parser still accepts.
QString DeepestSection() {
    return QLatin1Char('/') + QStringList(256, QStringLiteral("S")).join(QLatin1Char('/'));
}

bool RefusedWithXmlError(const std::function<void()>& write) {
    try {
        write();
        return false;
    } catch (const XmlError&) {
        return true;
    }
}

class LoadsAgain : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(DeepestSection(), true));
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
        ini.WriteInteger(QStringLiteral("Left"), 5);
        ini.UpdateFile();
    }
};

TEST_F(LoadsAgain, WritesTheParserWouldRefuseAddNothing) {
    const QString longName(50001, QLatin1Char('N'));
    // "é" is two bytes: 25,001 of them are 50,002 bytes.
    const QString longWideName(25001, QChar(0xE9));
    struct Case {
        const char* what;
        std::function<bool(TXMLIniFile&)> refused;
    } const cases[] = {
        {"section one level too deep",
         [](TXMLIniFile& ini) {
             return RefusedWithXmlError([&] { ini.OpenNode(DeepestSection() + "/T", true); });
         }},
        {"key one level too deep",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(DeepestSection(), false));
             return RefusedWithXmlError([&] { ini.WriteInteger(QStringLiteral("Key"), 1); });
         }},
        {"node one level too deep",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(DeepestSection(), false));
             return !ini.CreateNode(QStringLiteral("T"));
         }},
        {"key several levels too deep from a relative path",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(DeepestSection(), false));
             return RefusedWithXmlError([&] { ini.OpenNode(QStringLiteral("A/B/C"), true); });
         }},
        {"section name too long",
         [&](TXMLIniFile& ini) {
             return RefusedWithXmlError([&] { ini.OpenNode("/Main/" + longName, true); });
         }},
        {"key name too long",
         [&](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
             return RefusedWithXmlError([&] { ini.WriteString(longName, QStringLiteral("x")); });
         }},
        {"key name too long in bytes",
         [&](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
             return RefusedWithXmlError([&] { ini.WriteInteger(longWideName, 1); });
         }},
        {"node name too long", [&](TXMLIniFile& ini) { return !ini.CreateNode(longName); }},
        {"value too long",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
             return RefusedWithXmlError([&] {
                 ini.WriteString(QStringLiteral("Left"), QString(10000001, QLatin1Char('x')));
             });
         }},
        {"value too long once escaped",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
             // "&" is stored as "&amp;": five bytes each.
             return RefusedWithXmlError([&] {
                 ini.WriteString(QStringLiteral("New"), QString(2000001, QLatin1Char('&')));
             });
         }},
    };
    const QByteArray before = SettingsBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TXMLIniFile ini(SettingsFile());
        EXPECT_TRUE(c.refused(ini));
        ini.UpdateFile();
        EXPECT_EQ(SettingsBytes(), before);
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Left"), 0), 5);
        EXPECT_EQ(ini.ChildNodesCount(), 1);
    }
}

TEST_F(LoadsAgain, WritesAtTheLimitsLoadAgain) {
    const QString longestName(50000, QLatin1Char('N'));
    const QString longestValue(10000000, QLatin1Char('v'));
    {
        TXMLIniFile ini(SettingsFile());
        // A key beside the deepest section is as deep as it.
        ASSERT_TRUE(ini.OpenNode(DeepestSection().chopped(2), false));
        ini.WriteString(QStringLiteral("K"), QString());
        ASSERT_TRUE(ini.OpenNode("/Main/" + longestName, true));
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
        ini.WriteString(QStringLiteral("Value"), longestValue);
        ini.UpdateFile();
    }
    TXMLIniFile again(SettingsFile());
    EXPECT_TRUE(again.NodeExists(DeepestSection().chopped(2) + "/K"));
    EXPECT_TRUE(again.NodeExists("/Main/" + longestName));
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(again.ReadString(QStringLiteral("Value"), QString()), longestValue);
}

// The parser also refuses a long name that lies beyond the first 10,000,000 bytes of a file
// ("Huge input lookup"), which no check of one name or value can see: the written bytes are
// parsed before they replace the file.
TEST_F(LoadsAgain, AFileThatWouldNotLoadAgainIsNotWritten) {
    const QByteArray before = SettingsBytes();
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    ini.WriteString(QStringLiteral("Value"), QString(10000000, QLatin1Char('v')));
    ini.WriteInteger(QString(1000, QLatin1Char('N')), 1);
    try {
        ini.UpdateFile();
        FAIL() << "written";
    } catch (const XmlError& e) {
        EXPECT_TRUE(e.Message().contains(SettingsFile())) << e.what();
    }
    EXPECT_EQ(SettingsBytes(), before);
    // Still marked changed: once the cause is gone, the next UpdateFile writes.
    ASSERT_TRUE(ini.DeleteNode(QStringLiteral("Value")));
    ini.UpdateFile();
    TXMLIniFile again(SettingsFile());
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(again.ReadInteger(QString(1000, QLatin1Char('N')), 0), 1);
}

// Names with a namespace prefix pass XML's name rule, but once the prefix is declared the
// parser holds only the local part; written names therefore have no prefix.
TEST_F(LoadsAgain, PrefixedNamesAreRefused) {
    const QString names[] = {QStringLiteral("v:Key"), QStringLiteral("xmlns:v"),
                             QStringLiteral("a::b"), QStringLiteral("Key:")};
    const QByteArray before = SettingsBytes();
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(ini.WriteString(name, QStringLiteral("x")), XmlError);
        EXPECT_THROW(ini.OpenNode("/Main/" + name, true), XmlError);
        EXPECT_FALSE(ini.CreateNode(name));
    }
    ini.UpdateFile();
    EXPECT_EQ(SettingsBytes(), before);
}

// A hand-edited file may hold prefixed names: they are found by the name as written.
TEST_F(LoadsAgain, PrefixedNamesInAFileAreFoundByTheirWholeName) {
    WriteSettings("<?xml version=\"1.0\"?>\n"
                  "<v:root xmlns:v=\"urn:velmora\">\n"
                  "\t<v:Main>\n"
                  "\t\t<v:Left Type=\"9\">5</v:Left>\n"
                  "\t\t<Left Type=\"9\">6</Left>\n"
                  "\t\t<w:Top Type=\"9\">7</w:Top>\n"
                  "\t</v:Main>\n"
                  "</v:root>\n");
    {
        TXMLIniFile ini(SettingsFile());
        EXPECT_EQ(ini.RootNodeName(), QStringLiteral("v:root"));
        EXPECT_FALSE(ini.NodeExists(QStringLiteral("/Main")));
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/v:Main"), false));
        QStringList names;
        ini.GetNodeNames(names);
        EXPECT_EQ(names, (QStringList{"v:Left", "Left", "w:Top"}));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("v:Left"), 0), 5);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Left"), 0), 6);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("w:Top"), 0), 7);
        // An existing key is rewritten in place; nothing new is added.
        ini.WriteInteger(QStringLiteral("v:Left"), 8);
        EXPECT_EQ(ini.ChildNodeByName(QStringLiteral("v:Left")), ini.ChildNodes(0));
        ini.UpdateFile();
    }
    TXMLIniFile again(SettingsFile());
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/v:Main"), false));
    EXPECT_EQ(again.ChildNodesCount(), 3);
    EXPECT_EQ(again.ReadInteger(QStringLiteral("v:Left"), 0), 8);
    EXPECT_EQ(again.ReadInteger(QStringLiteral("Left"), 0), 6);
}

// An encoding in which "<" is not the byte "<" loads, but the markup written back in it does
// not: such a file is written in UTF-8 instead, and the operator is told once.
TEST_F(LoadsAgain, AFileInAnEncodingWhoseMarkupIsNotAsciiIsWrittenInUtf8) {
    struct Case {
        const char* encoding;
        QByteArray value; // "周波数" in the file's encoding
    } const cases[] = {
        {"UTF-7", "+VGhs4mVw-"},
        {"HZ", "~{V\\2(J}~}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        WriteSettings(QByteArray("<?xml version=\"1.0\" encoding=\"") + c.encoding +
                      "\"?>\n<root>\n\t<Main>\n\t\t<Name Type=\"10\">" + c.value +
                      "</Name>\n\t</Main>\n</root>\n");
        MessageRecorder messages;
        for (int run = 0; run < 2; ++run) {
            TXMLIniFile ini(SettingsFile());
            ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
            EXPECT_EQ(ini.ReadString(QStringLiteral("Name"), QString()), QStringLiteral("周波数"));
            ini.WriteInteger(QStringLiteral("Run"), run);
            ini.UpdateFile();
            ini.WriteInteger(QStringLiteral("Run"), run);
            ini.UpdateFile();
        }
        const QByteArray written = SettingsBytes();
        EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"))
            << written.constData();
        EXPECT_TRUE(written.contains(QStringLiteral("<Name Type=\"10\">周波数</Name>").toUtf8()))
            << written.constData();
        ASSERT_EQ(messages.Messages().size(), 1);
        EXPECT_EQ(messages.Messages().at(0).Icon, MsgIcon::Warning);
        EXPECT_TRUE(messages.Texts().at(0).contains(SettingsFile()));
        EXPECT_TRUE(messages.Texts().at(0).contains(QLatin1String(c.encoding)));
        EXPECT_TRUE(messages.Texts().at(0).contains(QStringLiteral("UTF-8")));
    }
}

TEST_F(LoadsAgain, AFileInAnEncodingThatWritesBackStaysInIt) {
    for (const char* encoding : {"ISO-8859-1", "Shift_JIS", "EUC-JP"}) {
        SCOPED_TRACE(encoding);
        WriteSettings(QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding +
                      "\"?>\n<root/>\n");
        MessageRecorder messages;
        {
            TXMLIniFile ini(SettingsFile());
            ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
            ini.WriteString(QStringLiteral("Name"), QStringLiteral("Ā"));
            ini.UpdateFile();
        }
        EXPECT_TRUE(messages.Messages().isEmpty());
        TXMLIniFile again(SettingsFile());
        EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(again.XMLDocument()->encoding)),
                  QLatin1String(encoding));
        ASSERT_TRUE(again.OpenNode(QStringLiteral("/Main"), false));
        EXPECT_EQ(again.ReadString(QStringLiteral("Name"), QString()), QStringLiteral("Ā"));
    }
}

} // namespace
