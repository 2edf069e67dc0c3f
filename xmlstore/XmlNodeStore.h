#pragma once
// What the settings store TXMLIniFile and the text store TXMLFile share: one loaded document
// with its location paths, current section and node operations. Each store adds how its
// values are read and written.

#include "XmlTree.h"

#include <QString>
#include <QStringList>

class XmlNodeStore {
public:
    XmlNodeStore(const XmlNodeStore&) = delete;
    XmlNodeStore& operator=(const XmlNodeStore&) = delete;

    TXMLNode CurrentNode() const { return FTree.CurrentNode(); }
    QString CurrentLocationPath() const { return FTree.CurrentLocationPath(); }
    TXMLNode RootNode() const { return FTree.RootNode(); }
    QString RootNodeName() const { return FTree.RootNodeName(); }
    xmlDocPtr XMLDocument() const { return FTree.Document(); }

    bool OpenNode(const QString& LocationPath, bool CanCreate) {
        return FTree.OpenNode(LocationPath, CanCreate);
    }
    bool NodeExists(const QString& LocationPath) const { return FTree.NodeExists(LocationPath); }
    void CloseNode() {}
    // Writes the changes. A file its owner made read-only is left as it is, said once; the
    // changes stay pending.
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

protected:
    explicit XmlNodeStore(const QString& fileName) : FTree(fileName) {}
    ~XmlNodeStore() = default;

    XmlTree FTree;
};
