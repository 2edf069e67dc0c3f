#include "SatTransceiver.h"

#include "CommaText.h"
#include "Errors.h"
#include "Ft2000.h"
#include "Ft847.h"
#include "Hamlib.h"
#include "Icom.h"
#include "MessageService.h"

#include <QScopeGuard>
#include <memory>
#include <utility>

TSatTransceiver::TSatTransceiver(QObject* AOwner)
    : QObject(AOwner), FMainTransceiver(new TSatTransceiverSub(this)),
      FSubTransceiver(new TSatTransceiverSub(this)) {}

// Drivers still present go with the pair as its children, without any closing command.
TSatTransceiver::~TSatTransceiver() = default;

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
    if (!driver && holder->HamlibModelFailure)
        std::rethrow_exception(holder->HamlibModelFailure);
    if (!driver && holder->HamlibModel)
        driver = std::make_unique<THamlib>(holder->HamlibModel, nullptr);
    if (!driver)
        throw Error(tr("%1: unknown model \"%2\". Choose a model listed in Option.")
                        .arg(caption, holder->Model));
    driver->SetPort(holder->Port);
    driver->SetBaudRate(holder->BaudRate);
    driver->SetStopBit(holder->StopBit);
    driver->SetDataBit(holder->DataBit);
    driver->SetParity(holder->Parity);
    driver->SetFlowControl(holder->FlowControl);
    // An ICOM radio answers at the CI-V address set on it.
    if ((qobject_cast<THamlib*>(driver.get()) || qobject_cast<TIcom*>(driver.get())) &&
        !holder->Address.isEmpty()) {
        try {
            driver->SetAddress(holder->Address);
        } catch (const AddressTooLong& e) {
            emit Told({e.Message(), MsgIcon::None, MsgButton::Ok});
        }
    }
    // A driver whose port does not open is deleted here, on the way out, so that no
    // half-open port is left behind.
    driver->Open();
    driver->setParent(this);
    TTransceiver* created = driver.get();
    connect(created, &TTransceiver::DialTurned, this, [this, created](bool sub, quint32 freq) {
        bool uplinkOnSub = false;
        if (freq == 0)
            return;
        if (created == UplinkDriver(uplinkOnSub) && sub == uplinkOnSub)
            emit DialTurned(true, Converter(true).SatelliteOf(freq));
        else if (created == FMainTrcv && !sub)
            emit DialTurned(false, Converter(false).SatelliteOf(freq));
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
        emit Told({tr("CAT is off while %1 does not answer: its transmitter may still "
                      "be keyed, and Velmora can no longer unkey it. Unkey it at the "
                      "radio.")
                       .arg(name),
                   MsgIcon::Warning, MsgButton::Ok});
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

QString TSatTransceiver::LinkName(TTransceiver* driver) const {
    const QString own = driver->LinkName();
    return own.isEmpty() ? Describe(driver) : own;
}

bool TSatTransceiver::Reopen(TTransceiver* driver, TPortLoss& loss) {
    if (!loss.Link.ReopenDue())
        return false;
    loss.Link.WaitToReopen();
    try {
        // The open error belongs to CAT On, not to each attempt.
        driver->OpenLink();
        // A transmitter keyed when the radio was lost (an activation burst whose end could not
        // go out) stays keyed: CAT PTT latches. PTT off is the first thing the radio is owed.
        if (driver->MayBeKeyed()) {
            driver->SetPtt(ttPttOff);
            loss.Unkeyed = !driver->MayBeKeyed();
        }
        if (loss.SatelliteMode != tsOff)
            driver->SetSatelliteMode(loss.SatelliteMode);
        for (const std::function<void(TTransceiver&)>& setting : loss.Settings) {
            if (!setting)
                continue;
            try {
                setting(*driver);
            } catch (const SerialPortError&) {
                throw;
            } catch (const Error&) {
                if (!loss.RestoreFailure)
                    loss.RestoreFailure = std::current_exception();
            }
        }
    } catch (const std::exception&) {
        driver->DropLink();
        return false;
    }
    loss.Link.EndLoss();
    loss.Unsaid.clear();
    return true;
}

bool TSatTransceiver::Exchange(TTransceiver* driver,
                               const std::function<void(TTransceiver&)>& exchange,
                               TSetting setting) {
    if (!driver)
        return false;
    TPortLoss& loss = LossOf(driver);
    // The last of its kind: what a reopen sends again.
    if (setting != kNoSetting && setting != kRead)
        loss.Settings[setting] = exchange;
    if (loss.Link.Lost() && !Reopen(driver, loss)) {
        if (setting != kRead && !loss.Unsaid.isEmpty()) {
            loss.Reported = true;
            throw RadioLost(std::exchange(loss.Unsaid, QString()));
        }
        return false;
    }
    try {
        exchange(*driver);
    } catch (const SerialPortError& e) {
        loss.Link.Lose();
        loss.SatelliteMode = driver->SatelliteMode();
        const auto* failed = dynamic_cast<const LinkFailed*>(&e);
        const QString text = LinkLoss::LostText(
            LinkName(driver), failed ? failed->Cause() : QStringLiteral(": ") + e.Message(),
            driver->MayBeKeyed());
        driver->DropLink();
        if (loss.Reported)
            return false;
        if (failed && failed->FoundByRead()) {
            loss.Unsaid = text;
            return false;
        }
        loss.Reported = true;
        throw RadioLost(text);
    }
    const QString back = loss.Link.TakeBack(LinkName(driver), loss.Unkeyed);
    if (!back.isEmpty()) {
        loss.Reported = false;
        ShowMessage(back, MsgIcon::Information, MsgButton::Ok);
        loss.Unkeyed = false;
    }
    if (loss.RestoreFailure)
        std::rethrow_exception(std::exchange(loss.RestoreFailure, nullptr));
    return true;
}

// Each routed operation goes to the driver its row names; where that driver does not exist
// (pair closed, second radio failed to open, Enable changed after Open) nothing is sent and
// the out-arguments keep their values. A driver whose port is lost reads as a silent radio:
// Freq 0 and no Mode.

const FrequencyConverter& TSatTransceiver::Converter(bool uplink) const {
    if (!uplink)
        return FMainTransceiver->RxConverter;
    return TwoTransceivers() ? FSubTransceiver->TxConverter : FMainTransceiver->TxConverter;
}

bool TSatTransceiver::Tunable(TTransceiver* driver, int64_t Freq, bool uplink,
                              uint32_t& RadioFreq) {
    const FrequencyConverter& converter = Converter(uplink);
    const int64_t radio = converter.RadioOf(Freq);
    const bool fits = FrequencyConverter::FitsRadio(radio);
    RadioFreq = fits ? uint32_t(radio) : 0;
    if (!driver ||
        (fits && (uplink ? driver->CanTransmit(RadioFreq) : driver->CanReceive(RadioFreq))))
        return true;
    // The satellite's frequency, and where a converter stands between, the radio's and how it
    // was reached: the setting to check in Option.
    QString what = FreqText(Freq);
    if (!converter.None())
        what += tr(" (%1 through its %2 converter, %3)")
                    .arg(FreqText(radio),
                         uplink ? QStringLiteral("transmit") : QStringLiteral("receive"),
                         converter.Text());
    QString text = uplink ? tr("%1 cannot transmit on %2, so Velmora does not send it that "
                               "uplink; the downlink goes on being tuned.")
                                .arg(Describe(driver), what)
                          : tr("%1 cannot receive %2, so Velmora does not send it that "
                               "downlink; the uplink goes on being tuned.")
                                .arg(Describe(driver), what);
    if (converter.None() && !fits)
        text += uplink ? tr(" Set the upconverter it transmits through as its "
                            "transmit converter in Option.")
                       : tr(" Set the LNB or downconverter it receives through as "
                            "its receive converter in Option.");
    throw RadioNotice(text);
}

namespace {

// Velmora's own drivers name CW-R in their mode tables where the radio has it; Hamlib's table
// always names it, and Hamlib says where the radio lacks it.
bool HasReverseCw(const TTransceiver& driver) {
    const QStringList& modes = driver.Mode_CodeList();
    if (modes.isEmpty())
        return true;
    for (const QString& entry : modes)
        if (entry.startsWith(QLatin1String("CW-R="), Qt::CaseInsensitive))
            return true;
    return false;
}

// A reading of 0 is a radio that did not answer, on either side of a converter.
int64_t SatelliteReading(const FrequencyConverter& converter, uint32_t radioFreq) {
    return radioFreq == 0 ? 0 : converter.SatelliteOf(radioFreq);
}

} // namespace

QString TSatTransceiver::RadioMode(TTransceiver* driver, const QString& Mode, bool uplink) const {
    return driver ? Converter(uplink).RadioMode(Mode, HasReverseCw(*driver)) : Mode;
}

void TSatTransceiver::SetDownlinkFreq(int64_t Freq) {
    uint32_t radioFreq = 0;
    if (!Tunable(FMainTrcv, Freq, false, radioFreq))
        return;
    Exchange(FMainTrcv, [&](TTransceiver& t) { t.SetMainFreq(radioFreq); });
}

void TSatTransceiver::SetDownlinkMode(const QString& Mode) {
    const QString radioMode = RadioMode(FMainTrcv, Mode, false);
    Exchange(
        FMainTrcv, [radioMode](TTransceiver& t) { t.SetMainMode(radioMode); }, kMainMode);
}

void TSatTransceiver::GetDownLinkInfo(int64_t& Freq, QString& Mode) {
    if (!FMainTrcv)
        return;
    // What the driver read, also where it raised on the way.
    uint32_t radioFreq = 0;
    const auto read = qScopeGuard([&] {
        Freq = SatelliteReading(Converter(false), radioFreq);
        Mode = Converter(false).SatelliteMode(Mode);
    });
    if (!Exchange(
            FMainTrcv, [&](TTransceiver& t) { t.GetMainInfo(radioFreq, Mode); }, kRead)) {
        radioFreq = 0;
        Mode.clear();
    }
}

// The uplink's driver and whether it works the uplink on its sub channel (one radio).
TTransceiver* TSatTransceiver::UplinkDriver(bool& onSub) const {
    onSub = !TwoTransceivers();
    return onSub ? FMainTrcv : FSubTrcv;
}

void TSatTransceiver::SetUplinkFreq(int64_t Freq) {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    uint32_t radioFreq = 0;
    if (!Tunable(driver, Freq, true, radioFreq))
        return;
    Exchange(driver,
             [&](TTransceiver& t) { onSub ? t.SetSubFreq(radioFreq) : t.SetMainFreq(radioFreq); });
}

// The settings capture their values: the last of each kind is sent again at a reopen.
void TSatTransceiver::SetUplinkMode(const QString& Mode) {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    const QString radioMode = RadioMode(driver, Mode, true);
    Exchange(
        driver,
        [radioMode, onSub](TTransceiver& t) {
            onSub ? t.SetSubMode(radioMode) : t.SetMainMode(radioMode);
        },
        onSub ? kSubMode : kMainMode);
}

void TSatTransceiver::SetUplinkTone(double Tone) {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    Exchange(
        driver,
        [Tone, onSub](TTransceiver& t) { onSub ? t.SetSubTone(Tone) : t.SetMainTone(Tone); },
        onSub ? kSubTone : kMainTone);
}

void TSatTransceiver::GetUpLinkInfo(int64_t& Freq, QString& Mode) {
    bool onSub = false;
    TTransceiver* driver = UplinkDriver(onSub);
    if (!driver)
        return;
    uint32_t radioFreq = 0;
    const auto read = qScopeGuard([&] {
        Freq = SatelliteReading(Converter(true), radioFreq);
        Mode = Converter(true).SatelliteMode(Mode);
    });
    if (!Exchange(
            driver,
            [&](TTransceiver& t) {
                onSub ? t.GetSubInfo(radioFreq, Mode) : t.GetMainInfo(radioFreq, Mode);
            },
            kRead)) {
        radioFreq = 0;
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
