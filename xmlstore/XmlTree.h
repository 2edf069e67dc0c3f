#pragma once
// The libxml2 document behind both stores: loading and creating the file, location paths,
// the current section, node operations, key text access, the layout of added elements and the
// atomic write of UpdateFile. Parsed without network access, DTD loading or external
// entities; element names are checked before anything is added.

#include <libxml/tree.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A node of the loaded document; nullptr means "no node" (and, as a ParentNode argument,
// "the current section"). A handle stays valid while the store lives, also after its node was
// deleted or replaced: it then reads what the node held and belongs to no section.
using TXMLNode = xmlNodePtr;

class XmlTree {
public:
    explicit XmlTree(const QString& fileName);
    ~XmlTree();
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    xmlDocPtr Document() const { return FDoc; }
    TXMLNode RootNode() const { return FRootNode; }
    QString RootNodeName() const;
    TXMLNode CurrentNode() const { return FCurrentNode; }
    QString CurrentLocationPath() const { return FCurrentLocationPath; }

    bool OpenNode(const QString& locationPath, bool canCreate);
    bool NodeExists(const QString& locationPath) const;
    void UpdateFile();
    bool Modified() const { return FModified; }

    bool CreateNode(const QString& tagName, TXMLNode parent);
    bool DeleteNode(const QString& tagName, TXMLNode parent);
    void GetNodeNames(QStringList& strings, TXMLNode parent) const;
    bool HasChildNodes(TXMLNode parent) const;
    int ChildNodesCount(TXMLNode parent) const;
    TXMLNode ChildNodes(int index, TXMLNode parent) const;
    TXMLNode ChildNodeByName(const QString& tagName, TXMLNode parent) const;

    // The first child element named tagName, or nullptr.
    TXMLNode FindKey(const QString& tagName, TXMLNode parent) const;
    // The key's text; throws XmlError when the element holds child elements.
    QString KeyText(TXMLNode key) const;
    // Finds or appends the key and replaces its text; returns the key element.
    TXMLNode WriteKeyText(const QString& tagName, const QString& text, TXMLNode parent);
    QString Attribute(TXMLNode node, const char* name) const;
    void SetAttribute(TXMLNode node, const char* name, const QString& value);

private:
    TXMLNode Parent(TXMLNode parent) const { return parent ? parent : FCurrentNode; }
    // The section the element names lead to from the root element, or nullptr.
    TXMLNode FindSection(const QList<QByteArray>& names) const;
    // Why an element of this name cannot be added at this nesting level (0 is the root
    // element; empty when it can): the file must always load again, so a name XML does not
    // allow, and a name or a nesting the parser would refuse, are refused before anything is
    // added.
    QString ElementProblem(const QByteArray& name, int level) const;

    QString FFileName;
    xmlDocPtr FDoc = nullptr;
    TXMLNode FRootNode = nullptr;
    TXMLNode FCurrentNode = nullptr;
    QString FCurrentLocationPath = QStringLiteral("/");
    bool FModified = false;
    // Nodes deleted or replaced, unlinked from the document but kept until it goes: handles are
    // shared references that stay valid while the document lives.
    QList<TXMLNode> FDetached;
};
