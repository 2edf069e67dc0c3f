// The options dialog: loading and storing both transceivers and its own position.

#include "ConfigFixture.h"
#include "Errors.h"
#include "FileLocations.h"
#include "RegistryKey.h"
#include "UOptions.h"
#include "XMLInifile.h"
#include "uFrmTrcv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Node paths of the two radio sections in the settings file. Tests use them both to prepare a
// stored session and to read back what the dialog wrote, so they must match the paths the dialog
// itself uses.
const QString Section1 = QStringLiteral("/Transceiver/Transceiver1");
const QString Section2 = QStringLiteral("/Transceiver/Transceiver2");

// The order matters twice: KeysOf returns names in file order and is compared with this list as a
// whole, and two tests below pair it by index with their expected values. Moving or inserting a
// key means changing those value lists too.
const QStringList ThirteenKeys = {"Enable",   "Maker",       "Model",    "Address",  "Port",
                                  "BaudRate", "ModelName",   "Command",  "DataSize", "Parity",
                                  "StopBit",  "FlowControl", "Delimiter"};
// Stored after them: the receive and transmit converters.
const QStringList ConverterKeys = {"RxConverter", "RxConverterSide", "TxConverter",
                                   "TxConverterSide"};

// Helpers shared by the tests. They talk to the dialog through the settings file: a test stores a
// session, constructs TOptions, which loads it, works the controls, and reads the file back. Each
// helper that touches the file opens its own TXMLIniFile, so a read reports what was really saved
// and not what the dialog still holds in memory. Storing must therefore come before the dialog is
// constructed.
class OptionsTest : public ConfigFixture {
protected:
    // Writes string keys (and "Enable" as a boolean) to a section, as an earlier session did.
    void Store(const QString& section, const QList<QPair<QString, QString>>& keys) {
        TXMLIniFile store(SettingsFileName());
        // The second argument lets a missing section be created, which a fresh folder needs. The
        // reading helpers pass false instead, so that looking at a section never brings it into
        // being.
        store.OpenNode(section, true);
        for (const auto& [key, value] : keys) {
            // Any value but "true" becomes false here. Read gives such booleans back as text, "-1"
            // for true and "0" for false, which is why the expectations below use those strings. A
            // test that needs an unreadable Enable has to call WriteString itself.
            if (key == "Enable")
                store.WriteBool(key, value == "true");
            else
                store.WriteString(key, value);
        }
        // Without this the changes would stay in this object and the dialog, which opens the file
        // for itself, would not see them.
        store.UpdateFile();
    }
    // Takes top before left, the reverse of QPoint's x, y. The tests swap the pair when they
    // compare it with a position.
    void StorePosition(int top, int left) {
        TXMLIniFile store(SettingsFileName());
        store.OpenNode("/Options", true);
        store.WriteInteger("Top", top);
        store.WriteInteger("Left", left);
        store.UpdateFile();
    }
    QString Read(const QString& section, const QString& key) {
        TXMLIniFile store(SettingsFileName());
        // Two markers keep three outcomes apart: a section that was never written, a section
        // lacking the key, and a key stored with an empty value, which comes back as "". Several
        // tests depend on telling the first from the last.
        if (!store.OpenNode(section, false))
            return "<no section>";
        return store.ReadString(key, "<absent>");
    }
    // The element names of a stored section, in file order.
    QStringList KeysOf(const QString& section) {
        TXMLIniFile store(SettingsFileName());
        QStringList names;
        if (!store.OpenNode(section, false))
            return names;
        // Walks the direct children in document order and skips nodes that are not elements, such
        // as the text nodes libxml2 makes of whitespace between tags. A key written twice would be
        // listed twice, so comparing with the expected list also catches duplicates.
        for (xmlNode* child = store.CurrentNode()->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                names << QString::fromUtf8(reinterpret_cast<const char*>(child->name));
        return names;
    }
    // The available geometry leaves out what the desktop reserves, such as a task bar, so it can
    // be smaller than the screen.
    static QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Where a dialog of this outer size is centred in the work area.
    static QPoint Centred(const QSize& outer) {
        // Integer division drops an odd pixel, and the dialog has to round the same way to match.
        // In a work area 1024 wide, a dialog 533 wide gives 491 / 2 = 245.
        return QPoint((WorkArea().width() - outer.width()) / 2,
                      (WorkArea().height() - outer.height()) / 2);
    }
    // Before it is shown the dialog has no frame: its outer size is its own.
    static QPoint Centred(const TOptions& dialog) { return Centred(dialog.size()); }
    // Finds the button by its object name, not its caption, so a renamed widget breaks the tests
    // and a translated caption does not. The click is handled before this returns, so the result
    // can be checked on the next line.
    static void Click(TOptions& dialog, const char* button) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    }
};

TEST_F(OptionsTest, FirstOpeningCentresAndStoresEverythingOnClose) {
    // The test is about a start with no settings at all; a file left in the folder would make the
    // defaults checked below meaningless.
    ASSERT_FALSE(Folder.Exists("velmora.xml"));
    TOptions dialog;
    EXPECT_EQ(dialog.pos(), Centred(dialog));
    for (TfrmTrcv* frame : {dialog.FrmTrcv1(), dialog.FrmTrcv2()}) {
        EXPECT_FALSE(frame->cbxEnable()->isChecked());
        EXPECT_FALSE(frame->cmbMaker()->isEnabled());
        EXPECT_FALSE(frame->cmbAddress()->isEnabled());
        EXPECT_EQ(frame->cmbMaker()->currentText(), "");
        EXPECT_EQ(frame->cmbBaudRate()->currentText(), "");
    }
    ShowActive(&dialog);
    // Escape is no way out: the dialog has no cancel button.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    ASSERT_TRUE(dialog.isVisible());

    // This button closes the dialog with the result Rejected, yet the frames and the position are
    // still written. The checks that follow rely on that storing.
    Click(dialog, "btnCancel");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    for (const QString& section : {Section1, Section2}) {
        SCOPED_TRACE(section.toStdString());
        // Both sections must hold all seventeen keys in order, although no control was touched:
        // untouched values are written too, as "0" or as empty text, and are not left out.
        EXPECT_EQ(KeysOf(section), ThirteenKeys + ConverterKeys);
        EXPECT_EQ(Read(section, "RxConverter"), "0");
        EXPECT_EQ(Read(section, "Enable"), "0");
        EXPECT_EQ(Read(section, "Maker"), "");
        EXPECT_EQ(Read(section, "Delimiter"), "");
    }
    EXPECT_EQ(KeysOf("/Options"), QStringList({"Top", "Left", "Page"}));
    // Position and stored values are compared after closing. QWidget's x and y include the window
    // frame, so what is stored is the outer corner and not that of the client area.
    EXPECT_EQ(Read("/Options", "Top").toInt(), dialog.y());
    EXPECT_EQ(Read("/Options", "Left").toInt(), dialog.x());
    EXPECT_EQ(Read("/Options", "Page"), "0");
    EXPECT_TRUE(Messages.Messages().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

TEST_F(OptionsTest, StoredPositionIsKeptOnlyWhenTheDialogFitsTheWorkArea) {
    // At least the design's 533 by 333; taller where the font needs it.
    const QSize size = TOptions().size();
    ASSERT_EQ(size.width(), 533);
    ASSERT_GE(size.height(), 333);
    // The largest top and left at which the unframed dialog still fits. With a work area of 1024
    // by 768 and a dialog of 533 by 333, h is 435 and w is 491: a top of 435 is kept and 436 is
    // not.
    const int h = WorkArea().height() - size.height();
    const int w = WorkArea().width() - size.width();
    struct Case {
        int Top, Left;
        bool Kept;
    } cases[] = {
        {0, 0, true},       {h, w, true},       {-1, 10, false}, {10, -1, false},
        {h + 1, 10, false}, {10, w + 1, false}, {10, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.Top << " left " << c.Left);
        StorePosition(c.Top, c.Left);
        // The position is read during construction, so each case needs a dialog of its own, made
        // after its position has been stored. It is not shown here, which keeps the window frame
        // out of the comparison.
        TOptions dialog;
        EXPECT_EQ(dialog.pos(), c.Kept ? QPoint(c.Left, c.Top) : Centred(dialog));
    }
}

// Once shown the dialog has the window manager's frame: the stored place is checked again by
// that outer size, so that its buttons never end up below the work area.
TEST_F(OptionsTest, StoredPositionIsCheckedAgainByTheOuterSizeOnceShown) {
    // The frame's size is known only once a window has been shown, so one dialog is opened just to
    // measure it and is gone before the cases start.
    QSize outer;
    {
        TOptions dialog;
        ShowActive(&dialog);
        outer = dialog.frameGeometry().size();
        // An assertion, not an expectation: with no frame the inner and outer limits would be
        // equal, and the cases that separate them would ask for opposite results at the same
        // position.
        ASSERT_GT(outer.height(), dialog.height()) << "the platform frames its windows";
    }
    const QSize inner = TOptions().size();
    const int h = WorkArea().height();
    const int w = WorkArea().width();
    struct Case {
        int Top, Left;
        bool Kept;
    } cases[] = {
        {0, 0, true},
        {h - outer.height(), w - outer.width(), true},
        {h - inner.height(), 10, false}, // fits without the frame only
        {10, w - inner.width(), false},
        {-1, 10, false}, // never stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.Top << " left " << c.Left);
        StorePosition(c.Top, c.Left);
        TOptions dialog;
        ShowActive(&dialog);
        EXPECT_EQ(dialog.frameGeometry().size(), outer);
        // The frame's corner is compared, not the client area's, and the centred position is
        // worked out from the outer size as well.
        EXPECT_EQ(dialog.frameGeometry().topLeft(),
                  c.Kept ? QPoint(c.Left, c.Top) : Centred(outer));
    }
}

// Option, YAESU FT-847 for transceiver 1, a port and 57600, then OK, with the catalogue the
// program ships.
TEST_F(OptionsTest, ChoosingFt847AndOkStoresTheThirteenKeys) {
    // QFile::copy does not overwrite an existing file, so the catalogue already in the folder has
    // to go first. Both steps must precede the dialog, which reads the catalogue while it is
    // constructed.
    QFile::remove(Folder.File("Transceiver.xml"));
    ASSERT_TRUE(QFile::copy(VELMORA_SHIPPED_CATALOGUE, Folder.File("Transceiver.xml")));
    TOptions dialog;
    ShowActive(&dialog);
    TfrmTrcv* frame = dialog.FrmTrcv1();
    // The order follows the dialog's own dependencies: the boxes are disabled until the
    // transceiver is enabled, and the list of models is empty until a maker has been chosen.
    QTest::mouseClick(frame->cbxEnable(), Qt::LeftButton);
    Pick(frame->cmbMaker(), "YAESU");
    Pick(frame->cmbModel(), "FT-847");
    TypeInto(frame->cmbPort(), "/dev/ttyUSB0");
    Pick(frame->cmbBaudRate(), "57600");
    QTest::keyClicks(frame->edtModelName(), "Uplink rig");

    Click(dialog, "btnOk");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(KeysOf(Section1), ThirteenKeys + ConverterKeys);
    // One value for each entry of ThirteenKeys, at the same index. Enable, maker, model, port,
    // baud rate and model name were entered above; the command type, data size, parity, stop bit
    // and flow control were not, and come from the catalogue entry of the chosen model.
    const QStringList expected = {"-1",    "YAESU",      "FT-847", "",  "/dev/ttyUSB0",
                                  "57600", "Uplink rig", "CAT",    "8", "None",
                                  "2",     "None",       ""};
    for (int i = 0; i < ThirteenKeys.size(); ++i)
        EXPECT_EQ(Read(Section1, ThirteenKeys[i]), expected[i]) << ThirteenKeys[i].toStdString();
    // The second transceiver was not touched, but OK stores it along with the first.
    EXPECT_EQ(Read(Section2, "Enable"), "0");
    EXPECT_TRUE(Messages.Messages().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

// Radios from the catalogue the program ships: an IC-9700 with its CI-V address for
// transceiver 1, and a radio shared by rigctld, its host:port typed in the
// port box, for transceiver 2.
TEST_F(OptionsTest, ChoosingHamlibRadiosStoresThemAsTheOthers) {
    QFile::remove(Folder.File("Transceiver.xml"));
    ASSERT_TRUE(QFile::copy(VELMORA_SHIPPED_CATALOGUE, Folder.File("Transceiver.xml")));
    TOptions dialog;
    ShowActive(&dialog);
    TfrmTrcv* first = dialog.FrmTrcv1();
    // The lists are compared whole and in order, so adding a maker or a model to the shipped
    // catalogue means updating these expectations.
    EXPECT_EQ(Items(first->cmbMaker()), QStringList({"Hamlib", "ICOM", "KENWOOD", "YAESU"}));
    QTest::mouseClick(first->cbxEnable(), Qt::LeftButton);
    Pick(first->cmbMaker(), "ICOM");
    EXPECT_EQ(Items(first->cmbModel()), QStringList({"IC-821H", "IC-910", "IC-9100", "IC-9700"}));
    Pick(first->cmbModel(), "IC-9700");
    Pick(first->cmbAddress(), "A2");
    TypeInto(first->cmbPort(), "/dev/ttyUSB1");
    Pick(first->cmbBaudRate(), "19200");

    TfrmTrcv* second = dialog.FrmTrcv2();
    QTest::mouseClick(second->cbxEnable(), Qt::LeftButton);
    Pick(second->cmbMaker(), "Hamlib");
    Pick(second->cmbModel(), "NET rigctl");
    // The port box has to be usable for this model because it carries the network address as free
    // text, which must come back from the file unchanged.
    EXPECT_TRUE(second->cmbPort()->isEnabled());
    TypeInto(second->cmbPort(), "shack-pi:4532");

    Click(dialog, "btnOk");
    // Again paired by index with ThirteenKeys. The model name was left blank and is stored as
    // empty text in its place after the baud rate.
    const QStringList firstExpected = {"-1",   "ICOM", "IC-9700", "A2", "/dev/ttyUSB1", "19200", "",
                                       "CI-V", "8",    "None",    "1",  "None",         ""};
    for (int i = 0; i < ThirteenKeys.size(); ++i)
        EXPECT_EQ(Read(Section1, ThirteenKeys[i]), firstExpected[i])
            << ThirteenKeys[i].toStdString();
    EXPECT_EQ(Read(Section2, "Maker"), "Hamlib");
    EXPECT_EQ(Read(Section2, "Model"), "NET rigctl");
    EXPECT_EQ(Read(Section2, "Port"), "shack-pi:4532");
    EXPECT_TRUE(Messages.Messages().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

// QO-100's LNB and upconverter: shown as stored, stored as typed; an LO that is not megahertz
// is said and the stored converter kept, the other settings stored all the same.
TEST_F(OptionsTest, ConvertersAreShownAndStoredAndABadLoIsSaidAndKept) {
    Store(Section1, {{"RxConverter", "9750"}, {"TxConverter", "2545.5"}});
    {
        TXMLIniFile store(SettingsFileName());
        store.OpenNode(Section1, true);
        // Written separately because Store handles text and the Enable flag, while the side is an
        // integer index into the box. Reopening the section adds to it: the two LO values stored
        // above must still be there when the dialog loads.
        store.WriteInteger("TxConverterSide", 1);
        store.UpdateFile();
    }
    TOptions dialog;
    ShowActive(&dialog);
    TfrmTrcv* frame = dialog.FrmTrcv1();
    EXPECT_EQ(frame->edtRxConverter()->text(), "9750");
    EXPECT_EQ(frame->cmbRxConverterSide()->currentIndex(), 0);
    EXPECT_EQ(frame->edtTxConverter()->text(), "2545.5");
    EXPECT_EQ(frame->cmbTxConverterSide()->currentIndex(), 1);
    // A converter with nothing stored shows an empty box and not "0". The way back is tested at
    // the end, where an emptied box is stored as "0".
    EXPECT_EQ(dialog.FrmTrcv2()->edtRxConverter()->text(), "");

    // Surrounding blanks and trailing zeros do not survive storing: this is expected back as
    // "9749.9995". The comma in the next value makes it unacceptable as a number, so it tests the
    // refusal.
    frame->edtRxConverter()->setText(" 9749.99950 ");
    frame->edtTxConverter()->setText("2,256");
    // The side is changed together with the refused LO to show that the two are kept or stored as
    // a pair. The file must still say "1" after the first OK, since a new side with the old LO
    // would describe a converter nobody entered.
    frame->cmbTxConverterSide()->setCurrentIndex(0);
    // A valid value for the other transceiver, to show that an error in the first does not stop
    // the second from being stored.
    dialog.FrmTrcv2()->edtTxConverter()->setText("2256");
    Click(dialog, "btnOk");
    // Not megahertz: said, and the dialog stays open with what the operator typed.
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Messages.Texts().size(), 1) << Messages.Texts().join('\n').toStdString();
    EXPECT_TRUE(Messages.Texts().at(0).contains(
        "Transceiver 1: the converter's LO \"2,256\" is not a frequency in MHz"))
        << Messages.Texts().at(0).toStdString();
    EXPECT_EQ(Read(Section1, "RxConverter"), "9749.9995");
    EXPECT_EQ(Read(Section1, "RxConverterSide"), "0");
    EXPECT_EQ(Read(Section1, "TxConverter"), "2545.5");
    EXPECT_EQ(Read(Section1, "TxConverterSide"), "1");
    EXPECT_EQ(Read(Section2, "TxConverter"), "2256");
    EXPECT_EQ(Read(Section2, "TxConverterSide"), "0");
    // Emptying the box removes the error, so this OK closes the dialog. The side picked earlier is
    // still on screen and is stored now, turning "1" into "0".
    frame->edtTxConverter()->setText("");
    Click(dialog, "btnOk");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Read(Section1, "TxConverter"), "0");
    EXPECT_EQ(Read(Section1, "TxConverterSide"), "0");
}

TEST_F(OptionsTest, CancelStillStoresTheFramesAsShown) {
    Store(Section2, {{"Enable", "true"}, {"Maker", "ICOM"}, {"Port", "COM3"}});
    TOptions dialog;
    ShowActive(&dialog);
    TfrmTrcv* frame = dialog.FrmTrcv1();
    QTest::mouseClick(frame->cbxEnable(), Qt::LeftButton);
    // Typing the maker is enough in the first frame: the models are listed at once and one can be
    // picked. The second frame behaves differently, as SecondMakerAppliesOnAPickOnly shows.
    TypeInto(frame->cmbMaker(), "YAESU");
    Pick(frame->cmbModel(), "FT-2000");
    // Saving writes the frames and leaves the dialog open, so the model is already in the file
    // before anything is closed.
    Click(dialog, "btnSave");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Read(Section1, "Model"), "FT-2000");

    // Changed after the save, so finding this port in the file proves that closing with this
    // button stores again. The other section must come through the same round trip with its loaded
    // values intact.
    frame->cmbPort()->setEditText("COM7");
    Click(dialog, "btnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Read(Section1, "Port"), "COM7");
    EXPECT_EQ(Read(Section1, "Delimiter"), ";");
    EXPECT_EQ(Read(Section2, "Enable"), "-1");
    EXPECT_EQ(Read(Section2, "Maker"), "ICOM");
    EXPECT_EQ(Read(Section2, "Port"), "COM3");
}

// An ICOM radio stored without its address (by an earlier version, or with the box emptied)
// opens with the model's CI-V address, which closing stores; a stored address stays.
TEST_F(OptionsTest, StoredIcomWithoutAddressGetsTheModelsAddress) {
    QFile::remove(Folder.File("Transceiver.xml"));
    ASSERT_TRUE(QFile::copy(VELMORA_SHIPPED_CATALOGUE, Folder.File("Transceiver.xml")));
    // The first section has no Address key and the second has one. The pair separates filling in a
    // missing address from overwriting one that was stored.
    Store(Section1, {{"Enable", "true"}, {"Maker", "ICOM"}, {"Model", "IC-9700"}});
    Store(Section2,
          {{"Enable", "true"}, {"Maker", "ICOM"}, {"Model", "IC-9100"}, {"Address", "7E"}});
    {
        TOptions dialog;
        ShowActive(&dialog);
        EXPECT_EQ(dialog.FrmTrcv1()->cmbAddress()->currentText(), "A2");
        EXPECT_EQ(dialog.FrmTrcv2()->cmbAddress()->currentText(), "7E");
        Click(dialog, "btnCancel");
    }
    EXPECT_EQ(Read(Section1, "Address"), "A2");
    EXPECT_EQ(Read(Section2, "Address"), "7E");
    EXPECT_TRUE(Messages.Messages().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

TEST_F(OptionsTest, StoredChoicesAreAppliedFromTheCatalogue) {
    // A disabled ICOM: the stored address in the box, the model's in the list, the address box
    // enabled; the values worked out afresh, whatever was stored.
    Store(Section1, {{"Enable", "false"},
                     {"Maker", "ICOM"},
                     {"Model", "IC-M3"},
                     {"Address", "7F"},
                     {"DataSize", "5"},
                     {"Delimiter", "old"}});
    // A maker the catalogue lacks, and a known maker with a model it lacks.
    Store(Section2, {{"Enable", "true"}, {"Maker", "KENWOOD"}, {"Model", "TS-2000"}});
    {
        // The dialog is not shown: lists, labels and enabled states must be complete when the
        // constructor returns.
        TOptions dialog;
        TfrmTrcv* one = dialog.FrmTrcv1();
        EXPECT_EQ(one->cmbAddress()->currentText(), "7F");
        EXPECT_EQ(Items(one->cmbAddress()), QStringList({"5C"}));
        EXPECT_TRUE(one->cmbAddress()->isEnabled());
        EXPECT_FALSE(one->cmbPort()->isEnabled());
        EXPECT_EQ(one->lblDataBit()->text(), "8");
        EXPECT_EQ(one->lblDelimiter()->text(), "FD");
        TfrmTrcv* two = dialog.FrmTrcv2();
        EXPECT_EQ(two->cmbMaker()->currentText(), "KENWOOD");
        EXPECT_TRUE(two->cmbModel()->isEnabled());
        EXPECT_TRUE(Items(two->cmbModel()).isEmpty());
        EXPECT_EQ(two->lblParity()->text(), "");
        // Called directly instead of through the button. Closing stores this way too, and the
        // stored data size of "5" is replaced by the "8" worked out from the catalogue.
        dialog.reject();
    }
    EXPECT_EQ(Read(Section1, "DataSize"), "8");
    EXPECT_EQ(Read(Section2, "Maker"), "KENWOOD");
    EXPECT_EQ(Read(Section2, "Model"), "TS-2000");

    // Changes two keys of a section that the closing above has already written, including an empty
    // Parity. The label must show "Even" all the same, so the stored parity is not what is
    // displayed.
    Store(Section2, {{"Maker", "YAESU"}, {"Model", "FT-1000"}});
    TOptions dialog;
    EXPECT_EQ(dialog.FrmTrcv2()->lblParity()->text(), "Even");
    EXPECT_EQ(dialog.FrmTrcv2()->lblDelimiter()->text(), "");
}

TEST_F(OptionsTest, SecondMakerAppliesOnAPickOnly) {
    TOptions dialog;
    ShowActive(&dialog);
    for (TfrmTrcv* frame : {dialog.FrmTrcv1(), dialog.FrmTrcv2()})
        QTest::mouseClick(frame->cbxEnable(), Qt::LeftButton);

    // The first frame is the contrast: the same typing that fills its model list leaves the second
    // frame's list empty.
    TypeInto(dialog.FrmTrcv1()->cmbMaker(), "YAESU");
    EXPECT_EQ(Items(dialog.FrmTrcv1()->cmbModel()).size(), 2);

    TfrmTrcv* two = dialog.FrmTrcv2();
    TypeInto(two->cmbMaker(), "ICOM");
    EXPECT_TRUE(Items(two->cmbModel()).isEmpty());
    // Nor does leaving the box, where Qt matches the typed text to the list.
    QTest::keyClick(two->cmbMaker(), Qt::Key_Tab);
    EXPECT_TRUE(Items(two->cmbModel()).isEmpty());
    Pick(two->cmbMaker(), "YAESU");
    EXPECT_EQ(Items(two->cmbModel()), QStringList({"FT-2000", "FT-847"}));
    // Its model still applies as typed.
    TypeInto(two->cmbModel(), "FT-847");
    EXPECT_EQ(two->lblCommand()->text(), "C847");
}

TEST_F(OptionsTest, AddressIsCheckedWhenTheOperatorHasFinishedIt) {
    // Typed text, the key that ends the entry, the text expected afterwards and whether an error
    // is reported. Letters are raised to upper case even when the entry is refused: "g1" becomes
    // "G1" and is then reported, because G is no hexadecimal digit. "5" and "1a2" fail by their
    // length.
    const struct {
        const char* typed;
        Qt::Key finish;
        const char* shown;
        bool reported;
    } cases[] = {
        {"5c", Qt::Key_Tab, "5C", false},    {"5c", Qt::Key_Return, "5C", false},
        {"0a", Qt::Key_Enter, "0A", false},  {"5", Qt::Key_Tab, "5", true},
        {"5", Qt::Key_Return, "5", true},    {"g1", Qt::Key_Tab, "G1", true},
        {"1a2", Qt::Key_Enter, "1A2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " key " << int(c.finish));
        TOptions dialog;
        ShowActive(&dialog);
        TfrmTrcv* frame = dialog.FrmTrcv1();
        QTest::mouseClick(frame->cbxEnable(), Qt::LeftButton);
        // Choosing this maker makes the address box usable. Messages are cleared afterwards so
        // that the counts below concern the address alone.
        Pick(frame->cmbMaker(), "ICOM");
        Messages.Clear();

        // Typing is never interrupted, the first of two digits included.
        TypeInto(frame->cmbAddress(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(Messages.Messages().isEmpty());

        // Sent to whichever widget holds the focus, as a real keyboard would do, because in an
        // editable combo box that can be the inner line edit and not the box itself.
        QTest::keyClick(QApplication::focusWidget(), c.finish);
        EXPECT_EQ(frame->cmbAddress()->currentText(), QString::fromLatin1(c.shown));
        if (c.reported) {
            ASSERT_EQ(Messages.Messages().size(), 1);
            EXPECT_EQ(Messages.Messages()[0].Text,
                      QStringLiteral(u"アドレスは、2桁の16進数で入力してください"));
            EXPECT_EQ(Messages.Messages()[0].Icon, MsgIcon::Error);
            EXPECT_EQ(Messages.Messages()[0].Button, MsgButton::Yes);
        } else {
            EXPECT_TRUE(Messages.Messages().isEmpty());
        }
        // Left only when it holds an address; Enter never moves on and closes nothing.
        const bool stays = c.reported || c.finish != Qt::Key_Tab;
        EXPECT_EQ(frame->cmbAddress()->hasFocus(), stays);
        EXPECT_TRUE(dialog.isVisible());
        Messages.Clear();
    }
}

TEST_F(OptionsTest, UnreadableValueIsReportedAndTheRestStillLoads) {
    Store(Section1, {{"Maker", "YAESU"}, {"Model", "FT-847"}, {"Port", "COM4"}});
    Store(Section2, {{"Maker", "ICOM"}});
    {
        TXMLIniFile store(SettingsFileName());
        store.OpenNode(Section1, true);
        // Written as text on purpose, since Store would turn it into a valid boolean. Together
        // with the Top below it gives two unreadable values in two sections, hence the two
        // messages expected.
        store.WriteString("Enable", "yes");
        store.OpenNode("/Options", true);
        store.WriteString("Top", "abc");
        store.UpdateFile();
    }
    TOptions dialog;
    EXPECT_EQ(Messages.Messages().size(), 2) << Messages.Texts().join('\n').toStdString();
    // An unreadable Top is treated like a position that does not fit: the dialog is centred. The
    // values after the bad Enable, and the whole second transceiver, still load.
    EXPECT_EQ(dialog.pos(), Centred(dialog));
    EXPECT_EQ(dialog.FrmTrcv1()->cmbPort()->currentText(), "COM4");
    EXPECT_EQ(dialog.FrmTrcv1()->lblCommand()->text(), "C847");
    EXPECT_EQ(dialog.FrmTrcv2()->cmbMaker()->currentText(), "ICOM");
}

TEST_F(OptionsTest, BrokenSettingsFileIsReportedOnceAndNeverHoldsTheDialog) {
    // The elements are never closed, so the file as a whole cannot be parsed. The dialog reads
    // several sections from it but must report the failure once, not once per section.
    Folder.Write("velmora.xml", "<root><Options>");
    TOptions dialog;
    EXPECT_EQ(Messages.Messages().size(), 1) << Messages.Texts().join('\n').toStdString();
    EXPECT_EQ(dialog.pos(), Centred(dialog));
    ShowActive(&dialog);

    Messages.Clear();
    Click(dialog, "btnOk");
    EXPECT_EQ(Messages.Messages().size(), 1);
    EXPECT_TRUE(dialog.isVisible()) << "OK did not save: the entries stay on screen";

    Messages.Clear();
    // Unlike OK, this closes even though storing fails again; otherwise a damaged file would trap
    // the operator in the dialog. The file must keep its exact contents, so a failed load is never
    // followed by overwriting it.
    Click(dialog, "btnCancel");
    EXPECT_EQ(Messages.Messages().size(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Folder.Read("velmora.xml"), "<root><Options>");
}

// The tracking program's key on its own page: shown as the link reads it (CALSAT32's own when
// none is stored), stored by "保存" and OK once the operator has changed it.
TEST_F(OptionsTest, TrackingKeyIsShownAndStoredWhenChanged) {
    // The marker Read returns when the section is missing. Expecting it means that not even an
    // empty /App section may be created.
    const QString none = QStringLiteral("<no section>");
    // Null and empty text differ in both optional fields. A null Stored writes nothing and an
    // empty one stores an empty key; a null Typed leaves the box alone and an empty one clears it.
    const struct {
        const char* What;
        const char* Stored; // null: none
        const char* Shown;
        const char* Typed; // null: left as shown
        QStringList Buttons;
        QString After;
    } cases[] = {
        {"the default left alone stays unstored",
         nullptr,
         "Software\\CALSAT32",
         nullptr,
         {"btnOk"},
         none},
        {"a key typed, OK",
         nullptr,
         "Software\\CALSAT32",
         "Software\\Orbitron",
         {"btnOk"},
         "Software\\Orbitron"},
        {"a key typed, 取消し",
         nullptr,
         "Software\\CALSAT32",
         "Software\\Orbitron",
         {"btnCancel"},
         none},
        {"a key typed with blanks, 保存 then 取消し",
         nullptr,
         "Software\\CALSAT32",
         "  Software\\Orbitron ",
         {"btnSave", "btnCancel"},
         "Software\\Orbitron"},
        {"the stored empty key (HKEY_CURRENT_USER itself) stays", "", "", nullptr, {"btnOk"}, ""},
        {"emptied, OK", "Software\\Orbitron", "Software\\Orbitron", "", {"btnOk"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The cases share one folder, so a key stored by one would otherwise be loaded by the
        // next.
        QFile::remove(Folder.File("velmora.xml"));
        if (c.Stored)
            Store("/App", {{"RegKey", QString::fromUtf8(c.Stored)}});
        TOptions dialog;
        ShowActive(&dialog);
        auto* key = dialog.findChild<QLineEdit*>("edtRegKey");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text(), QString::fromUtf8(c.Shown));
        EXPECT_TRUE(
            dialog.findChild<QLabel*>("lblRegKeyNote")->text().contains(RegistryFileName()));
        if (c.Typed) {
            // The old text is removed by keys as an operator would do it, so the box sees a real
            // edit. With an empty Typed the deletion is the whole change, and the empty key must
            // then be stored over the old one.
            key->selectAll();
            QTest::keyClick(key, Qt::Key_Delete);
            QTest::keyClicks(key, QString::fromUtf8(c.Typed));
        }
        // Clicked in the listed order. The last button must close the dialog, which is checked
        // below; with save then cancel, the key saved first must survive the cancel.
        for (const QString& button : c.Buttons)
            Click(dialog, button.toLatin1().constData());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Read("/App", "RegKey"), c.After);
    }
}

TEST_F(OptionsTest, WithoutCatalogueThereIsNoDialog) {
    QFile::remove(Folder.File("Transceiver.xml"));
    // The exception has to leave the constructor, so a caller never gets a dialog without a
    // catalogue to choose from.
    EXPECT_THROW(TOptions(), FileError);
}

} // namespace

namespace {

// The page "Share": the rigctld-protocol server and the Wavelog site, stored on OK and 保存
// once changed; 取消し keeps what was stored; the key is never shown as typed.
TEST_F(OptionsTest, SharePageStoresTheServerAndTheSiteWhenChanged) {
    {
        TOptions dialog;
        ShowActive(&dialog);
        QTabWidget* pages = dialog.findChild<QTabWidget*>("PageControlOptions");
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->tabText(pages->count() - 1), QStringLiteral("Share"));
        auto* share = dialog.findChild<QCheckBox*>("cbxShare");
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->text(), QStringLiteral("Share the radios with other programs"));
        EXPECT_FALSE(share->isChecked());
        EXPECT_EQ(dialog.findChild<QSpinBox*>("spnSharePort")->value(), 4532);
        EXPECT_NE(dialog.findChild<QLineEdit*>("edtWavelogKey")->echoMode(), QLineEdit::Normal);
        // OK with the page as loaded must not write the defaults. Both sections stay missing from
        // the file.
        Click(dialog, "btnOk");
        // Nothing changed: nothing stored, the defaults hold.
        EXPECT_EQ(Read("/Share", "Enable"), "<no section>");
        EXPECT_EQ(Read("/Wavelog", "Key"), "<no section>");
    }
    {
        TOptions dialog;
        ShowActive(&dialog);
        dialog.findChild<QCheckBox*>("cbxShare")->setChecked(true);
        dialog.findChild<QSpinBox*>("spnSharePort")->setValue(4534);
        dialog.findChild<QLineEdit*>("edtWavelogUrl")->setText("https://log.example.org");
        dialog.findChild<QLineEdit*>("edtWavelogKey")->setText("wl1234");
        Click(dialog, "btnCancel");
        // Here cancelling discards the changes, whereas the transceiver frames are stored by the
        // same button. Moving a setting between the pages would change what cancelling does to it.
        EXPECT_EQ(Read("/Share", "Enable"), "<no section>");
    }
    {
        TOptions dialog;
        ShowActive(&dialog);
        dialog.findChild<QCheckBox*>("cbxShare")->setChecked(true);
        dialog.findChild<QSpinBox*>("spnSharePort")->setValue(4534);
        dialog.findChild<QLineEdit*>("edtWavelogUrl")->setText(" https://log.example.org ");
        dialog.findChild<QLineEdit*>("edtWavelogKey")->setText("wl1234");
        // Saving stores the page and the cancel after it must not undo that. The blanks around the
        // site's URL are gone when it is read back below.
        Click(dialog, "btnSave");
        Click(dialog, "btnCancel");
    }
    TXMLIniFile store(SettingsFileName());
    ASSERT_TRUE(store.OpenNode("/Share", false));
    // Read through the typed accessors, so the flag and the port must be stored in a form that
    // loads as a boolean and an integer. The fallbacks, false and 0, differ from the expected
    // values and cannot hide a missing key.
    EXPECT_TRUE(store.ReadBool("Enable", false));
    EXPECT_EQ(store.ReadInteger("Port", 0), 4534);
    EXPECT_EQ(Read("/Wavelog", "Url"), "https://log.example.org");
    EXPECT_EQ(Read("/Wavelog", "Key"), "wl1234");
    // A new dialog proves the round trip from the file. The key's text is available in full
    // through text(); the echo mode affects just how the box displays it.
    TOptions dialog;
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("cbxShare")->isChecked());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtWavelogKey")->text(), QStringLiteral("wl1234"));
}

} // namespace
