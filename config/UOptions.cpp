#include "UOptions.h"

#include "CollectedErrors.h"
#include "ComboBoxItems.h"
#include "Errors.h"
#include "FileLocations.h"
#include "FrequencyConverter.h"
#include "Guarded.h"
#include "Language.h"
#include "RegionalSettings.h"
#include "RegistryKey.h"
#include "SharePage.h"
#include "TrackingKey.h"
#include "TransceiverSettings.h"
#include "XMLInifile.h"
#include "uFrmTrcv.h"
#include "ui_UOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <exception>

namespace {

const QString OptionsSection = QStringLiteral("/Options");

} // namespace

TOptions::TOptions(QWidget* AOwner) : QDialog(AOwner), ui(std::make_unique<Ui::TOptions>()) {
    // Constructs both frames; each loads the catalogue and may throw.
    ui->setupUi(this);
    // A title bar without buttons, and a fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont smallFont = font();
    smallFont.setPixelSize(12);
    setFont(smallFont);
    PlaceFrames();
    FSharePage = new TSharePage(this);
    ui->PageControlOptions->addTab(FSharePage, tr("Share"));

    ui->FrmTrcv1->gbxTransceiver()->setTitle(tr("Transceiver 1"));
    ui->FrmTrcv2->gbxTransceiver()->setTitle(tr("Transceiver 2"));
    BindFrameEvents();
    PlaceButtons();

    connect(ui->btnSave, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnSaveClick(ui->btnSave); }); });
    connect(ui->btnOk, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnOkClick(ui->btnOk); }); });
    connect(ui->btnCancel, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnCancelClick(ui->btnCancel); }); });

    FormCreate(this);
}

void TOptions::PlaceFrames() {
    // Each frame keeps the height its font needs (cut short, it hides its comment lines), the
    // second below the first; the dialog grows taller than its design when they need the room.
    constexpr int Left = 8;
    constexpr int Width = 513;
    constexpr int Gap = 6;
    TfrmTrcv* one = ui->FrmTrcv1;
    TfrmTrcv* two = ui->FrmTrcv2;
    // The group box sits 2 pixels into its frame.
    auto height = [](const TfrmTrcv* frame) { return frame->gbxTransceiver()->height() + 4; };
    one->setGeometry(Left, Gap, Width, height(one));
    two->setGeometry(Left, one->geometry().bottom() + 1 + Gap, Width, height(two));
    ui->tabTansceiver->setMinimumSize(Left + Width, two->geometry().bottom() + 1 + Gap);
    const QSize needed = layout()->totalMinimumSize();
    setFixedSize(qMax(533, needed.width()), qMax(333, needed.height()));
}

void TOptions::PlaceButtons() {
    // The desktop's order for saving, accepting and cancelling; the captions stay the dialog's
    // own, translated by Velmora's catalogue, not the toolkit's standard ones.
    auto* buttons = new QDialogButtonBox(ui->Panel1);
    buttons->setObjectName(QStringLiteral("bbxOptions"));
    buttons->addButton(ui->btnSave, QDialogButtonBox::ApplyRole);
    buttons->addButton(ui->btnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(ui->btnCancel, QDialogButtonBox::RejectRole);
    for (QPushButton* button : {ui->btnSave, ui->btnOk, ui->btnCancel})
        button->setMinimumWidth(62);
    auto* row = new QHBoxLayout(ui->Panel1);
    row->setContentsMargins(8, 3, 8, 3);
    row->addWidget(buttons);
}

TOptions::~TOptions() {
    // QDialog hides the window on destruction; the focus leaving a box then can reach a
    // forwarding handler, which uses `ui`, already gone by that time.
    ui->FrmTrcv1->ClearEventBindings();
    ui->FrmTrcv2->ClearEventBindings();
}

TfrmTrcv* TOptions::FrmTrcv1() const {
    return ui->FrmTrcv1;
}
TfrmTrcv* TOptions::FrmTrcv2() const {
    return ui->FrmTrcv2;
}

void TOptions::BindFrameEvents() {
    for (TfrmTrcv* frame : {ui->FrmTrcv1, ui->FrmTrcv2}) {
        // The address is checked when the operator has finished it, not at every keystroke:
        // the first digit of two is not yet an error.
        frame->OnAddressChange = nullptr;
        frame->OnAddressExit = [frame](QObject* Sender) { frame->cmbAddressExit(Sender); };
        frame->OnAddressReturn = [frame](QObject* Sender) { frame->cmbAddressExit(Sender); };
    }
    TfrmTrcv* one = ui->FrmTrcv1;
    one->OnMakerChange = [this](QObject* Sender) { FrmTrcv1cmbTRCVMakerChange(Sender); };
    one->OnMakerEnter = [this](QObject* Sender) { FrmTrcv1cmbTRCVMakerEnter(Sender); };
    one->OnModelChange = [this](QObject* Sender) { FrmTrcv1cmbTRCVModelChange(Sender); };
    one->OnModelEnter = [this](QObject* Sender) { FrmTrcv1cmbTRCVModelEnter(Sender); };
    // Transceiver 2 takes a maker when it is picked from the list, not while it is typed.
    TfrmTrcv* two = ui->FrmTrcv2;
    two->OnMakerChange = nullptr;
    two->OnMakerClick = [this](QObject* Sender) { FrmTrcv2cmbTRCVMakerChange(Sender); };
    two->OnMakerEnter = [this](QObject* Sender) { FrmTrcv2cmbTRCVMakerEnter(Sender); };
    two->OnModelChange = [this](QObject* Sender) { FrmTrcv2cmbTRCVModelChange(Sender); };
    two->OnModelEnter = [this](QObject* Sender) { FrmTrcv2cmbTRCVModelEnter(Sender); };
}

void TOptions::FrmTrcv1cmbTRCVMakerChange(QObject* Sender) {
    ui->FrmTrcv1->cmbMakerChange(Sender);
}
void TOptions::FrmTrcv1cmbTRCVMakerEnter(QObject* Sender) {
    ui->FrmTrcv1->cmbMakerEnter(Sender);
}
void TOptions::FrmTrcv1cmbTRCVModelChange(QObject* Sender) {
    ui->FrmTrcv1->cmbModelChange(Sender);
}
void TOptions::FrmTrcv1cmbTRCVModelEnter(QObject* Sender) {
    ui->FrmTrcv1->cmbModelEnter(Sender);
}
void TOptions::FrmTrcv2cmbTRCVMakerChange(QObject* Sender) {
    ui->FrmTrcv2->cmbMakerChange(Sender);
}
void TOptions::FrmTrcv2cmbTRCVMakerEnter(QObject* Sender) {
    ui->FrmTrcv2->cmbMakerEnter(Sender);
}
void TOptions::FrmTrcv2cmbTRCVModelChange(QObject* Sender) {
    ui->FrmTrcv2->cmbModelChange(Sender);
}
void TOptions::FrmTrcv2cmbTRCVModelEnter(QObject* Sender) {
    ui->FrmTrcv2->cmbModelEnter(Sender);
}

void TOptions::FormCreate(QObject*) {
    XmlIniFileName = SettingsFileName();
    // Each step reads its own section: a value that cannot be read in one of them does not keep
    // the others from loading (a frame left empty would be stored empty on closing).
    CollectedErrors errors;
    int top = -1;
    int left = -1;
    errors.Run([&] { LoadOptionsPosition(top, left); });
    // Centred when the stored place is unknown or cannot be read. Checked again by the outer size
    // once the window manager has framed the dialog.
    FStoredTop = top;
    FStoredLeft = left;
    bPlaceWhenFramed = true;
    PlaceInWorkArea(top, left);
    LoadTransceiverFrames(errors);
    errors.Run([this] { LoadLookAhead(); });
    errors.Run([this] { LoadLanguage(); });
    errors.Run([this] { LoadTrackingKey(); });
    errors.Run([this] { FSharePage->Load(XmlIniFileName); });
    errors.Report();
}

void TOptions::LoadOptionsPosition(int& Top, int& Left) {
    TXMLIniFile store(XmlIniFileName);
    store.OpenNode(OptionsSection, true);
    Top = store.ReadInteger(QStringLiteral("Top"), -1);
    Left = store.ReadInteger(QStringLiteral("Left"), -1);
}

void TOptions::PlaceInWorkArea(int Top, int Left) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    // The outer size: the dialog with the frame and title bar that the window manager adds,
    // known once it has been shown.
    QSize size = this->size();
    if (const QWindow* window = windowHandle()) {
        const QMargins frame = window->frameMargins();
        size += QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    }
    const bool fits = Top >= 0 && Top + size.height() <= work.height() && Left >= 0 &&
                      Left + size.width() <= work.width();
    if (!fits) {
        // Only the work area's size enters, not its origin.
        Top = (work.height() - size.height()) / 2;
        Left = (work.width() - size.width()) / 2;
    }
    // move() places the outer frame's corner.
    move(Left, Top);
}

void TOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The button box, shown just before, makes OK the default button; Return in a box (the
    // address's check) must not close the dialog.
    ui->btnOk->setDefault(false);
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
}

bool TOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && bPlaceWhenFramed && watched == windowHandle() &&
        windowHandle()->isExposed()) {
        bPlaceWhenFramed = false;
        PlaceInWorkArea(FStoredTop, FStoredLeft);
    }
    return QDialog::eventFilter(watched, event);
}

void TOptions::SaveOptionsPosition() {
    TXMLIniFile store(XmlIniFileName);
    store.OpenNode(OptionsSection, true);
    store.WriteInteger(QStringLiteral("Top"), y());
    store.WriteInteger(QStringLiteral("Left"), x());
    store.WriteInteger(QStringLiteral("Page"), ui->PageControlOptions->currentIndex());
    store.CloseNode();
    store.UpdateFile();
}

int TOptions::NumberOf(const TfrmTrcv* Frame) {
    return Frame->objectName().right(1).toInt();
}

void TOptions::LoadTransceiverFrames(CollectedErrors& errors) {
    for (TfrmTrcv* frame : {ui->FrmTrcv1, ui->FrmTrcv2})
        errors.Run([&] { LoadTransceiverFrame(frame, errors); });
}

void TOptions::LoadTransceiverFrame(TfrmTrcv* Frame, CollectedErrors& errors) {
    TransceiverSettings settings;
    // An unreadable value keeps its default (an unreadable "Enable" leaves the transceiver
    // disabled) and is reported; the other settings still load, so that closing does not
    // store them empty.
    std::exception_ptr unreadable;
    settings.Load(XmlIniFileName, NumberOf(Frame), &unreadable);
    if (unreadable)
        errors.Run([&] { std::rethrow_exception(unreadable); });
    Frame->cbxEnable()->setChecked(settings.Enable);
    // Texts set here raise no change events.
    SetComboText(Frame->cmbMaker(), settings.Maker);
    SetComboText(Frame->cmbModel(), settings.Model);
    SetComboText(Frame->cmbAddress(), settings.Address);
    SetComboText(Frame->cmbPort(), settings.Port);
    SetComboText(Frame->cmbBaudRate(), settings.BaudRate);
    Frame->edtModelName()->setText(settings.ModelName);
    Frame->edtRxConverter()->setText(settings.RxConverter);
    Frame->cmbRxConverterSide()->setCurrentIndex(settings.RxConverterSide == 1 ? 1 : 0);
    Frame->edtTxConverter()->setText(settings.TxConverter);
    Frame->cmbTxConverterSide()->setCurrentIndex(settings.TxConverterSide == 1 ? 1 : 0);
    // The parameter values are not taken from the file: they are worked out afresh from the
    // catalogue. The remembered focus texts are still empty, so a known maker and model apply
    // in full.
    Frame->cbxEnableClick(Frame->cbxEnable());
    Frame->cmbMakerChange(Frame->cmbMaker());
    Frame->cmbModelChange(Frame->cmbModel());
}

void TOptions::LoadLookAhead() {
    TuningOptions options;
    options.Load(XmlIniFileName);
    FTuningStored = options;
    ui->cbxLookAhead->setChecked(options.LookAhead);
}

void TOptions::SaveLookAhead() {
    TuningOptions options = FTuningStored;
    options.LookAhead = ui->cbxLookAhead->isChecked();
    options.Save(XmlIniFileName, &FTuningStored);
    FTuningStored = options;
}

void TOptions::LoadLanguage() {
    // The list holds the choices in the order of Language: System, English, 日本語.
    FLanguageStored = ReadLanguage(XmlIniFileName);
    ui->cmbLanguage->setCurrentIndex(static_cast<int>(FLanguageStored));
}

void TOptions::SaveLanguage() {
    // Stored once the operator has chosen: until then the system's language holds without a key.
    const auto shown = static_cast<Language>(ui->cmbLanguage->currentIndex());
    if (shown == FLanguageStored)
        return;
    WriteLanguage(XmlIniFileName, shown);
    FLanguageStored = shown;
}

void TOptions::LoadTrackingKey() {
    ui->lblRegKeyNote->setText(
        tr("CALSAT32 and velmora-tracker (set, pass, track, wine) publish the "
           "satellite and its range rate under %1 unless told another key; on this "
           "system the registry is the file %2.")
            .arg(DefaultTrackingKey(), QDir::toNativeSeparators(RegistryFileName())));
    FTrackingKeyStored = ReadTrackingKey(XmlIniFileName);
    ui->edtRegKey->setText(FTrackingKeyStored);
}

void TOptions::SaveTrackingKey() {
    // Blanks around a pasted key are no part of it. Stored once the operator has changed it:
    // until then a settings file without the key keeps following the default.
    const QString key = ui->edtRegKey->text().trimmed();
    if (key == FTrackingKeyStored)
        return;
    WriteTrackingKey(XmlIniFileName, key);
    FTrackingKeyStored = key;
    ui->edtRegKey->setText(key);
}

void TOptions::SaveTransceiverFrames(CollectedErrors& errors) {
    for (TfrmTrcv* frame : {ui->FrmTrcv1, ui->FrmTrcv2})
        errors.Run([&] { SaveTransceiverFrame(frame); });
}

void TOptions::SaveTransceiverFrame(TfrmTrcv* Frame) {
    TransceiverSettings settings;
    settings.Enable = Frame->cbxEnable()->isChecked();
    settings.Maker = Frame->cmbMaker()->currentText();
    settings.Model = Frame->cmbModel()->currentText();
    settings.Address = Frame->cmbAddress()->currentText();
    settings.Port = Frame->cmbPort()->currentText();
    settings.BaudRate = Frame->cmbBaudRate()->currentText();
    settings.ModelName = Frame->edtModelName()->text();
    settings.Command = Frame->lblCommand()->text();
    settings.DataSize = Frame->lblDataBit()->text();
    settings.Parity = Frame->lblParity()->text();
    settings.StopBit = Frame->lblStopBit()->text();
    settings.FlowControl = Frame->lblFlowControl()->text();
    settings.Delimiter = Frame->lblDelimiter()->text();
    // An LO that is not megahertz keeps the converter stored before, and is said once the rest
    // is stored.
    std::exception_ptr badConverter;
    const auto converter = [&](const QLineEdit* edit, const QComboBox* side, QString& lo,
                               int32_t& storedSide, const QString& stored, int32_t storedOn) {
        const std::optional<int64_t> hz = FrequencyConverter::ParseMegahertz(
            edit->text(), RegionalSettings::Current().DecimalSeparator);
        if (hz) {
            lo = FrequencyConverter::MegahertzText(*hz);
            storedSide = side->currentIndex() == 1 ? 1 : 0;
            return;
        }
        lo = stored;
        storedSide = storedOn;
        if (!badConverter)
            badConverter = std::make_exception_ptr(ConvertError(
                QStringLiteral("%1: the converter's LO \"%2\" is not a frequency in MHz with up "
                               "to five decimals from 0 to 40000, such as 9750 or 2256; that "
                               "converter is kept as it was.")
                    .arg(Frame->gbxTransceiver()->title(), edit->text().trimmed())));
    };
    TransceiverSettings before;
    std::exception_ptr unreadable;
    before.Load(XmlIniFileName, NumberOf(Frame), &unreadable);
    converter(Frame->edtRxConverter(), Frame->cmbRxConverterSide(), settings.RxConverter,
              settings.RxConverterSide, before.RxConverter, before.RxConverterSide);
    converter(Frame->edtTxConverter(), Frame->cmbTxConverterSide(), settings.TxConverter,
              settings.TxConverterSide, before.TxConverter, before.TxConverterSide);
    settings.Save(XmlIniFileName, NumberOf(Frame));
    if (badConverter)
        std::rethrow_exception(badConverter);
}

void TOptions::btnSaveClick(QObject*) {
    CollectedErrors errors;
    SaveTransceiverFrames(errors);
    errors.Run([this] { SaveLookAhead(); });
    errors.Run([this] { SaveTrackingKey(); });
    errors.Run([this] { SaveLanguage(); });
    errors.Run([this] { FSharePage->Save(XmlIniFileName); });
    errors.Report();
}

void TOptions::btnOkClick(QObject*) {
    CollectedErrors errors;
    SaveTransceiverFrames(errors);
    errors.Run([this] { SaveLookAhead(); });
    errors.Run([this] { SaveTrackingKey(); });
    errors.Run([this] { SaveLanguage(); });
    errors.Run([this] { FSharePage->Save(XmlIniFileName); });
    // A failed save keeps the dialog open, with the operator's entries, after the report.
    if (!errors.Empty()) {
        errors.Report();
        return;
    }
    accept();
}

void TOptions::btnCancelClick(QObject*) {
    reject();
}

void TOptions::FormClose(QObject*) {
    // Stored on every close, 取消し included; each part on its own, so that one failing does not
    // lose the others. The dialog closes in any case: an operator must never be held in it by a
    // settings file that cannot be written.
    CollectedErrors errors;
    errors.Run([this] { SaveOptionsPosition(); });
    SaveTransceiverFrames(errors);
    errors.Run([this] { SaveLookAhead(); });
    errors.Report();
}

void TOptions::done(int r) {
    Guarded([this] { FormClose(this); });
    QDialog::done(r);
}

void TOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
