// The transceiver catalogue views on a hand-edited Transceiver.xml: any bytes, then every item
// of every maker and model read as the options dialog reads them.

#include "Errors.h"
#include "FuzzScratch.h"
#include "XmlTrcv.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace {

// An item that holds more than its text is the view's XmlError, not a fault.
void Read(const std::function<void()>& read) {
    try {
        read();
    } catch (const Error&) {
    }
}

void ReadModel(const IXMLModelType& model) {
    using Item = QString (IXMLModelType::*)() const;
    // What a model shares with its maker is declared in the base; the pointers name the model.
    const Item items[] = {
        &IXMLModelType::Id,      &IXMLModelType::Address,     &IXMLModelType::BaudRate,
        &IXMLModelType::DataBit, &IXMLModelType::Parity,      &IXMLModelType::SrartBit,
        &IXMLModelType::StopBit, &IXMLModelType::FlowControl, &IXMLModelType::Delimiter,
        &IXMLModelType::Comment, &IXMLModelType::Command};
    for (Item item : items)
        Read([&] { (void)(model.*item)(); });
    Read([&] {
        const auto rates = model.BaudRateS();
        for (int i = 0; i < rates->Count(); ++i)
            Read([&] { (void)rates->BaudRate(i); });
    });
}

void ReadMaker(const IXMLMakerType& maker) {
    for (auto item :
         {&IXMLMakerType::Id, &IXMLMakerType::BaudRate, &IXMLMakerType::DataBit,
          &IXMLMakerType::Parity, &IXMLMakerType::SrartBit, &IXMLMakerType::StopBit,
          &IXMLMakerType::FlowControl, &IXMLMakerType::Command, &IXMLMakerType::Comment})
        Read([&] { (void)(maker.*item)(); });
    Read([&] {
        const auto models = maker.Model();
        for (int i = 0; i < models->Count(); ++i)
            ReadModel(*models->Items(i));
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = WriteFuzzFile(QStringLiteral("Transceiver.xml"), data, size);
    std::shared_ptr<IXMLTransceiversType> catalogue;
    try {
        catalogue = LoadTransceiverCatalogue(path);
    } catch (const Error&) {
        return 0;
    }
    for (int i = 0; i < catalogue->Count(); ++i)
        ReadMaker(*catalogue->Maker(i));
    return 0;
}
