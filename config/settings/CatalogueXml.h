#pragma once
// The libxml2 side of the read-only catalogue views: walking child elements by name and reading a
// value element's text. Documents are loaded by the settings store's LoadXmlDocument
// (XmlDocumentIo.h), with the same XML safety.

#include <libxml/tree.h>

#include <QString>
#include <memory>

// A parsed document; freed when the last holder lets go. Views keep a node alive by holding an
// aliasing pointer that shares this ownership.
using SharedXmlDoc = std::shared_ptr<xmlDoc>;
using SharedXmlNode = std::shared_ptr<xmlNode>;

// The name of an element (local name; namespaces play no part in the catalogues).
QString ElementName(const xmlNode* node);

// Child elements named `name`, counted and indexed in document order; other children (text,
// comments, elements of other names) are skipped.
int CountChildElements(const xmlNode* parent, const char* name);
// The child element at `index` among those named `name`; nullptr when there are fewer.
xmlNode* ChildElementAt(const xmlNode* parent, const char* name, int index);
xmlNode* FirstChildElement(const xmlNode* parent, const char* name);

// The text of a value element: empty when it has no content, the content of its single text or
// CDATA node otherwise. Anything else inside (a child element, a comment, text split around
// such a node) throws XmlError naming the element, its line and the file.
QString ElementText(const xmlNode* element);
// The text of the first child element named `name`; empty when there is none.
QString ChildElementText(const xmlNode* parent, const char* name);
// An attribute without namespace; empty when absent.
QString AttributeText(const xmlNode* element, const char* name);

// The file a node was loaded from, for messages.
QString DocumentFileName(const xmlNode* node);
