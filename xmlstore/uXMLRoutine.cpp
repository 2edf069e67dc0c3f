#include "uXMLRoutine.h"

TXMLFile::TXMLFile(const QString& FileName) : XmlNodeStore(FileName) {}

QString TXMLFile::ReadText(const QString& TagName, const QString& Default,
                           TXMLNode ParentNode) const {
    TXMLNode key = FTree.FindKey(TagName, ParentNode);
    // Unescaped after the parser has resolved the file's own references, so a catalogue that
    // spells "&amp;gt;" gives ">".
    return key ? UnescapeStoredText(FTree.KeyText(key)) : Default;
}

void TXMLFile::WriteText(const QString& TagName, const QString& Value, TXMLNode ParentNode) {
    // Attributes the element has are left as they are; none is added.
    FTree.WriteKeyText(TagName, EscapeStoredText(Value), ParentNode);
}
