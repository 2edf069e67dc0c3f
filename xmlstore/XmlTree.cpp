#include "XmlTree.h"

#include "AtomicFile.h"
#include "Errors.h"
#include "XmlDocumentIo.h"
#include "XmlLayout.h"

#include <QFileInfo>

namespace {

struct DocDeleter {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

QString NameText(const xmlChar* name) {
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

// The first child element named `name`; siblings of the same name after it are never seen.
TXMLNode FindChildElement(TXMLNode parent, const QByteArray& name) {
    for (TXMLNode child = parent ? parent->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST name.constData()))
            return child;
    }
    return nullptr;
}

bool HasChildElements(TXMLNode node) {
    for (TXMLNode child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            return true;
    }
    return false;
}

// Child nodes as the node operations count them: layout white space has no meaning.
template <class F> void ForEachChildNode(TXMLNode parent, F&& f) {
    for (TXMLNode child = parent ? parent->children : nullptr; child; child = child->next) {
        if (!IsLayoutWhitespace(child) && !f(child))
            return;
    }
}

// A relative path continues the current one; the result always ends with "/".
QString FullLocationPath(const QString& current, const QString& path) {
    QString full = path;
    if (!full.startsWith(QLatin1Char('/')))
        full = (current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/')) + path;
    if (!full.endsWith(QLatin1Char('/')))
        full += QLatin1Char('/');
    return full;
}

// The element names of a full path, from the root element down: "/" names none (the root
// element itself), "/A//B/" holds an empty name.
QList<QByteArray> PathNames(const QString& fullPath) {
    QStringList pieces = fullPath.split(QLatin1Char('/'));
    pieces.removeFirst();
    pieces.removeLast();
    QList<QByteArray> names;
    names.reserve(pieces.size());
    for (const QString& piece : pieces)
        names.append(piece.toUtf8());
    return names;
}

// XML 1.0 characters: a value holding anything else would be written as a character reference
// that no parser accepts, and the whole file would no longer load.
void CheckStorableText(const QString& tagName, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (!allowed)
            throw XmlError(
                QStringLiteral("The value for \"%1\" holds the character U+%2, which XML cannot "
                               "store")
                    .arg(tagName)
                    .arg(uint(c), 4, 16, QLatin1Char('0')));
    }
}

} // namespace

XmlTree::XmlTree(const QString& fileName) : FFileName(fileName) {
    std::unique_ptr<xmlDoc, DocDeleter> doc;
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        doc.reset(LoadXmlDocument(fileName));
    } else {
        doc.reset(NewXmlDocument());
        // A missing file is created by merely opening the store.
        if (!fileName.isEmpty())
            WriteFileAtomically(fileName, SerialiseXmlDocument(doc.get()));
    }
    FDoc = doc.release();
    FRootNode = xmlDocGetRootElement(FDoc);
    FCurrentNode = FRootNode;
}

XmlTree::~XmlTree() {
    xmlFreeDoc(FDoc);
}

QString XmlTree::RootNodeName() const {
    return NameText(FRootNode->name);
}

TXMLNode XmlTree::FindSection(const QList<QByteArray>& names) const {
    TXMLNode node = FRootNode;
    for (const QByteArray& name : names) {
        node = FindChildElement(node, name);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

bool XmlTree::OpenNode(const QString& locationPath, bool canCreate) {
    const QString fullPath = FullLocationPath(FCurrentLocationPath, locationPath);
    const QList<QByteArray> names = PathNames(fullPath);

    // Walk as far as the sections exist.
    TXMLNode node = FRootNode;
    int found = 0;
    for (; found < names.size(); ++found) {
        TXMLNode child = FindChildElement(node, names.at(found));
        if (child == nullptr)
            break;
        node = child;
    }
    if (found < names.size()) {
        if (!canCreate)
            return false;
        // Every missing name is checked before the first is added: a refused path adds
        // nothing at all.
        for (int i = found; i < names.size(); ++i) {
            const QString reason = ElementNameProblem(names.at(i));
            if (!reason.isEmpty())
                throw XmlError(
                    QStringLiteral("Cannot create the section \"%1\": %2").arg(fullPath, reason));
        }
        for (int i = found; i < names.size(); ++i)
            node = AppendLaidOutElement(node, names.at(i));
        FModified = true;
    }
    FCurrentNode = node;
    FCurrentLocationPath = fullPath;
    return true;
}

bool XmlTree::NodeExists(const QString& locationPath) const {
    return FindSection(PathNames(FullLocationPath(FCurrentLocationPath, locationPath))) != nullptr;
}

void XmlTree::UpdateFile() {
    if (!FModified || FFileName.isEmpty())
        return;
    // Written whole to a temporary file and renamed: a failed write leaves the old file as it
    // was and the document still marked changed.
    WriteFileAtomically(FFileName, SerialiseXmlDocument(FDoc));
    FModified = false;
}

bool XmlTree::CreateNode(const QString& tagName, TXMLNode parent) {
    try {
        const QByteArray name = tagName.toUtf8();
        if (!ElementNameProblem(name).isEmpty())
            return false;
        AppendLaidOutElement(Parent(parent), name);
        FModified = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool XmlTree::DeleteNode(const QString& tagName, TXMLNode parent) {
    try {
        TXMLNode node = FindChildElement(Parent(parent), tagName.toUtf8());
        if (node == nullptr)
            return true;
        // The current section may be the one deleted or lie inside it: the root element,
        // which cannot be deleted, takes over.
        for (TXMLNode p = FCurrentNode; p != nullptr; p = p->parent) {
            if (p == node) {
                FCurrentNode = FRootNode;
                FCurrentLocationPath = QStringLiteral("/");
                break;
            }
        }
        RemoveLaidOutElement(node);
        FModified = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void XmlTree::GetNodeNames(QStringList& strings, TXMLNode parent) const {
    ForEachChildNode(Parent(parent), [&strings](TXMLNode child) {
        strings.append(child->name ? NameText(child->name) : QString());
        return true;
    });
}

bool XmlTree::HasChildNodes(TXMLNode parent) const {
    return ChildNodesCount(parent) > 0;
}

int XmlTree::ChildNodesCount(TXMLNode parent) const {
    int count = 0;
    ForEachChildNode(Parent(parent), [&count](TXMLNode) {
        ++count;
        return true;
    });
    return count;
}

TXMLNode XmlTree::ChildNodes(int index, TXMLNode parent) const {
    TXMLNode found = nullptr;
    int position = 0;
    if (index >= 0) {
        ForEachChildNode(Parent(parent), [&](TXMLNode child) {
            if (position++ < index)
                return true;
            found = child;
            return false;
        });
    }
    if (found == nullptr)
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
    return found;
}

TXMLNode XmlTree::ChildNodeByName(const QString& tagName, TXMLNode parent) const {
    TXMLNode node = FindChildElement(Parent(parent), tagName.toUtf8());
    if (node == nullptr)
        throw XmlError(QStringLiteral("Node \"%1\" not found").arg(tagName));
    return node;
}

TXMLNode XmlTree::FindKey(const QString& tagName, TXMLNode parent) const {
    return FindChildElement(Parent(parent), tagName.toUtf8());
}

QString XmlTree::KeyText(TXMLNode key) const {
    if (HasChildElements(key))
        throw XmlError(QStringLiteral("Element \"%1\" does not contain a single text node")
                           .arg(NameText(key->name)));
    xmlChar* content = xmlNodeGetContent(key);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

TXMLNode XmlTree::WriteKeyText(const QString& tagName, const QString& text, TXMLNode parent) {
    const QByteArray name = tagName.toUtf8();
    TXMLNode owner = Parent(parent);
    TXMLNode key = FindChildElement(owner, name);
    // Everything is checked before the tree changes.
    if (key != nullptr && HasChildElements(key))
        throw XmlError(
            QStringLiteral("Element \"%1\" does not contain a single text node").arg(tagName));
    if (key == nullptr) {
        const QString reason = ElementNameProblem(name);
        if (!reason.isEmpty())
            throw XmlError(QStringLiteral("Cannot write the key \"%1\": %2").arg(tagName, reason));
    }
    CheckStorableText(tagName, text);

    if (key == nullptr)
        key = AppendLaidOutElement(owner, name);
    // The text goes in as it is: xmlNodeSetContent would read "&...;" in it as references.
    xmlNodeSetContent(key, nullptr);
    const QByteArray utf8 = text.toUtf8();
    if (!utf8.isEmpty())
        xmlNodeAddContentLen(key, BAD_CAST utf8.constData(), int(utf8.size()));
    FModified = true;
    return key;
}

QString XmlTree::Attribute(TXMLNode node, const char* name) const {
    xmlChar* value = xmlGetProp(node, BAD_CAST name);
    if (value == nullptr)
        return QString();
    const QString text = NameText(value);
    xmlFree(value);
    return text;
}

void XmlTree::SetAttribute(TXMLNode node, const char* name, const QString& value) {
    CheckStorableText(QString::fromLatin1(name), value);
    xmlSetProp(node, BAD_CAST name, BAD_CAST value.toUtf8().constData());
    FModified = true;
}

QString XmlTree::ElementNameProblem(const QByteArray& name) const {
    const QString shown = QString::fromUtf8(name);
    if (name.isEmpty())
        return QStringLiteral("an element name cannot be empty");
    if (xmlValidateName(BAD_CAST name.constData(), 0) != 0)
        return QStringLiteral("\"%1\" is not a valid XML element name").arg(shown);
    if (!NameFitsEncoding(FDoc, name))
        return QStringLiteral("\"%1\" cannot be written in the file's encoding %2")
            .arg(shown, NameText(FDoc->encoding));
    return QString();
}
