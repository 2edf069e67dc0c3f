/*
 * Adds string values to a registry text file while carrying over what the file already holds.
 * WriteStringValues parses the existing file into a RegDocument, changes that in memory, has
 * RegFileText write the whole document out again and replaces the file with the result. What the
 * RegDocument does not hold is therefore not in the new file.
 */
#include "RegFileWriter.h"

#include "AtomicFile.h"
#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// regedit breaks long hex lines before this column, ending each with ",\".
constexpr int HexLineLimit = 78;

// Works in a single pass over the input, so the backslashes it adds are not escaped again: C:\a
// becomes C:\\a.
QString Escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        // A line break would end the value's line; Wine writes it this way.
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + Escaped(text) + QLatin1Char('"');
}

// `start` counts towards the first line's length. With "a"=hex: (8 characters) and three per byte
// with its comma, 23 bytes reach 77 and the next would pass 78, so it moves down. A continued line
// starts with two spaces and takes 25.
QString HexData(const QString& start, const QByteArray& bytes) {
    QString out = start;
    int lineLength = start.size();
    for (int i = 0; i < bytes.size(); ++i) {
        // Without the cast to uchar, a byte such as 0xff could be a negative char and come out as
        // ffffffff.
        QString piece = QStringLiteral("%1").arg(uint(uchar(bytes.at(i))), 2, 16, QLatin1Char('0'));
        if (i + 1 < bytes.size())
            piece += QLatin1Char(',');
        // The first byte stays on the line of the name, however long that is.
        if (i > 0 && lineLength + piece.size() > HexLineLimit) {
            out += QLatin1String("\\\r\n  ");
            lineLength = 2;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out;
}

QString ValueLine(const RegValue& value) {
    const QString name = value.Name.isEmpty() ? QStringLiteral("@") : Quoted(value.Name);
    switch (value.Form) {
    case RegValueForm::Quoted:
        return name + QLatin1Char('=') + Quoted(value.Text());
    case RegValueForm::Str:
        return name + QStringLiteral("=str(%1):").arg(value.Type, 0, 16) + Quoted(value.Text());
    case RegValueForm::Dword: {
        uint32_t number = 0;
        // The data is little-endian: 01 02 00 00 gives 0x0201, written dword:00000201. With fewer
        // than four bytes the missing high ones count as zero.
        for (int i = 0; i < 4 && i < value.Data.size(); ++i)
            number |= uint32_t(uchar(value.Data.at(i))) << (8 * i);
        return name + QStringLiteral("=dword:%1").arg(number, 8, 16, QLatin1Char('0'));
    }
    case RegValueForm::Hex:
        break;
    }
    // Plain binary has the bare form; any other type carries its number in hexadecimal, so type 7
    // is written hex(7):.
    const QString type = value.Type == REG_TYPE_BINARY
                             ? QStringLiteral("hex:")
                             : QStringLiteral("hex(%1):").arg(value.Type, 0, 16);
    return HexData(name + QLatin1Char('=') + type, value.Data);
}

// A missing file is an empty document, the start of a new file. One that exists but cannot be
// opened must throw, or the caller would replace it with the new values alone.
RegDocument ReadExisting(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists())
        return RegDocument();
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read \"%1\": %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return RegDocument::Parse(file.readAll(), fileName);
}

} // namespace

QByteArray RegFileText(const RegDocument& document) {
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n");
    // A key without values still gets its header line.
    for (const RegFileKey& key : document.Keys()) {
        text += QStringLiteral("\r\n[") + key.Path + QStringLiteral("]\r\n");
        for (const RegValue& value : key.Values)
            text += ValueLine(value) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

void WriteStringValues(const QString& fileName, const QString& keyPath,
                       const QList<QPair<QString, QString>>& values) {
    RegDocument document = ReadExisting(fileName);
    const QString key = CurrentUserKeyPath(keyPath);
    // Added before the loop, so that the key is there even when `values` is empty.
    document.AddKey(key);
    for (const auto& value : values)
        document.SetValue(key, RegValue::String(value.first, value.second));
    const QString folder = QFileInfo(fileName).absolutePath();
    // mkpath also succeeds when the folder already exists, so this throws only where it cannot be
    // made.
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("Cannot create the folder \"%1\"")
                            .arg(QDir::toNativeSeparators(folder)));
    WriteFileAtomically(fileName, RegFileText(document));
}
