/*
 * Gives each libxml2 object a single owner, whose handle calls the matching free function on
 * destruction or reset, and calls nothing when it holds null.
 */
#pragma once
// libxml2's objects held by std::unique_ptr, freed by libxml2's own functions.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

// Freeing a parser context does not free the document it built; that needs an XmlDocHandle of its
// own.
struct XmlParserDeleter {
    void operator()(xmlParserCtxtPtr parser) const { xmlFreeParserCtxt(parser); }
};
struct XmlDocDeleter {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct XmlBufferDeleter {
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};

using XmlParserHandle = std::unique_ptr<xmlParserCtxt, XmlParserDeleter>;
using XmlDocHandle = std::unique_ptr<xmlDoc, XmlDocDeleter>;
using XmlBufferHandle = std::unique_ptr<xmlBuffer, XmlBufferDeleter>;
