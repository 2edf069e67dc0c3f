// The settings file on disk: what a new store creates, the layout of added elements, encodings,
// change tracking, and the failures that must never leave a broken file behind.

#include "Errors.h"
#include "MessageRecorder.h"
#include "StoreFixture.h"
#include "XMLInifile.h"
#include "uXMLRoutine.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <thread>

namespace {

// The exact bytes of a store that has just been created: an empty root element, with a line break
// after the declaration and at the end.
const QByteArray NewFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root/>\n";

class FileForm : public StoreFixture {};

// The bytes are compared while the store is still open and before any UpdateFile(), so the file
// has to come from the constructor.
TEST_F(FileForm, ConstructingOnAMissingFileCreatesItAtOnce) {
    TXMLIniFile ini(SettingsFile());
    EXPECT_EQ(SettingsBytes(), NewFile);
    EXPECT_EQ(ini.CurrentLocationPath(), QStringLiteral("/"));
    EXPECT_EQ(ini.CurrentNode(), ini.RootNode());
    EXPECT_EQ(ini.RootNodeName(), QStringLiteral("root"));
}

TEST_F(FileForm, AnEmptyFileNameKeepsTheStoreInMemory) {
    // The braces matter: with round brackets the line would declare a function instead of a
    // variable.
    TXMLIniFile ini{QString()};
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
    ini.WriteInteger(QStringLiteral("Left"), 5);
    // There is no file to write to. The call must pass without an exception and leave the values
    // in memory as they are.
    ini.UpdateFile();
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Left"), 0), 5);
}

TEST_F(FileForm, AddedElementsAreLaidOutOneALineWithTabs) {
    {
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
        ini.WriteInteger(QStringLiteral("Left"), -120);
        // The characters &, <, > and the quotes have a meaning in XML, so the value must be
        // escaped in the file and come back unchanged when it is read below.
        ini.WriteString(QStringLiteral("Caption"), QStringLiteral("R&D <\"x\">"));
        ini.WriteString(QStringLiteral("Remark"), QString());
        // The path is absolute, so it can be opened while /Main is still the current node. Passing
        // true creates both missing levels, Transceiver and Transceiver1.
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Transceiver/Transceiver1"), true));
        ini.WriteBool(QStringLiteral("Enable"), true);
        ini.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        QByteArray code;
        // The bytes 0 to 16 include a zero and control characters that XML text cannot hold as
        // they are. The size and the last byte are checked after reloading, so data cut short at
        // the zero would be noticed.
        for (int i = 0; i < 17; ++i)
            code.append(char(i));
        ini.WriteBinaryData(QStringLiteral("Code"), code);
        // This section gets no values, which covers the layout of an element that stays empty.
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Transceiver/Transceiver2"), true));
        // Back into the first section: its closing tag is already on a line of its own.
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
        ini.WriteFloat(QStringLiteral("Scale"), 2.5);
        // Caption already exists in this section. Writing it again must replace its value and not
        // add a second element, which the comparison with layout.xml would show.
        ini.WriteString(QStringLiteral("Caption"), QStringLiteral("R&D <\"x\">"));
        ini.CloseNode();
        ini.UpdateFile();
    }
    // The expected layout is kept as test data, so a deliberate change to how elements are laid
    // out needs a matching change to that file.
    EXPECT_EQ(SettingsBytes(), TestData("layout.xml"));

    TXMLIniFile again(SettingsFile());
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/Transceiver/Transceiver1"), false));
    QByteArray code;
    again.ReadBinaryData(QStringLiteral("Code"), code);
    EXPECT_EQ(code.size(), 17);
    EXPECT_EQ(code.at(16), char(16));
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(again.ReadString(QStringLiteral("Caption"), QString()),
              QStringLiteral("R&D <\"x\">"));
}

TEST_F(FileForm, ALoadedFileKeepsItsOwnLayoutAndRootName) {
    // The file uses two spaces for indentation, puts Main on a single line, and has a comment, a
    // blank line and a root with another name. None of this is what the store writes itself, so
    // each trace of a reformatting would show.
    WriteSettings("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!-- hand edited -->\n"
                  "<settings>\n"
                  "  <Main><Left Type=\"9\">5</Left></Main>\n"
                  "\n"
                  "  <App>\n"
                  "    <Key Type=\"10\">x</Key>\n"
                  "  </App>\n"
                  "</settings>\n");
    {
        TXMLIniFile ini(SettingsFile());
        EXPECT_EQ(ini.RootNodeName(), QStringLiteral("settings"));
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/App"), false));
        // A new element is indented by the store's own rule, one tab for each level, whatever its
        // neighbours use: New lies two levels below the top and gets two tabs. The closing tag of
        // App keeps its two spaces.
        ini.WriteString(QStringLiteral("New"), QStringLiteral("y"));
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
        // Left exists already, so only its text changes from 5 to 6 and the section stays on its
        // one line.
        ini.WriteInteger(QStringLiteral("Left"), 6);
        // Opened with true and given no values, Extra becomes an empty element just before the
        // root's closing tag, with one tab for its single level.
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Extra"), true));
        ini.UpdateFile();
    }
    EXPECT_EQ(SettingsBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<!-- hand edited -->\n"
                                          "<settings>\n"
                                          "  <Main><Left Type=\"9\">6</Left></Main>\n"
                                          "\n"
                                          "  <App>\n"
                                          "    <Key Type=\"10\">x</Key>\n"
                                          "\t\t<New Type=\"10\">y</New>\n"
                                          "  </App>\n"
                                          "\t<Extra/>\n"
                                          "</settings>\n"));
}

TEST_F(FileForm, AShiftJisFileStaysShiftJis) {
    // "衛星" and "周波数" in Shift_JIS.
    const QByteArray satellite = "\x89\x71\x90\xaf";
    // The texts are spelled as bytes because this source file is UTF-8: a plain literal would put
    // the wrong encoding into the test file.
    const QByteArray frequency = "\x8e\xfc\x94\x67\x90\x94";
    WriteSettings("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<root>\n\t<Main>\n"
                  "\t\t<Name Type=\"10\">" +
                  satellite + "</Name>\n\t</Main>\n</root>\n");
    {
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Name"), QString()), QStringLiteral("衛星"));
        // The same word serves as element name and as value, so both ways of writing text have to
        // go through the file's encoding.
        ini.WriteString(QStringLiteral("周波数"), QStringLiteral("周波数"));
        // Outside Shift_JIS: a value falls back on a character reference, a name cannot.
        ini.WriteString(QStringLiteral("Other"), QStringLiteral("Ā"));
        EXPECT_THROW(ini.WriteString(QStringLiteral("Ā"), QStringLiteral("x")), XmlError);
        ini.UpdateFile();
    }
    const QByteArray written = SettingsBytes();
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n"));
    // Name and value must both be present as Shift_JIS bytes. The next check makes sure that no
    // UTF-8 form of the word slipped in under a declaration that says otherwise.
    EXPECT_TRUE(written.contains("<" + frequency + " Type=\"10\">" + frequency + "</"));
    EXPECT_FALSE(written.contains(QStringLiteral("周波数").toUtf8()));

    TXMLIniFile again(SettingsFile());
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(again.ReadString(QStringLiteral("Name"), QString()), QStringLiteral("衛星"));
    EXPECT_EQ(again.ReadString(QStringLiteral("周波数"), QString()), QStringLiteral("周波数"));
    // The character reference turns back into the letter when read, so a value outside the file's
    // encoding survives the round trip.
    EXPECT_EQ(again.ReadString(QStringLiteral("Other"), QString()), QStringLiteral("Ā"));
}

TEST_F(FileForm, ChangeTrackingWritesOnlyWhatChanged) {
    const QByteArray handWritten = "<?xml version=\"1.0\"?>\n<root><Main>"
                                   "<Left Type=\"9\">7</Left></Main></root>\n";
    WriteSettings(handWritten);
    {
        TXMLIniFile ini(SettingsFile());
        // Passing true creates a section only when it is missing. Main exists, so this must not
        // mark the store as changed.
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Left"), 0), 7);
        // Asking for a node that is absent must not create it, or the question alone would count
        // as a change.
        EXPECT_FALSE(ini.NodeExists(QStringLiteral("/Other")));
        ini.UpdateFile();
    }
    // Reads and opening an existing section change nothing, so the file is not rewritten.
    EXPECT_EQ(SettingsBytes(), handWritten);
    {
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
        ini.WriteInteger(QStringLiteral("Left"), 8);
    }
    // Destroyed without UpdateFile: the change is lost.
    EXPECT_EQ(SettingsBytes(), handWritten);
    {
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
        // The same value and type again still counts as a change.
        ini.WriteInteger(QStringLiteral("Left"), 7);
        // Replaces the file behind the store's back. If UpdateFile() skipped the write, "<root/>"
        // would remain; since the old content returns, the store did write, and it wrote its own
        // tree without looking at what the file had become.
        WriteSettings("<root/>");
        ini.UpdateFile();
    }
    EXPECT_EQ(SettingsBytes(), handWritten);
}

TEST_F(FileForm, SeveralStoresInTurnSeeEachOthersWrites) {
    for (int i = 1; i <= 3; ++i) {
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
        // A new store is built in each pass and must load what the one before it saved. The first
        // finds no Count and gets the default 0, the next two read 1 and 2.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Count"), 0), i - 1);
        ini.WriteInteger(QStringLiteral("Count"), i);
        ini.CloseNode();
        ini.UpdateFile();
    }
}

TEST_F(FileForm, AFileThatIsNotWellFormedIsRefusedWithTheParsersMessage) {
    WriteSettings("<?xml version=\"1.0\"?>\n<root>\n\t<Main>\n</root>\n");
    try {
        TXMLIniFile ini(SettingsFile());
        FAIL() << "loaded";
    } catch (const XmlError& e) {
        // The message has to name the file as well as the place, so that whoever sees it knows
        // which file to repair.
        EXPECT_TRUE(e.Message().contains(SettingsFile())) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 4"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("mismatch"))) << e.what();
    }
    // Four more ways to be broken: no content at all, a declaration without a root, two roots, and
    // an entity that is not declared. An empty file is thus treated differently from a missing
    // one, which the constructor would create.
    for (const QByteArray& broken : {QByteArray(), QByteArray("<?xml version=\"1.0\"?>\n"),
                                     QByteArray("<a></a><b/>"), QByteArray("<a>&undefined;</a>")}) {
        WriteSettings(broken);
        EXPECT_THROW(TXMLIniFile{SettingsFile()}, XmlError) << broken.constData();
        // Never replaced by a fresh file: the operator's settings are still there to repair.
        EXPECT_EQ(SettingsBytes(), broken);
    }
}

// Neither the settings file nor a catalogue needs entity declarations, and an entity
// referenced many times would expand in full at every read: a file that declares one is
// refused, whichever store opens it. The predefined entities and character references stay.
TEST_F(FileForm, AFileThatDeclaresEntitiesIsRefused) {
    // The external entity below points to this file. Its content is a marker that must not turn up
    // in an error message.
    Folder().Write(QStringLiteral("secret.txt"), "SECRET");
    // The entity holds 10,000 characters and is referenced 10,000 times. The file is only about 60
    // KB, but expanding it would produce 100 million characters.
    const QByteArray big(10000, 'x');
    QByteArray references;
    for (int i = 0; i < 10000; ++i)
        references += "&big;";
    // The last field is the entity's name, which the message must quote. The rows for "unused" and
    // "part" show that declaring an entity is enough to be refused, even if nothing refers to it.
    // The row for "lt" shows that declaring a predefined name again is no exception.
    struct Case {
        const char* what;
        QByteArray doctype;
        QByteArray body;
        const char* entity;
    } const cases[] = {
        {"entity referenced many times", "<!ENTITY big \"" + big + "\">",
         "<Main><Key>" + references + "</Key></Main>", "big"},
        {"external entity",
         "<!ENTITY leak SYSTEM \"" + Folder().File(QStringLiteral("secret.txt")).toUtf8() + "\">",
         "<Main><Key>&leak;</Key></Main>", "leak"},
        {"entity never referenced", "<!ELEMENT root ANY><!ENTITY unused \"u\">", "", "unused"},
        {"parameter entity", "<!ENTITY % part \"p\">", "", "part"},
        {"predefined entity declared again", "<!ENTITY lt \"&#38;#60;\">", "<A>&lt;</A>", "lt"},
    };
    const QString catalogue = Folder().File(QStringLiteral("Satellite.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray content = "<?xml version=\"1.0\"?>\n<!DOCTYPE root [" + c.doctype +
                                   "]>\n<root>" + c.body + "</root>\n";
        WriteSettings(content);
        Folder().Write(QStringLiteral("Satellite.xml"), content);
        // The same content lies under both names, so that each kind of store, TXMLIniFile for the
        // settings and TXMLFile for the catalogue, is shown to refuse it.
        for (const QString& file : {SettingsFile(), catalogue}) {
            try {
                if (file == catalogue) {
                    TXMLFile xml(file);
                } else {
                    TXMLIniFile ini(file);
                }
                FAIL() << "loaded";
            } catch (const XmlError& e) {
                EXPECT_TRUE(e.Message().contains(file)) << e.what();
                EXPECT_TRUE(e.Message().contains(QStringLiteral("\"%1\"").arg(c.entity)))
                    << e.what();
                EXPECT_FALSE(e.Message().contains(QStringLiteral("SECRET"))) << e.what();
            }
        }
        // A refused file keeps its bytes: it is neither repaired nor replaced by a new one.
        EXPECT_EQ(SettingsBytes(), content);
    }
}

TEST_F(FileForm, ADoctypeWithoutEntitiesLoads) {
    // An element declaration is harmless to the store, so the presence of a DOCTYPE alone must not
    // lead to a refusal. The character references are resolved in either notation: &#x41; is A in
    // hexadecimal and &#66; is B in decimal.
    WriteSettings("<?xml version=\"1.0\"?>\n<!DOCTYPE root [<!ELEMENT root ANY>]>\n"
                  "<root><Main><Key Type=\"10\">&lt;&amp;amp;&#x41;&#66;</Key></Main></root>\n");
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Key"), QString()), QStringLiteral("<&AB"));
}

TEST_F(FileForm, AFileThatCannotBeReadIsAFileError) {
    // A folder where the file should be.
    Folder().Write(QStringLiteral("velmora.xml/inside"), "x");
    // The path exists but cannot be read as a file. That is a FileError, as distinct from the
    // XmlError for content that was read and found to be malformed.
    EXPECT_THROW(TXMLIniFile{SettingsFile()}, FileError);
}

TEST_F(FileForm, AFileThatCannotBeCreatedFailsTheConstruction) {
    // A plain file stands where the path needs a folder, so creating the settings file below it
    // fails whatever rights the user running the test has.
    Folder().Write(QStringLiteral("plain"), "not a folder");
    const QString path = Folder().File(QStringLiteral("plain/velmora.xml"));
    try {
        TXMLIniFile ini(path);
        FAIL() << "constructed";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
    }
}

// A file size limit makes every write of a larger file fail, as a full disk does, for root too.
class FileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the store can handle. Only the soft limit is
    // lowered, because an ordinary user could not raise the hard one again.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the signal gets its default action back. In the other order a
    // write in between could still end the process. Both settings apply to the whole process, so
    // an object of this class should live no longer than the write it is meant for.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit FOld{};
};

TEST_F(FileForm, AFailedWriteLeavesTheOldFileWholeAndTheChangesPending) {
    {
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
        ini.WriteInteger(QStringLiteral("Left"), 1);
        ini.UpdateFile();
    }
    const QByteArray old = SettingsBytes();

    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    // 4000 characters cannot fit into the 1024 bytes allowed below, while the small file already
    // on disk can.
    ini.WriteString(QStringLiteral("Long"), QString(4000, QLatin1Char('x')));
    {
        // The inner block ends the limit before the results are checked, so other output of the
        // test program is not affected.
        FileSizeLimit limit(1024);
        EXPECT_THROW(ini.UpdateFile(), FileError);
    }
    EXPECT_EQ(SettingsBytes(), old);
    // The failed attempt must also clean up after itself: no partly written or temporary file may
    // stay beside the settings.
    EXPECT_EQ(QDir(Folder().Path()).entryList(QDir::Files), QStringList{"velmora.xml"});

    // Still marked changed: once the disk has room, the next UpdateFile writes it.
    ini.UpdateFile();
    TXMLIniFile again(SettingsFile());
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(again.ReadString(QStringLiteral("Long"), QString()).size(), 4000);
}

// A file its owner made read-only is never renamed over: said once, left as it is, the changes
// pending; once writable again it is written, and a later read-only spell is said again.
TEST_F(FileForm, AReadOnlyFileIsLeftAsItIsAndSaidOnce) {
    const QByteArray before = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><Main/></root>\n";
    WriteSettings(before);
    QFile file(SettingsFile());
    // Nobody has the right to write, not even the owner. The right to change permissions remains
    // with the owner, which is how the test makes the file writable again later.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(file.setPermissions(readOnly));
    MessageRecorder messages;
    // Each call builds a new store, so a warning given once must be remembered outside the single
    // store object. The value returned is read from the same store after UpdateFile() and shows
    // that the change is kept in memory even when it could not be saved.
    auto save = [&](int left) {
        TXMLIniFile ini(SettingsFile());
        ini.OpenNode(QStringLiteral("/Main"), true);
        ini.WriteInteger(QStringLiteral("Left"), left);
        ini.UpdateFile();
        return ini.ReadInteger(QStringLiteral("Left"), 0);
    };
    EXPECT_EQ(save(1), 1);
    EXPECT_EQ(save(2), 2);
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join('\n').toStdString();
    EXPECT_TRUE(messages.Texts()[0].contains(QDir::toNativeSeparators(SettingsFile())));
    EXPECT_TRUE(messages.Texts()[0].contains(QLatin1String("read-only")));
    EXPECT_EQ(messages.Messages()[0].Icon, MsgIcon::Warning);
    EXPECT_EQ(SettingsBytes(), before);
    // Qt may also report the rights of the current user in a separate group of bits. The mask
    // drops those and keeps owner, group and others.
    EXPECT_EQ(QFileInfo(SettingsFile()).permissions() & 0x7077, readOnly);

    // Away from the main thread (an update of the element files writing its times) no box may
    // come: the write fails with the same words for the caller to report.
    std::thread([&] { EXPECT_THROW(save(5), FileError); }).join();
    // Still the one message from before: the attempt on the other thread was reported by an
    // exception alone.
    EXPECT_EQ(messages.Texts().size(), 1);

    // A successful save ends the read-only spell, so value 3 reaches the file. When the file is
    // then protected again, the warning is given a second time, and the file keeps 3 although 4
    // was set.
    ASSERT_TRUE(file.setPermissions(readOnly | QFileDevice::WriteOwner));
    save(3);
    EXPECT_TRUE(SettingsBytes().contains("<Left Type=\"9\">3</Left>"));
    ASSERT_TRUE(file.setPermissions(readOnly));
    save(4);
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(SettingsBytes().contains("<Left Type=\"9\">3</Left>"));
}

// A file far larger than any settings file (a 2 GB sparse one) is neither read nor written:
// said once, the store works on defaults in memory, the file stays as it is.
TEST_F(FileForm, AFileTooLargeToBeSettingsIsNotReadAndSaidOnce) {
    WriteSettings("<?xml version=\"1.0\"?><root><Main><Left>7</Left></Main></root>");
    QFile file(SettingsFile());
    // 2 << 30 is 2,147,483,648 bytes, the 2048 MB named in the message. The qint64 is needed
    // because the result does not fit into an int. The added space takes up almost no room on disk
    // where sparse files are supported.
    ASSERT_TRUE(file.resize(qint64(2) << 30));
    // Taken after the resize, so that any later write by the store would show as a newer time.
    const QDateTime modified = QFileInfo(SettingsFile()).lastModified();
    MessageRecorder messages;
    // Three stores in turn would give three messages if each one spoke for itself.
    for (int i = 0; i < 3; ++i) {
        TXMLIniFile ini(SettingsFile());
        // The file does contain a Main section, so false here shows that its content was not
        // loaded. The next line creates the section in memory only.
        EXPECT_FALSE(ini.OpenNode(QStringLiteral("/Main"), false));
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
        ini.WriteInteger(QStringLiteral("Left"), 9);
        // Must not write: saving the nearly empty tree would replace a file whose content the
        // store has never seen.
        ini.UpdateFile();
    }
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join('\n').toStdString();
    EXPECT_TRUE(messages.Texts()[0].startsWith(
        QStringLiteral("\"%1\" is 2048 MB, more than a settings or catalogue file can sensibly be "
                       "(64 MB).")
            .arg(QDir::toNativeSeparators(SettingsFile()))))
        << messages.Texts()[0].toStdString();
    const QFileInfo after(SettingsFile());
    EXPECT_EQ(after.size(), qint64(2) << 30);
    EXPECT_EQ(after.lastModified(), modified);
    // A pass search on its own thread reads no box either: the construction fails in words.
    std::thread([&] {
        try {
            TXMLIniFile ini(SettingsFile());
            ADD_FAILURE() << "read on another thread";
        } catch (const FileError& e) {
            // The exception carries the same words as the message box, so the caller's report
            // reads alike on either thread.
            EXPECT_EQ(e.Message(), messages.Texts()[0]);
        }
    }).join();
    // The text store of the catalogue is kept to the same bound.
    TXMLFile catalogue(SettingsFile());
    // The catalogue store also starts out empty instead of failing, and opening the same file once
    // more adds no further message.
    EXPECT_EQ(catalogue.ChildNodesCount(), 0);
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST_F(FileForm, AnInvalidNameIsRefusedBeforeAnythingIsAdded) {
    {
        TXMLIniFile ini(SettingsFile());
        ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
        ini.UpdateFile();
    }
    const QByteArray before = SettingsBytes();
    // The names contain a space, an empty step, square brackets or a leading digit. In the last
    // path the first two steps are valid and only the third is not.
    const QString badPaths[] = {QStringLiteral("/A/b c"), QStringLiteral("/A//B"),
                                QStringLiteral("/Main/[FO-29]"), QStringLiteral("/Main/29er"),
                                QStringLiteral("/A/B/C D/E")};
    TXMLIniFile ini(SettingsFile());
    for (const QString& path : badPaths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(ini.OpenNode(path, true), XmlError);
        // A refused path must not move the current node either, or later relative access would
        // land in the wrong place.
        EXPECT_EQ(ini.CurrentLocationPath(), QStringLiteral("/"));
        // Every step has to be checked before the first one is created. Otherwise "/A/B/C D/E"
        // would fail at its third step and leave /A/B behind.
        EXPECT_FALSE(ini.NodeExists(QStringLiteral("/A")));
    }
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), false));
    // The ways of refusing differ: the Write methods throw for an invalid or empty name, while
    // CreateNode() returns false.
    EXPECT_THROW(ini.WriteString(QStringLiteral("b c"), QStringLiteral("x")), XmlError);
    EXPECT_THROW(ini.WriteInteger(QString(), 1), XmlError);
    EXPECT_FALSE(ini.CreateNode(QStringLiteral("<x>")));
    // Main is the current node here, and none of the three refused calls may have left a child in
    // it.
    EXPECT_EQ(ini.ChildNodesCount(), 0);
    ini.UpdateFile();
    EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(FileForm, AValueXmlCannotHoldIsRefusedAndTheFileStaysLoadable) {
    TXMLIniFile ini(SettingsFile());
    ASSERT_TRUE(ini.OpenNode(QStringLiteral("/Main"), true));
    ini.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
    // XML 1.0 allows neither U+0001 nor U+FFFE, not even as a character reference, so there is no
    // way to write such a value that a parser would accept again.
    EXPECT_THROW(ini.WriteString(QStringLiteral("Port"), QStringLiteral("COM\x01")), XmlError);
    EXPECT_THROW(ini.WriteString(QStringLiteral("New"), QString(QChar(0xFFFE))), XmlError);
    // The check has to come before the change: the refused write leaves the old value in place,
    // and the new element is not created without its text.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Port"), QString()), QStringLiteral("COM1"));
    EXPECT_FALSE(ini.NodeExists(QStringLiteral("/Main/New")));
    // Tabs, line breaks and characters beyond the BMP are fine.
    const QString fine = QStringLiteral("a\tb\r\nc \U0001F4E1");
    // A parser turns a plain CR LF into LF, so the carriage return comes back only if it is
    // written as a character reference. The last character takes two QChars, a surrogate pair, and
    // must be judged as a whole, not half by half.
    ini.WriteString(QStringLiteral("Fine"), fine);
    ini.UpdateFile();
    TXMLIniFile again(SettingsFile());
    ASSERT_TRUE(again.OpenNode(QStringLiteral("/Main"), false));
    EXPECT_EQ(again.ReadString(QStringLiteral("Fine"), QString()), fine);
}

} // namespace
