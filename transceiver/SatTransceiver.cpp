#include "SatTransceiver.h"

#include "CommaText.h"
#include "Errors.h"
#include "FileLocations.h"
#include "Ft2000.h"
#include "Ft847.h"
#include "Hamlib.h"
#include "Icom.h"
#include "MessageService.h"
#include "XmlTrcv.h"

#include <memory>
#include <utility>

TSatTransceiver::TSatTransceiver(QObject* AOwner)
    : QObject(AOwner), FMainTransceiver(new TSatTransceiverSub(this)),
      FSubTransceiver(new TSatTransceiverSub(this)) {}

// Drivers still present go with the pair as its children, without any closing command.
TSatTransceiver::~TSatTransceiver() = default;

namespace {

// The Hamlib model number the transceiver catalogue gives a model name, or 0 when the catalogue
// does not list the name or gives it no Hamlib number.
int HamlibModelNumber(const QString& model, const QString& caption) {
    const std::shared_ptr<IXMLModelType> entry = FindCatalogueModel(
        *LoadTransceiverCatalogue(CatalogueFileName(QStringLiteral("Transceiver.xml"))), model);
    const QString text = entry ? entry->Hamlib().trimmed() : QString();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number <= 0)
        throw ConvertError(QStringLiteral("%1: Transceiver.xml gives the model \"%2\" the Hamlib "
                                          "number \"%3\"; rigctl -l lists the numbers.")
                               .arg(caption, model, text));
    return number;
}

} // namespace

TTransceiver* TSatTransceiver::CreateTransceiver(TSatTransceiverSub* holder,
                                                 const QString& caption) {
    // Velmora's own drivers first: they are faster than Hamlib's and checked byte by byte.
    const QString model = AsciiUpper(holder->Model);
    std::unique_ptr<TTransceiver> driver;
    if (model == QLatin1String("FT-847"))
        driver = std::make_unique<TFt847>(nullptr);
    else if (model == QLatin1String("FT-2000"))
        driver = std::make_unique<TFt2000>(nullptr);
    else
        driver = TIcom::ForModel(model, nullptr);
    if (!driver)
        if (const int number = HamlibModelNumber(holder->Model, caption))
            driver = std::make_unique<THamlib>(number, nullptr);
    if (!driver)
        throw Error(QStringLiteral("%1: unknown model \"%2\". Choose a model listed in Option.")
                        .arg(caption, holder->Model));
    driver->SetPort(holder->Port);
    driver->SetBaudRate(holder->BaudRate);
    driver->SetStopBit(holder->StopBit);
    driver->SetDataBit(holder->DataBit);
    driver->SetParity(holder->Parity);
    driver->SetFlowControl(holder->FlowControl);
    // An ICOM radio answers at the CI-V address set on it.
    if ((qobject_cast<THamlib*>(driver.get()) || qobject_cast<TIcom*>(driver.get())) &&
        !holder->Address.isEmpty())
        driver->SetAddress(holder->Address);
    // A driver whose port does not open is deleted here, on the way out, so that no
    // half-open port is left behind.
    driver->Open();
    driver->setParent(this);
    TTransceiver* created = driver.get();
    connect(created, &TTransceiver::DialTurned, this, [this, created](bool sub, quint32 freq) {
        bool uplinkOnSub = false;
        if (created == UplinkDriver(uplinkOnSub) && sub == uplinkOnSub)
            emit DialTurned(true, freq);
        else if (created == FMainTrcv && !sub)
            emit DialTurned(false, freq);
    });
    return driver.release();
}

void TSatTransceiver::Open() {
    // Reopening releases the radios first, so that the same devices open again.
    if (FActive || FMainTrcv || FSubTrcv)
        Close();
    FMainLoss = TPortLoss();
    FSubLoss = TPortLoss();
    FMainTrcv = CreateTransceiver(FMainTransceiver, QStringLiteral("Transceiver 1"));
    FMainTransceiver->Enable = true;
    FMainTrcv->SetSatelliteMode(tsSatellite);
    FActive = true;
    if (FSubTransceiver->Enable)
        FSubTrcv = CreateTransceiver(FSubTransceiver, QStringLiteral("Transceiver 2"));
}

bool TSatTransceiver::Lost(TTransceiver* driver) {
    if (auto* hamlib = qobject_cast<THamlib*>(driver))
        return hamlib->Lost();
    return LossOf(driver).Link.Lost();
}

void TSatTransceiver::Release(TTransceiver* driver, std::exception_ptr& failure) {
    if (!driver)
        return;
    // Read before the close forgets the loss.
    const bool lost = Lost(driver);
    const QString name = Describe(driver);
    try {
        if (driver->Active()) {
            // A lost radio can be told nothing more: it is only closed.
            if (!lost) {
                // Never leave a transmitter keyed behind a closed connection.
                if (driver->MayBeKeyed())
                    driver->SetPtt(ttPttOff);
                // Satellite mode off (where it was on), then the driver's own close.
                if (driver->SatelliteMode() != tsOff)
                    driver->SetSatelliteMode(tsOff);
            }
            driver->Close();
        }
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (driver->MayBeKeyed())
        ShowMessage(QStringLiteral("CAT is off while %1 does not answer: its transmitter may still "
                                   "be keyed, and Velmora can no longer unkey it. Unkey it at the "
                                   "radio.")
                        .arg(name),
                    MsgIcon::Warning, MsgButton::Ok);
}

void TSatTransceiver::Close() {
    // Both drivers go and the pair is closed even when a radio cannot be told (a cable pulled
    // mid-pass); the first such failure is then reported to the caller.
    std::exception_ptr failure;
    for (TTransceiver** driver : {&FMainTrcv, &FSubTrcv}) {
        Release(*driver, failure);
        delete *driver;
        *driver = nullptr;
    }
    FActive = false;
    FMainLoss = TPortLoss();
    FSubLoss = TPortLoss();
    if (failure)
        std::rethrow_exception(failure);
}

bool TSatTransceiver::TwoTransceivers() const {
    return FSubTransceiver->Enable;
}

TSatTransceiver::TPortLoss& TSatTransceiver::LossOf(TTransceiver* driver) {
    return driver == FMainTrcv ? FMainLoss : FSubLoss;
}

QString TSatTransceiver::Describe(TTransceiver* driver) const {
    const bool first = driver == FMainTrcv;
    return QStringLiteral("Transceiver %1 (%2 on %3)")
        .arg(first ? 1 : 2)
        .arg(first ? FMainTransceiver->Model : FSubTransceiver->Model, driver->Port());
}

bool TSatTransceiver::Reopen(TTransceiver* driver, TPortLoss& loss) {
    if (!loss.Link.ReopenDue())
        return false;
    loss.Link.WaitToReopen();
    try {
        // The open error belongs to CAT On, not to each attempt.
        driver->Open();
        // A transmitter keyed when the radio was lost (an activation burst whose end could not
        // go out) stays keyed: CAT PTT latches. PTT off is the first thing the radio is owed.
        if (driver->MayBeKeyed()) {
            driver->SetPtt(ttPttOff);
            loss.Unkeyed = !driver->MayBeKeyed();
        }
        if (loss.SatelliteMode != tsOff)
            driver->SetSatelliteMode(loss.SatelliteMode);
        for (std::function<void(TTransceiver&)>& owed : loss.Owed) {
            if (!owed)
                continue;
            try {
                owed(*driver);
            } catch (const SerialPortError&) {
                throw;
            } catch (const Error&) {
                if (!loss.OwedFailure)
                    loss.OwedFailure = std::current_exception();
            }
            owed = nullptr;
        }
    } catch (const std::exception&) {
        driver->TCustomTransceiver::Close();
        return false;
    }
    loss.Link.EndLoss();
    return true;
}

bool TSatTransceiver::Exchange(TTransceiver* driver,
                               const std::function<void(TTransceiver&)>& exchange, TOwed owed) {
    if (!driver)
        return false;
    if (qobject_cast<THamlib*>(driver)) {
        exchange(*driver);
        return true;
    }
    TPortLoss& loss = LossOf(driver);
    // This one supersedes what was owed of its kind.
    if (owed != kNotOwed)
        loss.Owed[owed] = nullptr;
    if (loss.Link.Lost() && !Reopen(driver, loss)) {
        if (owed != kNotOwed)
            loss.Owed[owed] = exchange;
        return false;
    }
    try {
        exchange(*driver);
    } catch (const SerialPortError& e) {
        if (owed != kNotOwed)
            loss.Owed[owed] = exchange;
        loss.Link.Lose();
        loss.SatelliteMode = driver->SatelliteMode();
        // The base's close releases the port without the driver's closing command, which
        // could not go out.
        driver->TCustomTransceiver::Close();
        if (loss.Reported)
            return false;
        loss.Reported = true;
        throw RadioLost(LinkLoss::LostText(Describe(driver), QStringLiteral(": ") + e.Message(),
                                           driver->MayBeKeyed()));
    }
    const QString back = loss.Link.TakeBack(Describe(driver), loss.Unkeyed);
    if (!back.isEmpty()) {
        loss.Reported = false;
        ShowMessage(back, MsgIcon::Information, MsgButton::Ok);
        loss.Unkeyed = false;
    }
    if (loss.OwedFailure)
        std::rethrow_exception(std::exchange(loss.OwedFailure, nullptr));
    return true;
}

// Each routed operation goes to the driver its row names; where that driver does not exist
// (pair closed, second radio failed to open, Enable changed after Open) nothing is sent and
// the out-arguments keep their values. A driver whose port is lost reads as a silent radio:
// Freq 0 and no Mode.

bool TSatTransceiver::Tunable(TTransceiver* driver, uint32_t Freq, bool uplink) {
    if (!driver || (uplink ? driver->CanTransmit(Freq) : driver->CanReceive(Freq)))
        return true;
    throw RadioNotice(
        uplink ? QStringLiteral("%1 cannot transmit on %2, so Velmora does not send it that "
                                "uplink; the downlink goes on being tuned.")
                     .arg(Describe(driver), FreqText(Freq))
               : QStringLiteral("%1 cannot receive %2, so Velmora does not send it that "
                                "downlink; the uplink goes on being tuned.")
                     .arg(Describe(driver), FreqText(Freq)));
}

void TSatTransceiver::SetDownlinkFreq(uint32_t Freq) {
    if (!Tunable(FMainTrcv, Freq, false))
        return;
    Exchange(FMainTrcv, [&](TTransceiver& t) { t.SetMainFreq(Freq); });
}

void TSatTransceiver::SetDownlinkMode(const QString& Mode) {
    Exchange(
        FMainTrcv, [Mode](TTransceiver& t) { t.SetMainMode(Mode); }, kOwedMainMode);
}

void TSatTransceiver::GetDownLinkInfo(uint32_t& Freq, QString& Mode) {
    if (FMainTrcv && !Exchange(FMainTrcv, [&](TTransceiver& t) { t.GetMainInfo(Freq, Mode); })) {
        Freq = 0;
        Mode.clear();
    }
}

// The uplink's driver and whether it works the uplink on its sub channel (one radio).
TTransceiver* TSatTransceiver::UplinkDriver(bool& onSub) const {
    onSub = !TwoTransceivers();
    return onSub ? FMainTrcv : FSubTrcv;
}

void TSatTransceiver::SetUplinkFreq(uint32_t Freq) {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    if (!Tunable(driver, Freq, true))
        return;
    Exchange(driver, [&](TTransceiver& t) { onSub ? t.SetSubFreq(Freq) : t.SetMainFreq(Freq); });
}

// The settings capture their values: one that cannot go out is kept until the radio is back.
void TSatTransceiver::SetUplinkMode(const QString& Mode) {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    Exchange(
        driver,
        [Mode, onSub](TTransceiver& t) { onSub ? t.SetSubMode(Mode) : t.SetMainMode(Mode); },
        onSub ? kOwedSubMode : kOwedMainMode);
}

void TSatTransceiver::SetUplinkTone(double Tone) {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    Exchange(
        driver,
        [Tone, onSub](TTransceiver& t) { onSub ? t.SetSubTone(Tone) : t.SetMainTone(Tone); },
        onSub ? kOwedSubTone : kOwedMainTone);
}

void TSatTransceiver::GetUpLinkInfo(uint32_t& Freq, QString& Mode) {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    if (driver && !Exchange(driver, [&](TTransceiver& t) {
            onSub ? t.GetSubInfo(Freq, Mode) : t.GetMainInfo(Freq, Mode);
        })) {
        Freq = 0;
        Mode.clear();
    }
}

// A radio that is lost has no dial to tell of: it is not reopened for this.
void TSatTransceiver::AttendUplink() {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    if (driver && !Lost(driver))
        Exchange(driver, [onSub](TTransceiver& t) { t.Attend(onSub); });
}

void TSatTransceiver::AttendDownlink() {
    if (FMainTrcv && !Lost(FMainTrcv))
        Exchange(FMainTrcv, [](TTransceiver& t) { t.Attend(false); });
}

void TSatTransceiver::SetPtt(TPtt Ptt) {
    bool onSub = false;
    Exchange(UplinkDriver(onSub), [&](TTransceiver& t) { t.SetPtt(Ptt); });
}
