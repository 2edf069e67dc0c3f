#pragma once
// The Windows registry export format (".reg"), as regedit and Wine's "reg export" write it:
// the registry stand-in reads it, and tools that publish values rewrite it.
//
//   Windows Registry Editor Version 5.00        (or REGEDIT4)
//
//   [HKEY_CURRENT_USER\Software\CALSAT32]
//   "Satellite"="FO-29"                         strings escape \ and " with a backslash
//   @="default value"
//   "Old"=-                                     deletes a value; [-key] deletes a key
//   "Count"=dword:0000002a
//   "Path"=hex(2):25,00,41,00,00,00,\           continued on the next line
//     00,00
//
// Version 5 files are UTF-16LE with a byte-order mark (regedit) or UTF-8 (Wine, scripts);
// REGEDIT4 files are 8-bit, and their hex(1), hex(2) and hex(7) bytes are 8-bit text too.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>

// Registry value types, as the Windows registry numbers them.
enum RegValueType : uint32_t {
    REG_TYPE_NONE = 0,
    REG_TYPE_SZ = 1,
    REG_TYPE_EXPAND_SZ = 2,
    REG_TYPE_BINARY = 3,
    REG_TYPE_DWORD = 4,
    REG_TYPE_MULTI_SZ = 7,
    REG_TYPE_QWORD = 11,
};

// How a value was written in the file, so that a rewrite keeps its form.
enum class RegValueForm {
    Quoted, // "text"
    Str,    // str(n):"text" (Wine)
    Dword,  // dword:0000002a
    Hex,    // hex:... or hex(n):...
};

struct RegValue {
    QString Name; // empty for the key's default value (@)
    uint32_t Type = REG_TYPE_SZ;
    RegValueForm Form = RegValueForm::Quoted;
    // The data as the registry holds it: string types (1, 2, 7) in UTF-16LE with their
    // terminating NUL, DWORDs in four little-endian bytes.
    QByteArray Data;

    // Only plain and expandable strings read as strings.
    bool IsString() const { return Type == REG_TYPE_SZ || Type == REG_TYPE_EXPAND_SZ; }
    // The stored text up to its terminating NUL (string types only).
    QString Text() const;

    static RegValue String(const QString& name, const QString& text);
};

// A text as the registry keeps it: UTF-16LE, without the terminating zero.
QByteArray RegUtf16Le(const QString& text);

struct RegFileKey {
    // Full path as the file spells it, root included: "HKEY_CURRENT_USER\Software\CALSAT32".
    QString Path;
    QList<RegValue> Values;
};

// The registry that a .reg file describes once its deletions have been applied: its keys in
// the order the file first names them, blocks of the same key merged, later values replacing
// earlier ones. Paths and value names match without regard to letter case, as in the registry.
class RegDocument {
public:
    // Parses the file's bytes. A file without any text is an empty registry. Throws
    // RegistryError naming `fileName` and the line for anything malformed.
    static RegDocument Parse(const QByteArray& content, const QString& fileName);

    // A key exists when the file names it or a key below it.
    bool KeyExists(const QString& fullPath) const;
    const RegFileKey* FindKey(const QString& fullPath) const;
    const RegValue* FindValue(const QString& fullPath, const QString& name) const;

    // The key, appended when the file does not name it yet.
    RegFileKey& AddKey(const QString& fullPath);
    // Adds the value to the key, or replaces the value of the same name in place.
    void SetValue(const QString& fullPath, const RegValue& value);
    // Removes the key and every key below it.
    void DeleteKey(const QString& fullPath);
    void DeleteValue(const QString& fullPath, const QString& name);

    const QList<RegFileKey>& Keys() const { return FKeys; }

private:
    RegFileKey* Find(const QString& fullPath);
    void RebuildIndex();

    QList<RegFileKey> FKeys;
    // Case-folded path -> position in FKeys: exports of a whole Wine prefix hold thousands of
    // keys, and every value line looks its key up.
    QHash<QString, qsizetype> FIndex;
};

// "HKEY_CURRENT_USER" followed by "\" and `path` (below the root; empty gives the root itself),
// with surplus backslashes at either end of `path` removed.
QString CurrentUserKeyPath(const QString& path);
