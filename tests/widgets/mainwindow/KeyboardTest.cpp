// The window's key preview and menu shortcuts, typed as the operator types them.
#include "MainWindowFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

// Types keys into a shown main window and checks which ones the window takes for itself and which
// stay with the focused control. Each test gets a window from the fixture, sets text and focus,
// sends the key through QTest, then reads back text, focus, log lines or visibility. The table
// test builds a new window for each row, but the fixture's folder, and with it the day's log,
// lasts for the whole table. The other tests cover keys with two claimants (Alt+C, Ctrl+X,
// Ctrl+V), upper-case typing and the Exit action.
TEST_F(MainWindowTest, KeyPreviewTable) {
    const struct {
        const char* what;
        const char* focus; // control that has the focus when the key comes
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* qsoAfter;   // text of the contact box afterwards
        const char* focusAfter; // control with the focus afterwards
        qsizetype linesWritten;
    } cases[] = {
        {"Alt+C empties the contact box", "edtQso", Qt::Key_C, Qt::AltModifier, "", "edtQso", 0},
        {"Alt+C from the mode box too", "cmbMode", Qt::Key_C, Qt::AltModifier, "", "cmbMode", 0},
        {"Shift+Delete empties it", "edtQso", Qt::Key_Delete, Qt::ShiftModifier, "", "edtQso", 0},
        {"Shift+Enter writes the contact", "edtQso", Qt::Key_Return, Qt::ShiftModifier, "",
         "edtQso", 1},
        {"Shift+keypad Enter writes it too", "edtQso", Qt::Key_Enter,
         Qt::ShiftModifier | Qt::KeypadModifier, "", "edtQso", 1},
        {"Enter moves on in tab order", "edtQso", Qt::Key_Return, Qt::NoModifier, "JA1ABC 59",
         "btnWrite", 0},
        {"keypad Enter moves on", "cmbMode", Qt::Key_Enter, Qt::KeypadModifier, "JA1ABC 59",
         "edtQso", 0},
        {"Alt+Enter is left alone", "cmbMode", Qt::Key_Return, Qt::AltModifier, "JA1ABC 59",
         "cmbMode", 0},
        {"Ctrl+Alt+Enter moves on", "cmbMode", Qt::Key_Return,
         Qt::ControlModifier | Qt::AltModifier, "JA1ABC 59", "edtQso", 0},
        {"Ctrl+Shift+Enter moves on", "edtQso", Qt::Key_Return,
         Qt::ControlModifier | Qt::ShiftModifier, "JA1ABC 59", "btnWrite", 0},
        {"Ctrl+Enter is left alone", "edtQso", Qt::Key_Return, Qt::ControlModifier, "JA1ABC 59",
         "edtQso", 0},
        {"Ctrl+Delete is left alone (deletes a word)", "edtQso", Qt::Key_Delete,
         Qt::ControlModifier, "JA1ABC 59", "edtQso", 0},
        {"Ctrl+C is the box's own copy", "edtQso", Qt::Key_C, Qt::ControlModifier, "JA1ABC 59",
         "edtQso", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window dies at the end of each pass, so text and focus from one row cannot leak into
        // the next.
        auto window = MakeShownWindow();
        // Contacts of the cases before are already in the day's file.
        const qsizetype linesBefore = window->LogLines().size();
        QLineEdit* qso = Qso(*window);
        qso->setText(QStringLiteral("JA1ABC 59"));
        qso->setCursorPosition(qso->text().size()); // Ctrl+Delete at the end deletes nothing
        // Looked up as a plain QWidget because a row may name either a line edit or a combo box.
        auto* focus = Control<QWidget>(*window, c.focus);
        focus->setFocus();
        // Without this focus the key would go to another control and the checks below would mean
        // nothing, so a failure ends the whole table.
        ASSERT_EQ(QApplication::focusWidget(), focus);

        // The key goes to the focused control, not to the contact box. In the second row that is
        // the mode box, yet the contact box must still end up empty.
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);

        EXPECT_EQ(qso->text(), QString::fromLatin1(c.qsoAfter));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The mode box's focus lives in its line edit.
        if (qobject_cast<QComboBox*>(focused->parentWidget()))
            focused = focused->parentWidget();
        EXPECT_EQ(focused->objectName(), QString::fromLatin1(c.focusAfter));
        // Only the growth counts: the first Shift+Enter row leaves a line behind, so the keypad
        // row starts with that line included and still expects 1.
        EXPECT_EQ(window->LogLines().size() - linesBefore, c.linesWritten);
        if (c.linesWritten) {
            // The blanks on both sides require the contact to stand apart from its neighbours in
            // the line, not merely to occur in it.
            EXPECT_TRUE(window->LogLines().last().contains(QStringLiteral(" JA1ABC 59 ")));
        }
    }
}

// The button's caption is "&CAT On", so Alt+C is also its accelerator. Emptying the contact box
// has to win, and the button must not be clicked as well.
TEST_F(MainWindowTest, AltCDoesNotReachTheCatOnAccelerator) {
    auto window = MakeShownWindow();
    auto* catOn = Control<QPushButton>(*window, "btnCatOn");
    QSignalSpy clicks(catOn, &QPushButton::clicked);
    Qso(*window)->setText(QStringLiteral("JA1ABC"));
    Qso(*window)->setFocus();

    QTest::keyClick(Qso(*window), Qt::Key_C, Qt::AltModifier);
    QTest::qWait(300); // an accelerator clicks its button after a short animation

    EXPECT_TRUE(Qso(*window)->text().isEmpty());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(catOn->isChecked());

    // The other accelerators still reach their buttons.
    QSignalSpy writes(Control<QPushButton>(*window, "btnWrite"), &QPushButton::clicked);
    // Alt+W proves that accelerators work in this window at all; otherwise the zero clicks above
    // could simply mean that none do.
    QTest::keyClick(Qso(*window), Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(writes.wait(1000));
}

// Ctrl+X is the line edit's own cut key and also the shortcut of the Exit entry.
TEST_F(MainWindowTest, CtrlXInTheContactBoxClosesTheWindowInsteadOfCutting) {
    auto window = MakeShownWindow();
    QLineEdit* qso = Qso(*window);
    qso->setText(QStringLiteral("JA1ABC"));
    qso->setFocus();
    // With nothing selected a cut would change nothing, and the text check below could not tell
    // the two outcomes apart.
    qso->selectAll();

    QTest::keyClick(qso, Qt::Key_X, Qt::ControlModifier);

    EXPECT_FALSE(window->isVisible());
    // Closing hides the window but the unique_ptr still owns it, so the box can be read here.
    EXPECT_EQ(qso->text(), QStringLiteral("JA1ABC"));
    // A first start leaves no "Main" in the settings file, so finding it shows that the closing
    // steps ran.
    EXPECT_TRUE(Folder.Read(QStringLiteral("velmora.xml")).contains("<Main>"));
}

TEST_F(MainWindowTest, CtrlVInTheContactBoxOpensTheVersionBoxInsteadOfPasting) {
    auto window = MakeShownWindow();
    // Gives a paste something to insert; with an empty clipboard the box would stay empty either
    // way.
    QGuiApplication::clipboard()->setText(QStringLiteral("PASTED"));
    QLineEdit* qso = Qso(*window);
    qso->setFocus();

    // The version box is modal and holds up the key click until it closes, so the helper's timer
    // has to reject it from inside.
    const QString opened =
        ModalDialogOpenedBy([&] { QTest::keyClick(qso, Qt::Key_V, Qt::ControlModifier); });

    EXPECT_EQ(opened, QStringLiteral("TAboutBox"));
    EXPECT_TRUE(qso->text().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, ContactBoxTypesUpperCaseWhereverTheCursorIs) {
    auto window = MakeShownWindow();
    QLineEdit* qso = Qso(*window);
    qso->setFocus();
    QTest::keyClicks(qso, QStringLiteral("ja1abc 5nn"));
    EXPECT_EQ(qso->text(), QStringLiteral("JA1ABC 5NN"));

    // Puts the cursor between "JA" and "1". The typed x must leave it at 3; replacing the whole
    // text with setText would send it to the end, at 11.
    qso->setCursorPosition(2);
    QTest::keyClicks(qso, QStringLiteral("x"));
    EXPECT_EQ(qso->text(), QStringLiteral("JAX1ABC 5NN"));
    EXPECT_EQ(qso->cursorPosition(), 3);

    // Pasted text is converted too; letters without case pass unchanged.
    qso->clear();
    // QString::toUpper would turn "ß" into "SS", so the expected text also rules out a conversion
    // that changes the length.
    qso->insert(QStringLiteral("jr1xyz テスト ß"));
    EXPECT_EQ(qso->text(), QStringLiteral("JR1XYZ テスト ß"));

    // No input method composes into the box.
    EXPECT_FALSE(qso->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(MainWindowTest, ExitMenuClosesTheWindow) {
    auto window = MakeShownWindow();
    // Triggers the action directly, so this covers the command without its shortcut.
    Control<QAction>(*window, "mnuExit")->trigger();
    EXPECT_FALSE(window->isVisible());
}
