// Typed keys: what each write stores (text and "Type"), what each read makes of missing,
// empty and foreign texts, and the keys that are really sections.

#include "Errors.h"
#include "StoreFixture.h"
#include "XMLInifile.h"

#include <functional>

namespace {

// Drives the typed reads and writes of one TXMLIniFile, with /Main created and opened as the
// current section before each test body runs. A test typically writes a key through the store,
// then looks at it through a typed read, GetNodeType or the libxml2 node itself, so a mistake
// shared by write and read can still show. SetText and xmlSetProp plant texts and type attributes
// by hand. No test here saves, so the checks are on the tree in memory.
class KeyValue : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        ASSERT_TRUE(FIni.OpenNode(QStringLiteral("/Main"), true));
    }
    TXMLIniFile& Ini() { return FIni; }
    // Gives the text as the node holds it, before any escaping that saving adds. libxml2 allocates
    // the content, so it is copied and then freed. A null content compares equal to an empty text,
    // so KeyText alone does not prove that a key exists.
    QString KeyText(const char* name) {
        xmlChar* content = xmlNodeGetContent(FIni.ChildNodeByName(name));
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
        xmlFree(content);
        return text;
    }
    QString TypeOf(const char* name) {
        xmlChar* type = xmlGetProp(FIni.ChildNodeByName(name), BAD_CAST "Type");
        const QString text = type ? QString::fromUtf8(reinterpret_cast<const char*>(type)) : "-";
        xmlFree(type);
        return text;
    }
    // A key whose text is set by hand, as in an edited file.
    void SetText(const char* name, const QString& text) {
        // xmlNodeAddContent appends, so the key is first created, or emptied if it exists, by
        // writing an empty string. That write also leaves the string type on the key, whatever
        // kind of text follows.
        FIni.WriteString(QLatin1String(name), QString());
        xmlNodeAddContent(FIni.ChildNodeByName(name), BAD_CAST text.toUtf8().constData());
    }

private:
    TXMLIniFile FIni{QString()};
};

TEST_F(KeyValue, EachWriteStoresItsTextAndType) {
    // The dates share one number: 45292 is the day 2024/01/01 and .75 of a day is 18:00:00, so
    // WriteDate drops the fraction and WriteTime the day. Currency counts ten-thousandths, so
    // 15000 is stored as 1.5. The ampersand is already escaped in the node's own text.
    struct Case {
        const char* key;
        std::function<void(TXMLIniFile&, const QString&)> write;
        const char* text;
        TXMLNodeType type;
    } const cases[] = {
        {"S", [](auto& i, auto& k) { i.WriteString(k, QStringLiteral("a&b")); }, "a&amp;b",
         xdtString},
        {"X", [](auto& i, auto& k) { i.WriteExpandString(k, QStringLiteral("%HOME%")); }, "%HOME%",
         xdtExpandString},
        {"I", [](auto& i, auto& k) { i.WriteInteger(k, -2147483647 - 1); }, "-2147483648",
         xdtInteger},
        {"L", [](auto& i, auto& k) { i.WriteInt64(k, 145900000000LL); }, "145900000000", xdtInt64},
        {"T", [](auto& i, auto& k) { i.WriteBool(k, true); }, "-1", xdtBool},
        {"F", [](auto& i, auto& k) { i.WriteBool(k, false); }, "0", xdtBool},
        {"D", [](auto& i, auto& k) { i.WriteFloat(k, 67.5); }, "67.5", xdtFloat},
        {"C", [](auto& i, auto& k) { i.WriteCurrency(k, 15000); }, "1.5", xdtCurrency},
        {"Da", [](auto& i, auto& k) { i.WriteDate(k, 45292.75); }, "2024/01/01", xdtDate},
        {"Ti", [](auto& i, auto& k) { i.WriteTime(k, 45292.75); }, "18:00:00", xdtTime},
        {"DT", [](auto& i, auto& k) { i.WriteDateTime(k, 45292.75); }, "2024/01/01 18:00:00",
         xdtDateTime},
        {"B", [](auto& i, auto& k) { i.WriteBinaryData(k, QByteArray("\x01\xfe", 2)); }, "01,FE",
         xdtBinary},
        {"E", [](auto& i, auto& k) { i.WriteBinaryData(k, QByteArray()); }, "", xdtBinary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.write(Ini(), QLatin1String(c.key));
        EXPECT_EQ(KeyText(c.key), QString::fromLatin1(c.text));
        EXPECT_EQ(Ini().GetNodeType(QLatin1String(c.key)), c.type);
        EXPECT_EQ(TypeOf(c.key), QString::number(c.type));
    }
}

TEST_F(KeyValue, EveryTypeReadsBackWhatWasWritten) {
    // Must come before the writes: the separator goes into the stored text, as the check of "F"
    // shows, and it stays in force for the reads.
    UseDecimalSeparator(',');
    Ini().WriteString("S", QStringLiteral("<&\"'>"));
    Ini().WriteInteger("I", -42);
    Ini().WriteInt64("L", -9000000000LL);
    Ini().WriteBool("B", false);
    Ini().WriteFloat("F", -0.125);
    Ini().WriteCurrency("C", -123456789);
    Ini().WriteDate("Da", 45292);
    Ini().WriteTime("Ti", 0.5);
    Ini().WriteDateTime("DT", 45292.25);
    Ini().WriteBinaryData("Bin", QByteArray(40, '\x5a'));
    EXPECT_EQ(KeyText("F"), QStringLiteral("-0,125"));

    EXPECT_EQ(Ini().ReadString("S", QString()), QStringLiteral("<&\"'>"));
    EXPECT_EQ(Ini().ReadInteger("I", 0), -42);
    EXPECT_EQ(Ini().ReadInt64("L", 0), -9000000000LL);
    EXPECT_FALSE(Ini().ReadBool("B", true));
    EXPECT_EQ(Ini().ReadFloat("F", 0), -0.125);
    EXPECT_EQ(Ini().ReadCurrency("C", 0), -123456789);
    EXPECT_EQ(Ini().ReadDate("Da", 0), 45292);
    EXPECT_EQ(Ini().ReadTime("Ti", 0), 0.5);
    EXPECT_EQ(Ini().ReadDateTime("DT", 0), 45292.25);
    // Filled beforehand to show that the read replaces the buffer instead of appending to it.
    QByteArray bytes("old");
    Ini().ReadBinaryData("Bin", bytes);
    EXPECT_EQ(bytes, QByteArray(40, '\x5a'));
}

TEST_F(KeyValue, MissingKeysGiveTheDefaultAndEmptyKeysFollowTheirType) {
    SetText("Empty", QString());
    // Missing: always the default. Empty: the default for numbers and time, empty text for
    // strings and binary data, a conversion error for the others.
    EXPECT_EQ(Ini().ReadString("None", "def"), QStringLiteral("def"));
    EXPECT_EQ(Ini().ReadString("Empty", "def"), QString());
    EXPECT_EQ(Ini().ReadExpandString("Empty", "def"), QString());
    EXPECT_EQ(Ini().ReadInteger("None", 7), 7);
    EXPECT_EQ(Ini().ReadInteger("Empty", 7), 7);
    EXPECT_EQ(Ini().ReadInt64("Empty", 8), 8);
    EXPECT_EQ(Ini().ReadFloat("Empty", 1.5), 1.5);
    EXPECT_EQ(Ini().ReadTime("Empty", 0.25), 0.25);
    EXPECT_TRUE(Ini().ReadBool("None", true));
    EXPECT_THROW(Ini().ReadBool("Empty", true), ConvertError);
    EXPECT_EQ(Ini().ReadCurrency("None", 5), 5);
    EXPECT_THROW(Ini().ReadCurrency("Empty", 5), ConvertError);
    EXPECT_EQ(Ini().ReadDate("None", 3.0), 3.0);
    EXPECT_THROW(Ini().ReadDate("Empty", 3.0), ConvertError);
    EXPECT_THROW(Ini().ReadDateTime("Empty", 3.0), ConvertError);
    QByteArray bytes("old");
    Ini().ReadBinaryData("Empty", bytes);
    EXPECT_TRUE(bytes.isEmpty());
    // Filled again, since the read before left it empty and the next check would pass without any
    // work. ReadBinaryData takes no default, so a missing key clears the buffer.
    bytes = "old";
    Ini().ReadBinaryData("None", bytes);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(KeyValue, TheTextAloneDecidesHowAKeyReads) {
    Ini().WriteInteger("Left", 120);
    EXPECT_EQ(Ini().ReadString("Left", QString()), QStringLiteral("120"));
    EXPECT_TRUE(Ini().ReadBool("Left", false));
    Ini().WriteString("Top", QStringLiteral("$40"));
    // A leading $ marks hexadecimal: 4 * 16 + 0 = 64.
    EXPECT_EQ(Ini().ReadInteger("Top", 0), 64);
    Ini().WriteString("Word", QStringLiteral("true"));
    EXPECT_TRUE(Ini().ReadBool("Word", false));

    SetText("Blank", QStringLiteral(" 12"));
    EXPECT_EQ(Ini().ReadInteger("Blank", 0), 12);
    SetText("Trailing", QStringLiteral("12 "));
    EXPECT_THROW(Ini().ReadInteger("Trailing", 0), ConvertError);
    try {
        Ini().WriteString("Letters", QStringLiteral("abc"));
        Ini().ReadInteger("Letters", 5);
        FAIL() << "read letters as a number";
    } catch (const ConvertError& e) {
        // The message must quote the refused text; the default 5 is for missing or empty keys, not
        // for unreadable ones.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"abc\""))) << e.what();
    }
    // One above the largest int, 2147483647: ReadInteger throws instead of wrapping round to a
    // negative number, while the same text fits ReadInt64.
    SetText("Big", QStringLiteral("2147483648"));
    EXPECT_THROW(Ini().ReadInteger("Big", 0), ConvertError);
    EXPECT_EQ(Ini().ReadInt64("Big", 0), 2147483648LL);
    SetText("Hex", QStringLiteral("01,zz"));
    QByteArray bytes;
    EXPECT_THROW(Ini().ReadBinaryData("Hex", bytes), ConvertError);
}

TEST_F(KeyValue, WritingAKeyAgainReplacesTextAndType) {
    Ini().WriteInteger("Key", 1);
    Ini().WriteString("Key", QStringLiteral("two"));
    // One child means the second write found the first key; text appended instead of replaced
    // would read "1two".
    EXPECT_EQ(Ini().ChildNodesCount(), 1);
    EXPECT_EQ(KeyText("Key"), QStringLiteral("two"));
    EXPECT_EQ(Ini().GetNodeType("Key"), xdtString);
    Ini().WriteExpandString("Key", QStringLiteral("three"));
    EXPECT_EQ(Ini().GetNodeType("Key"), xdtExpandString);
}

TEST_F(KeyValue, TheFirstOfTwoKeysWithOneNameIsReadAndWritten) {
    // CreateNode adds a node even when the name is taken, which is how the duplicate comes about.
    ASSERT_TRUE(Ini().CreateNode("Dup"));
    ASSERT_TRUE(Ini().CreateNode("Dup"));
    Ini().WriteInteger("Dup", 1);
    EXPECT_EQ(Ini().ReadInteger("Dup", 0), 1);
    TXMLNode second = Ini().ChildNodes(1);
    EXPECT_EQ(second->children, nullptr);
}

TEST_F(KeyValue, GetNodeTypeGivesTheOrdinalOfANumericTypeAttribute) {
    // A missing key gives xdtUnknown, but a key without a Type attribute throws. A stored "0" also
    // gives xdtUnknown, so that result does not prove the key is missing.
    EXPECT_EQ(Ini().GetNodeType("None"), xdtUnknown);
    ASSERT_TRUE(Ini().CreateNode("Bare"));
    EXPECT_THROW(Ini().GetNodeType("Bare"), ConvertError);
    for (const char* bad : {"x", "", "1.5", "99999999999"}) {
        SCOPED_TRACE(bad);
        xmlSetProp(Ini().ChildNodeByName("Bare"), BAD_CAST "Type", BAD_CAST bad);
        EXPECT_THROW(Ini().GetNodeType("Bare"), ConvertError);
    }
    // Any number is returned as it stands, also one no write produces.
    struct Case {
        const char* type;
        int ordinal;
    } const cases[] = {{"11", xdtTime}, {"0", xdtUnknown}, {"12", 12},
                       {"-1", -1},      {"$FF", 255},      {"2147483647", 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        xmlSetProp(Ini().ChildNodeByName("Bare"), BAD_CAST "Type", BAD_CAST c.type);
        EXPECT_EQ(int(Ini().GetNodeType("Bare")), c.ordinal);
    }
}

TEST_F(KeyValue, ASectionIsNotAKey) {
    ASSERT_TRUE(Ini().OpenNode("/Transceiver/Transceiver1", true));
    // Back at the root, "Transceiver" is a child of the current section and can be addressed like
    // a key. It holds an element, unlike the bare "Dup" nodes above, which accept a write.
    ASSERT_TRUE(Ini().OpenNode("/", false));
    EXPECT_THROW(Ini().ReadString("Transceiver", QString()), XmlError);
    EXPECT_THROW(Ini().ReadInteger("Transceiver", 0), XmlError);
    EXPECT_THROW(Ini().WriteString("Transceiver", QStringLiteral("x")), XmlError);
    EXPECT_TRUE(Ini().NodeExists("/Transceiver/Transceiver1"));
}

TEST_F(KeyValue, ExpandStringsReplaceKnownVariablesOnly) {
    qputenv("VELMORA_TEST_DIR", "/opt/radio");
    qunsetenv("VELMORA_TEST_UNSET");
    // An unknown name stays as written, percent signs included. In "50% of %VELMORA_TEST_DIR%" the
    // first two signs enclose " of ", which names no variable, so the second sign must still be
    // free to open the real name.
    struct Case {
        const char* stored;
        const char* expanded;
    } const cases[] = {
        {"%VELMORA_TEST_DIR%/log", "/opt/radio/log"},
        {"%VELMORA_TEST_UNSET%/log", "%VELMORA_TEST_UNSET%/log"},
        {"50% of %VELMORA_TEST_DIR%", "50% of /opt/radio"},
        {"%%", "%%"},
        {"100%", "100%"},
        {"%VELMORA_TEST_DIR%%VELMORA_TEST_DIR%", "/opt/radio/opt/radio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Ini().WriteExpandString("Path", QString::fromLatin1(c.stored));
        EXPECT_EQ(Ini().ReadExpandString("Path", QString()), QString::fromLatin1(c.expanded));
    }
    // The default is expanded as well.
    EXPECT_EQ(Ini().ReadExpandString("None", "%VELMORA_TEST_DIR%"), QStringLiteral("/opt/radio"));
    // The key still holds the last case of the loop; ReadString returns it unexpanded.
    EXPECT_EQ(Ini().ReadString("Path", QString()),
              QStringLiteral("%VELMORA_TEST_DIR%%VELMORA_TEST_DIR%"));
    // Environment variables belong to the whole process and would outlast this test.
    qunsetenv("VELMORA_TEST_DIR");
}

TEST_F(KeyValue, AnExplicitParentNodeIsUsedInsteadOfTheCurrentSection) {
    ASSERT_TRUE(Ini().OpenNode("/App", true));
    // Searched from the root, since "Main" is not below the current section /App.
    TXMLNode main = Ini().ChildNodeByName("Main", Ini().RootNode());
    Ini().WriteInteger("Left", 3, main);
    EXPECT_FALSE(Ini().HasChildNodes());
    ASSERT_TRUE(Ini().OpenNode("/Main", false));
    EXPECT_EQ(Ini().ReadInteger("Left", 0), 3);
    EXPECT_EQ(Ini().GetNodeType("Left", main), xdtInteger);
}

} // namespace
