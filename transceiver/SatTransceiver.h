#pragma once
// One or two CAT-controlled transceivers presented as the two sides of a satellite contact:
// the downlink (received) and the uplink (transmitted). Creates the matching driver for each
// transceiver when opened, puts the first one into satellite mode and routes every operation
// to the right radio and channel.

#include "FrequencyConverter.h"
#include "LinkLoss.h"
#include "MessageService.h"
#include "uTransceiver.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>

// The connection settings of one transceiver, as read from the settings file.
class TSatTransceiverSub : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString DataBit;
    QString BaudRate;
    // Selects the driver: "FT-847", "FT-2000", "IC-9700", "IC-9100", "IC-910", or a model of
    // the transceiver catalogue that has a Hamlib number.
    QString Model;
    QString Parity;
    QString Port;
    QString Delimite;
    bool Enable = false;
    QString StopBit;
    // Passed only to an ICOM or Hamlib radio (the CI-V address of an ICOM).
    QString Address;
    QString FlowControl;
    // The Hamlib model number (rigctl -l) the transceiver catalogue gives Model, 0 for none,
    // looked up where the settings are read; why it could not be, raised when a model Velmora
    // does not drive itself is opened.
    int HamlibModel = 0;
    std::exception_ptr HamlibModelFailure;
    // Between the radio and its antennas: what it receives through (an LNB) and transmits
    // through (an upconverter). None by default.
    FrequencyConverter RxConverter;
    FrequencyConverter TxConverter;
};

class TSatTransceiver : public QObject {
    Q_OBJECT
public:
    explicit TSatTransceiver(QObject* AOwner);
    ~TSatTransceiver() override;

    void Open();
    void Close();
    bool Active() const { return FActive; }

    TSatTransceiverSub* MainTransceiver() const { return FMainTransceiver; }
    TSatTransceiverSub* SubTransceiver() const { return FSubTransceiver; }
    TTransceiver* MainTrcv() const { return FMainTrcv; }
    void SetMainTrcv(TTransceiver* value) { FMainTrcv = value; }
    TTransceiver* SubTrcv() const { return FSubTrcv; }
    void SetSubTrcv(TTransceiver* value) { FSubTrcv = value; }

    // Frequencies in 64-bit hertz, as the satellite's plan has them: each goes to its radio and
    // comes back from it through the converter of that side (Converter), and the drivers take
    // 32 bits. Modes turn over where a converter inverts.
    void SetDownlinkFreq(int64_t Freq);
    void SetDownlinkMode(const QString& Mode);
    void GetDownLinkInfo(int64_t& Freq, QString& Mode);
    void SetUplinkFreq(int64_t Freq);
    void SetUplinkMode(const QString& Mode);
    void SetUplinkTone(double Tone);
    void GetUpLinkInfo(int64_t& Freq, QString& Mode);
    void SetPtt(TPtt Ptt);
    // The operator tunes the uplink (or the downlink): its radio is left attending to that
    // side (TTransceiver::Attend).
    void AttendUplink();
    void AttendDownlink();

    // The converter the side's frequencies go through: the first radio's receive converter for
    // the downlink; for the uplink the transmit converter of the radio that transmits it (the
    // second where it is enabled, else the first).
    const FrequencyConverter& Converter(bool uplink) const;

signals:
    // What the operator must be told in a box though nothing is abandoned: a CI-V address too
    // long for a driver at the open (it keeps the driver's own), a transmitter that may be left
    // keyed at the close.
    void Told(const MessageRequest& message);
    // A radio told by itself that the operator turned the uplink's (or downlink's) dial: the
    // satellite's frequency it now tunes, through the side's converter.
    void DialTurned(bool uplink, qint64 freq);

private:
    // Creates, sets up and opens the driver the holder's model names: FT-847, FT-2000, IC-9700,
    // IC-9100 and IC-910 get Velmora's own drivers, a model to which the transceiver catalogue
    // gives a Hamlib number (the holder's HamlibModel) gets THamlib. An unknown model throws
    // Error, a driver that fails to open its RadioOpenError; a driver that fails to open is
    // deleted at once.
    TTransceiver* CreateTransceiver(TSatTransceiverSub* holder, const QString& caption);
    // Whether the uplink goes to the second radio (the second holder's Enable, at each call).
    bool TwoTransceivers() const;

    // A radio whose link failed (a USB cable pulled, rigctld restarted, the network to it
    // dropped), whichever driver drives it: the link is dropped, so that a device comes back
    // under its name and a server is reached on a new connection, and opened again at later
    // exchanges, at most every 3 s. The loss is a RadioLost, said once, and the first exchange
    // that goes through again says so as a notice. After the link's own opening the radio gets
    // PTT off where the transmitter may have been left keyed, then satellite mode, then the
    // last modes and tones asked of it (a radio switched off and on has forgotten them; one
    // asked for while it was lost is the last of its kind), then the exchange.
    struct TPortLoss {
        LinkLoss Link;
        bool Reported = false;
        bool Unkeyed = false; // PTT off went out at the reopen, not yet said
        // A loss a status read found, said by the next command unless the radio is back.
        QString Unsaid;
        // The last setting of each kind asked for (indexed by TSetting), sent again at each
        // reopen after satellite mode. What they raise other than a loss is raised after the
        // exchange that brought the radio back.
        std::function<void(TTransceiver&)> Settings[4];
        std::exception_ptr RestoreFailure;
        TSatelliteMode SatelliteMode = tsOff;
    };
    enum TSetting { kNoSetting = -1, kMainMode, kSubMode, kMainTone, kSubTone, kRead };
    // Runs one exchange on the driver; false when it was not run (no driver, or its link lost
    // and not yet back). A setting of kind `setting` is kept for the reopens; kRead marks a
    // status read.
    bool Exchange(TTransceiver* driver, const std::function<void(TTransceiver&)>& exchange,
                  TSetting setting = kNoSetting);
    bool Reopen(TTransceiver* driver, TPortLoss& loss);
    // How the operator is told of the radio: the driver's own name for its link, else the
    // holder's.
    QString LinkName(TTransceiver* driver) const;
    // Whether the side's radio can take the frequency (32 bits, and the uplink's transmit, the
    // downlink's receive ranges), and what the driver is sent for it. One it cannot is not
    // sent: a RadioNotice each time (the CAT session says it once, until the side goes through
    // an exchange again).
    bool Tunable(TTransceiver* driver, int64_t Freq, bool uplink, uint32_t& RadioFreq);
    // The side's mode for the radio, turned over where its converter inverts.
    QString RadioMode(TTransceiver* driver, const QString& Mode, bool uplink) const;
    // Closes one driver; a transmitter left keyed that cannot be unkeyed is said.
    void Release(TTransceiver* driver, std::exception_ptr& failure);
    bool Lost(TTransceiver* driver);
    TTransceiver* UplinkDriver(bool& onSub) const;
    TPortLoss& LossOf(TTransceiver* driver);
    QString Describe(TTransceiver* driver) const;

    TTransceiver* FMainTrcv = nullptr;
    TTransceiver* FSubTrcv = nullptr;
    bool FActive = false;
    TSatTransceiverSub* FMainTransceiver = nullptr;
    TSatTransceiverSub* FSubTransceiver = nullptr;
    TPortLoss FMainLoss;
    TPortLoss FSubLoss;
};
