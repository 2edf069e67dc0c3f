// The transceiver selection frame on its own, with the frame's own event bindings.

#include "ConfigFixture.h"
#include "Errors.h"
#include "uFrmTrcv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Drives the transceiver selection frame without an owning dialog, by simulated input or direct
// handler calls, and checks its boxes, labels and reported messages. The fixture gives each test
// its own catalogue folder and a shown frame; a test that needs another catalogue replaces the
// file and builds a second frame, since the makers are read during construction. Control runs from
// the maker to the model list and parameter values, then from the model to baud rates, comment and
// address. Setting a text in code raises no change, so tests follow setEditText with the handler
// call or use Pick and TypeInto, which focus the box first.
const QString AddressMessage = QStringLiteral(u"アドレスは、2桁の16進数で入力してください");

class FrameTest : public ConfigFixture {
protected:
    // The frame needs the catalogue while it is being constructed, so the file must already be in
    // the folder at this point.
    void SetUp() override {
        Frame = std::make_unique<TfrmTrcv>();
        // Pick and TypeInto depend on focus changes, which do not reach the boxes of a window that
        // is not active.
        ShowActive(Frame.get());
    }
    // The six parameter values in the order of the comment line.
    QStringList Values() const {
        return {Frame->lblDataBit()->text(), Frame->lblParity()->text(),
                Frame->lblStopBit()->text(), Frame->lblFlowControl()->text(),
                Frame->lblCommand()->text(), Frame->lblDelimiter()->text()};
    }
    // Splitting an empty memo gives a list with one empty string, not an empty list, so a size of
    // 1 does not prove that there is a comment.
    QStringList CommentLines() const {
        return Frame->memComment()->toPlainText().split(QLatin1Char('\n'));
    }
    // As a member of the derived class it is destroyed before the Messages and Folder of
    // ConfigFixture, so the frame never outlives the recorder or its folder.
    std::unique_ptr<TfrmTrcv> Frame;
};

TEST_F(FrameTest, ListsTheMakersSortedWithDuplicates) {
    // The file order is YAESU, ICOM, Quorvane, ICOM, Broken. Both ICOM entries must survive the
    // sorting, because the list shows makers and not distinct names.
    EXPECT_EQ(Items(Frame->cmbMaker()),
              QStringList({"Broken", "ICOM", "ICOM", "Quorvane", "YAESU"}));
    EXPECT_EQ(Frame->cmbMaker()->currentText(), "");
    // The designed group box, grown where the font needs taller rows, and 2 pixels round it.
    EXPECT_EQ(Frame->gbxTransceiver()->width(), 503);
    EXPECT_GE(Frame->gbxTransceiver()->height(), 123);
    // The 4 is the margin of 2 pixels counted on both sides.
    EXPECT_EQ(Frame->size(), Frame->gbxTransceiver()->size() + QSize(4, 4));
    EXPECT_EQ(Frame->gbxTransceiver()->pos(), QPoint(2, 2));
    // The parameter labels work as hidden storage: Values() can still read them, because a label's
    // text does not depend on its visibility.
    EXPECT_FALSE(Frame->lblDataBit()->isVisible());
    EXPECT_TRUE(Frame->memComment()->toPlainText().isEmpty());
}

TEST_F(FrameTest, SortsAsTextWithoutRegardToCase) {
    Folder.Write("Transceiver.xml", "<Transceivers><Maker Id='COM2'/><Maker Id='yaesu'/>"
                                    "<Maker Id='COM10'/><Maker Id='Icom'/></Transceivers>");
    TfrmTrcv frame;
    // COM10 comes before COM2 because the character 1 sorts before 2; a numeric-aware sort would
    // swap them.
    EXPECT_EQ(Items(frame.cmbMaker()), QStringList({"COM10", "COM2", "Icom", "yaesu"}));
}

TEST_F(FrameTest, WithoutCatalogueThereIsNoFrame) {
    QFile::remove(Folder.File("Transceiver.xml"));
    // The fixture's frame was built while the file existed. A second one must let the FileError
    // out of its constructor instead of coming up with empty lists.
    EXPECT_THROW(TfrmTrcv(), FileError);
}

TEST_F(FrameTest, EnableGovernsTheBoxesAndOnlyIcomGetsAnAddress) {
    struct Case {
        bool Checked;
        const char* Maker;
        bool Address;
    } cases[] = {
        {false, "ICOM", false},
        {true, "YAESU", false},
        {true, "ICOM", true},
        // The maker text is compared as it stands.
        {true, "ICOM ", false},
        {true, "icom", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Maker + std::string(c.Checked ? " enabled" : " disabled"));
        Frame->cmbMaker()->setEditText(c.Maker);
        // The box is first set to the opposite state, so that the click below ends in the wanted
        // one. For the first case it is set to checked, and the click clears it. The click is
        // needed because setChecked does not run the frame's handler.
        Frame->cbxEnable()->setChecked(!c.Checked);
        QTest::mouseClick(Frame->cbxEnable(), Qt::LeftButton);
        for (QWidget* box :
             {static_cast<QWidget*>(Frame->edtModelName()),
              static_cast<QWidget*>(Frame->cmbMaker()), static_cast<QWidget*>(Frame->cmbModel()),
              static_cast<QWidget*>(Frame->cmbPort()), static_cast<QWidget*>(Frame->cmbBaudRate()),
              static_cast<QWidget*>(Frame->edtRxConverter()),
              static_cast<QWidget*>(Frame->cmbRxConverterSide()),
              static_cast<QWidget*>(Frame->edtTxConverter()),
              static_cast<QWidget*>(Frame->cmbTxConverterSide())})
            EXPECT_EQ(box->isEnabled(), c.Checked) << box->objectName().toStdString();
        // The address box is tested apart from the nine above because it needs two conditions: the
        // box checked and the maker text exactly "ICOM".
        EXPECT_EQ(Frame->cmbAddress()->isEnabled(), c.Address);
    }
}

TEST_F(FrameTest, MakerThenModelFillListsValuesAndComment) {
    TypeInto(Frame->cmbMaker(), "YAESU");
    EXPECT_EQ(Items(Frame->cmbModel()), QStringList({"FT-2000", "FT-847"}));
    // The maker's values, the delimiter excepted, until a model is chosen.
    EXPECT_EQ(Values(), QStringList({"7", "Even", "1", "Software", "Y-CMD", ""}));

    Pick(Frame->cmbModel(), "FT-847");
    // This order is neither numeric nor alphabetical, so unlike the maker and model lists the baud
    // rates must not be sorted.
    EXPECT_EQ(Items(Frame->cmbBaudRate()), QStringList({"9600", "4800", "57600"}));
    EXPECT_EQ(Values(), QStringList({"8", "None", "2", "None", "C847", ""}));
    // The comment is built from the maker's line, the model's line and the parameter line. A
    // missing model comment drops its line altogether, which is why FT-2000 below has two lines
    // and not three.
    EXPECT_EQ(CommentLines(), QStringList({"Yaesu line", "FT-847 line",
                                           "DataSize=8, Parity=None, StopBit=2, FlowControle=None, "
                                           "Command=C847, Delimiter="}));

    // A model value never falls back to the maker's: FT-2000 has no DataBit and no Command.
    Pick(Frame->cmbModel(), "FT-2000");
    // YAESU itself has DataBit 7 and Command Y-CMD, so the empty texts here show that the model's
    // values replace the whole set.
    EXPECT_EQ(Values(), QStringList({"", "Odd", "2", "Hardware", "", ";"}));
    EXPECT_EQ(CommentLines(), QStringList({"Yaesu line", "DataSize=, Parity=Odd, StopBit=2, "
                                                         "FlowControle=Hardware, Command=, "
                                                         "Delimiter=;"}));
    EXPECT_EQ(Items(Frame->cmbBaudRate()), QStringList({"38400"}));

    // Another maker: its values, the model's delimiter kept; comment and baud rates untouched.
    Pick(Frame->cmbMaker(), "ICOM");
    EXPECT_EQ(Values(), QStringList({"8", "None", "1", "None", "", ";"}));
    EXPECT_EQ(CommentLines().size(), 2);
    EXPECT_EQ(Items(Frame->cmbBaudRate()), QStringList({"38400"}));
    // The first of two makers named alike is the one chosen.
    EXPECT_EQ(Items(Frame->cmbModel()), QStringList({"IC-M1", "IC-M2", "IC-M3"}));
}

TEST_F(FrameTest, ListChangesKeepTheTypedTexts) {
    // Qt makes the first item added to an empty combo box the current one, which would overwrite
    // the edit text. Filling a list must therefore preserve what was typed.
    Frame->cmbModel()->setEditText("typed model");
    Frame->cmbBaudRate()->setEditText("115200");
    Pick(Frame->cmbMaker(), "YAESU");
    EXPECT_EQ(Frame->cmbModel()->currentText(), "typed model");
    Frame->cmbModel()->setEditText("FT-847");
    Frame->cmbModelChange(Frame->cmbModel());
    EXPECT_EQ(Frame->cmbBaudRate()->currentText(), "115200");
}

TEST_F(FrameTest, UnknownOrEmptyNamesChangeNothing) {
    Pick(Frame->cmbMaker(), "YAESU");
    Pick(Frame->cmbModel(), "FT-847");
    const QStringList values = Values();
    // The three texts are an unknown name, a known maker in the wrong case and blanks only. Lookup
    // respects case although the sorting does not.
    for (const char* text : {"KENWOOD", "yaesu", "   "}) {
        SCOPED_TRACE(text);
        Frame->cmbMaker()->setEditText(text);
        Frame->cmbMakerChange(Frame->cmbMaker());
        Frame->cmbModel()->setEditText(text);
        Frame->cmbModelChange(Frame->cmbModel());
        EXPECT_EQ(Items(Frame->cmbModel()), QStringList({"FT-2000", "FT-847"}));
        EXPECT_EQ(Values(), values);
    }
    // Blanks and control characters around a name do not count.
    Frame->cmbMaker()->setEditText("\t ICOM ");
    // The lookup trims the name, whereas the comparison made when Enable is clicked does not:
    // there "ICOM " with a trailing blank gets no address.
    Frame->cmbMakerChange(Frame->cmbMaker());
    EXPECT_EQ(Items(Frame->cmbModel()), QStringList({"IC-M1", "IC-M2", "IC-M3"}));
}

TEST_F(FrameTest, ModelIsLookedUpUnderTheLastMakerFound) {
    Frame->cmbModel()->setEditText("FT-847");
    // FT-847 does exist under YAESU, but models are searched only within a maker, and none has
    // been found yet.
    Frame->cmbModelChange(Frame->cmbModel());
    EXPECT_EQ(Items(Frame->cmbBaudRate()), QStringList({"1200", "4800", "9600"}))
        << "no maker found yet: the designed list stays";

    Pick(Frame->cmbMaker(), "YAESU");
    Frame->cmbMaker()->setEditText("KENWOOD");
    // The failed lookup must leave YAESU as the current maker, or the model picked below would not
    // be found.
    Frame->cmbMakerChange(Frame->cmbMaker());
    // The box still shows FT-847 from above. Without emptying it, picking that text would count as
    // no change and the baud rates would stay as designed.
    Frame->cmbModel()->setEditText("");
    Pick(Frame->cmbModel(), "FT-847");
    EXPECT_EQ(Items(Frame->cmbBaudRate()), QStringList({"9600", "4800", "57600"}));
}

TEST_F(FrameTest, TextsSetByTheOwnerRaiseNoChange) {
    // The frame starts unchecked, so this click enables the boxes and gives the check at the end a
    // known state.
    QTest::mouseClick(Frame->cbxEnable(), Qt::LeftButton);
    Frame->cmbMaker()->setEditText("YAESU");
    Frame->cmbMaker()->setCurrentIndex(Frame->cmbMaker()->findText("YAESU"));
    EXPECT_TRUE(Items(Frame->cmbModel()).isEmpty());
    // A single digit is not a valid address and would be reported if this text were checked; the
    // empty message list at the end shows that it is not.
    Frame->cmbAddress()->setEditText("1");
    Frame->cbxEnable()->setChecked(false);
    // Clearing the check mark in code does not run the click handler, so the boxes keep the state
    // from the click above.
    EXPECT_TRUE(Frame->cmbModel()->isEnabled());
    EXPECT_TRUE(Messages.Messages().isEmpty());
}

TEST_F(FrameTest, ChoosingAgainTheTextShownOnEntryRefreshesNothing) {
    Frame->cmbMaker()->setEditText("YAESU");
    // The box gets the focus showing YAESU: picking YAESU is no change.
    Pick(Frame->cmbMaker(), "YAESU");
    EXPECT_TRUE(Items(Frame->cmbModel()).isEmpty());
    Pick(Frame->cmbMaker(), "ICOM");
    EXPECT_EQ(Items(Frame->cmbModel()).size(), 3);
    // Back to YAESU in the same visit: still the text shown on entry, so nothing happens.
    Pick(Frame->cmbMaker(), "YAESU");
    // Three entries are ICOM's models; YAESU would give two. The comparison uses the text held
    // when the box got the focus, not the last one picked.
    EXPECT_EQ(Items(Frame->cmbModel()).size(), 3);
    // A later visit that starts from another text applies YAESU.
    Frame->edtModelName()->setFocus(Qt::TabFocusReason);
    // The text must change while the focus is elsewhere. Otherwise the next visit would start with
    // YAESU and picking it would again do nothing.
    Frame->cmbMaker()->setEditText("ICOM");
    Pick(Frame->cmbMaker(), "YAESU");
    EXPECT_EQ(Items(Frame->cmbModel()), QStringList({"FT-2000", "FT-847"}));
}

TEST_F(FrameTest, QuorvaneDisablesAddressPortAndBaudRateUntilEnableIsClicked) {
    QTest::mouseClick(Frame->cbxEnable(), Qt::LeftButton);
    Pick(Frame->cmbMaker(), "Quorvane");
    EXPECT_FALSE(Frame->cmbAddress()->isEnabled());
    EXPECT_FALSE(Frame->cmbPort()->isEnabled());
    EXPECT_FALSE(Frame->cmbBaudRate()->isEnabled());
    Pick(Frame->cmbMaker(), "YAESU");
    // Choosing another maker does not undo what Quorvane disabled; that takes a click on Enable.
    EXPECT_FALSE(Frame->cmbPort()->isEnabled());
    EXPECT_FALSE(Frame->cmbBaudRate()->isEnabled());
    QTest::mouseClick(Frame->cbxEnable(), Qt::LeftButton);
    // The box is checked at this point, so the first click clears it and the second checks it
    // again, which enables the port and the baud rate.
    QTest::mouseClick(Frame->cbxEnable(), Qt::LeftButton);
    EXPECT_TRUE(Frame->cmbPort()->isEnabled());
    EXPECT_TRUE(Frame->cmbBaudRate()->isEnabled());
}

TEST_F(FrameTest, IcomEnablesTheAddressEvenWhileDisabled) {
    // The handler runs while the box is still unchecked, which disables the boxes without toggling
    // anything.
    Frame->cbxEnableClick(Frame->cbxEnable());
    ASSERT_FALSE(Frame->cmbAddress()->isEnabled());
    Frame->cmbMaker()->setEditText("ICOM");
    Frame->cmbMakerChange(Frame->cmbMaker());
    // A maker change enables the address without looking at the check mark, unlike a click on
    // Enable. The port staying disabled shows that the other boxes are left alone.
    EXPECT_TRUE(Frame->cmbAddress()->isEnabled());
    EXPECT_FALSE(Frame->cmbPort()->isEnabled());
}

TEST_F(FrameTest, AddressListGrowsWithEveryModelChosen) {
    Pick(Frame->cmbMaker(), "ICOM");
    Frame->cmbAddress()->setEditText("7F");
    for (const char* model : {"IC-M1", "IC-M2", "IC-M3"})
        Pick(Frame->cmbModel(), model);
    // The list is appended to and not cleared between models, so 58 appears twice, once for IC-M1
    // and once for IC-M2.
    EXPECT_EQ(Items(Frame->cmbAddress()), QStringList({"58", "58", "5C"}));
    EXPECT_EQ(Frame->cmbAddress()->currentText(), "7F");
}

// The CI-V addresses the program ships: each ICOM model fills an empty address box with its
// own, and replaces the address of the model chosen before, never one the operator typed.
TEST_F(FrameTest, IcomModelsFillTheAddressBoxFromTheShippedCatalogue) {
    QFile::remove(Folder.File("Transceiver.xml"));
    // QFile::copy does not overwrite an existing file, so the test catalogue has to be removed
    // first.
    ASSERT_TRUE(QFile::copy(VELMORA_SHIPPED_CATALOGUE, Folder.File("Transceiver.xml")));
    TfrmTrcv frame;
    ShowActive(&frame);
    QTest::mouseClick(frame.cbxEnable(), Qt::LeftButton);
    Pick(frame.cmbMaker(), "ICOM");
    ASSERT_EQ(frame.cmbAddress()->currentText(), "");
    // The rows depend on their order, since all run on one frame. 7C may replace A2 only because
    // A2 was filled in by the frame and not typed.
    const struct {
        const char* Maker;
        const char* Model;
        const char* Address;
    } choices[] = {
        {"ICOM", "IC-9700", "A2"},
        {"ICOM", "IC-9100", "7C"},
        {"ICOM", "IC-910", "60"},
        {"Hamlib", "IC-9700 (Hamlib)", "A2"},
        // A radio without a CI-V address leaves the last one shown.
        {"YAESU", "FT-847", "A2"},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.Model);
        Pick(frame.cmbMaker(), c.Maker);
        Pick(frame.cmbModel(), c.Model);
        EXPECT_EQ(frame.cmbAddress()->currentText(), c.Address);
    }

    // An address box emptied, or holding blanks only, takes the model's address again.
    Pick(frame.cmbMaker(), "ICOM");
    for (const char* emptied : {"", "  "}) {
        frame.cmbAddress()->setEditText(emptied);
        Pick(frame.cmbModel(), "IC-910");
        EXPECT_EQ(frame.cmbAddress()->currentText(), "60") << '"' << emptied << '"';
        // Moving to another model makes IC-910 a real change in the next round; picking the model
        // already shown would not fill the address.
        Pick(frame.cmbModel(), "IC-9100");
    }

    // The operator's own address stays, whichever model follows.
    frame.cmbAddress()->setEditText("5E");
    for (const char* model : {"IC-9700", "IC-910"})
        Pick(frame.cmbModel(), model);
    EXPECT_EQ(frame.cmbAddress()->currentText(), "5E");
    EXPECT_TRUE(Messages.Messages().isEmpty()) << Messages.Texts().join('\n').toStdString();
}

TEST_F(FrameTest, CatalogueErrorIsReportedAndEndsTheChoice) {
    // YAESU is chosen first so that the model list holds something by which an unwanted refresh
    // would show.
    Pick(Frame->cmbMaker(), "YAESU");
    Pick(Frame->cmbMaker(), "Broken");
    // The catalogue error ends inside the handler as one recorded message and does not leave it as
    // an exception.
    ASSERT_EQ(Messages.Messages().size(), 1);
    EXPECT_TRUE(Messages.Messages()[0].Text.contains("DataBit"));
    EXPECT_EQ(Messages.Messages()[0].Icon, MsgIcon::Error);
    // The model list was not reached.
    EXPECT_EQ(Items(Frame->cmbModel()), QStringList({"FT-2000", "FT-847"}));
}

TEST_F(FrameTest, AddressCheck) {
    struct Case {
        const char* Typed;
        // Only a valid address is rewritten, in capitals: "0a" becomes "0A". A refused text stays
        // as typed, so " 1A" keeps its blank and the operator can correct it.
        const char* Shown;
        bool Valid;
    } cases[] = {
        {"0a", "0A", true},      {"FF", "FF", true},  {"00", "00", true},    {"", "", false},
        {"1", "1", false},       {"G1", "G1", false}, {"1A2", "1A2", false}, {" 1A", " 1A", false},
        {"ｆｆ", "ｆｆ", false}, // full-width letters are not hexadecimal digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Leaving the box checks it too; only the call below counts here.
        Frame->edtModelName()->setFocus();
        Messages.Clear();
        Frame->cmbAddress()->setEditText(QString::fromUtf8(c.Typed));
        Frame->cmbAddressExit(Frame->cmbAddress());
        EXPECT_EQ(Frame->cmbAddress()->currentText(), QString::fromUtf8(c.Shown));
        if (c.Valid) {
            EXPECT_TRUE(Messages.Messages().isEmpty());
        } else {
            ASSERT_EQ(Messages.Messages().size(), 1);
            EXPECT_EQ(Messages.Messages()[0].Text, AddressMessage);
            EXPECT_EQ(Messages.Messages()[0].Icon, MsgIcon::Error);
            EXPECT_EQ(Messages.Messages()[0].Button, MsgButton::Yes);
            // A refused address takes the focus back, which is why every round starts by moving it
            // to another box.
            EXPECT_EQ(QApplication::focusWidget(), Frame->cmbAddress());
        }
    }
}

TEST_F(FrameTest, AddressIsCheckedAsTypedAndWhenLeft) {
    Frame->cmbMaker()->setEditText("ICOM");
    Frame->cmbMakerChange(Frame->cmbMaker());
    TypeInto(Frame->cmbAddress(), "5");
    // The check runs while typing, so the first digit alone is already reported.
    EXPECT_EQ(Messages.Texts(), QStringList({AddressMessage}));
    TypeInto(Frame->cmbAddress(), "c");
    EXPECT_EQ(Frame->cmbAddress()->currentText(), "5C");
    // The count stays at 1: the second digit completes the address, which is put in capitals
    // without a further message.
    EXPECT_EQ(Messages.Messages().size(), 1);

    Messages.Clear();
    QTest::keyClick(Frame->cmbAddress(), Qt::Key_Backspace);
    // The backspace leaves the incomplete "5". Any report of that is dropped here, so that the
    // message expected below comes from leaving the box.
    Messages.Clear();
    QTest::keyClick(Frame->cmbAddress(), Qt::Key_Tab);
    // Exactly one message is expected, so taking the focus back must not start a second check.
    EXPECT_EQ(Messages.Texts(), QStringList({AddressMessage}));
    EXPECT_EQ(QApplication::focusWidget(), Frame->cmbAddress());
}

} // namespace
