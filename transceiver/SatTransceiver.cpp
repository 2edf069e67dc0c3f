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
    if (!driver) {
        ShowMessage(QStringLiteral("%1: unknown model \"%2\". Choose a model listed in Option.")
                        .arg(caption, holder->Model),
                    MsgIcon::Error, MsgButton::Ok);
        throw SilentAbort();
    }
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
    return driver.release();
}

void TSatTransceiver::Open() {
    // Reopening releases the radios first, so that the same devices open again.
    if (FActive || FMainTrcv || FSubTrcv)
        Close();
    FMainTrcv = CreateTransceiver(FMainTransceiver, QStringLiteral("Transceiver 1"));
    FMainTransceiver->Enable = true;
    FMainTrcv->SetSatelliteMode(tsSatellite);
    FActive = true;
    if (FSubTransceiver->Enable)
        FSubTrcv = CreateTransceiver(FSubTransceiver, QStringLiteral("Transceiver 2"));
}

namespace {

// Satellite mode off (where it was on), then the driver's own close.
void Release(TTransceiver* driver) {
    if (!driver || !driver->Active())
        return;
    if (driver->SatelliteMode() != tsOff)
        driver->SetSatelliteMode(tsOff);
    driver->Close();
}

} // namespace

void TSatTransceiver::Close() {
    // Both drivers go and the pair is closed even when a radio cannot be told (a cable pulled
    // mid-pass); the first such failure is then reported to the caller.
    std::exception_ptr failure;
    for (TTransceiver** driver : {&FMainTrcv, &FSubTrcv}) {
        try {
            Release(*driver);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        delete *driver;
        *driver = nullptr;
    }
    FActive = false;
    if (failure)
        std::rethrow_exception(failure);
}

bool TSatTransceiver::TwoTransceivers() const {
    return FSubTransceiver->Enable;
}

// Each routed operation goes to the driver its row names; where that driver does not exist
// (pair closed, second radio failed to open, Enable changed after Open) nothing is sent and
// the out-arguments keep their values.

void TSatTransceiver::SetDownlinkFreq(uint32_t Freq) {
    if (FMainTrcv)
        FMainTrcv->SetMainFreq(Freq);
}

void TSatTransceiver::SetDownlinkMode(const QString& Mode) {
    if (FMainTrcv)
        FMainTrcv->SetMainMode(Mode);
}

void TSatTransceiver::GetDownLinkInfo(uint32_t& Freq, QString& Mode) {
    if (FMainTrcv)
        FMainTrcv->GetMainInfo(Freq, Mode);
}

void TSatTransceiver::SetUplinkFreq(uint32_t Freq) {
    if (!TwoTransceivers()) {
        if (FMainTrcv)
            FMainTrcv->SetSubFreq(Freq);
    } else if (FSubTrcv) {
        FSubTrcv->SetMainFreq(Freq);
    }
}

void TSatTransceiver::SetUplinkMode(const QString& Mode) {
    if (!TwoTransceivers()) {
        if (FMainTrcv)
            FMainTrcv->SetSubMode(Mode);
    } else if (FSubTrcv) {
        FSubTrcv->SetMainMode(Mode);
    }
}

void TSatTransceiver::SetUplinkTone(double Tone) {
    if (!TwoTransceivers()) {
        if (FMainTrcv)
            FMainTrcv->SetSubTone(Tone);
    } else if (FSubTrcv) {
        FSubTrcv->SetMainTone(Tone);
    }
}

void TSatTransceiver::GetUpLinkInfo(uint32_t& Freq, QString& Mode) {
    if (!TwoTransceivers()) {
        if (FMainTrcv)
            FMainTrcv->GetSubInfo(Freq, Mode);
    } else if (FSubTrcv) {
        FSubTrcv->GetMainInfo(Freq, Mode);
    }
}

void TSatTransceiver::SetPtt(TPtt Ptt) {
    if (!TwoTransceivers()) {
        if (FMainTrcv)
            FMainTrcv->SetPtt(Ptt);
    } else if (FSubTrcv) {
        FSubTrcv->SetPtt(Ptt);
    }
}
