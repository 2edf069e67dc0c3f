/*
 * Walks libxml2 trees by element name and turns what it finds into QString. Element lookups go
 * through ChildElementAt, and ChildElementText joins such a lookup with ElementText, which refuses
 * mixed content. Returned nodes still belong to their document, so a caller must keep that
 * document alive.
 */
#include "CatalogueXml.h"

#include "Errors.h"
#include "QuotedInput.h"

#include <QFile>

namespace {

struct XmlCharDeleter {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharDeleter>;

QString FromXmlChar(const xmlChar* text) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

bool HasName(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name);
}

} // namespace

QString ElementName(const xmlNode* node) {
    return node ? FromXmlChar(node->name) : QString();
}

int CountChildElements(const xmlNode* parent, const char* name) {
    int count = 0;
    if (parent)
        for (const xmlNode* child = parent->children; child; child = child->next)
            if (HasName(child, name))
                ++count;
    return count;
}

xmlNode* ChildElementAt(const xmlNode* parent, const char* name, int index) {
    if (!parent || index < 0)
        return nullptr;
    // The index counts down only on a name match, since && stops at the first false. With index 1
    // and children a, b, a, the first a lowers it to 0, b is skipped and the second a is returned.
    for (xmlNode* child = parent->children; child; child = child->next)
        if (HasName(child, name) && index-- == 0)
            return child;
    return nullptr;
}

xmlNode* FirstChildElement(const xmlNode* parent, const char* name) {
    return ChildElementAt(parent, name, 0);
}

QString ElementText(const xmlNode* element) {
    // The element must not be null; ChildElementText checks this before calling.
    const xmlNode* only = element->children;
    if (!only)
        return QString();
    const bool plainText = only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE;
    if (!plainText || only->next)
        throw XmlError(
            QStringLiteral("The element %1 (line %2) of \"%3\" holds more than its text.")
                .arg(QuotedInput(ElementName(element)))
                .arg(xmlGetLineNo(element))
                .arg(DocumentFileName(element)));
    return FromXmlChar(only->content);
}

QString ChildElementText(const xmlNode* parent, const char* name) {
    const xmlNode* element = FirstChildElement(parent, name);
    return element ? ElementText(element) : QString();
}

QString AttributeText(const xmlNode* element, const char* name) {
    // xmlGetNoNsProp returns an allocated copy that the caller must free, hence the owning
    // pointer.
    XmlCharPtr value(xmlGetNoNsProp(element, BAD_CAST name));
    return FromXmlChar(value.get());
}

QString DocumentFileName(const xmlNode* node) {
    if (!node || !node->doc || !node->doc->URL)
        return QString();
    return QFile::decodeName(reinterpret_cast<const char*>(node->doc->URL));
}
