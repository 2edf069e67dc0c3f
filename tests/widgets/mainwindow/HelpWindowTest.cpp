// Menu Help opens the shipped manual in a window of its own.
#include "HelpWindow.h"
#include "MainWindowFixture.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// Opens the help window by Ctrl+H and by the mnuHelp action, then compares its document with lists
// written here: the level 2 headings, the key names and the Alt accelerators. One helper walks the
// document's text blocks; the other looks for the help window among the main window's descendants,
// so both tests rely on it being parented there. A heading or key reworded in the manual has to be
// reworded here too.
QStringList HeadingsOf(const QTextDocument& document, int level) {
    QStringList headings;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == level)
            headings << block.text();
    return headings;
}

// Null means none or more than one, so a second help window made on reopening would fail the
// pointer comparison at the end of the first test.
THelpWindow* OpenHelpWindow(const TMain& window) {
    const QList<THelpWindow*> found = window.findChildren<THelpWindow*>();
    return found.size() == 1 ? found.first() : nullptr;
}

} // namespace

TEST_F(MainWindowTest, CtrlHOpensTheManualWithItsHeadingsAlsoFromTheContactBox) {
    auto window = MakeShownWindow();
    // The box holds the focus and receives the key itself, so the shortcut has to win over the
    // line edit's own key handling.
    Qso(*window)->setFocus();
    QTest::keyClick(Qso(*window), Qt::Key_H, Qt::ControlModifier);

    THelpWindow* help = OpenHelpWindow(*window);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow()) << "beside the main window, not inside it";
    EXPECT_EQ(help->source(), THelpWindow::ManualUrl());
    EXPECT_TRUE(Qso(*window)->text().isEmpty()) << "Ctrl+H is the menu's, not the box's";
    EXPECT_EQ(HeadingsOf(*help->document(), 2),
              (QStringList{"The four stages", "The scale", "Adjust and the Loop test", "Activate",
                           "CAT On", "The Tracking window", "Radios", "The contact log", "Keys",
                           "From the terminal"}));
    // Every key of the window is in the table.
    const QString text = help->document()->toPlainText();
    for (const char* key : {"Ctrl+X", "Ctrl+O", "Ctrl+T", "Ctrl+H", "Ctrl+V", "Shift+Enter",
                            "Alt+C", "Shift+Delete", "Up arrow", "Alt+L", "Alt+A", "Alt+Q"})
        EXPECT_TRUE(text.contains(QLatin1String(key))) << key;

    // Closed and asked for again: the same window comes back, still on the manual.
    help->close();
    window->findChild<QAction*>(QStringLiteral("mnuHelp"))->trigger();
    EXPECT_EQ(OpenHelpWindow(*window), help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(MessagesWith(MsgIcon::Error).isEmpty());
}

// The manual's Alt keys are the window's own accelerators, so the two cannot drift apart.
TEST_F(MainWindowTest, TheManualsAltKeysAreTheControlsAccelerators) {
    auto window = MakeShownWindow();
    window->findChild<QAction*>(QStringLiteral("mnuHelp"))->trigger();
    THelpWindow* help = OpenHelpWindow(*window);
    ASSERT_NE(help, nullptr);
    const QString manual = help->document()->toPlainText();
    const struct {
        const char* Key;
        const char* Control;
    } accelerators[] = {
        {"Alt+B", "btnBeacon"},    {"Alt+U", "btnUplink"},   {"Alt+D", "btnDownlink"},
        {"Alt+S", "btnSatellite"}, {"Alt+L", "btnLoopTest"}, {"Alt+A", "btnActivate"},
        {"Alt+M", "lblMode"},      {"Alt+Q", "lblQso"},      {"Alt+W", "btnWrite"}};
    for (const auto& a : accelerators) {
        SCOPED_TRACE(a.Key);
        EXPECT_TRUE(manual.contains(QLatin1String(a.Key)));
        auto* control = Control<QWidget>(*window, a.Control);
        ASSERT_NE(control, nullptr);
        // Read as a Qt property because the table mixes buttons and labels, which share no base
        // class with a text() method.
        const QString caption = control->property("text").toString();
        // mnemonic() takes the letter after the ampersand: "&Beacon" gives Alt+B.
        EXPECT_EQ(QKeySequence::mnemonic(caption), QKeySequence(QString::fromLatin1(a.Key)));
    }
}
