// OMM in CCSDS XML (NDM/XML, OMM version 2.0) as CelesTrak serves it: an <ndm> holding one
// <omm> per set, each with header and body/segment/{metadata, data/{meanElements,
// tleParameters}}. Read through libxml2 with the store's safe settings; elements are matched
// by their local names, so a namespaced file reads the same.

#include "ElementFileReaders.h"
#include "XmlDocumentIo.h"

#include <libxml/tree.h>

#include <memory>

namespace {

bool Named(xmlNodePtr node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

xmlNodePtr Child(xmlNodePtr parent, const char* name) {
    for (xmlNodePtr child = parent ? parent->children : nullptr; child; child = child->next) {
        if (Named(child, name))
            return child;
    }
    return nullptr;
}

QString TextOf(xmlNodePtr node) {
    xmlChar* text = xmlNodeGetContent(node);
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

// The keywords of one section: its child elements and their texts.
void AddFields(xmlNodePtr section, OmmFields& fields) {
    for (xmlNodePtr child = section ? section->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            fields.insert(QString::fromUtf8(reinterpret_cast<const char*>(child->name)),
                          TextOf(child));
    }
}

void CollectMessages(xmlNodePtr node, std::vector<xmlNodePtr>& messages) {
    for (; node; node = node->next) {
        if (Named(node, "omm"))
            messages.push_back(node);
        else if (node->type == XML_ELEMENT_NODE)
            CollectMessages(node->children, messages);
    }
}

} // namespace

void ReadOmmXml(const QByteArray& bytes, const QString& source, ElementFileContent& content) {
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(nullptr, xmlFreeDoc);
    try {
        document.reset(ParseXmlDocument(bytes, source));
    } catch (const Error& e) {
        throw ElementError(e.Message());
    }
    std::vector<xmlNodePtr> messages;
    CollectMessages(xmlDocGetRootElement(document.get()), messages);
    int record = 0;
    for (xmlNodePtr message : messages) {
        xmlNodePtr body = Child(message, "body");
        bool any = false;
        for (xmlNodePtr segment = body ? body->children : nullptr; segment;
             segment = segment->next) {
            if (!Named(segment, "segment"))
                continue;
            any = true;
            ++record;
            OmmFields fields;
            AddFields(Child(segment, "metadata"), fields);
            xmlNodePtr data = Child(segment, "data");
            AddFields(Child(data, "meanElements"), fields);
            AddFields(Child(data, "tleParameters"), fields);
            TakeOmmRecord(fields, QStringLiteral("%1, record %2").arg(source).arg(record), record,
                          content);
        }
        if (!any) {
            ++record;
            content.Damaged.push_back(
                {QString(), 0,
                 QStringLiteral("%1, record %2: an <omm> without body/segment")
                     .arg(source)
                     .arg(record)});
        }
    }
}
