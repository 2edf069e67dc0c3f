#pragma once
// TXMLIniFile: typed settings kept in an XML file organised like an INI file. A section is an
// element, a key a child element whose text is the value and whose "Type" attribute records
// the kind of value last written. Constructed, used and destroyed within one operation.

#include "ValueSyntax.h"
#include "XmlNodeStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The "Type" attribute may hold any number (a hand-edited file): the fixed underlying type
// lets GetNodeType return it as it stands.
enum TXMLNodeType : int32_t {
    xdtUnknown = 0,
    xdtBinary = 1,
    xdtBool = 2,
    xdtCurrency = 3,
    xdtDate = 4,
    xdtDateTime = 5,
    xdtExpandString = 6,
    xdtFloat = 7,
    xdtInt64 = 8,
    xdtInteger = 9,
    xdtString = 10,
    xdtTime = 11,
};

class TXMLIniFile : public XmlNodeStore {
public:
    // Loads FileName, or creates it (declaration and an empty "root") when it does not exist.
    // An empty FileName keeps the store in memory, and so does a file larger than any settings
    // file can be (MaxStoreFileBytes): it is neither read nor written, and said once.
    explicit TXMLIniFile(const QString& FileName);

    TXMLNodeType GetNodeType(const QString& TagName, TXMLNode ParentNode = nullptr) const;

    QString ReadString(const QString& TagName, const QString& Default,
                       TXMLNode ParentNode = nullptr) const;
    QString ReadExpandString(const QString& TagName, const QString& Default,
                             TXMLNode ParentNode = nullptr) const;
    int32_t ReadInteger(const QString& TagName, int32_t Default,
                        TXMLNode ParentNode = nullptr) const;
    int64_t ReadInt64(const QString& TagName, int64_t Default, TXMLNode ParentNode = nullptr) const;
    bool ReadBool(const QString& TagName, bool Default, TXMLNode ParentNode = nullptr) const;
    double ReadFloat(const QString& TagName, double Default, TXMLNode ParentNode = nullptr) const;
    TCurrency ReadCurrency(const QString& TagName, TCurrency Default,
                           TXMLNode ParentNode = nullptr) const;
    TDateTime ReadDate(const QString& TagName, TDateTime Default,
                       TXMLNode ParentNode = nullptr) const;
    TDateTime ReadTime(const QString& TagName, TDateTime Default,
                       TXMLNode ParentNode = nullptr) const;
    TDateTime ReadDateTime(const QString& TagName, TDateTime Default,
                           TXMLNode ParentNode = nullptr) const;
    void ReadBinaryData(const QString& TagName, QByteArray& Value,
                        TXMLNode ParentNode = nullptr) const;

    void WriteString(const QString& TagName, const QString& Value, TXMLNode ParentNode = nullptr);
    void WriteExpandString(const QString& TagName, const QString& Value,
                           TXMLNode ParentNode = nullptr);
    void WriteInteger(const QString& TagName, int32_t Value, TXMLNode ParentNode = nullptr);
    void WriteInt64(const QString& TagName, int64_t Value, TXMLNode ParentNode = nullptr);
    void WriteBool(const QString& TagName, bool Value, TXMLNode ParentNode = nullptr);
    void WriteFloat(const QString& TagName, double Value, TXMLNode ParentNode = nullptr);
    void WriteCurrency(const QString& TagName, TCurrency Value, TXMLNode ParentNode = nullptr);
    void WriteDate(const QString& TagName, TDateTime Value, TXMLNode ParentNode = nullptr);
    void WriteTime(const QString& TagName, TDateTime Value, TXMLNode ParentNode = nullptr);
    void WriteDateTime(const QString& TagName, TDateTime Value, TXMLNode ParentNode = nullptr);
    void WriteBinaryData(const QString& TagName, const QByteArray& Value,
                         TXMLNode ParentNode = nullptr);

private:
    // Writes the key's text, then its "Type" attribute.
    void WriteKey(const QString& TagName, const QString& Text, TXMLNodeType Type,
                  TXMLNode ParentNode);
};
