/*
 * Gives plain-text access to one XML file by forwarding to a single owned XmlTree, which holds the
 * document, the current section and the modified flag. Only ReadText and WriteText add a step of
 * their own: text is escaped on its way into the tree and unescaped on its way out.
 */
#pragma once
// TXMLFile: the untyped sibling of TXMLIniFile. Same document, paths and node operations;
// values are plain text and no "Type" attribute is written. Reads the satellite catalogue.

#include "ValueSyntax.h"
#include "XmlTree.h"

#include <QString>
#include <QStringList>

class TXMLFile {
public:
    explicit TXMLFile(const QString& FileName);
    TXMLFile(const TXMLFile&) = delete;
    TXMLFile& operator=(const TXMLFile&) = delete;

    TXMLNode CurrentNode() const { return FTree.CurrentNode(); }
    QString CurrentLocationPath() const { return FTree.CurrentLocationPath(); }
    TXMLNode RootNode() const { return FTree.RootNode(); }
    QString RootNodeName() const { return FTree.RootNodeName(); }
    // The tree keeps ownership, so callers must not free the document; edits made directly through
    // it leave the tree's modified flag unchanged.
    xmlDocPtr XMLDocument() const { return FTree.Document(); }

    bool OpenNode(const QString& LocationPath, bool CanCreate) {
        return FTree.OpenNode(LocationPath, CanCreate);
    }
    bool NodeExists(const QString& LocationPath) const { return FTree.NodeExists(LocationPath); }
    // Does nothing: the opened section stays current, so later calls without a parent node still
    // act on it.
    void CloseNode() {}
    void UpdateFile() { FTree.UpdateFile(); }

    bool CreateNode(const QString& TagName, TXMLNode ParentNode = nullptr) {
        return FTree.CreateNode(TagName, ParentNode);
    }
    bool DeleteNode(const QString& TagName, TXMLNode ParentNode = nullptr) {
        return FTree.DeleteNode(TagName, ParentNode);
    }
    void GetNodeNames(QStringList& Strings, TXMLNode ParentNode = nullptr) const {
        FTree.GetNodeNames(Strings, ParentNode);
    }
    bool HasChildNodes(TXMLNode ParentNode = nullptr) const {
        return FTree.HasChildNodes(ParentNode);
    }
    int ChildNodesCount(TXMLNode ParentNode = nullptr) const {
        return FTree.ChildNodesCount(ParentNode);
    }
    TXMLNode ChildNodes(int Index, TXMLNode ParentNode = nullptr) const {
        return FTree.ChildNodes(Index, ParentNode);
    }
    TXMLNode ChildNodeByName(const QString& TagName, TXMLNode ParentNode = nullptr) const {
        return FTree.ChildNodeByName(TagName, ParentNode);
    }

    // Default comes back unchanged, not unescaped, and only when the element is missing; one
    // holding child elements raises XmlError.
    QString ReadText(const QString& TagName, const QString& Default,
                     TXMLNode ParentNode = nullptr) const;
    void WriteText(const QString& TagName, const QString& Value, TXMLNode ParentNode = nullptr);

private:
    // Node handles point into this tree's document, so none may outlive this object.
    XmlTree FTree;
};
