#pragma once
// TfrmTrcv: the panel with which the operator sets up one transceiver: in use or not, a display
// name, maker and model from the transceiver catalogue, CAT address, serial port and baud rate,
// and the converters it receives and transmits through.
// The chosen maker and model give six parameter values (data size, parity, stop bit, flow
// control, command, delimiter), held as the texts of six hidden labels. The frame neither reads
// nor writes settings; its owner does.

#include "XmlTrcv.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ComboBoxWatcher;

namespace Ui {
class TfrmTrcv;
}

class TfrmTrcv : public QWidget {
    Q_OBJECT
public:
    // Loads the transceiver catalogue (FileLocations) and lists its makers and the serial
    // ports. A catalogue that cannot be loaded throws (FileError, XmlError): there is no frame
    // then.
    explicit TfrmTrcv(QWidget* AOwner = nullptr);
    ~TfrmTrcv() override;

    // The controls the owner reads and sets. Setting a text, a check state or a caption runs none
    // of the handlers below.
    QGroupBox* gbxTransceiver() const;
    QCheckBox* cbxEnable() const;
    QLineEdit* edtModelName() const;
    QComboBox* cmbMaker() const;
    QComboBox* cmbModel() const;
    QComboBox* cmbAddress() const;
    QComboBox* cmbPort() const;
    QComboBox* cmbBaudRate() const;
    QPlainTextEdit* memComment() const;
    // The receive and transmit converters: the LO in MHz (empty or 0: none) and the side the
    // radio tunes (index 0: satellite - LO, 1: LO - satellite; ConverterSide's values).
    QLineEdit* edtRxConverter() const;
    QComboBox* cmbRxConverterSide() const;
    QLineEdit* edtTxConverter() const;
    QComboBox* cmbTxConverterSide() const;
    // The six parameter values.
    QLabel* lblDataBit() const;
    QLabel* lblParity() const;
    QLabel* lblStopBit() const;
    QLabel* lblFlowControl() const;
    QLabel* lblCommand() const;
    QLabel* lblDelimiter() const;

    // Handlers; the owner may also call them directly. Only cbxEnableClick looks at Sender: the
    // check box whose state governs.
    void cbxEnableClick(QObject* Sender);
    void cmbMakerEnter(QObject* Sender);
    void cmbModelEnter(QObject* Sender);
    void cmbMakerChange(QObject* Sender);
    void cmbModelChange(QObject* Sender);
    void cmbAddressExit(QObject* Sender);

    // What the operator's actions run. Construction binds the frame's own handlers; an owner may
    // replace a binding or clear it (an empty binding runs nothing). The Sender is the control.
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    TNotifyEvent OnEnableClick;   // the check box is clicked
    TNotifyEvent OnMakerChange;   // the maker text is typed or an item picked
    TNotifyEvent OnMakerClick;    // a maker is picked from the list (unbound by the frame)
    TNotifyEvent OnMakerEnter;    // the maker box gets the focus
    TNotifyEvent OnModelChange;   // the model text is typed or an item picked
    TNotifyEvent OnModelEnter;    // the model box gets the focus
    TNotifyEvent OnAddressChange; // the address text is typed or an item picked
    TNotifyEvent OnAddressExit;   // the address box loses the focus
    TNotifyEvent OnAddressReturn; // Enter is pressed in the address box (unbound by the frame)
    // Clears every binding: an owner being destroyed calls it so that the focus moves of its
    // teardown reach none of its handlers.
    void ClearEventBindings();

private:
    void LayOutForFont();
    void ListMakers();
    void ListSerialPorts();
    void BindOwnHandlers();
    void WatchOperatorActions();
    void TakeMakerValues();
    void TakeModelValues();
    void ShowComment();

    std::unique_ptr<Ui::TfrmTrcv> ui;
    ComboBoxWatcher* FMakerWatcher = nullptr;
    ComboBoxWatcher* FModelWatcher = nullptr;
    ComboBoxWatcher* FAddressWatcher = nullptr;

    QString XmlTrcvName;
    std::shared_ptr<IXMLTransceiversType> XmlTrcv;
    // The maker and model last found by name: unset until the first match, never cleared.
    std::shared_ptr<IXMLMakerType> XmlMaker;
    std::shared_ptr<IXMLModelType> XmlModel;
    std::shared_ptr<IXMLBaudRateSType> XmlBaudRates;
    // The catalogue address of XmlModel: the box showing it holds a default, not the operator's
    // choice.
    QString ModelAddress;
    // The box texts when the boxes last got the focus; choosing that same text again refreshes
    // nothing.
    QString BeforeMaker;
    QString BeforeModel;
};
