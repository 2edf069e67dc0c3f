// TMain's window concern: building the window, creation and closing, keyboard, menu.
#include "uMain.h"
#include "ui_uMain.h"

#include "FileLocations.h"
#include "Guarded.h"
#include "HelpWindow.h"
#include "TTrackingWindow.h"
#include "UOptions.h"
#include "XMLInifile.h"
#include "uABOUT.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QValidator>
#include <QWindow>
#include <exception>

namespace {

constexpr int ClientWidth = 323;
constexpr int ClientHeight = 235;

// The window was designed with "ＭＳ Ｐゴシック" at 12 pixels. The first family here that is
// installed is used; Qt falls back to its default sans-serif face after the list.
QFont DesignFont() {
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("Meiryo UI"), QStringLiteral("Yu Gothic UI"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("VL PGothic"), QStringLiteral("Takao PGothic")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal); // stated, so that children of the bold group stay normal
    return font;
}

// Letters become upper case as they are typed or pasted. One character in, one character out,
// so the cursor stays where the operator left it (no "ß" → "SS" growth).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (QChar& c : input)
            if (!c.isSurrogate())
                c = c.toUpper();
        return Acceptable;
    }
};

// Labels size themselves to their text, as the design's labels did: a right-aligned label
// keeps its right edge and grows to the left, the others keep their left edge. So a stage
// caption longer than the design's ("Downlink" where "UpLink" stood) is shown whole, whatever
// the width of the font's letters.
void FitLabelsToText(const QWidget* parent) {
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QSize text = label->sizeHint();
        QRect place = label->geometry();
        if (label->alignment() & Qt::AlignRight)
            place.setLeft(place.right() + 1 - text.width());
        else
            place.setWidth(text.width());
        place.setHeight(text.height());
        if (place != label->geometry())
            label->setGeometry(place);
    }
}

// What the key preview does with a key; the modifier set is compared exactly.
enum class KeyCommand { None, ClearQso, WriteLog, FocusNext, NextMode, PreviousMode };

KeyCommand CommandOfKey(int key, Qt::KeyboardModifiers modifiers) {
    // Only Shift, Ctrl and Alt count: the keypad flag of the keypad's Enter, for one, does not.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // A single modifier has its own rows and nothing else: Alt+Down still opens the mode list,
    // Shift+arrows still select text, Ctrl+keys are the menu shortcuts'.
    if (held == Qt::ControlModifier)
        return KeyCommand::None;
    if (held == Qt::AltModifier)
        return key == Qt::Key_C ? KeyCommand::ClearQso : KeyCommand::None;
    if (held == Qt::ShiftModifier) {
        if (enter)
            return KeyCommand::WriteLog;
        return key == Qt::Key_Delete ? KeyCommand::ClearQso : KeyCommand::None;
    }
    // No modifier, or two or more of them.
    if (enter)
        return KeyCommand::FocusNext;
    if (key == Qt::Key_Up)
        return KeyCommand::NextMode;
    if (key == Qt::Key_Down)
        return KeyCommand::PreviousMode;
    return KeyCommand::None;
}

} // namespace

TMain::TMain(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TMain>()),
      FTrackingAge(QDateTime::currentMSecsSinceEpoch()) {
    ui->setupUi(this);
    Session = new CatSession(this);
    ConnectSession();

    // What Designer cannot say: title-bar buttons, the pixel font, ids, timers, the QSO box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const QFont font = DesignFont();
    setFont(font);
    QFont bold = font;
    bold.setBold(true);
    ui->grpSatellite->setFont(bold);
    // Only the group's caption is bold: its controls get the normal weight back.
    for (QWidget* child : ui->grpSatellite->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setFont(font);
    // The notice and status lines go below the controls, which keep their places.
    const int statusHeight = BuildNoticeLine();
    setFixedSize(ClientWidth, ClientHeight + ui->MainMenu1->sizeHint().height() + statusHeight);
    FitLabelsToText(ui->grpSatellite);
    FitLabelsToText(ui->centralwidget);

    ui->grpStage->setId(ui->btnBeacon, tsBeacon);
    ui->grpStage->setId(ui->btnUplink, tsUplink);
    ui->grpStage->setId(ui->btnDownlink, tsDownlink);
    ui->grpStage->setId(ui->btnSatellite, tsSatellite);

    // Modes are typed exactly as meant: no completion pulls in a list item.
    ui->cmbMode->setCompleter(nullptr);

    // Call signs and reports: upper case, and no input method in the way.
    ui->edtQso->setValidator(new UpperCaseValidator(ui->edtQso));
    ui->edtQso->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->edtQso->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhUppercaseOnly);

    tmrClock = Session->Clock();
    tmrActivate = Session->ActivationTimer();

    ConnectControls();
    // Key preview: the window sees every key of its controls before they do.
    qApp->installEventFilter(this);

    FormCreate();
}

TMain::~TMain() {
    qApp->removeEventFilter(this);
}

void TMain::ConnectControls() {
    connect(ui->grpStage, &QButtonGroup::idClicked, this,
            [this](int tag) { Guarded([&] { btnBeaconClick(tag); }); });
    connect(ui->btnCatOn, &QPushButton::clicked, this,
            [this] { Guarded([&] { btnCatOnClick(); }); });
    connect(ui->btnLoopTest, &QPushButton::clicked, this,
            [this] { Guarded([&] { btnLoopTestClick(); }); });
    connect(ui->btnActivate, &QPushButton::clicked, this,
            [this] { Guarded([&] { btnActivateClick(); }); });
    // Only the operator's edits and picks: setting the text or the list from code raises none.
    connect(ui->cmbMode->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { Guarded([&] { cmbModeChange(text); }); });
    connect(ui->cmbMode, qOverload<int>(&QComboBox::activated), this,
            [this] { Guarded([&] { cmbModeChange(ui->cmbMode->currentText()); }); });
    connect(ui->btnWrite, &QPushButton::clicked, this, [this] { Guarded([&] { WriteLog(); }); });
    connect(tmrClock, &QTimer::timeout, this, [this] { Guarded([&] { tmrClockTimer(); }); });
    connect(tmrActivate, &QTimer::timeout, this, [this] { Guarded([&] { tmrActivateTimer(); }); });
    connect(ui->mnuExit, &QAction::triggered, this, [this] { Guarded([&] { mnuExitClick(); }); });
    connect(ui->mnuOption, &QAction::triggered, this,
            [this] { Guarded([&] { mnuOptionClick(); }); });
    connect(ui->mnuAbout, &QAction::triggered, this, [this] { Guarded([&] { mnuAboutClick(); }); });
    connect(ui->mnuTracking, &QAction::triggered, this,
            [this] { Guarded([&] { mnuTrackingClick(); }); });
    connect(ui->mnuHelp, &QAction::triggered, this, [this] { Guarded([&] { mnuHelpClick(); }); });
}

void TMain::FormCreate() {
    Guarded([&] {
        SetRunning(false);
        bLoopTest = false;
        EditColor = ui->edtFreq1->palette().color(QPalette::Base);
        ui->edtFreq1->clear();
        ui->edtFreq2->clear();
        ui->edtAdjust->clear();
        ui->edtPlTone->clear();
        ui->edtQso->clear();
        ui->cmbMode->clear();
        ui->cmbMode->clearEditText();
        ui->btnCatOff->setVisible(false);
        ui->btnLoopTestOff->setVisible(false);
        ui->btnActivateOff->setVisible(false);
        XmlIniFile = SettingsFileName();
    });

    int left = 0;
    int top = 0;
    Guarded([&] {
        TXMLIniFile ini(XmlIniFile);
        ini.OpenNode(QStringLiteral("/Main"), true);
        left = ini.ReadInteger(QStringLiteral("Left"), 0);
        top = ini.ReadInteger(QStringLiteral("Top"), 0);
    });
    // A first start, or a position that cannot be told from "never stored": centred on the
    // primary screen. Until the window manager has framed the window its outer size is not known,
    // so it is centred again once the window is first on screen.
    bCentreWhenFramed = left == 0 && top == 0;
    if (bCentreWhenFramed)
        CentreOnPrimaryScreen();
    else
        move(left, top);

    // Each of these runs even when one before it failed, so that a broken catalogue does not
    // leave the window without its transceivers or its log.
    Guarded([&] { CreateTrackingLink(); });
    Guarded([&] { PrepareLog(); });
    Guarded([&] { CreateHub(); });
    Guarded([&] { FRadiosInSettings = RadiosInSettings(); });
    ShowStatus();
    // A Follow running in the Tracking window when Velmora closed goes on: the window opens
    // once the event loop runs, on the clock main() has set by then.
    QTimer::singleShot(0, this, [this] {
        Guarded([&] {
            if (!TrackingWindow && TTrackingWindow::FollowWasRunning(XmlIniFile))
                mnuTrackingClick();
        });
    });
}

void TMain::CentreOnPrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // The outer size: the window with the frame and title bar that the window manager adds.
    QSize outer = size();
    if (const QWindow* window = windowHandle()) {
        const QMargins frame = window->frameMargins();
        outer += QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    // move() places the outer frame's corner.
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

bool TMain::FormClose() {
    if (bClosed)
        return true;
    Guarded([&] { SetRunning(false); });
    // The log first: when it cannot be saved the window stays open with the contacts in memory
    // and nothing else has been released, so the next close tries again from here.
    if (!Guarded([&] { SaveLog(); }))
        return false;
    bClosed = true;
    // From here on the window closes whatever fails; each step is tried on its own.
    Guarded([&] { ReleaseTransceivers(); });
    Guarded([&] { ReleaseTrackingLink(); });
    Guarded([&] { SetMode(ui->cmbMode->currentText()); });
    if (TrackingWindow && TrackingWindow->isVisible())
        Guarded([&] { TrackingWindow->SavePlace(); });
    Guarded([&] {
        TXMLIniFile ini(XmlIniFile);
        ini.OpenNode(QStringLiteral("/Main"), true);
        ini.WriteInteger(QStringLiteral("Left"), x());
        ini.WriteInteger(QStringLiteral("Top"), y());
        ini.CloseNode();
        ini.UpdateFile();
    });
    return true;
}

void TMain::closeEvent(QCloseEvent* event) {
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A label whose text changed asks its parent for a new layout (when shown).
    if ((type == QEvent::LayoutRequest &&
         (watched == ui->grpSatellite || watched == ui->centralwidget)) ||
        (type == QEvent::Show && watched == this)) {
        FitLabelsToText(ui->grpSatellite);
        FitLabelsToText(ui->centralwidget);
        return false;
    }
    if (type == QEvent::Expose && bCentreWhenFramed && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        bCentreWhenFramed = false;
        CentreOnPrimaryScreen();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QMainWindow::eventFilter(watched, event);
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false; // dialogs and message boxes keep their keys
    auto* key = static_cast<QKeyEvent*>(event);

    if (type == QEvent::ShortcutOverride) {
        // A line edit claims Ctrl+X and Ctrl+V for cut and paste; here they are the menu's.
        const QKeySequence pressed(key->keyCombination());
        for (const QAction* action :
             {ui->mnuExit, ui->mnuOption, ui->mnuTracking, ui->mnuHelp, ui->mnuAbout}) {
            if (action->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
        // Keys of the preview must reach it, not an accelerator such as "&CAT On" for Alt+C.
        if (CommandOfKey(key->key(), key->modifiers()) != KeyCommand::None) {
            event->accept();
            return true;
        }
        return false;
    }
    return FormKeyDown(key);
}

bool TMain::FormKeyDown(QKeyEvent* event) {
    const KeyCommand command = CommandOfKey(event->key(), event->modifiers());
    switch (command) {
    case KeyCommand::None:
        return false;
    case KeyCommand::ClearQso:
        ui->edtQso->clear();
        break;
    case KeyCommand::WriteLog:
        Guarded([&] { WriteLog(); });
        break;
    case KeyCommand::FocusNext:
        focusNextChild();
        break;
    case KeyCommand::NextMode:
        Guarded([&] { CycleMode(true); });
        break;
    case KeyCommand::PreviousMode:
        Guarded([&] { CycleMode(false); });
        break;
    }
    event->accept();
    return true;
}

void TMain::btnBeaconClick(int tag) {
    SetStage(static_cast<TStage>(tag));
}

void TMain::cmbModeChange(const QString& text) {
    // A typed text that the list does not hold selects no item, so that the arrows start again
    // from the ends of the list; one that it holds is selected by SetMode.
    QComboBox* box = ui->cmbMode;
    if (box->currentIndex() >= 0 &&
        (text.isEmpty() || box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)) {
        const QSignalBlocker quiet(box);
        QLineEdit* edit = box->lineEdit();
        const int cursor = edit->cursorPosition();
        box->setCurrentIndex(-1); // empties the text: it is put back as typed
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
    SetMode(text);
}

void TMain::mnuExitClick() {
    close();
}

void TMain::mnuOptionClick() {
    // The ticks wait while the dialog is open and the radios stay open; CAT that was on comes
    // back on when it closes (uMainCat.cpp), and the switch shows off until then.
    const bool catWasOn = Engine().Running();
    const bool tuning = catWasOn && Session->PairOpened() && tmrClock->isActive();
    const uint64_t session = Session->Number();
    const QString satellite = FSatellite;
    FAutomaticDuringOptions.clear();
    SetRunning(false);
    bool accepted = false;
    std::exception_ptr failure;
    bOptionsPaused = catWasOn;
    ShowStatus();
    try {
        TOptions options(this);
        accepted = options.exec() == QDialog::Accepted;
    } catch (...) {
        // A dialog that could not open changes nothing: CAT comes back all the same.
        failure = std::current_exception();
    }
    bOptionsPaused = false;
    bool changed = false;
    if (accepted) {
        const QStringList held = HeldTransceiverSettings();
        ReadTransceivers();
        changed = HeldTransceiverSettings() != held;
    }
    FRadiosInSettings = RadiosInSettings();
    if (catWasOn)
        CatOnAfterOptions(tuning, session, satellite, accepted, changed);
    ShowStatus();
    FollowTrackingKey();
    ConfigureHub();
    if (failure)
        std::rethrow_exception(failure);
}

void TMain::mnuTrackingClick() {
    if (!TrackingWindow) {
        TrackingWindow =
            new TTrackingWindow(TrackingSources::OfThisProgram(), XmlIniFile, this, FTrackingClock);
        // A Follow running when Velmora closed, taken up again at start, is said here too.
        connect(TrackingWindow, &TTrackingWindow::FollowResumed, this,
                [this](const QString& notice) { SayNotice(notice, MsgIcon::Information); });
        connect(TrackingWindow, &TTrackingWindow::AutomaticSwitched, this,
                [this](const QString& satellite) {
                    FCatOnForSatellite = Engine().Running() ? satellite : QString();
                    // Option is open: CAT comes back on for it once the dialog closes.
                    if (bOptionsPaused)
                        FAutomaticDuringOptions = satellite;
                });
    }
    TrackingWindow->show();
    TrackingWindow->raise();
    TrackingWindow->activateWindow();
}

void TMain::mnuHelpClick() {
    if (!HelpWindow)
        HelpWindow = new THelpWindow(this);
    HelpWindow->show();
    HelpWindow->raise();
    HelpWindow->activateWindow();
}

void TMain::mnuAboutClick() {
    TAboutBox about(this);
    about.exec();
}
