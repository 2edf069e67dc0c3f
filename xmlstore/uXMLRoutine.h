#pragma once
// TXMLFile: the untyped sibling of TXMLIniFile. Same document, paths and node operations;
// values are plain text and no "Type" attribute is written. Reads the satellite catalogue.

#include "ValueSyntax.h"
#include "XmlNodeStore.h"

#include <QString>
#include <QStringList>

class TXMLFile : public XmlNodeStore {
public:
    explicit TXMLFile(const QString& FileName);

    // Default comes back unchanged, not unescaped, and only when the element is missing; one
    // holding child elements raises XmlError.
    QString ReadText(const QString& TagName, const QString& Default,
                     TXMLNode ParentNode = nullptr) const;
    void WriteText(const QString& TagName, const QString& Value, TXMLNode ParentNode = nullptr);
};
