#include "XMLInifile.h"

#include "Errors.h"

#include <optional>

namespace {

// Holds the TXMLNodeType as a decimal number, so renumbering that enumeration would change the
// meaning of files already written.
const char TypeAttribute[] = "Type";

// Replaces every %NAME% whose environment variable exists by the variable's value. A "%" that
// starts no known reference stays, and the scan goes on from the next "%", so in "50% of
// %HOME%" the reference is still found.
QString ExpandEnvironmentStrings(const QString& text) {
    QString result;
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(QLatin1Char('%'), i);
        if (open < 0)
            break;
        const int close = text.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0)
            break;
        result += text.mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        // An empty name is no reference: in "%%" the first sign is copied and the second may open
        // the next one.
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            // The inserted value is not scanned again, so a "%" inside it stays as it is and the
            // expansion cannot loop.
            result += qEnvironmentVariable(name.toLocal8Bit().constData());
            i = close + 1;
        } else {
            result += text.mid(open, close - open);
            // Continues at the closing "%" and not after it, as that sign may open a real
            // reference.
            i = close;
        }
    }
    result += text.mid(i);
    return result;
}

// The key's text, or nothing when there is no key of that name.
std::optional<QString> KeyValue(const XmlTree& tree, const QString& tagName, TXMLNode parent) {
    // A key that exists but is empty gives an empty string and not nullopt; the readers below tell
    // the two apart.
    TXMLNode key = tree.FindKey(tagName, parent);
    if (key == nullptr)
        return std::nullopt;
    return tree.KeyText(key);
}

} // namespace

TXMLIniFile::TXMLIniFile(const QString& FileName) : XmlNodeStore(FileName) {}

TXMLNodeType TXMLIniFile::GetNodeType(const QString& TagName, TXMLNode ParentNode) const {
    TXMLNode key = FTree.FindKey(TagName, ParentNode);
    if (key == nullptr)
        return xdtUnknown;
    // Only a missing key is xdtUnknown; an attribute text that is not an integer throws
    // ConvertError.
    const QString text = FTree.Attribute(key, TypeAttribute);
    return static_cast<TXMLNodeType>(StrToInt32(text));
}

QString TXMLIniFile::ReadString(const QString& TagName, const QString& Default,
                                TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    // An empty key is a valid empty string and does not fall back to Default, which is returned
    // without unescaping.
    return text ? UnescapeStoredText(*text) : Default;
}

QString TXMLIniFile::ReadExpandString(const QString& TagName, const QString& Default,
                                      TXMLNode ParentNode) const {
    // Expansion comes after unescaping and covers the default as well, so a caller may pass a
    // Default such as "%HOME%/data".
    return ExpandEnvironmentStrings(ReadString(TagName, Default, ParentNode));
}

int32_t TXMLIniFile::ReadInteger(const QString& TagName, int32_t Default,
                                 TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    // An empty key counts as missing here, since an empty text is no integer and would throw.
    return text && !text->isEmpty() ? StrToInt32(*text) : Default;
}

int64_t TXMLIniFile::ReadInt64(const QString& TagName, int64_t Default, TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    return text && !text->isEmpty() ? StrToInt64(*text) : Default;
}

bool TXMLIniFile::ReadBool(const QString& TagName, bool Default, TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    // Empty text is not replaced by Default here: it goes to the parser, which throws.
    return text ? StrToBoolSyntax(*text) : Default;
}

double TXMLIniFile::ReadFloat(const QString& TagName, double Default, TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    // The text must use the decimal separator in force at the time of reading, as the file does
    // not record the one it was written with.
    return text && !text->isEmpty() ? StrToFloat(*text) : Default;
}

TCurrency TXMLIniFile::ReadCurrency(const QString& TagName, TCurrency Default,
                                    TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    return text ? StrToCurrency(*text) : Default;
}

TDateTime TXMLIniFile::ReadDate(const QString& TagName, TDateTime Default,
                                TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    // The parser takes a date, a time or both, so a time of day in the text is part of the result.
    return text ? StrToDateTimeSyntax(*text) : Default;
}

TDateTime TXMLIniFile::ReadTime(const QString& TagName, TDateTime Default,
                                TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    // A time alone is counted from the epoch day and gives just the fraction: 06:00 is 0.25.
    return text && !text->isEmpty() ? StrToDateTimeSyntax(*text) : Default;
}

TDateTime TXMLIniFile::ReadDateTime(const QString& TagName, TDateTime Default,
                                    TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    return text ? StrToDateTimeSyntax(*text) : Default;
}

void TXMLIniFile::ReadBinaryData(const QString& TagName, QByteArray& Value,
                                 TXMLNode ParentNode) const {
    const auto text = KeyValue(FTree, TagName, ParentNode);
    // A missing key empties Value. A malformed list throws before the assignment, so Value then
    // keeps its old content.
    Value = text ? HexListToBytes(*text) : QByteArray();
}

void TXMLIniFile::WriteKey(const QString& TagName, const QString& Text, TXMLNodeType Type,
                           TXMLNode ParentNode) {
    // Text must already be in stored form, escaped where needed. The key comes first because the
    // attribute is set on the node it returns.
    TXMLNode key = FTree.WriteKeyText(TagName, Text, ParentNode);
    FTree.SetAttribute(key, TypeAttribute, QString::number(int(Type)));
}

void TXMLIniFile::WriteString(const QString& TagName, const QString& Value, TXMLNode ParentNode) {
    WriteKey(TagName, EscapeStoredText(Value), xdtString, ParentNode);
}

void TXMLIniFile::WriteExpandString(const QString& TagName, const QString& Value,
                                    TXMLNode ParentNode) {
    // References such as %HOME% are stored unexpanded. Only the type differs from WriteString;
    // ReadExpandString puts the values in at each read.
    WriteKey(TagName, EscapeStoredText(Value), xdtExpandString, ParentNode);
}

void TXMLIniFile::WriteInteger(const QString& TagName, int32_t Value, TXMLNode ParentNode) {
    WriteKey(TagName, QString::number(Value), xdtInteger, ParentNode);
}

void TXMLIniFile::WriteInt64(const QString& TagName, int64_t Value, TXMLNode ParentNode) {
    WriteKey(TagName, QString::number(Value), xdtInt64, ParentNode);
}

void TXMLIniFile::WriteBool(const QString& TagName, bool Value, TXMLNode ParentNode) {
    // Any nonzero number reads back as true in StrToBoolSyntax.
    WriteKey(TagName, Value ? QStringLiteral("-1") : QStringLiteral("0"), xdtBool, ParentNode);
}

void TXMLIniFile::WriteFloat(const QString& TagName, double Value, TXMLNode ParentNode) {
    // Fifteen significant digits are kept, so a double that needs more comes back rounded: the sum
    // 0.1 + 0.2 is stored as 0.3.
    WriteKey(TagName, FloatToText(Value), xdtFloat, ParentNode);
}

void TXMLIniFile::WriteCurrency(const QString& TagName, TCurrency Value, TXMLNode ParentNode) {
    WriteKey(TagName, CurrencyToText(Value), xdtCurrency, ParentNode);
}

void TXMLIniFile::WriteDate(const QString& TagName, TDateTime Value, TXMLNode ParentNode) {
    // The time of day is dropped: 2.75 is stored as 1 January 1900.
    WriteKey(TagName, DateToText(Value), xdtDate, ParentNode);
}

void TXMLIniFile::WriteTime(const QString& TagName, TDateTime Value, TXMLNode ParentNode) {
    // The days are dropped: 2.75 is stored as 18:00 and reads back as 0.75.
    WriteKey(TagName, TimeToText(Value), xdtTime, ParentNode);
}

void TXMLIniFile::WriteDateTime(const QString& TagName, TDateTime Value, TXMLNode ParentNode) {
    // At midnight only the date is written, which the parser reads as midnight of that day.
    WriteKey(TagName, DateTimeToText(Value), xdtDateTime, ParentNode);
}

void TXMLIniFile::WriteBinaryData(const QString& TagName, const QByteArray& Value,
                                  TXMLNode ParentNode) {
    WriteKey(TagName, BytesToHexList(Value), xdtBinary, ParentNode);
}
