#include "XmlDocumentIo.h"

#include "Errors.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// The first error the parser reports; a fatal one (the document is not well-formed) wins over
// an earlier recoverable one.
struct ParseError {
    QString message;
    int line = 0;
    int level = XML_ERR_NONE;
};

void RecordParseError(void* context, xmlErrorPtr error) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    auto* first = static_cast<ParseError*>(parser->_private);
    if (error == nullptr || error->level < XML_ERR_ERROR || error->level <= first->level)
        return;
    first->message = QString::fromUtf8(error->message ? error->message : "").trimmed();
    first->line = error->line;
    first->level = error->level;
}

struct ParserDeleter {
    void operator()(xmlParserCtxtPtr parser) const { xmlFreeParserCtxt(parser); }
};
struct DocDeleter {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct BufferDeleter {
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};

bool IsUnicodeEncoding(const xmlChar* encoding) {
    return encoding == nullptr || xmlStrncasecmp(encoding, BAD_CAST "UTF", 3) == 0 ||
           xmlStrncasecmp(encoding, BAD_CAST "UCS", 3) == 0;
}

} // namespace

xmlDocPtr LoadXmlDocument(const QString& fileName) {
    const QString shownName = QDir::toNativeSeparators(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("Cannot read \"%1\": %2").arg(shownName, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(
            QStringLiteral("Cannot read \"%1\": %2").arg(shownName, file.errorString()));
    file.close();

    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(xmlNewParserCtxt());
    if (!parser)
        throw XmlError(QStringLiteral("Cannot read \"%1\": out of memory").arg(shownName));
    ParseError error;
    parser->_private = &error;
    // Reported to us instead of libxml2's default printing to stderr.
    parser->sax->serror = RecordParseError;

    // XML_PARSE_NONET: no network. Neither XML_PARSE_NOENT nor XML_PARSE_DTDLOAD: external
    // entities and DTDs are never fetched. Blanks are kept, so a file keeps its own layout.
    const QByteArray url = QFile::encodeName(fileName);
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlCtxtReadMemory(parser.get(), content.constData(),
                                                              int(content.size()), url.constData(),
                                                              nullptr, XML_PARSE_NONET));
    if (!doc || !parser->wellFormed || xmlDocGetRootElement(doc.get()) == nullptr) {
        if (error.message.isEmpty())
            error.message = QStringLiteral("the document has no root element");
        throw XmlError(QStringLiteral("\"%1\" is not well-formed XML (line %2): %3")
                           .arg(shownName)
                           .arg(error.line)
                           .arg(error.message));
    }
    return doc.release();
}

xmlDocPtr NewXmlDocument() {
    xmlInitParser();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    doc->encoding = xmlStrdup(BAD_CAST "utf-8");
    xmlDocSetRootElement(doc, xmlNewDocNode(doc, nullptr, BAD_CAST "root", nullptr));
    return doc;
}

QByteArray SerialiseXmlDocument(xmlDocPtr doc) {
    std::unique_ptr<xmlBuffer, BufferDeleter> buffer(xmlBufferCreate());
    const char* encoding = reinterpret_cast<const char*>(doc->encoding);
    // No XML_SAVE_FORMAT: libxml2 adds no white space of its own; the layout of added
    // elements is in the tree already.
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), encoding, 0);
    if (save == nullptr)
        throw XmlError(QStringLiteral("Cannot write XML in the encoding \"%1\"")
                           .arg(QString::fromUtf8(encoding)));
    const long written = xmlSaveDoc(save, doc);
    if (xmlSaveClose(save) < 0 || written < 0)
        throw XmlError(QStringLiteral("Cannot write XML in the encoding \"%1\"")
                           .arg(QString::fromUtf8(encoding ? encoding : "UTF-8")));
    return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                      xmlBufferLength(buffer.get()));
}

bool NameFitsEncoding(xmlDocPtr doc, const QByteArray& name) {
    if (IsUnicodeEncoding(doc->encoding))
        return true;
    xmlCharEncodingHandlerPtr handler =
        xmlFindCharEncodingHandler(reinterpret_cast<const char*>(doc->encoding));
    if (handler == nullptr)
        return false;
    std::unique_ptr<xmlBuffer, BufferDeleter> in(xmlBufferCreate());
    std::unique_ptr<xmlBuffer, BufferDeleter> out(xmlBufferCreate());
    xmlBufferAdd(in.get(), BAD_CAST name.constData(), int(name.size()));
    const int result = xmlCharEncOutFunc(handler, out.get(), in.get());
    xmlCharEncCloseFunc(handler);
    // The encoder replaces what the encoding lacks by a character reference "&#...;", which
    // no name can hold.
    const QByteArray encoded(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                             xmlBufferLength(out.get()));
    return result >= 0 && !encoded.contains("&#");
}
