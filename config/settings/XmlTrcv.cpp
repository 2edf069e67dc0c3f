/*
 * Reads the transceiver catalogue through small view objects laid over a libxml2 tree.
 * LoadTransceiverCatalogue parses the file, checks the root and hands back the root view; from
 * there callers step to makers, their models and a model's baud rates, each step creating a new
 * view. The views keep no cache: they hold just a node pointer that shares the ownership of the
 * whole document, and search the tree again on each call. FindCatalogueModel walks the same views
 * to find a model by Id.
 */
#include "XmlTrcv.h"

#include "CatalogueXml.h"
#include "CommaText.h"
#include "Errors.h"
#include "QuotedInput.h"
#include "XmlDocumentIo.h"

namespace {

// An index outside 0..Count()-1 is a caller's fault; it is reported, never read past.
[[noreturn]] void ThrowIndexError(int index) {
    throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// The element of the n-th item of a collection, or an index error.
SharedXmlNode ItemElement(const SharedXmlNode& parent, const char* itemName, int index) {
    xmlNode* element = ChildElementAt(parent.get(), itemName, index);
    if (!element)
        ThrowIndexError(index);
    // Points at the child but shares the parent's ownership: libxml2 nodes belong to their
    // document and must not be freed singly.
    return SharedXmlNode(parent, element);
}

class TXMLBaudRateSType : public IXMLBaudRateSType {
public:
    // `element` may hold no node: a model without BaudRateS offers no baud rates.
    explicit TXMLBaudRateSType(SharedXmlNode element) : FElement(std::move(element)) {}
    int Count() const override { return CountChildElements(FElement.get(), "BaudRate"); }
    QString BaudRate(int Index) const override {
        // The rate stays text, with no conversion to a number here. Without a BaudRateS node
        // Count() is 0, so there is no valid index.
        return ElementText(ItemElement(FElement, "BaudRate", Index).get());
    }

private:
    SharedXmlNode FElement;
};

// The items of a maker or a model element, each found by its name.
template <class Interface> class TXMLEntryView : public Interface {
public:
    explicit TXMLEntryView(SharedXmlNode element) : FElement(std::move(element)) {}
    QString Id() const override { return AttributeText(FElement.get(), "Id"); }
    QString BaudRate() const override { return Text("BaudRate"); }
    QString DataBit() const override { return Text("DataBit"); }
    QString Parity() const override { return Text("Parity"); }
    QString SrartBit() const override { return Text("SrartBit"); }
    QString StopBit() const override { return Text("StopBit"); }
    QString FlowControl() const override { return Text("FlowControl"); }
    QString Command() const override { return Text("Command"); }
    QString Comment() const override { return Text("Comment"); }

protected:
    // The name must match the element's spelling in the catalogue; one that matches nothing reads
    // as empty text, not as an error.
    QString Text(const char* name) const { return ChildElementText(FElement.get(), name); }
    SharedXmlNode FElement;
};

// Reads the model's own element only: a model without Parity gives empty text even where its maker
// has one.
class TXMLModelType : public TXMLEntryView<IXMLModelType> {
public:
    using TXMLEntryView::TXMLEntryView;
    QString Address() const override { return Text("Address"); }
    QString Delimiter() const override { return Text("Delimiter"); }
    std::shared_ptr<IXMLBaudRateSType> BaudRateS() const override {
        return std::make_shared<TXMLBaudRateSType>(
            SharedXmlNode(FElement, FirstChildElement(FElement.get(), "BaudRateS")));
    }
    QString Hamlib() const override { return Text("Hamlib"); }
};

class TXMLModelTypeList : public IXMLModelTypeList {
public:
    explicit TXMLModelTypeList(SharedXmlNode maker) : FMaker(std::move(maker)) {}
    int Count() const override { return CountChildElements(FMaker.get(), "Model"); }
    // With the children DataBit, Model, Parity, Model, index 1 gives the second Model and index 2
    // throws.
    std::shared_ptr<IXMLModelType> Items(int Index) const override {
        return std::make_shared<TXMLModelType>(ItemElement(FMaker, "Model", Index));
    }

private:
    SharedXmlNode FMaker;
};

class TXMLMakerType : public TXMLEntryView<IXMLMakerType> {
public:
    using TXMLEntryView::TXMLEntryView;
    std::shared_ptr<IXMLModelTypeList> Model() const override {
        // Models sit directly under their maker, so the list takes the maker's own element and
        // picks them out by name.
        return std::make_shared<TXMLModelTypeList>(FElement);
    }
};

class TXMLTransceiversType : public IXMLTransceiversType {
public:
    explicit TXMLTransceiversType(SharedXmlNode root) : FRoot(std::move(root)) {}
    int Count() const override { return CountChildElements(FRoot.get(), "Maker"); }
    std::shared_ptr<IXMLMakerType> Maker(int Index) const override {
        return std::make_shared<TXMLMakerType>(ItemElement(FRoot, "Maker", Index));
    }

private:
    SharedXmlNode FRoot;
};

} // namespace

std::shared_ptr<IXMLTransceiversType> LoadTransceiverCatalogue(const QString& FileName) {
    // Owned from the start, so the throw below also frees the tree.
    const SharedXmlDoc doc(LoadXmlDocument(FileName), xmlFreeDoc);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // The comparison is case-sensitive: "transceivers" is refused. Nothing below the root is
    // checked here.
    if (ElementName(root) != QLatin1String("Transceivers"))
        throw XmlError(QStringLiteral("\"%1\" is not a transceiver catalogue: its root element is "
                                      "%2, not \"Transceivers\".")
                           .arg(FileName, QuotedInput(ElementName(root))));
    // The view takes a share of the document, which therefore outlives the local `doc`.
    return std::make_shared<TXMLTransceiversType>(SharedXmlNode(doc, root));
}

std::shared_ptr<IXMLModelType> FindCatalogueModel(const IXMLTransceiversType& Catalogue,
                                                  const QString& Id) {
    const QString wanted = AsciiUpper(Id);
    for (int m = 0; m < Catalogue.Count(); ++m) {
        // The maker view is a temporary that ends with this statement; the list keeps its own
        // share of the document.
        const std::shared_ptr<IXMLModelTypeList> models = Catalogue.Maker(m)->Model();
        for (int i = 0; i < models->Count(); ++i) {
            std::shared_ptr<IXMLModelType> model = models->Items(i);
            // Both sides are upper-cased, so "ft-847" finds "FT-847".
            if (AsciiUpper(model->Id()) == wanted)
                return model;
        }
    }
    return nullptr;
}
