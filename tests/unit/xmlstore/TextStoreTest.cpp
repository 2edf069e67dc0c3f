// The text store on a catalogue: untyped values, no "Type" attribute, the same escaping as
// the settings store, and hand-written files read as their authors meant.

#include "Errors.h"
#include "StoreFixture.h"
#include "uXMLRoutine.h"

namespace {

// Checks TXMLFile on a catalogue file in the temporary folder: what it creates, reads and writes
// as plain text. Text passes through two layers of escaping, one by the store and one by libxml2
// as it parses or saves, so the raw file is examined as well as the values read. The writing test
// calls UpdateFile before a second store reads the file again.
class TextStore : public StoreFixture {
protected:
    QString Catalogue() const { return Folder().File(QStringLiteral("Satellite.xml")); }
};

TEST_F(TextStore, AMissingCatalogueIsCreatedEmpty) {
    TXMLFile xml(Catalogue());
    // The constructor alone has written this file; UpdateFile is not called.
    EXPECT_EQ(Folder().Read(QStringLiteral("Satellite.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n"));
    EXPECT_EQ(xml.CurrentLocationPath(), QStringLiteral("/"));
    EXPECT_FALSE(xml.OpenNode(QStringLiteral("/FO-29"), false));
    EXPECT_EQ(xml.ChildNodesCount(), 0);
}

TEST_F(TextStore, HandWrittenCatalogueReadsAsItsAuthorMeant) {
    Folder().Write(QStringLiteral("Satellite.xml"),
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<root>\n"
                   "\t<SO-50><!-- FM -->\n"
                   "\t\t<Transponder><Mode>FM &amp; CW</Mode><PLTone>67.0</PLTone>"
                   "<Note>&amp;gt; &lt;b&gt;</Note><Empty/></Transponder>\n"
                   "\t</SO-50>\n"
                   "\t<Silent>\n\t</Silent>\n"
                   "</root>\n");
    TXMLFile xml(Catalogue());
    ASSERT_TRUE(xml.OpenNode(QStringLiteral("/SO-50"), false));
    EXPECT_TRUE(xml.HasChildNodes());
    ASSERT_TRUE(xml.OpenNode(QStringLiteral("/SO-50/Transponder"), false));
    EXPECT_EQ(xml.ReadText(QStringLiteral("Mode"), QString()), QStringLiteral("FM & CW"));
    EXPECT_EQ(xml.ReadText(QStringLiteral("PLTone"), QStringLiteral("0")), QStringLiteral("67.0"));
    // Unescaped after the parser: "&amp;gt;" in the file is "&gt;" to the parser, then ">".
    EXPECT_EQ(xml.ReadText(QStringLiteral("Note"), QString()), QStringLiteral("> <b>"));
    // An empty element yields an empty text; the default is only for a missing one.
    EXPECT_EQ(xml.ReadText(QStringLiteral("Empty"), QStringLiteral("0")), QString());
    EXPECT_EQ(xml.ReadText(QStringLiteral("Missing"), QStringLiteral("0")), QStringLiteral("0"));
    // An element with nothing but line breaks in it has no child nodes.
    ASSERT_TRUE(xml.OpenNode(QStringLiteral("/Silent"), false));
    EXPECT_EQ(xml.ChildNodesCount(), 0);
    ASSERT_TRUE(xml.OpenNode(QStringLiteral("/"), false));
    // SO-50 contains elements and is no key, so reading it throws and does not fall back to the
    // default.
    EXPECT_THROW(xml.ReadText(QStringLiteral("SO-50"), QString()), XmlError);
    EXPECT_FALSE(xml.OpenNode(QStringLiteral("/ISS"), false));
    EXPECT_EQ(xml.CurrentNode(), xml.RootNode());
}

TEST_F(TextStore, WrittenTextComesBackUnchangedWithoutAType) {
    // The second value already looks escaped, the third is empty and the fourth is not Latin.
    const QString values[] = {QStringLiteral("a&b<c>\"d\""), QStringLiteral("&amp;&gt;"), QString(),
                              QStringLiteral("衛星")};
    {
        TXMLFile xml(Catalogue());
        ASSERT_TRUE(xml.OpenNode(QStringLiteral("/AO-7/Beacon"), true));
        xml.WriteText(QStringLiteral("Keep"), QStringLiteral("old"));
        // Set through libxml2 directly, since WriteText adds no Type; the second write below must
        // keep the attribute.
        xmlSetProp(xml.ChildNodeByName(QStringLiteral("Keep")), BAD_CAST "Type", BAD_CAST "10");
        for (int i = 0; i < 4; ++i)
            xml.WriteText(QStringLiteral("V%1").arg(i), values[i]);
        xml.WriteText(QStringLiteral("Keep"), QStringLiteral("new"));
        xml.UpdateFile();
    }
    const QByteArray written = Folder().Read(QStringLiteral("Satellite.xml"));
    // Escaped twice: the store turns & into &amp; and saving turns that into &amp;amp;.
    EXPECT_TRUE(written.contains("<V0>a&amp;amp;b&amp;lt;c&amp;gt;&amp;quot;d&amp;quot;</V0>"))
        << written.constData();
    EXPECT_TRUE(written.contains("<Keep Type=\"10\">new</Keep>")) << written.constData();

    TXMLFile xml(Catalogue());
    ASSERT_TRUE(xml.OpenNode(QStringLiteral("AO-7/Beacon"), false));
    // The default x matches none of the values, so the empty V2 must really be found.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(xml.ReadText(QStringLiteral("V%1").arg(i), QStringLiteral("x")), values[i]);
    EXPECT_THROW(xml.WriteText(QStringLiteral("bad name"), QString()), XmlError);
}

} // namespace
