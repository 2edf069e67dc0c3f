#include "uFrmTrcv.h"

#include "ComboBoxItems.h"
#include "ComboBoxWatcher.h"
#include "CommaText.h"
#include "FileLocations.h"
#include "Guarded.h"
#include "MessageService.h"
#include "SerialPortNames.h"
#include "ValueSyntax.h"
#include "ui_uFrmTrcv.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <algorithm>

namespace {

// Makers whose names change which boxes apply: an ICOM radio is reached by its CI-V address; a
// Quorvane unit is set up without address, port or baud rate.
const QString MakerIcom = QStringLiteral("ICOM");
const QString MakerQuorvane = QStringLiteral("Quorvane");

bool IsHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A CAT bus address: exactly two upper-case hexadecimal digits.
bool IsAddress(const QString& text) {
    return text.size() == 2 && IsHexDigit(text.at(0)) && IsHexDigit(text.at(1));
}

void Fire(const TfrmTrcv::TNotifyEvent& event, QObject* sender) {
    if (event) {
        const TfrmTrcv::TNotifyEvent handler = event; // the handler may rebind the event
        handler(sender);
    }
}

} // namespace

TfrmTrcv::TfrmTrcv(QWidget* AOwner) : QWidget(AOwner), ui(std::make_unique<Ui::TfrmTrcv>()) {
    ui->setupUi(this);
    // The controls are laid out for a 12-pixel user-interface font.
    QFont smallFont = font();
    smallFont.setPixelSize(12);
    setFont(smallFont);
    WatchOperatorActions();

    LayOutForFont();
    ui->gbxTransceiver->move(2, 2);
    resize(ui->gbxTransceiver->width() + 4, ui->gbxTransceiver->height() + 4);

    XmlTrcvName = CatalogueFileName(QStringLiteral("Transceiver.xml"));

    ui->edtModelName->clear();
    for (QLabel* value : {ui->lblDataBit, ui->lblCommand, ui->lblFlowControl, ui->lblParity,
                          ui->lblStopBit, ui->lblDelimiter})
        value->hide();
    // A read-only comment area on the dialog face, like a label.
    QPalette face = ui->memComment->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    ui->memComment->setPalette(face);

    ListMakers();
    ListSerialPorts();
    BindOwnHandlers();
}

TfrmTrcv::~TfrmTrcv() {
    // A box losing the focus while the window is torn down must not reach the handlers, which
    // use `ui`.
    delete FMakerWatcher;
    delete FModelWatcher;
    delete FAddressWatcher;
}

void TfrmTrcv::LayOutForFont() {
    // The design's places suit a 12-pixel font with 12-pixel lines. Fonts with taller lines or
    // wider letters push the rows down and the boxes right, so that no caption runs under a box
    // and no box cuts its text; the group box grows to hold them.
    QGroupBox* group = ui->gbxTransceiver;
    const QFontMetrics metrics(font());
    auto fitted = [](QWidget* control, int minimumHeight) {
        return qMax(minimumHeight, control->sizeHint().height());
    };
    auto place = [](QWidget* control, int left, int top, int width, int height) {
        control->setGeometry(left, top, width, height);
    };
    constexpr int Gap = 4;

    // Row 1: Enable, then the display name's caption and box.
    const int row1 = qMax(12, group->contentsRect().top());
    const int row1Height =
        std::max({fitted(ui->edtModelName, 20), fitted(ui->cbxEnable, 17), metrics.height()});
    QCheckBox* enable = ui->cbxEnable;
    place(enable, enable->x(), row1 + (row1Height - fitted(enable, 17)) / 2,
          enable->sizeHint().width(), fitted(enable, 17));
    QLabel* nameCaption = ui->lblModeName;
    const int captionLeft = qMax(nameCaption->x(), enable->x() + enable->sizeHint().width() + Gap);
    const QSize captionSize = nameCaption->sizeHint();
    place(nameCaption, captionLeft, row1 + (row1Height - captionSize.height()) / 2,
          qMax(nameCaption->width(), captionSize.width()), captionSize.height());
    QLineEdit* name = ui->edtModelName;
    place(name, qMax(name->x(), captionLeft + captionSize.width() + Gap), row1, name->width(),
          row1Height);

    // Rows 2 and 3: a caption above each drop-down box.
    const struct {
        QLabel* caption;
        QComboBox* box;
    } columns[] = {{ui->lblMaker, ui->cmbMaker},
                   {ui->lblModel, ui->cmbModel},
                   {ui->lblAddress, ui->cmbAddress},
                   {ui->lblPort, ui->cmbPort},
                   {ui->lblBaudRate, ui->cmbBaudRate}};
    const int row2 = row1 + row1Height + 3;
    int captionHeight = 0;
    int boxHeight = 20;
    for (const auto& column : columns) {
        captionHeight = qMax(captionHeight, column.caption->sizeHint().height());
        boxHeight = qMax(boxHeight, column.box->sizeHint().height());
    }
    const int row3 = row2 + captionHeight + 1;
    for (const auto& column : columns) {
        place(column.caption, column.caption->x(), row2,
              qMax(column.caption->width(), column.caption->sizeHint().width()), captionHeight);
        place(column.box, column.box->x(), row3, column.box->width(), boxHeight);
    }

    // Rows 4 and 5: the converters, a caption above each box, their columns under the maker's,
    // the model's, the address's and the port's.
    const struct {
        QLabel* caption;
        QWidget* box;
    } converters[] = {{ui->lblRxConverter, ui->edtRxConverter},
                      {ui->lblRxConverterSide, ui->cmbRxConverterSide},
                      {ui->lblTxConverter, ui->edtTxConverter},
                      {ui->lblTxConverterSide, ui->cmbTxConverterSide}};
    const int row4 = row3 + boxHeight + 4;
    int converterCaptionHeight = 0;
    int converterBoxHeight = 20;
    for (const auto& column : converters) {
        converterCaptionHeight = qMax(converterCaptionHeight, column.caption->sizeHint().height());
        converterBoxHeight = qMax(converterBoxHeight, column.box->sizeHint().height());
    }
    const int row5 = row4 + converterCaptionHeight + 1;
    int converterLeft = 0;
    for (const auto& column : converters) {
        const int left = qMax(column.caption->x(), converterLeft);
        // A drop-down box as wide as its longest item, a caption as its text; the LO boxes as
        // designed.
        const int boxWidth = qobject_cast<QComboBox*>(column.box)
                                 ? qMax(column.box->width(), column.box->sizeHint().width())
                                 : column.box->width();
        const int width = qMax(boxWidth, column.caption->sizeHint().width());
        place(column.caption, left, row4, width, converterCaptionHeight);
        place(column.box, left, row5, width, converterBoxHeight);
        converterLeft = left + width + Gap + 5;
    }

    // The comment area: the maker's comment, the model's and the line of values, wrapped where
    // they are wider than the area (the line of values is, in most fonts). Five lines hold
    // them for the shipped catalogue; a longer comment scrolls.
    QPlainTextEdit* comment = ui->memComment;
    comment->document()->setDocumentMargin(0);
    const int commentTop = row5 + converterBoxHeight + 6;
    const int commentLeft = comment->x();
    const int commentRight = group->width() - 1 - commentLeft;
    constexpr int CommentLines = 5;
    const int commentHeight = CommentLines * metrics.lineSpacing() + 2 * comment->frameWidth() + 2;
    place(comment, commentLeft, commentTop, commentRight + 1 - commentLeft, commentHeight);

    const int bottom = commentTop + commentHeight + group->contentsMargins().bottom() + 2;
    group->resize(group->width(), qMax(group->height(), bottom));
}

QGroupBox* TfrmTrcv::gbxTransceiver() const {
    return ui->gbxTransceiver;
}
QCheckBox* TfrmTrcv::cbxEnable() const {
    return ui->cbxEnable;
}
QLineEdit* TfrmTrcv::edtModelName() const {
    return ui->edtModelName;
}
QComboBox* TfrmTrcv::cmbMaker() const {
    return ui->cmbMaker;
}
QComboBox* TfrmTrcv::cmbModel() const {
    return ui->cmbModel;
}
QComboBox* TfrmTrcv::cmbAddress() const {
    return ui->cmbAddress;
}
QComboBox* TfrmTrcv::cmbPort() const {
    return ui->cmbPort;
}
QComboBox* TfrmTrcv::cmbBaudRate() const {
    return ui->cmbBaudRate;
}
QLineEdit* TfrmTrcv::edtRxConverter() const {
    return ui->edtRxConverter;
}
QComboBox* TfrmTrcv::cmbRxConverterSide() const {
    return ui->cmbRxConverterSide;
}
QLineEdit* TfrmTrcv::edtTxConverter() const {
    return ui->edtTxConverter;
}
QComboBox* TfrmTrcv::cmbTxConverterSide() const {
    return ui->cmbTxConverterSide;
}
QPlainTextEdit* TfrmTrcv::memComment() const {
    return ui->memComment;
}
QLabel* TfrmTrcv::lblDataBit() const {
    return ui->lblDataBit;
}
QLabel* TfrmTrcv::lblParity() const {
    return ui->lblParity;
}
QLabel* TfrmTrcv::lblStopBit() const {
    return ui->lblStopBit;
}
QLabel* TfrmTrcv::lblFlowControl() const {
    return ui->lblFlowControl;
}
QLabel* TfrmTrcv::lblCommand() const {
    return ui->lblCommand;
}
QLabel* TfrmTrcv::lblDelimiter() const {
    return ui->lblDelimiter;
}

void TfrmTrcv::ListMakers() {
    XmlTrcv = LoadTransceiverCatalogue(XmlTrcvName);
    ClearComboItems(ui->cmbMaker);
    SetComboText(ui->cmbMaker, QString());
    for (int i = 0; i < XmlTrcv->Count(); ++i)
        AddComboItem(ui->cmbMaker, XmlTrcv->Maker(i)->Id(), true);
}

void TfrmTrcv::ListSerialPorts() {
    for (const QString& port : SerialPortNames())
        AddComboItem(ui->cmbPort, port, true);
}

void TfrmTrcv::BindOwnHandlers() {
    OnEnableClick = [this](QObject* Sender) { cbxEnableClick(Sender); };
    OnMakerChange = [this](QObject* Sender) { cmbMakerChange(Sender); };
    OnMakerEnter = [this](QObject* Sender) { cmbMakerEnter(Sender); };
    OnModelChange = [this](QObject* Sender) { cmbModelChange(Sender); };
    OnModelEnter = [this](QObject* Sender) { cmbModelEnter(Sender); };
    OnAddressChange = [this](QObject* Sender) { cmbAddressExit(Sender); };
    OnAddressExit = [this](QObject* Sender) { cmbAddressExit(Sender); };
}

void TfrmTrcv::ClearEventBindings() {
    for (TNotifyEvent* event :
         {&OnEnableClick, &OnMakerChange, &OnMakerClick, &OnMakerEnter, &OnModelChange,
          &OnModelEnter, &OnAddressChange, &OnAddressExit, &OnAddressReturn})
        *event = nullptr;
}

void TfrmTrcv::WatchOperatorActions() {
    // clicked() comes from the operator (or click()), never from setChecked().
    connect(ui->cbxEnable, &QCheckBox::clicked, this,
            [this] { Guarded([this] { Fire(OnEnableClick, ui->cbxEnable); }); });

    FMakerWatcher = new ComboBoxWatcher(ui->cmbMaker);
    FMakerWatcher->Changed = [this] { Fire(OnMakerChange, ui->cmbMaker); };
    FMakerWatcher->Picked = [this] { Fire(OnMakerClick, ui->cmbMaker); };
    FMakerWatcher->Entered = [this] { Fire(OnMakerEnter, ui->cmbMaker); };

    FModelWatcher = new ComboBoxWatcher(ui->cmbModel);
    FModelWatcher->Changed = [this] { Fire(OnModelChange, ui->cmbModel); };
    FModelWatcher->Entered = [this] { Fire(OnModelEnter, ui->cmbModel); };

    FAddressWatcher = new ComboBoxWatcher(ui->cmbAddress);
    FAddressWatcher->Changed = [this] { Fire(OnAddressChange, ui->cmbAddress); };
    FAddressWatcher->Left = [this] { Fire(OnAddressExit, ui->cmbAddress); };
    FAddressWatcher->ReturnPressed = [this] { Fire(OnAddressReturn, ui->cmbAddress); };
}

void TfrmTrcv::cbxEnableClick(QObject* Sender) {
    auto* box = qobject_cast<QAbstractButton*>(Sender);
    const bool enabled = (box ? box : ui->cbxEnable)->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{
             ui->edtModelName, ui->cmbMaker, ui->cmbModel, ui->cmbPort, ui->cmbBaudRate,
             ui->edtRxConverter, ui->cmbRxConverterSide, ui->edtTxConverter,
             ui->cmbTxConverterSide})
        control->setEnabled(enabled);
    ui->cmbAddress->setEnabled(enabled && ui->cmbMaker->currentText() == MakerIcom);
}

void TfrmTrcv::cmbMakerEnter(QObject*) {
    BeforeMaker = ui->cmbMaker->currentText();
}

void TfrmTrcv::cmbModelEnter(QObject*) {
    BeforeModel = ui->cmbModel->currentText();
}

void TfrmTrcv::cmbMakerChange(QObject*) {
    const QString name = TrimBlanks(ui->cmbMaker->currentText());
    if (name.isEmpty() || name == BeforeMaker)
        return;
    std::shared_ptr<IXMLMakerType> found;
    for (int i = 0; i < XmlTrcv->Count() && !found; ++i) {
        auto maker = XmlTrcv->Maker(i);
        if (maker->Id() == name)
            found = maker;
    }
    if (!found)
        return;
    XmlMaker = found;

    if (name == MakerQuorvane) {
        ui->cmbAddress->setEnabled(false);
        ui->cmbPort->setEnabled(false);
        ui->cmbBaudRate->setEnabled(false);
    } else {
        // An ICOM radio needs its address even while the transceiver is not enabled: the owner
        // applies stored values to disabled transceivers too.
        ui->cmbAddress->setEnabled(name == MakerIcom);
    }

    TakeMakerValues();

    ClearComboItems(ui->cmbModel);
    const auto models = XmlMaker->Model();
    for (int i = 0; i < models->Count(); ++i)
        AddComboItem(ui->cmbModel, models->Items(i)->Id(), true);
}

void TfrmTrcv::cmbModelChange(QObject*) {
    const QString name = TrimBlanks(ui->cmbModel->currentText());
    if (name.isEmpty() || name == BeforeModel || !XmlMaker)
        return;
    std::shared_ptr<IXMLModelType> found;
    const auto models = XmlMaker->Model();
    for (int i = 0; i < models->Count() && !found; ++i) {
        auto model = models->Items(i);
        if (model->Id() == name)
            found = model;
    }
    if (!found)
        return;
    XmlModel = found;
    XmlBaudRates = XmlModel->BaudRateS();

    ClearComboItems(ui->cmbBaudRate);
    for (int i = 0; i < XmlBaudRates->Count(); ++i)
        AddComboItem(ui->cmbBaudRate, XmlBaudRates->BaudRate(i), false);

    // Addresses offered by earlier models stay in the list. An ICOM radio answers only at its
    // CI-V address: an empty box takes the model's, and so does one still showing the address
    // of the model chosen before; an address of the operator's own stays.
    const QString address = XmlModel->Address();
    if (!address.isEmpty()) {
        AddComboItem(ui->cmbAddress, address, true);
        const QString shown = TrimBlanks(ui->cmbAddress->currentText());
        if (shown.isEmpty() || (!ModelAddress.isEmpty() && shown == ModelAddress))
            SetComboText(ui->cmbAddress, address);
    }
    ModelAddress = address;

    TakeMakerValues();
    TakeModelValues();
    ShowComment();
}

// The maker's values stand until one of its models is chosen; the delimiter is the model's only.
void TfrmTrcv::TakeMakerValues() {
    ui->lblDataBit->setText(XmlMaker->DataBit());
    ui->lblParity->setText(XmlMaker->Parity());
    ui->lblCommand->setText(XmlMaker->Command());
    ui->lblStopBit->setText(XmlMaker->StopBit());
    ui->lblFlowControl->setText(XmlMaker->FlowControl());
}

// The model's values replace the maker's, empty ones included: a model never inherits.
void TfrmTrcv::TakeModelValues() {
    ui->lblDataBit->setText(XmlModel->DataBit());
    ui->lblParity->setText(XmlModel->Parity());
    ui->lblCommand->setText(XmlModel->Command());
    ui->lblStopBit->setText(XmlModel->StopBit());
    ui->lblFlowControl->setText(XmlModel->FlowControl());
    ui->lblDelimiter->setText(XmlModel->Delimiter());
}

void TfrmTrcv::ShowComment() {
    ui->memComment->clear();
    const QString makerComment = XmlMaker->Comment();
    if (!makerComment.isEmpty())
        ui->memComment->appendPlainText(makerComment);
    const QString modelComment = XmlModel->Comment();
    if (!modelComment.isEmpty())
        ui->memComment->appendPlainText(modelComment);
    // One pass over the format, so a value holding "%1" is shown as it stands.
    ui->memComment->appendPlainText(
        tr("DataSize=%1, Parity=%2, StopBit=%3, FlowControle=%4, Command=%5, "
           "Delimiter=%6")
            .arg(ui->lblDataBit->text(), ui->lblParity->text(), ui->lblStopBit->text(),
                 ui->lblFlowControl->text(), ui->lblCommand->text(), ui->lblDelimiter->text()));
    // Read from the first line (appending scrolls to the last).
    ui->memComment->moveCursor(QTextCursor::Start);
}

void TfrmTrcv::cmbAddressExit(QObject*) {
    QComboBox* box = ui->cmbAddress;
    const QString typed = box->currentText();
    const QString address = AsciiUpper(typed);
    if (address != typed) {
        const int cursor = box->lineEdit()->cursorPosition();
        SetComboText(box, address);
        box->lineEdit()->setCursorPosition(cursor);
    }
    if (!IsAddress(address)) {
        ShowMessage(tr("アドレスは、2桁の16進数で入力してください"), MsgIcon::Error,
                    MsgButton::Yes);
        box->setFocus(Qt::OtherFocusReason);
    }
}
