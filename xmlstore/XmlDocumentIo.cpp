#include "XmlDocumentIo.h"

#include "Errors.h"
#include "LibXmlHandles.h"
#include "QuotedInput.h"

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <QDir>
#include <QFile>
#include <memory>

namespace {

// What the parser met: the first error it reports (a fatal one, the document is not
// well-formed, wins over an earlier recoverable one) and the first entity declared.
struct ParseReport {
    QString message;
    int line = 0;
    int level = XML_ERR_NONE;
    QString entity;
    int entityLine = 0;
};

void RecordParseError(void* context, xmlErrorPtr error) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    auto* first = static_cast<ParseReport*>(parser->_private);
    if (error == nullptr || error->level < XML_ERR_ERROR || error->level <= first->level)
        return;
    // The parser's message names what it met in the file (a tag, an entity), which may be long.
    first->message = InputExcerpt(QByteArray(error->message ? error->message : "").trimmed());
    first->line = error->line;
    first->level = error->level;
}

// Neither the settings file nor a catalogue needs entities, and an entity referenced many
// times expands in full at every read of its element: a small hostile file could make one read
// return a hundred million characters. The first declaration stops the parse; the entity is
// never added. The predefined entities and character references need no declaration.
void RefuseEntityDeclaration(void* context, const xmlChar* name, int, const xmlChar*,
                             const xmlChar*, xmlChar*) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    auto* report = static_cast<ParseReport*>(parser->_private);
    if (report->entity.isEmpty()) {
        report->entity = InputExcerpt(QByteArray(reinterpret_cast<const char*>(name)));
        report->entityLine = parser->input ? parser->input->line : 0;
    }
    xmlStopParser(parser);
}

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
    return ParseXmlDocument(content, fileName);
}

namespace {

// Parses as a load does; without the tree, only whether it loads (far cheaper for a large file:
// no nodes are allocated, yet every limit the parser keeps applies all the same).
xmlDocPtr ParseContent(const QByteArray& content, const QString& fileName, bool buildTree) {
    const QString shownName = QDir::toNativeSeparators(fileName);
    xmlInitParser();
    XmlParserHandle parser(xmlNewParserCtxt());
    if (!parser)
        throw XmlError(QStringLiteral("Cannot read \"%1\": out of memory").arg(shownName));
    ParseReport report;
    parser->_private = &report;
    // Reported to us instead of libxml2's default printing to stderr.
    parser->sax->serror = RecordParseError;
    parser->sax->entityDecl = RefuseEntityDeclaration;
    if (!buildTree) {
        xmlSAXHandler* sax = parser->sax;
        sax->internalSubset = nullptr;
        sax->externalSubset = nullptr;
        sax->startDocument = nullptr;
        sax->endDocument = nullptr;
        sax->startElement = nullptr;
        sax->endElement = nullptr;
        sax->startElementNs = nullptr;
        sax->endElementNs = nullptr;
        sax->characters = nullptr;
        sax->ignorableWhitespace = nullptr;
        sax->cdataBlock = nullptr;
        sax->comment = nullptr;
        sax->processingInstruction = nullptr;
        sax->reference = nullptr;
    }

    // XML_PARSE_NONET: no network. Neither XML_PARSE_NOENT nor XML_PARSE_DTDLOAD: external
    // entities and DTDs are never fetched. Blanks are kept, so a file keeps its own layout.
    // No XML_PARSE_HUGE: the default limits hold, and XmlTree never adds what they refuse.
    const QByteArray url = QFile::encodeName(fileName);
    XmlDocHandle doc(xmlCtxtReadMemory(parser.get(), content.constData(), int(content.size()),
                                       url.constData(), nullptr, XML_PARSE_NONET));
    if (!report.entity.isEmpty())
        throw XmlError(QStringLiteral("\"%1\" declares the entity \"%2\" (line %3). Settings and "
                                      "catalogue files use no entity declarations: remove it "
                                      "from the file.")
                           .arg(shownName, report.entity)
                           .arg(report.entityLine));
    const bool hasRoot = buildTree ? doc && xmlDocGetRootElement(doc.get()) != nullptr : true;
    if (!parser->wellFormed || !hasRoot) {
        if (report.message.isEmpty())
            report.message = QStringLiteral("the document has no root element");
        throw XmlError(QStringLiteral("\"%1\" is not well-formed XML (line %2): %3")
                           .arg(shownName)
                           .arg(report.line)
                           .arg(report.message));
    }
    return doc.release();
}

} // namespace

xmlDocPtr ParseXmlDocument(const QByteArray& content, const QString& fileName) {
    return ParseContent(content, fileName, true);
}

xmlDocPtr NewXmlDocument() {
    xmlInitParser();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    doc->encoding = xmlStrdup(BAD_CAST "utf-8");
    xmlDocSetRootElement(doc, xmlNewDocNode(doc, nullptr, BAD_CAST "root", nullptr));
    return doc;
}

QByteArray SerialiseXmlDocument(xmlDocPtr doc, const char* encoding) {
    XmlBufferHandle buffer(xmlBufferCreate());
    // Grown by doubling: libxml2's default grows it by what each write needs, so a long value
    // costs a copy of the whole document per chunk written wherever realloc cannot grow in place.
    xmlBufferSetAllocationScheme(buffer.get(), XML_BUFFER_ALLOC_DOUBLEIT);
    if (encoding == nullptr)
        encoding = reinterpret_cast<const char*>(doc->encoding);
    // No XML_SAVE_FORMAT: libxml2 adds no white space of its own; the layout of added
    // elements is in the tree already. An encoding given here also goes into the declaration.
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

QString ReloadProblem(const QByteArray& content, const QString& fileName) {
    try {
        ParseContent(content, fileName, false);
        return QString();
    } catch (const XmlError& e) {
        return e.Message();
    }
}

bool NameFitsEncoding(xmlDocPtr doc, const QByteArray& name) {
    if (IsUnicodeEncoding(doc->encoding))
        return true;
    xmlCharEncodingHandlerPtr handler =
        xmlFindCharEncodingHandler(reinterpret_cast<const char*>(doc->encoding));
    if (handler == nullptr)
        return false;
    XmlBufferHandle in(xmlBufferCreate());
    XmlBufferHandle out(xmlBufferCreate());
    xmlBufferAdd(in.get(), BAD_CAST name.constData(), int(name.size()));
    const int result = xmlCharEncOutFunc(handler, out.get(), in.get());
    xmlCharEncCloseFunc(handler);
    // The encoder replaces what the encoding lacks by a character reference "&#...;", which
    // no name can hold.
    const QByteArray encoded(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                             xmlBufferLength(out.get()));
    return result >= 0 && !encoded.contains("&#");
}
