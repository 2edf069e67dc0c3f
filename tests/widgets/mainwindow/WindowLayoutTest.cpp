// The window as the operator first sees it: every control with its name, caption, place,
// alignment and tab stop; the menu; the switch groups; the timers.
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

namespace {

// Compares a newly made main window with the design figures written here. The first test walks the
// table of controls and reads each widget through the two helpers, which hide the differences
// between labels, buttons, boxes and the rest; the later tests look at the window's areas and
// fonts, the menu, the button groups and the timers. Widgets are found by object name, so renaming
// one breaks its checks. Most tests never show the window; the two that measure its areas or wait
// for a relayout show it first.
struct ControlRow {
    const char* name;
    const char* className;
    const char* parent;
    // Null, as for the slider and the lamp, leaves the text unchecked.
    const char* text; // caption, title or text after start
    // x, y, width and height in the parent's coordinates. For labels only the top and one side
    // edge are compared, not the size.
    QRect place;
    // Qt::NoFocus keeps a control out of the tab chain. In the table only cmbMode, edtQso and
    // btnWrite take the focus.
    Qt::FocusPolicy focus;
    // False covers every horizontal alignment other than right, and also the widgets that have
    // none.
    bool rightAligned;
};

// Captions keep their ampersand, since text() returns it. The test walks this table and not the
// window, so a new control is covered only once it has a row.
const ControlRow controlRows[] = {
    {"grpSatellite",
     "QGroupBox",
     "centralwidget",
     "Satellite",
     {7, 7, 307, 186},
     Qt::NoFocus,
     false},
    {"barScale", "QSlider", "grpSatellite", nullptr, {70, 12, 113, 25}, Qt::NoFocus, false},
    {"btnCatOn", "QPushButton", "grpSatellite", "&CAT On", {217, 10, 81, 31}, Qt::NoFocus, false},
    {"btnCatOff", "QPushButton", "grpSatellite", "Cat Off", {184, 12, 27, 31}, Qt::NoFocus, false},
    // The lamp beside the switch, between the scale and the button.
    {"shpCatLamp", "CatLamp", "grpSatellite", nullptr, {201, 19, 12, 12}, Qt::NoFocus, false},
    {"lblFreq1", "QLabel", "grpSatellite", "UpLink", {31, 46, 35, 12}, Qt::NoFocus, true},
    {"edtFreq1", "QLineEdit", "grpSatellite", "", {76, 41, 105, 20}, Qt::NoFocus, true},
    {"lblFreq2", "QLabel", "grpSatellite", "Downlink", {20, 71, 46, 12}, Qt::NoFocus, true},
    {"edtFreq2", "QLineEdit", "grpSatellite", "", {75, 69, 105, 20}, Qt::NoFocus, true},
    {"lblAdjust", "QLabel", "grpSatellite", "Adjust", {33, 97, 33, 12}, Qt::NoFocus, true},
    {"edtAdjust", "QLineEdit", "grpSatellite", "", {75, 95, 105, 20}, Qt::NoFocus, true},
    {"lblMode", "QLabel", "grpSatellite", "&Mode", {39, 123, 27, 12}, Qt::NoFocus, true},
    {"cmbMode", "QComboBox", "grpSatellite", "", {75, 121, 86, 20}, Qt::WheelFocus, false},
    {"lblPlTone", "QLabel", "grpSatellite", "PL Tone", {174, 124, 42, 12}, Qt::NoFocus, false},
    {"edtPlTone", "QLineEdit", "grpSatellite", "", {228, 120, 65, 20}, Qt::NoFocus, true},
    {"btnLoopTest",
     "QPushButton",
     "grpSatellite",
     "&Loop Test",
     {217, 47, 81, 31},
     Qt::NoFocus,
     false},
    {"btnLoopTestOff",
     "QPushButton",
     "grpSatellite",
     "LoopTestOff",
     {184, 48, 25, 33},
     Qt::NoFocus,
     false},
    {"btnActivate",
     "QPushButton",
     "grpSatellite",
     "&Activate",
     {217, 83, 81, 31},
     Qt::NoFocus,
     false},
    {"btnActivateOff",
     "QPushButton",
     "grpSatellite",
     "ActivateOff",
     {184, 88, 25, 33},
     Qt::NoFocus,
     false},
    {"btnBeacon", "QPushButton", "grpSatellite", "&Beacon", {10, 146, 66, 31}, Qt::NoFocus, false},
    {"btnUplink", "QPushButton", "grpSatellite", "&Uplink", {83, 146, 66, 31}, Qt::NoFocus, false},
    {"btnDownlink",
     "QPushButton",
     "grpSatellite",
     "&Downlink",
     {156, 146, 66, 31},
     Qt::NoFocus,
     false},
    {"btnSatellite",
     "QPushButton",
     "grpSatellite",
     "&Satellite",
     {226, 147, 66, 31},
     Qt::NoFocus,
     false},
    {"lblQso", "QLabel", "centralwidget", "&QSO Data", {15, 205, 51, 12}, Qt::NoFocus, false},
    {"edtQso", "QLineEdit", "centralwidget", "", {73, 202, 159, 20}, Qt::StrongFocus, false},
    {"btnWrite",
     "QPushButton",
     "centralwidget",
     "&Write",
     {242, 197, 73, 31},
     Qt::StrongFocus,
     false},
};

// QWidget has no text of its own, so each kind is tried in turn. A widget of no listed kind gives
// a null string, so a row that expects a caption from one fails.
QString TextOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    return QString();
}

// The mask drops the vertical bits; without it a right-aligned, vertically centred label would not
// compare equal to Qt::AlignRight. Kinds not asked here count as left.
Qt::Alignment HorizontalAlignment(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->alignment() & Qt::AlignHorizontal_Mask;
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->alignment() & Qt::AlignHorizontal_Mask;
    return Qt::AlignLeft;
}

} // namespace

TEST_F(MainWindowTest, EveryControlHasItsNameCaptionPlaceAndTabStop) {
    auto window = MakeWindow();
    for (const ControlRow& row : controlRows) {
        SCOPED_TRACE(row.name);
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(row.name));
        // Ends the whole test and not just this row, because the lines below dereference w.
        ASSERT_NE(w, nullptr);
        // The meta-object names the exact class, so a subclass with its own Q_OBJECT fails here
        // even though qobject_cast would accept it.
        EXPECT_STREQ(w->metaObject()->className(), row.className);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(row.parent));
        if (row.text) {
            EXPECT_EQ(TextOf(w), QString::fromUtf8(row.text));
        }
        // A label's width follows the font, so only the edge that stays put can be compared.
        // QRect::right() is x + width - 1: lblFreq1 ends at 31 + 35 - 1 = 65 and lblFreq2 at 20 +
        // 46 - 1 = 65, which keeps the captions flush beside their boxes.
        if (qobject_cast<QLabel*>(w)) {
            // Labels fit their text from the edge their alignment holds.
            if (row.rightAligned)
                EXPECT_EQ(w->geometry().right(), row.place.right());
            else
                EXPECT_EQ(w->x(), row.place.x());
            EXPECT_EQ(w->y(), row.place.y());
            // The ampersand is not drawn, so "&Mode" is measured as "Mode". text() returns a copy,
            // so remove() leaves the label alone.
            EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(
                                      static_cast<QLabel*>(w)->text().remove(QLatin1Char('&'))));
        } else {
            EXPECT_EQ(w->geometry(), row.place);
        }
        EXPECT_EQ(w->focusPolicy(), row.focus);
        // Comparing the two truth values fails both ways: right where the row says otherwise, and
        // not right where it should be.
        EXPECT_EQ(HorizontalAlignment(w) == Qt::AlignRight, row.rightAligned);
    }
}

TEST_F(MainWindowTest, WindowHasItsCaptionClientAreaColoursAndNoMaximizeButton) {
    auto window = MakeShownWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velmora on CALSAT32"));
    // The client area below the menu bar, and below it only the notice line and the status
    // line's three lines.
    const QWidget* menu = window->menuBar();
    // The menu bar's height depends on style and font, so it is read from the window; only the 235
    // and 76 pixels below it are fixed.
    EXPECT_EQ(window->centralWidget()->geometry(), QRect(0, menu->height(), 323, 235));
    const QWidget* notices = window->statusBar();
    EXPECT_EQ(notices->geometry(), QRect(0, menu->height() + 235, 323, 76));
    EXPECT_EQ(window->size(), QSize(323, menu->height() + 235 + 76));
    // Each line has room for its text in the window's font, inside the window.
    for (const char* name :
         {"btnNotice", "lblStatusSatellite", "lblStatusTuning", "lblStatusCat"}) {
        SCOPED_TRACE(name);
        const auto* line = Control<QWidget>(*window, name);
        // Mapped to the window's coordinates, because geometry() is relative to the direct parent
        // and could not be compared with the window's rectangle.
        const QRect place(line->mapTo(window.get(), QPoint(0, 0)), line->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(place)) << place.y();
        EXPECT_GE(line->height(), line->fontMetrics().height());
        EXPECT_GE(place.top(), notices->y());
    }
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));

    // The operator-tuned box's design colour; the selection concern paints with it later.
    auto* freq1 = Control<QLineEdit>(*window, "edtFreq1");
    EXPECT_EQ(freq1->palette().color(QPalette::Base), QColor(0xB9, 0xD1, 0xEA));

    // Only the group's caption is bold, in the 12-pixel face of the window.
    auto* group = Control<QGroupBox>(*window, "grpSatellite");
    EXPECT_TRUE(group->font().bold());
    // Qt hands a parent's font down to its children, so inside the bold group these controls need
    // a plain weight set for them.
    EXPECT_FALSE(Control<QPushButton>(*window, "btnCatOn")->font().bold());
    EXPECT_FALSE(Control<QLabel>(*window, "lblFreq1")->font().bold());
    // pixelSize() is -1 for a font set in points, so this also fails if the size is given that
    // way.
    EXPECT_EQ(Control<QLabel>(*window, "lblFreq1")->font().pixelSize(), 12);
    EXPECT_EQ(Qso(*window)->font().pixelSize(), 12);
}

TEST_F(MainWindowTest, StageCaptionLongerThanTheDesignsIsShownWhole) {
    auto window = MakeShownWindow();
    auto* label = Control<QLabel>(*window, "lblFreq1");
    // Taken before the text changes: the label has to grow to the left and keep this edge, or it
    // would run into the box beside it.
    const int right = label->geometry().right();
    label->setText(QStringLiteral("Downlink"));
    // Lets posted events such as a layout request run, so that the new geometry is in place before
    // it is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(label->geometry().right(), right);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("Downlink")));
}

TEST_F(MainWindowTest, AcceleratorLabelsFocusTheirBoxes) {
    auto window = MakeWindow();
    // Qt sends a label's accelerator to its buddy, so without this link Alt+M would not reach the
    // mode box. The test checks the link and presses no key.
    EXPECT_EQ(Control<QLabel>(*window, "lblMode")->buddy(), Control<QWidget>(*window, "cmbMode"));
    EXPECT_EQ(Control<QLabel>(*window, "lblQso")->buddy(), Qso(*window));
}

TEST_F(MainWindowTest, MenuBarHasItsTopLevelCommandsWithShortcuts) {
    auto window = MakeWindow();
    const QList<QAction*> actions = window->menuBar()->actions();
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } expected[] = {{"mnuExit", "Exit", "Ctrl+X"},
                    {"mnuOption", "Option", "Ctrl+O"},
                    {"mnuTracking", "Tracking", "Ctrl+T"},
                    {"mnuHelp", "Help", "Ctrl+H"},
                    {"mnuAbout", "Version", "Ctrl+V"}};
    // Has to stop the test on a mismatch, since the loop indexes actions by the expected count.
    // Actions are compared by position, so their order in the bar counts too.
    ASSERT_EQ(actions.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(actions[i]->text(), QString::fromLatin1(expected[i].caption));
        EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QString::fromLatin1(expected[i].shortcut)));
        // No submenu: choosing the entry triggers the action itself.
        EXPECT_EQ(actions[i]->menu(), nullptr);
    }
}

TEST_F(MainWindowTest, SwitchesAreExclusivePairsWithAnInvisiblePartnerDown) {
    auto window = MakeWindow();
    const struct {
        const char* visible;
        const char* partner;
    } pairs[] = {{"btnCatOn", "btnCatOff"},
                 {"btnLoopTest", "btnLoopTestOff"},
                 {"btnActivate", "btnActivateOff"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.visible);
        auto* on = Control<QPushButton>(*window, pair.visible);
        auto* off = Control<QPushButton>(*window, pair.partner);
        ASSERT_TRUE(on->isCheckable() && off->isCheckable());
        ASSERT_NE(on->group(), nullptr);
        EXPECT_EQ(on->group(), off->group());
        EXPECT_TRUE(on->group()->exclusive());
        EXPECT_EQ(on->group()->buttons().size(), 2);
        // isHidden() tells whether the widget itself was hidden. isVisible() would be false for
        // both buttons here, as the window is never shown.
        EXPECT_TRUE(off->isHidden());
        EXPECT_FALSE(on->isHidden());
        EXPECT_FALSE(on->isChecked());

        // Putting the partner down is how the program releases the visible button.
        on->setChecked(true);
        // Calling setChecked(false) on the checked button of an exclusive group has no effect, so
        // checking the partner is what lifts it.
        off->setChecked(true);
        EXPECT_FALSE(on->isChecked());
    }
}

TEST_F(MainWindowTest, StageButtonsFormOneRadioGroupWithTheirTags) {
    auto window = MakeWindow();
    // The order matters: a button's index here is the id expected of it, from btnBeacon at 0 to
    // btnSatellite at 3.
    const char* names[] = {"btnBeacon", "btnUplink", "btnDownlink", "btnSatellite"};
    QButtonGroup* group = Control<QPushButton>(*window, names[0])->group();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->exclusive());
    EXPECT_EQ(group->buttons().size(), 4);
    for (int tag = 0; tag < 4; ++tag) {
        auto* button = Control<QPushButton>(*window, names[tag]);
        // id() gives -1 for a button outside the group, so this proves membership too. With the
        // size of 4 checked above, the group holds these buttons and no others.
        EXPECT_EQ(group->id(button), tag) << names[tag];
        EXPECT_FALSE(button->isChecked()) << "no stage is down before the first satellite";
    }
}

TEST_F(MainWindowTest, ModeBoxIsEditableAndEmptyAtStart) {
    auto window = MakeWindow();
    auto* mode = Control<QComboBox>(*window, "cmbMode");
    EXPECT_TRUE(mode->isEditable());
    EXPECT_EQ(mode->count(), 0);
    EXPECT_TRUE(mode->currentText().isEmpty());
    auto* scale = Control<QSlider>(*window, "barScale");
    EXPECT_EQ(scale->minimum(), 0);
    EXPECT_EQ(scale->maximum(), 50);
    // Over the range 0 to 50 a tick every 5 steps makes 11 marks, both ends included.
    EXPECT_EQ(scale->tickInterval(), 5);
    EXPECT_EQ(scale->orientation(), Qt::Horizontal);
}

TEST_F(MainWindowTest, TimersAreNamedChildrenAndStopped) {
    auto window = MakeWindow();
    auto* clock = window->findChild<QTimer*>(QStringLiteral("tmrClock"));
    auto* activate = window->findChild<QTimer*>(QStringLiteral("tmrActivate"));
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(activate, nullptr);
    EXPECT_EQ(clock->interval(), 500);
    // Making the window sets up the timers but must not start them.
    EXPECT_FALSE(clock->isActive());
    EXPECT_EQ(activate->interval(), 2200);
    // Single shot: it fires once, 2200 ms after a start, and has to be started again for another
    // round.
    EXPECT_TRUE(activate->isSingleShot());
    EXPECT_FALSE(activate->isActive());
}
