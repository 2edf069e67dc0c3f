// Each transceiver's settings and the tuning options, read and written as the settings files
// of earlier versions hold them.

#include "Errors.h"
#include "TempFolder.h"
#include "TransceiverSettings.h"
#include "XMLInifile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The message of a kept failure.
std::string Text(const std::exception_ptr& failure) {
    // An exception_ptr shows what it holds only when it is thrown again. It must not be null, as
    // rethrowing that is undefined; the tests assert that a failure is there before they ask for
    // its text.
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e.Message().toStdString();
    } catch (...) {
        return "not an Error";
    }
}

// Each test gets a fixture, and so a folder, of its own: no settings file carries over from one
// test to the next. File() only names the path; nothing exists there until a test writes or saves
// it.
class TransceiverSettingsTest : public ::testing::Test {
protected:
    QString File() const { return Folder.SettingsFile(); }
    // The file as the options dialog of earlier versions stored it (every value as it wrote
    // it, the second transceiver an ICOM on Hamlib), beside the sections of the other parts.
    void WriteEarlierFile() {
        TXMLIniFile store(File());
        store.OpenNode(QStringLiteral("/App"), true);
        // A section the transceiver settings do not own: the byte comparison after saving shows
        // that it survives.
        store.WriteString(QStringLiteral("RegKey"), QStringLiteral("Software\\CALSAT32"));
        const struct {
            int Number;
            bool Enable;
            QStringList Values; // Maker .. Delimiter, as the dialog wrote them
        } radios[] = {
            {1,
             false,
             {"YAESU", "FT-847", "", "/dev/ttyUSB0", "57600", "FT-847 衛星", "C847", "8", "None",
              "2", "None", ""}},
            {2,
             true,
             {"Hamlib", "IC-9700 (Hamlib)", "A2", "/dev/ttyUSB1", "19200", "", "", "8", "None", "1",
              "Hardware", "FD"}},
        };
        // Matched with Values by position: keys[k] is stored with Values[k]. A key added or moved
        // here needs the same change in both radios' lists, which hold twelve values each.
        const QStringList keys = {"Maker",    "Model",     "Address",     "Port",
                                  "BaudRate", "ModelName", "Command",     "DataSize",
                                  "Parity",   "StopBit",   "FlowControl", "Delimiter"};
        for (const auto& radio : radios) {
            store.OpenNode(QStringLiteral("/Transceiver/Transceiver%1").arg(radio.Number), true);
            store.WriteBool(QStringLiteral("Enable"), radio.Enable);
            for (int k = 0; k < keys.size(); ++k)
                store.WriteString(keys[k], radio.Values[k]);
        }
        store.OpenNode(QStringLiteral("/Options"), true);
        // Neighbours of LookAhead in the same section, which saving the options has to leave as
        // they are.
        store.WriteInteger(QStringLiteral("Top"), 120);
        store.WriteInteger(QStringLiteral("Left"), 80);
        store.WriteBool(QStringLiteral("LookAhead"), false);
        store.UpdateFile();
    }
    TempFolder Folder;
};

TEST_F(TransceiverSettingsTest, AnEarlierFileReadsAsBeforeAndIsWrittenBackByteForByte) {
    WriteEarlierFile();
    // Written back, each transceiver gains the converters' keys after its others, with no
    // converter; everything else stays byte for byte.
    const QByteArray earlier = Folder.Read(QStringLiteral("velmora.xml"));
    {
        // The expected file is made by the same writer, so that a difference found later lies in
        // the content and not in how the XML is laid out. The block ends the store before the file
        // is read.
        TXMLIniFile store(File());
        // The four keys are added in the order in which Save is expected to write them; another
        // order would fail the byte comparison.
        for (int number : {1, 2}) {
            store.OpenNode(QStringLiteral("/Transceiver/Transceiver%1").arg(number), true);
            store.WriteString(QStringLiteral("RxConverter"), QString());
            store.WriteInteger(QStringLiteral("RxConverterSide"), 0);
            store.WriteString(QStringLiteral("TxConverter"), QString());
            store.WriteInteger(QStringLiteral("TxConverterSide"), 0);
        }
        store.UpdateFile();
    }
    const QByteArray before = Folder.Read(QStringLiteral("velmora.xml"));
    // Puts the file without converter keys back, so that the loads below meet what an earlier
    // version left and Save has to add the keys itself.
    Folder.Write(QStringLiteral("velmora.xml"), earlier);

    TransceiverSettings first;
    TransceiverSettings second;
    TuningOptions options;
    ASSERT_TRUE(first.Load(File(), 1));
    ASSERT_TRUE(second.Load(File(), 2));
    ASSERT_TRUE(options.Load(File()));
    EXPECT_FALSE(first.Enable);
    EXPECT_EQ(first.Model, "FT-847");
    EXPECT_EQ(first.ModelName, "FT-847 衛星");
    EXPECT_EQ(first.Command, "C847");
    EXPECT_TRUE(second.Enable);
    EXPECT_EQ(second.Maker, "Hamlib");
    EXPECT_EQ(second.Address, "A2");
    EXPECT_EQ(second.Port, "/dev/ttyUSB1");
    EXPECT_EQ(second.BaudRate, "19200");
    EXPECT_EQ(second.DataSize, "8");
    EXPECT_EQ(second.StopBit, "1");
    EXPECT_EQ(second.FlowControl, "Hardware");
    EXPECT_EQ(second.Delimiter, "FD");
    EXPECT_FALSE(options.LookAhead);

    // Three saves go to one file in turn, each keeping what the others wrote. The converter
    // settings were absent on loading, so they go out as an empty name and side 0.
    first.Save(File(), 1);
    second.Save(File(), 2);
    options.Save(File());
    EXPECT_EQ(Folder.Read(QStringLiteral("velmora.xml")), before);
}

TEST_F(TransceiverSettingsTest, ANewSectionHoldsEveryKeyInTheOrderOfTheRows) {
    TransceiverSettings radio;
    // Only two members are set, yet every key is expected: Save writes the defaults too.
    radio.Enable = true;
    radio.Model = QStringLiteral("FT-2000");
    radio.Save(File(), 2);

    TXMLIniFile store(File());
    // Opened with false, unlike the writing code above, so that the check does not itself create
    // the section it looks for.
    ASSERT_TRUE(store.OpenNode(QStringLiteral("/Transceiver/Transceiver2"), false));
    QStringList names;
    // Text between the elements, such as line breaks, also appears among the children in libxml2,
    // so only element nodes are counted.
    for (xmlNode* child = store.CurrentNode()->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            names << QString::fromUtf8(reinterpret_cast<const char*>(child->name));
    EXPECT_EQ(names,
              QStringList({"Enable", "Maker", "Model", "Address", "Port", "BaudRate", "ModelName",
                           "Command", "DataSize", "Parity", "StopBit", "FlowControl", "Delimiter",
                           "RxConverter", "RxConverterSide", "TxConverter", "TxConverterSide"}));
    // A true boolean is stored as "-1", the form a reader of these files has to expect.
    EXPECT_EQ(store.ReadString(QStringLiteral("Enable"), QString()), "-1");
    // Saving number 2 creates neither the section before it nor the options.
    EXPECT_FALSE(store.NodeExists(QStringLiteral("/Transceiver/Transceiver1")));
    EXPECT_FALSE(store.NodeExists(QStringLiteral("/Options")));
}

TEST_F(TransceiverSettingsTest, ReadingAddsNothingAndAMissingSectionGivesTheDefaults) {
    Folder.Write(QStringLiteral("velmora.xml"),
                 "<?xml version=\"1.0\"?>\n<root><Transceiver><Transceiver1><Port>COM4</Port>"
                 "</Transceiver1></Transceiver></root>\n");
    const QByteArray before = Folder.Read(QStringLiteral("velmora.xml"));
    TransceiverSettings radio;
    // A stale value, to show that loading from a missing section resets the members instead of
    // leaving them alone.
    radio.Model = QStringLiteral("left over");
    EXPECT_FALSE(radio.Load(File(), 2));
    EXPECT_EQ(radio.Model, "");
    EXPECT_FALSE(radio.Enable);
    // A key the file lacks reads as its row's default.
    EXPECT_TRUE(radio.Load(File(), 1));
    EXPECT_EQ(radio.Port, "COM4");
    EXPECT_EQ(radio.Maker, "");
    TuningOptions options;
    // The default is true, so it is turned off first; otherwise the reset could not be seen.
    options.LookAhead = false;
    EXPECT_FALSE(options.Load(File()));
    EXPECT_TRUE(options.LookAhead);
    EXPECT_EQ(Folder.Read(QStringLiteral("velmora.xml")), before);
}

// Written by hand or by a test of an earlier version: "Enable" as a string "-1", a value
// holding an element.
TEST_F(TransceiverSettingsTest, AnUnreadableValueKeepsItsDefaultAndTheOthersStillRead) {
    // Only two of these values are unreadable: Maker, which holds an element where text is
    // expected, and LookAhead, which is no boolean. "x" is accepted as a baud rate because that
    // setting is kept as a string.
    Folder.Write(QStringLiteral("velmora.xml"),
                 "<?xml version=\"1.0\"?>\n<root><Transceiver><Transceiver1>"
                 "<Enable Type=\"1\">-1</Enable><Maker><b>YAESU</b></Maker><Model>FT-847</Model>"
                 "<BaudRate>x</BaudRate></Transceiver1></Transceiver><Options>"
                 "<LookAhead>maybe</LookAhead></Options></root>\n");
    TransceiverSettings radio;
    std::exception_ptr unreadable;
    // With a slot for the failure, Load still returns true: the result says that the section
    // exists, not that each key could be read.
    EXPECT_TRUE(radio.Load(File(), 1, &unreadable));
    ASSERT_TRUE(unreadable);
    // The message has to name the key, so that the bad entry can be found in the file.
    EXPECT_NE(Text(unreadable).find("Maker"), std::string::npos) << Text(unreadable);
    EXPECT_TRUE(radio.Enable);
    EXPECT_EQ(radio.Maker, "");
    EXPECT_EQ(radio.Model, "FT-847");
    EXPECT_EQ(radio.BaudRate, "x");
    // Without a slot for it the failure is thrown, once every key has been read.
    EXPECT_THROW(radio.Load(File(), 1), XmlError);
    EXPECT_EQ(radio.Model, "FT-847");

    TuningOptions options;
    // A different type from the one above: here the node reads as text, but the text does not
    // convert to a boolean.
    EXPECT_THROW(options.Load(File()), ConvertError);
    EXPECT_TRUE(options.LookAhead);
}

TEST_F(TransceiverSettingsTest, TuningOptionsAreWrittenOnlyWhereTheyDifferFromWhatIsStored) {
    TuningOptions stored;
    // No file exists yet, so this returns false and leaves the defaults in `stored`.
    ASSERT_FALSE(stored.Load(File()));
    TuningOptions chosen = stored;
    // The second argument is what to compare with. Both are equal here, so no options section may
    // appear.
    chosen.Save(File(), &stored);
    // Whether the file exists is asked first, so a missing file is not opened; a file without the
    // section passes as well.
    EXPECT_FALSE(Folder.Exists(QStringLiteral("velmora.xml")) &&
                 TXMLIniFile(File()).NodeExists(QStringLiteral("/Options")));

    chosen.LookAhead = false;
    // LookAhead now differs from `stored`, true against false, so it is written.
    chosen.Save(File(), &stored);
    TuningOptions again;
    ASSERT_TRUE(again.Load(File()));
    EXPECT_FALSE(again.LookAhead);
    EXPECT_TRUE(again == chosen);
    EXPECT_TRUE(again != stored);
}

TEST_F(TransceiverSettingsTest, TheHamlibNumberIsLookedUpAndAFailureKeptForWhenItIsNeeded) {
    // The spaces around 3081 have to be ignored, and "one" is there to fail the conversion to a
    // number.
    const QByteArray catalogue = R"xml(<Transceivers>
  <Maker Id="YAESU"><Model Id="FT-847"/></Maker>
  <Maker Id="Hamlib">
    <Model Id="IC-9700 (Hamlib)"><Hamlib> 3081 </Hamlib></Model>
    <Model Id="Broken"><Hamlib>one</Hamlib></Model>
  </Maker>
</Transceivers>)xml";
    // Number 0 stands for no Hamlib model, with or without a failure. A model without the element,
    // or one not listed, is no failure; a bad number or a missing catalogue is. FT-847 comes twice
    // to show that the catalogue's absence alone makes the difference.
    const struct {
        const char* Model;
        bool WithCatalogue;
        int Number;
        const char* Failure; // part of the message; null: none
    } cases[] = {
        {"FT-847", true, 0, nullptr},
        {"ic-9700 (hamlib)", true, 3081, nullptr},
        {"Not listed", true, 0, nullptr},
        {"Broken", true, 0,
         "Transceiver 2: Transceiver.xml gives the model \"Broken\" the Hamlib number \"one\"; "
         "rigctl -l lists the numbers."},
        {"FT-847", false, 0, "Transceiver.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Model);
        // The rows share one folder, so the catalogue left by the row before has to be removed for
        // the one that goes without.
        if (c.WithCatalogue)
            Folder.Write(QStringLiteral("Transceiver.xml"), catalogue);
        else
            QFile::remove(Folder.File(QStringLiteral("Transceiver.xml")));
        TransceiverSettings radio;
        radio.Model = QString::fromUtf8(c.Model);
        // Must not throw: what goes wrong is kept in HamlibModelFailure. The label passed in opens
        // the message, as in "Transceiver 2: ...".
        radio.LookUpHamlibModel(QStringLiteral("Transceiver 2"));
        EXPECT_EQ(radio.HamlibModel, c.Number);
        // An assertion, not an expectation: it ends the test before Text could be given a null
        // failure.
        ASSERT_EQ(bool(radio.HamlibModelFailure), c.Failure != nullptr);
        if (c.Failure) {
            EXPECT_NE(Text(radio.HamlibModelFailure).find(c.Failure), std::string::npos)
                << Text(radio.HamlibModelFailure);
        }
    }
}

} // namespace
