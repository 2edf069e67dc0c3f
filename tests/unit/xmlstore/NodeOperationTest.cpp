// Node operations: creating, deleting, listing and indexing child nodes. Layout white space
// between elements is not a child node; text and comments are.

#include "Errors.h"
#include "StoreFixture.h"
#include "XMLInifile.h"

#include <functional>

namespace {

// Runs the node calls of TXMLIniFile on a small document and checks both what they return and what
// they leave behind. Before each test the fixture writes the same settings text to a temporary
// folder; a test then opens it, moves to a section with OpenNode and works on the children of that
// current node, or names another parent in the call. Results are compared through lists of child
// names, through a dump of the whole libxml2 document, or by saving with UpdateFile and loading a
// second store.
QByteArray Dump(const TXMLIniFile& ini) {
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(ini.XMLDocument(), &text, &size);
    const QByteArray dumped(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return dumped;
}

// Joins the text of all descendants, so a section gives the texts of its keys and the layout white
// space between them. libxml2 hands over a copy that the caller must free, hence the conversion
// before xmlFree.
QString NodeText(TXMLNode node) {
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

class NodeOperation : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        WriteSettings(Fixture);
    }
    // The key A occurs twice, with different values, so a test can tell the first of a name from a
    // later one. Empty holds only a line break and blanks.
    static constexpr const char* Fixture = "<?xml version=\"1.0\"?>\n"
                                           "<root>\n"
                                           "  <Main>\n"
                                           "    <A>1</A>\n"
                                           "    <!-- note -->\n"
                                           "    <B/>\n"
                                           "    <A>2</A>\n"
                                           "  </Main>\n"
                                           "  <Empty>\n  </Empty>\n"
                                           "</root>\n";
    static QStringList Names(const TXMLIniFile& ini, TXMLNode parent = nullptr) {
        QStringList names;
        ini.GetNodeNames(names, parent);
        return names;
    }
};

TEST_F(NodeOperation, ChildNodesAreCountedAndListedInDocumentOrder) {
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_TRUE(ini.HasChildNodes());
    // A, the comment, B and the second A make four; the five runs of white space around them are
    // left out.
    EXPECT_EQ(ini.ChildNodesCount(), 4);
    QStringList names{"kept"};
    ini.GetNodeNames(names);
    EXPECT_EQ(names, (QStringList{"kept", "A", "comment", "B", "A"}));
    EXPECT_EQ(Names(ini, ini.ChildNodes(0)), QStringList{"text"});
    // The comment takes index 1, so B is at index 2 and both lookups must give the same node.
    EXPECT_EQ(ini.ChildNodes(2), ini.ChildNodeByName(QStringLiteral("B")));
    EXPECT_EQ(ini.ChildNodesCount(ini.ChildNodes(2)), 0);

    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Empty"), false));
    EXPECT_FALSE(ini.HasChildNodes());
    EXPECT_EQ(ini.ChildNodesCount(), 0);
}

TEST_F(NodeOperation, LookupsOutsideTheChildrenFail) {
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    // With four children the valid indexes are 0 to 3, so 4 is the first one past the end.
    for (const int index : {-1, 4, 100}) {
        SCOPED_TRACE(index);
        try {
            ini.ChildNodes(index);
            FAIL() << "no error";
        } catch (const XmlError&) {
            FAIL() << "an index error, not an XML error";
        } catch (const Error& e) {
            EXPECT_TRUE(e.Message().contains(QString::number(index))) << e.what();
        }
    }
    try {
        ini.ChildNodeByName(QStringLiteral("C"));
        FAIL() << "no error";
    } catch (const XmlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\"C\""))) << e.what();
    }
    // Names are exact: letter case counts.
    EXPECT_THROW(ini.ChildNodeByName(QStringLiteral("a")), XmlError);
}

TEST_F(NodeOperation, CreateNodeAlwaysAppends) {
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_TRUE(ini.CreateNode(QStringLiteral("B")));
    // The name now occurs twice; the lookup takes the first B, so C goes there and not into the B
    // just added.
    EXPECT_TRUE(ini.CreateNode(QStringLiteral("C"), ini.ChildNodeByName(QStringLiteral("B"))));
    // A name that is no valid XML name, or is empty, is refused with false and adds nothing, as
    // the lists below confirm.
    EXPECT_FALSE(ini.CreateNode(QStringLiteral("has blank")));
    EXPECT_FALSE(ini.CreateNode(QString()));
    EXPECT_EQ(Names(ini), (QStringList{"A", "comment", "B", "A", "B"}));
    EXPECT_EQ(Names(ini, ini.ChildNodeByName(QStringLiteral("B"))), QStringList{"C"});
}

TEST_F(NodeOperation, DeleteNodeRemovesTheFirstOfItsNameOnly) {
    {
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
        EXPECT_TRUE(ini.DeleteNode(QStringLiteral("A")));
        EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QString()), QStringLiteral("2"));
        // A missing name is no failure: the result is true and nothing is removed.
        EXPECT_TRUE(ini.DeleteNode(QStringLiteral("Missing")));
        EXPECT_EQ(Names(ini), (QStringList{"comment", "B", "A"}));
        ini.UpdateFile();
    }
    TXMLIniFile again(SettingsFile());
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(Names(again), (QStringList{"comment", "B", "A"}));
}

TEST_F(NodeOperation, DeletingTheOpenSectionMakesTheRootCurrent) {
    TXMLIniFile ini(SettingsFile());
    // The current node is B, inside the section to be deleted, so the store has to notice that an
    // ancestor of it goes away.
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main/B"), false));
    EXPECT_TRUE(ini.DeleteNode(QStringLiteral("Main"), ini.RootNode()));
    EXPECT_EQ(ini.CurrentNode(), ini.RootNode());
    EXPECT_EQ(ini.CurrentLocationPath(), QStringLiteral("/"));
    EXPECT_EQ(Names(ini), QStringList{"Empty"});
    ini.WriteInteger(QStringLiteral("Key"), 1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Key"), 0), 1);
}

TEST_F(NodeOperation, DeletingAndAddingKeepsTheLayoutTidy) {
    // The braces are needed: with parentheses this would declare a function and create no store.
    TXMLIniFile ini{QString()};
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
    ini.WriteInteger(QStringLiteral("A"), 1);
    ini.WriteInteger(QStringLiteral("B"), 2);
    ASSERT_TRUE(ini.DeleteNode(QStringLiteral("A")));
    ASSERT_TRUE(ini.DeleteNode(QStringLiteral("B")));
    // Main has lost both keys by now, so C must bring back exactly one line break and indent, with
    // no blank lines left by A and B.
    ini.WriteInteger(QStringLiteral("C"), 3);
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Other"), true));
    EXPECT_EQ(Dump(ini), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<root>\n"
                                    "\t<Main>\n"
                                    "\t\t<C Type=\"9\">3</C>\n"
                                    "\t</Main>\n"
                                    "\t<Other/>\n"
                                    "</root>\n"));
}

// A handle taken before its node was deleted, or before its key was rewritten, stays valid
// while the store lives: it reads what the node held, and a write through it leaves the
// document as it was.
TEST_F(NodeOperation, HandlesOutliveDeletedAndReplacedNodes) {
    // A case takes a handle, then changes the document beneath it. heldText is what the handle
    // must still read, without blanks and line breaks; isElement tells whether children can be
    // written through it.
    struct Case {
        const char* what;
        std::function<TXMLNode(TXMLIniFile&)> take;
        std::function<void(TXMLIniFile&)> change;
        const char* heldText;
        bool isElement;
    } const cases[] = {
        {"current section, deleted with its parent",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(QStringLiteral("/Main/B"), false));
             return ini.CurrentNode();
         },
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.DeleteNode(QStringLiteral("Main"), ini.RootNode()));
         },
         "", true},
        {"section by name, deleted",
         [](TXMLIniFile& ini) { return ini.ChildNodeByName(QStringLiteral("Main")); },
         [](TXMLIniFile& ini) { EXPECT_TRUE(ini.DeleteNode(QStringLiteral("Main"))); }, "12", true},
        {"key by index, the second of its name, deleted",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
             return ini.ChildNodes(3);
         },
         [](TXMLIniFile& ini) {
             // The first call removes the A holding 1, the second removes the held one, which was
             // at index 3 and holds 2.
             EXPECT_TRUE(ini.DeleteNode(QStringLiteral("A")));
             EXPECT_TRUE(ini.DeleteNode(QStringLiteral("A")));
         },
         "2", true},
        {"text of a key, rewritten",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
             return ini.ChildNodes(0, ini.ChildNodeByName(QStringLiteral("A")));
         },
         [](TXMLIniFile& ini) { ini.WriteString(QStringLiteral("A"), QStringLiteral("one")); }, "1",
         false},
        {"text of a key, rewritten twice and deleted",
         [](TXMLIniFile& ini) {
             EXPECT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
             return ini.ChildNodes(0, ini.ChildNodeByName(QStringLiteral("A")));
         },
         [](TXMLIniFile& ini) {
             // The handle belongs to the text from before both rewrites, so it must read 1, not 3
             // or 4.
             ini.WriteInteger(QStringLiteral("A"), 3);
             ini.WriteInteger(QStringLiteral("A"), 4);
             EXPECT_TRUE(ini.DeleteNode(QStringLiteral("A")));
         },
         "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew because the case before saved its changed document to the same file.
        WriteSettings(Fixture);
        TXMLIniFile ini(SettingsFile());
        TXMLNode held = c.take(ini);
        c.change(ini);
        // Taken after the change and before any use of the handle, so later differences can only
        // come from writes through it.
        const QByteArray document = Dump(ini);

        EXPECT_EQ(NodeText(held).remove(QLatin1Char(' ')).remove(QLatin1Char('\n')),
                  QLatin1String(c.heldText));
        if (c.isElement) {
            ini.WriteString(QStringLiteral("A"), QStringLiteral("stale"), held);
            EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QString(), held),
                      QStringLiteral("stale"));
            ini.CreateNode(QStringLiteral("New"), held);
            ini.DeleteNode(QStringLiteral("A"), held);
            ini.DeleteNode(QStringLiteral("B"), held);
        }
        EXPECT_EQ(Dump(ini), document);
        // Saving must not bring the detached node back either, so the file is loaded again and
        // compared.
        ini.UpdateFile();
        TXMLIniFile again(SettingsFile());
        EXPECT_EQ(Dump(again), document);
    }
}

} // namespace
