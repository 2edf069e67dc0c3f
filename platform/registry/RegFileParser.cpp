/*
 * Turns the bytes of a .reg file into a RegDocument, or throws a RegistryError that names the file
 * and a line. The bytes are first decoded into numbered lines, then RegParser checks the header
 * and handles each later line as a key, a value, a comment or a blank. Its state is the current
 * line index, the current key and whether that key is open or deleted; a hex value may move the
 * index on over its continuation lines. Changes reach the document in file order, so a deletion
 * affects only what came before it.
 */
#include "RegFile.h"

#include "Errors.h"
#include "QuotedInput.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Both headers are compared exactly, letter case included; only blanks after them are forgiven.
const QString Version5Header = QStringLiteral("Windows Registry Editor Version 5.00");
const QString Version4Header = QStringLiteral("REGEDIT4");

// The roots a registry export may name. The stand-in serves HKEY_CURRENT_USER only; keys of
// the other roots are kept (a rewrite preserves them) but never read.
const char* const RootKeys[] = {
    "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE", "HKEY_CLASSES_ROOT",     "HKEY_USERS",
    "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA",      "HKEY_PERFORMANCE_DATA",
};

// The whole name must match, so a short form such as "HKCU" is not taken as a root.
bool SameRoot(const QString& a, const char* root) {
    return QString::compare(a, QLatin1String(root), Qt::CaseInsensitive) == 0;
}

// Only the space and the tab count as blanks within a line; other white space is treated as text
// and usually ends in an error.
bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString TrimBlanksLeft(const QString& s) {
    int i = 0;
    while (i < s.size() && IsBlank(s.at(i)))
        ++i;
    return s.mid(i);
}

QString TrimBlanksRight(const QString& s) {
    int n = s.size();
    while (n > 0 && IsBlank(s.at(n - 1)))
        --n;
    return s.left(n);
}

// The registry keeps string data in UTF-16LE with a terminating NUL.
QByteArray StringData(const QString& text) {
    // Borrows the encoding from RegValue::String, so that parsed strings and strings set by a
    // program have the same bytes. The empty name is thrown away with the rest of the value.
    return RegValue::String(QString(), text).Data;
}

// One line of the file: its text and its number, counted from 1.
struct Line {
    QString Text;
    int Number = 0;
};

[[noreturn]] void Malformed(const QString& fileName, int line, const QString& reason) {
    throw RegistryError(QStringLiteral("The registry file \"%1\" is malformed at line %2: %3")
                            .arg(QDir::toNativeSeparators(fileName))
                            .arg(line)
                            .arg(reason));
}

// Splits the bytes into lines at LF (a CR before it is dropped) and decodes each line, so that
// bytes that are not text can be reported with their line. `unit` is 1 for UTF-8, 2 for UTF-16.
QList<Line> DecodeLines(const QByteArray& bytes, QStringConverter::Encoding encoding, int unit,
                        const QString& fileName) {
    QList<Line> lines;
    int start = 0;
    int number = 1;
    const int size = bytes.size();
    auto emitLine = [&](int end) {
        // Each line gets a fresh decoder, so an error found here belongs to this line and not to
        // an earlier one.
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(bytes.mid(start, end - start));
        if (decoder.hasError())
            Malformed(fileName, number,
                      unit == 1 ? QStringLiteral("the text is not UTF-8")
                                : QStringLiteral("the text is not UTF-16LE"));
        // At most one CR is dropped, and only at the end; a CR elsewhere stays in the text and
        // does not end a line.
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        lines.append(Line{text, number});
    };
    for (int i = 0; i + unit <= size; i += unit) {
        // In UTF-16 both bytes must match: U+010A is stored as 0A 01 and is no line feed. Stepping
        // by whole units also keeps the test from straddling two characters.
        const bool lineFeed = bytes.at(i) == '\n' && (unit == 1 || bytes.at(i + 1) == '\0');
        if (lineFeed) {
            emitLine(i);
            start = i + unit;
            ++number;
        }
    }
    // The last line may lack its LF. When the file ends with one, start equals size and no empty
    // extra line is added.
    if (start < size)
        emitLine(size);
    return lines;
}

// The byte-order mark decides the encoding and is cut off before decoding, so that it is not part
// of the header line. Without a mark the file is taken as UTF-8.
QList<Line> DecodeFile(const QByteArray& content, const QString& fileName) {
    if (content.startsWith("\xFF\xFE"))
        return DecodeLines(content.mid(2), QStringConverter::Utf16LE, 2, fileName);
    if (content.startsWith("\xFE\xFF"))
        Malformed(fileName, 1,
                  QStringLiteral("the file is UTF-16 big-endian; save it as UTF-16LE or UTF-8"));
    if (content.startsWith("\xEF\xBB\xBF"))
        return DecodeLines(content.mid(3), QStringConverter::Utf8, 1, fileName);
    return DecodeLines(content, QStringConverter::Utf8, 1, fileName);
}

// Reads the file's lines into a document, applying deletions as they come.
class RegParser {
public:
    RegParser(QList<Line> lines, const QString& fileName)
        : FLines(std::move(lines)), FFileName(fileName) {}

    RegDocument Run() {
        ReadHeader();
        // FIndex is a member because Fail takes the line number from it and ReadHexBytes moves it
        // past continuation lines; the loop then goes on after the last one used.
        for (FIndex = 1; FIndex < FLines.size(); ++FIndex) {
            const QString text = TrimBlanksLeft(FLines.at(FIndex).Text);
            if (text.isEmpty() || text.startsWith(QLatin1Char(';')))
                continue;
            if (text.startsWith(QLatin1Char('[')))
                ReadKeyLine(TrimBlanksRight(text));
            else if (text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('@')))
                ReadValueLine(text);
            else
                Fail(QStringLiteral("expected a [key] line, a \"Name\"=value line or a ; comment"));
        }
        return std::move(FDocument);
    }

private:
    // None holds until the first key line, and a value there is an error. Under Deleted, value
    // lines are still parsed, but they change nothing.
    enum class KeyState { None, Open, Deleted };

    [[noreturn]] void Fail(const QString& reason) const {
        Malformed(FFileName, FLines.at(FIndex).Number, reason);
    }

    void ReadHeader() {
        FIndex = 0;
        const QString header = TrimBlanksRight(FLines.at(0).Text);
        if (header == Version5Header)
            FVersion4 = false;
        else if (header == Version4Header)
            FVersion4 = true;
        else
            Fail(QStringLiteral("the file must begin with the line \"%1\" or \"%2\"")
                     .arg(Version5Header, Version4Header));
    }

    void ReadKeyLine(const QString& text) {
        // Key names may themselves hold "]": the path runs to the last one.
        if (!text.endsWith(QLatin1Char(']')))
            Fail(QStringLiteral("a key line must end with \"]\""));
        QString path = text.mid(1, text.size() - 2);
        const bool deletion = path.startsWith(QLatin1Char('-'));
        if (deletion)
            path.remove(0, 1);
        // Trailing backslashes go before the check, which would otherwise see an empty last part:
        // "[HKEY_CURRENT_USER\]" names the root itself.
        while (path.endsWith(QLatin1Char('\\')))
            path.chop(1);
        CheckKeyPath(path);
        if (deletion) {
            FDocument.DeleteKey(path);
            FState = KeyState::Deleted;
        } else {
            // Keeps the path as the document first spelled it. A string is stored and not a
            // reference to the key, since adding or deleting keys can move the list's elements.
            FCurrentKey = FDocument.AddKey(path).Path;
            FState = KeyState::Open;
        }
    }

    void CheckKeyPath(const QString& path) const {
        if (path.isEmpty())
            Fail(QStringLiteral("the key name is empty"));
        const QStringList parts = path.split(QLatin1Char('\\'));
        bool knownRoot = false;
        for (const char* root : RootKeys)
            knownRoot = knownRoot || SameRoot(parts.first(), root);
        if (!knownRoot)
            Fail(QStringLiteral("%1 is not a registry root such as HKEY_CURRENT_USER")
                     .arg(QuotedInput(parts.first())));
        // An empty part comes from a doubled backslash, as in "HKEY_CURRENT_USER\\Software".
        if (parts.contains(QString()))
            Fail(QStringLiteral("the key path %1 has an empty part").arg(QuotedInput(path)));
    }

    // The name stays empty for "@", which is how the default value is stored. ReadQuoted moves pos
    // past the closing quote, so both cases go on at the "=", with blanks allowed on either side
    // of it.
    void ReadValueLine(const QString& text) {
        int pos = 0;
        QString name;
        if (text.at(0) == QLatin1Char('@'))
            pos = 1;
        else
            name = ReadQuoted(text, pos);
        while (pos < text.size() && IsBlank(text.at(pos)))
            ++pos;
        if (pos >= text.size() || text.at(pos) != QLatin1Char('='))
            Fail(QStringLiteral("expected \"=\" after the value name"));
        ++pos;
        while (pos < text.size() && IsBlank(text.at(pos)))
            ++pos;
        const QString data = text.mid(pos);

        // Tested before the deletion case, so that even "Old"=- needs a key line above it.
        if (FState == KeyState::None)
            Fail(QStringLiteral("a value comes before the first [key] line"));
        if (TrimBlanksRight(data) == QLatin1String("-")) {
            if (FState == KeyState::Open)
                FDocument.DeleteValue(FCurrentKey, name);
            return;
        }
        // Parsed even below a deleted key: faults are still reported, and the continuation lines
        // of a hex value are used up instead of being taken for lines of their own.
        RegValue value = ReadData(data);
        value.Name = name;
        // Values below a deleted key have nowhere to go; regedit skips them too.
        if (FState == KeyState::Open)
            FDocument.SetValue(FCurrentKey, value);
    }

    // Tells the form by its prefix, without regard to letter case, and leaves the name for the
    // caller to fill in. Quoted forms get a terminating NUL through StringData; hex forms get just
    // the bytes that the file lists.
    RegValue ReadData(const QString& data) {
        RegValue value;
        int pos = 0;
        if (data.startsWith(QLatin1Char('"'))) {
            value.Type = REG_TYPE_SZ;
            value.Form = RegValueForm::Quoted;
            value.Data = StringData(ReadQuoted(data, pos));
            ExpectEnd(data, pos);
        } else if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            value.Type = REG_TYPE_DWORD;
            value.Form = RegValueForm::Dword;
            value.Data = ReadDword(TrimBlanksRight(data.mid(6)));
        } else if (data.startsWith(QLatin1String("str("), Qt::CaseInsensitive)) {
            pos = 4;
            // Both "str(" and "hex(" are four characters long, so pos starts at 4 and comes back
            // just after the "):".
            value.Type = ReadTypeNumber(data, pos);
            value.Form = RegValueForm::Str;
            if (pos >= data.size() || data.at(pos) != QLatin1Char('"'))
                Fail(QStringLiteral("expected a quoted text after \"str(n):\""));
            value.Data = StringData(ReadQuoted(data, pos));
            ExpectEnd(data, pos);
        } else if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
            value.Type = REG_TYPE_BINARY;
            value.Form = RegValueForm::Hex;
            value.Data = ReadHexBytes(data.mid(4));
        } else if (data.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
            pos = 4;
            value.Type = ReadTypeNumber(data, pos);
            value.Form = RegValueForm::Hex;
            value.Data = ReadHexBytes(data.mid(pos));
            // REGEDIT4 spells string bytes in the 8-bit code page; the registry keeps them in
            // UTF-16LE (regedit imports them through the ANSI API, which converts them).
            if (FVersion4 && (value.Type == REG_TYPE_SZ || value.Type == REG_TYPE_EXPAND_SZ ||
                              value.Type == REG_TYPE_MULTI_SZ))
                value.Data = RegUtf16Le(QString::fromLocal8Bit(value.Data));
        } else {
            Fail(QStringLiteral("%1 is not a value: expected \"text\", -, dword:, hex:, "
                                "hex(n): or str(n):")
                     .arg(QuotedInput(data)));
        }
        return value;
    }

    // At text[pos] == '"': the unescaped text up to the closing quote; pos moves past it.
    QString ReadQuoted(const QString& text, int& pos) const {
        QString result;
        for (++pos; pos < text.size(); ++pos) {
            const QChar c = text.at(pos);
            if (c == QLatin1Char('"')) {
                ++pos;
                return result;
            }
            if (c != QLatin1Char('\\')) {
                result.append(c);
                continue;
            }
            // A backslash at the very end of the line escapes nothing, so the loop is left and the
            // text is reported as unclosed. A quoted text cannot go on in the next line.
            if (++pos >= text.size())
                break;
            switch (text.at(pos).unicode()) {
            case '\\':
                result.append(QLatin1Char('\\'));
                break;
            case '"':
                result.append(QLatin1Char('"'));
                break;
            // Wine writes line breaks and NULs inside strings this way.
            case 'n':
                result.append(QLatin1Char('\n'));
                break;
            case 'r':
                result.append(QLatin1Char('\r'));
                break;
            case '0':
                result.append(QChar(0));
                break;
            default:
                Fail(QStringLiteral("unknown escape \"\\%1\" in a quoted text (write a backslash "
                                    "as \\\\)")
                         .arg(text.at(pos)));
            }
        }
        Fail(QStringLiteral("the quoted text has no closing \""));
    }

    void ExpectEnd(const QString& text, int pos) const {
        // Blanks may follow the value, but nothing else, not even a ; comment.
        const QString rest = TrimBlanksRight(text.mid(pos));
        if (!rest.isEmpty())
            Fail(QStringLiteral("unexpected %1 after the value").arg(QuotedInput(rest)));
    }

    // At the digits of "hex(" or "str(": the type number in hexadecimal, then "):".
    uint32_t ReadTypeNumber(const QString& text, int& pos) const {
        const int close = text.indexOf(QLatin1String("):"), pos);
        bool ok = false;
        const QString digits = text.mid(pos, close - pos);
        // Success is judged by ok, because 0 is itself a type number. A missing "):" gives close =
        // -1, and empty brackets give close == pos; both skip the conversion and fail. For
        // "hex(2):" pos is 4 and close is 5, so the digits are "2" and pos ends at 7.
        const uint32_t type = close > pos && digits.size() <= 8 ? digits.toUInt(&ok, 16) : 0;
        if (!ok)
            Fail(QStringLiteral("%1 is not a value type such as hex(2):")
                     .arg(QuotedInput(text.left(qMax(close + 2, pos + 1)))));
        pos = close + 2;
        return type;
    }

    QByteArray ReadDword(const QString& digits) const {
        bool ok = false;
        const uint32_t number = digits.size() <= 8 ? digits.toUInt(&ok, 16) : 0;
        // toUInt accepts a leading sign, which has no place in a dword, so signs are refused here.
        if (!ok || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
            Fail(QStringLiteral("%1 is not a dword (1 to 8 hexadecimal digits)")
                     .arg(QuotedInput(digits)));
        QByteArray bytes(4, '\0');
        // The lowest byte goes first: 0000002a becomes 2A 00 00 00.
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((number >> (8 * i)) & 0xFF);
        return bytes;
    }

    // Comma-separated bytes of two hexadecimal digits; a line ending in "\" goes on in the
    // next one. Errors name the value's first line.
    QByteArray ReadHexBytes(QString data) {
        const int firstIndex = FIndex;
        data = TrimBlanksRight(data);
        while (data.endsWith(QLatin1Char('\\'))) {
            data.chop(1);
            if (FIndex + 1 >= FLines.size())
                Fail(QStringLiteral("the file ends inside a value continued with \"\\\""));
            ++FIndex;
            // The next line is joined without its leading indent: "25,00,\" followed by "  41,00"
            // gives "25,00,41,00". If that line ends in a backslash too, the loop goes round
            // again.
            data += TrimBlanksRight(TrimBlanksLeft(FLines.at(FIndex).Text));
        }
        const int lastIndex = FIndex;
        // Fail reports the line at FIndex, so the index goes back to the value's first line while
        // the bytes are checked, and is set to the last line again before returning.
        FIndex = firstIndex;
        QByteArray bytes;
        QStringList pieces = data.split(QLatin1Char(','));
        if (TrimBlanksRight(pieces.last()).isEmpty())
            pieces.removeLast(); // nothing at all, or a comma after the last byte
        // An empty piece between two commas fails the conversion, so "25,,00" is an error, while
        // "25,00," is accepted because its empty last piece was removed above. A single digit
        // counts as a byte: "5" gives 05.
        for (const QString& raw : pieces) {
            const QString piece = TrimBlanksRight(TrimBlanksLeft(raw));
            bool ok = false;
            const uint byte = piece.size() <= 2 ? piece.toUInt(&ok, 16) : 0;
            if (!ok || piece.startsWith(QLatin1Char('+')) || piece.startsWith(QLatin1Char('-')))
                Fail(QStringLiteral("%1 is not a hexadecimal byte").arg(QuotedInput(piece)));
            bytes.append(char(byte));
        }
        FIndex = lastIndex;
        return bytes;
    }

    QList<Line> FLines;
    QString FFileName;
    int FIndex = 0;
    bool FVersion4 = false;
    KeyState FState = KeyState::None;
    // Meaningful only while FState is Open; a deletion line leaves the earlier path in it.
    QString FCurrentKey;
    RegDocument FDocument;
};

} // namespace

RegDocument RegDocument::Parse(const QByteArray& content, const QString& fileName) {
    QList<Line> lines = DecodeFile(content, fileName);
    // An empty or blank file needs no header. trimmed() drops all white space here, not just the
    // blanks that IsBlank knows. As soon as some line holds text, the header must stand on the
    // first line, even if only empty lines come before it.
    bool blank = true;
    for (const Line& line : lines)
        blank = blank && line.Text.trimmed().isEmpty();
    if (blank)
        return RegDocument();
    return RegParser(std::move(lines), fileName).Run();
}
