#pragma once
// Typed, read-only views of the transceiver catalogue "Transceiver.xml". Each view wraps one
// element of the loaded document and reads through to it on every call; nothing is copied.
// Views are held through std::shared_ptr and share the ownership of the document, so a view
// stays valid as long as anybody holds it.
//
//   <Transceivers>
//     <Maker Id="YAESU">  DataBit Parity StopBit FlowControl Command Comment ...
//       <Model Id="FT-847">  Address DataBit Parity StopBit FlowControl Delimiter Comment
//                            Command  <BaudRateS><BaudRate>4800</BaudRate>...</BaudRateS>
//                            Hamlib (the Hamlib model number of a radio driven through Hamlib)
//
// Absent items read as empty text. A value element holding more than its text throws XmlError
// when that item is read. Indexes count from 0 in document order over the children of the
// collection's item name only, and must lie below Count().

#include <QString>
#include <memory>

class IXMLBaudRateSType {
public:
    virtual ~IXMLBaudRateSType() = default;
    virtual int Count() const = 0;
    virtual QString BaudRate(int Index) const = 0;
};

// What a maker and a model both carry, read from the same items of either element.
class IXMLEntryType {
public:
    virtual ~IXMLEntryType() = default;
    virtual QString Id() const = 0;
    virtual QString BaudRate() const = 0;
    virtual QString DataBit() const = 0;
    virtual QString Parity() const = 0;
    virtual QString SrartBit() const = 0;
    virtual QString StopBit() const = 0;
    virtual QString FlowControl() const = 0;
    virtual QString Command() const = 0;
    virtual QString Comment() const = 0;
};

class IXMLModelType : public IXMLEntryType {
public:
    virtual QString Address() const = 0;
    virtual QString Delimiter() const = 0;
    // Empty (Count() 0) when the model has no BaudRateS element.
    virtual std::shared_ptr<IXMLBaudRateSType> BaudRateS() const = 0;
    // The Hamlib model number (rigctl -l) of a radio driven through Hamlib; empty for the
    // radios Velmora drives itself.
    virtual QString Hamlib() const = 0;
};

class IXMLModelTypeList {
public:
    virtual ~IXMLModelTypeList() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<IXMLModelType> Items(int Index) const = 0;
};

class IXMLMakerType : public IXMLEntryType {
public:
    virtual std::shared_ptr<IXMLModelTypeList> Model() const = 0;
};

class IXMLTransceiversType {
public:
    virtual ~IXMLTransceiversType() = default;
    virtual int Count() const = 0;
    virtual std::shared_ptr<IXMLMakerType> Maker(int Index) const = 0;
};

// Loads and parses the catalogue. Throws FileError (missing or unreadable file) or XmlError
// (not well-formed, or a root element other than "Transceivers"), naming the file.
std::shared_ptr<IXMLTransceiversType> LoadTransceiverCatalogue(const QString& FileName);

// The first model, in document order over all makers, whose Id equals `Id` without regard to
// ASCII letter case (as the transceiver pair matches model names); nullptr when none does.
std::shared_ptr<IXMLModelType> FindCatalogueModel(const IXMLTransceiversType& Catalogue,
                                                  const QString& Id);
