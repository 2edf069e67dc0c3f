#include "XmlTree.h"

#include "AtomicFile.h"
#include "Errors.h"
#include "LibXmlHandles.h"
#include "MessageService.h"
#include "QuotedInput.h"
#include "XmlDocumentIo.h"
#include "XmlLayout.h"

#include <libxml/parserInternals.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// libxml2's default parser refuses an element nested deeper than this below the root
// element (xmlParserMaxDepth without XML_PARSE_HUGE).
constexpr int MaxNestingLevel = 256;

QString NameText(const xmlChar* name) {
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

// The name as written in the file. Where the file declares a namespace prefix, the parser keeps
// the prefix apart from the local name; a hand-edited <v:Main> is still found as "v:Main".
QByteArray WrittenName(const xmlNode* node) {
    const QByteArray local(reinterpret_cast<const char*>(node->name));
    if (node->type != XML_ELEMENT_NODE || node->ns == nullptr || node->ns->prefix == nullptr)
        return local;
    return QByteArray(reinterpret_cast<const char*>(node->ns->prefix)) + ':' + local;
}

// WrittenName(node) == name, without building the name: the lookups pass every sibling.
bool HasWrittenName(const xmlNode* node, const QByteArray& name) {
    const char* local = reinterpret_cast<const char*>(node->name);
    if (node->ns == nullptr || node->ns->prefix == nullptr)
        return xmlStrEqual(node->name, BAD_CAST name.constData());
    const QByteArray prefix = QByteArray::fromRawData(
        reinterpret_cast<const char*>(node->ns->prefix), xmlStrlen(node->ns->prefix));
    return name.size() > prefix.size() && name.startsWith(prefix) &&
           name.at(prefix.size()) == ':' &&
           qstrcmp(name.constData() + prefix.size() + 1, local) == 0;
}

// A name as an error message shows it: a name too long to read is cut short.
QString ShownName(const QString& name) {
    return InputExcerpt(name);
}

// The first child element named `name`; siblings of the same name after it are never seen.
TXMLNode FindChildElement(TXMLNode parent, const QByteArray& name) {
    for (TXMLNode child = parent ? parent->children : nullptr; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && HasWrittenName(child, name))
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
// that no parser accepts, and the whole file would no longer load. Neither would a text node
// longer than the parser's limit.
void CheckStorableText(const QString& tagName, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (!allowed)
            throw XmlError(
                QStringLiteral("The value for \"%1\" holds the character U+%2, which XML cannot "
                               "store")
                    .arg(ShownName(tagName))
                    .arg(uint(c), 4, 16, QLatin1Char('0')));
    }
    if (text.toUtf8().size() > XML_MAX_TEXT_LENGTH)
        throw XmlError(QStringLiteral("The value for \"%1\" is longer than %2 bytes, which the "
                                      "file could not load again")
                           .arg(ShownName(tagName))
                           .arg(XML_MAX_TEXT_LENGTH));
}

// Files already told of in this run, with the size and time they had then: each fault is said
// once, and again only when the file has changed. Kept on the program's main thread only.
struct ToldFile {
    qint64 Size = -1;
    QDateTime Modified;
};
QHash<QString, ToldFile> toldOversized;
QSet<QString> toldReadOnly;

QString FileKey(const QString& fileName) {
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Where a fault of the file is said once, through the message service, and the store goes on.
// A store on another thread (a pass search, an update of the element files) throws it instead,
// for its caller to report as it reports every failure there: no box may come from there.
bool OnMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// True when the file is too large to be a settings file or a catalogue, said the first time.
bool IsOversized(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() <= MaxStoreFileBytes)
        return false;
    const QString text =
        QStringLiteral("\"%1\" is %2 MB, more than a settings or catalogue file can sensibly be "
                       "(%3 MB). Velmora does not read it and leaves it as it is: it goes on with "
                       "the defaults and saves nothing there. Move the file away or put a good "
                       "copy in its place.")
            .arg(QDir::toNativeSeparators(fileName))
            .arg(info.size() / (1024 * 1024))
            .arg(MaxStoreFileBytes / (1024 * 1024));
    if (!OnMainThread())
        throw FileError(text);
    const ToldFile now{info.size(), info.lastModified()};
    ToldFile& told = toldOversized[FileKey(fileName)];
    if (told.Size == now.Size && told.Modified == now.Modified)
        return true;
    told = now;
    ShowMessage(text, MsgIcon::Error, MsgButton::Ok);
    return true;
}

// True when the file's owner has made it read-only (its permissions let no one write it, or not
// this user), said the first time. A file on a read-only file system is not meant: its write
// fails and says so.
bool IsMadeReadOnly(const QString& fileName) {
    bool readOnly = false;
#ifdef Q_OS_UNIX
    struct stat status;
    const QByteArray path = QFile::encodeName(fileName);
    if (::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
        readOnly = (status.st_mode & 0222) == 0 ||
                   (::access(path.constData(), W_OK) != 0 && errno == EACCES);
#else
    const QFileInfo info(fileName);
    readOnly = info.isFile() && !info.isWritable();
#endif
    const bool mainThread = OnMainThread();
    if (!readOnly) {
        if (mainThread)
            toldReadOnly.remove(FileKey(fileName));
        return false;
    }
    const QString text = QStringLiteral("Velmora cannot save to \"%1\": the file is read-only. It "
                                        "is left as it is, and what changes from now on is not "
                                        "kept; make the file writable to keep it.")
                             .arg(QDir::toNativeSeparators(fileName));
    if (!mainThread)
        throw FileError(text);
    const QString key = FileKey(fileName);
    if (!toldReadOnly.contains(key)) {
        toldReadOnly.insert(key);
        ShowMessage(text, MsgIcon::Warning, MsgButton::Ok);
    }
    return true;
}

} // namespace

XmlTree::XmlTree(const QString& fileName) : FFileName(fileName) {
    XmlDocHandle doc;
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        if (IsOversized(fileName)) {
            // Neither read nor ever written: the store works on an empty document, as on
            // defaults, and the file stays as it is for its owner to look at.
            doc.reset(NewXmlDocument());
            FFileName.clear();
        } else {
            doc.reset(LoadXmlDocument(fileName));
        }
    } else {
        doc.reset(NewXmlDocument());
        // A missing file is created by merely opening the store.
        if (!fileName.isEmpty())
            WriteFileAtomically(fileName, SerialiseXmlDocument(doc.get()), FileAccess::OwnerOnly);
    }
    FDoc = doc.release();
    FRootNode = xmlDocGetRootElement(FDoc);
    FCurrentNode = FRootNode;
}

XmlTree::~XmlTree() {
    // Before the document: their names may live in its dictionary.
    for (TXMLNode node : std::as_const(FDetached))
        xmlFreeNode(node);
    xmlFreeDoc(FDoc);
}

QString XmlTree::RootNodeName() const {
    return QString::fromUtf8(WrittenName(FRootNode));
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
        const int level = NestingLevel(node);
        for (int i = found; i < names.size(); ++i) {
            const QString reason = ElementProblem(names.at(i), level + 1 + i - found);
            if (!reason.isEmpty())
                throw XmlError(QStringLiteral("Cannot create the section \"%1\": %2")
                                   .arg(ShownName(fullPath), reason));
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
    // Renamed over, a file its owner made read-only would be replaced all the same.
    if (IsMadeReadOnly(FFileName))
        return;
    // What is written must load again: a settings file that does not load is never
    // overwritten, so every later start would fail. Names and values are checked on their way
    // in; what those checks cannot see is found here. An encoding in which the markup itself is
    // not ASCII (UTF-7, HZ) loads, but written back in it the file does not: it is written in
    // UTF-8 instead. Anything else (the parser refuses a long name beyond the first 10,000,000
    // bytes of a file) leaves the file as it was and the document changed.
    QByteArray content = SerialiseXmlDocument(FDoc);
    bool toUtf8 = false;
    if (!ReloadProblem(content, FFileName).isEmpty()) {
        content = SerialiseXmlDocument(FDoc, "UTF-8");
        const QString problem = ReloadProblem(content, FFileName);
        if (!problem.isEmpty())
            throw XmlError(QStringLiteral("\"%1\" is not written, because it would not load "
                                          "again: %2")
                               .arg(QDir::toNativeSeparators(FFileName), problem));
        toUtf8 = true;
    }
    // Written whole to a temporary file and renamed: a failed write leaves the old file as it
    // was and the document still marked changed. The owner's alone: a settings file may hold
    // a secret (a logbook site's API key).
    WriteFileAtomically(FFileName, content, FileAccess::OwnerOnly);
    FModified = false;
    if (toUtf8) {
        const QString encoding = NameText(FDoc->encoding);
        xmlFree(const_cast<xmlChar*>(FDoc->encoding));
        FDoc->encoding = xmlStrdup(BAD_CAST "UTF-8");
        ShowMessage(QStringLiteral("\"%1\" named the encoding %2, in which it cannot be written "
                                   "so that it loads again. It has been saved in UTF-8 instead.")
                        .arg(QDir::toNativeSeparators(FFileName), encoding),
                    MsgIcon::Warning, MsgButton::Ok);
    }
}

bool XmlTree::CreateNode(const QString& tagName, TXMLNode parent) {
    try {
        const QByteArray name = tagName.toUtf8();
        TXMLNode owner = Parent(parent);
        if (!ElementProblem(name, NestingLevel(owner) + 1).isEmpty())
            return false;
        AppendLaidOutElement(owner, name);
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
        // Kept until the document goes: a caller may still hold a handle into it.
        FDetached += UnlinkLaidOutElement(node);
        FModified = true;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void XmlTree::GetNodeNames(QStringList& strings, TXMLNode parent) const {
    ForEachChildNode(Parent(parent), [&strings](TXMLNode child) {
        strings.append(child->name ? QString::fromUtf8(WrittenName(child)) : QString());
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
        throw XmlError(QStringLiteral("Node \"%1\" not found").arg(ShownName(tagName)));
    return node;
}

TXMLNode XmlTree::FindKey(const QString& tagName, TXMLNode parent) const {
    return FindChildElement(Parent(parent), tagName.toUtf8());
}

QString XmlTree::KeyText(TXMLNode key) const {
    if (HasChildElements(key))
        throw XmlError(QStringLiteral("Element \"%1\" does not contain a single text node")
                           .arg(ShownName(QString::fromUtf8(WrittenName(key)))));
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
        throw XmlError(QStringLiteral("Element \"%1\" does not contain a single text node")
                           .arg(ShownName(tagName)));
    if (key == nullptr) {
        const QString reason = ElementProblem(name, NestingLevel(owner) + 1);
        if (!reason.isEmpty())
            throw XmlError(
                QStringLiteral("Cannot write the key \"%1\": %2").arg(ShownName(tagName), reason));
    }
    CheckStorableText(tagName, text);

    if (key == nullptr)
        key = AppendLaidOutElement(owner, name);
    // The old content is unlinked, not freed: a caller may still hold a handle to its text.
    while (key->children != nullptr) {
        TXMLNode child = key->children;
        xmlUnlinkNode(child);
        FDetached.append(child);
    }
    // The text goes in as it is: xmlNodeSetContent would read "&...;" in it as references.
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

QString XmlTree::ElementProblem(const QByteArray& name, int level) const {
    const QString shown = ShownName(QString::fromUtf8(name));
    if (name.isEmpty())
        return QStringLiteral("an element name cannot be empty");
    if (xmlValidateName(BAD_CAST name.constData(), 0) != 0)
        return QStringLiteral("\"%1\" is not a valid XML element name").arg(shown);
    // Where the file declares the prefix, the parser would keep only the local name.
    if (name.contains(':'))
        return QStringLiteral("\"%1\" has a namespace prefix, which names here cannot have")
            .arg(shown);
    if (name.size() > XML_MAX_NAME_LENGTH)
        return QStringLiteral("\"%1\" is longer than %2 bytes, which the file could not load "
                              "again")
            .arg(shown)
            .arg(XML_MAX_NAME_LENGTH);
    if (level > MaxNestingLevel)
        return QStringLiteral("elements cannot nest deeper than %1 levels below the root, or the "
                              "file could not load again")
            .arg(MaxNestingLevel);
    if (!NameFitsEncoding(FDoc, name))
        return QStringLiteral("\"%1\" cannot be written in the file's encoding %2")
            .arg(shown, NameText(FDoc->encoding));
    return QString();
}
