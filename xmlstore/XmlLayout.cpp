#include "XmlLayout.h"

namespace {

xmlNodePtr NewLineBreak(xmlDocPtr doc, int level) {
    const QByteArray text = '\n' + QByteArray(level, '\t');
    return xmlNewDocTextLen(doc, BAD_CAST text.constData(), int(text.size()));
}

} // namespace

int NestingLevel(const xmlNode* element) {
    int level = 0;
    for (const xmlNode* p = element->parent; p != nullptr && p->type == XML_ELEMENT_NODE;
         p = p->parent)
        ++level;
    return level;
}

bool IsLayoutWhitespace(const xmlNode* node) {
    if (node == nullptr || node->type != XML_TEXT_NODE)
        return false;
    for (const xmlChar* c = node->content; c != nullptr && *c != 0; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    }
    return true;
}

xmlNodePtr AppendLaidOutElement(xmlNodePtr parent, const QByteArray& name) {
    const int level = NestingLevel(parent);
    xmlNodePtr element = xmlNewDocNode(parent->doc, nullptr, BAD_CAST name.constData(), nullptr);
    // libxml2 merges a text node into an adjacent one, appending its text: link the element
    // first and the line break in front of it, so merged text keeps its order.
    xmlNodePtr closing = parent->last;
    if (IsLayoutWhitespace(closing)) {
        // The white space before the parent's closing tag stays last.
        xmlAddPrevSibling(closing, element);
        xmlAddPrevSibling(element, NewLineBreak(parent->doc, level + 1));
    } else {
        xmlAddChild(parent, NewLineBreak(parent->doc, level + 1));
        xmlAddChild(parent, element);
        xmlAddChild(parent, NewLineBreak(parent->doc, level));
    }
    return element;
}

QList<xmlNodePtr> UnlinkLaidOutElement(xmlNodePtr element) {
    QList<xmlNodePtr> unlinked;
    xmlNodePtr indent = element->prev;
    if (IsLayoutWhitespace(indent)) {
        xmlUnlinkNode(indent);
        unlinked.append(indent);
    }
    xmlUnlinkNode(element);
    unlinked.append(element);
    return unlinked;
}
