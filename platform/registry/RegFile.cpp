/*
 * Keeps a registry in memory as a list of keys plus a hash from case-folded path to list position.
 * Lookups of a key go through the hash, and edits change the list and keep the hash in step with
 * it. Text is also turned into the registry's UTF-16LE bytes and back here. The key and value
 * pointers or references handed out point into the lists, so they hold only until the next key or
 * value is added or removed.
 */
#include "RegFile.h"

namespace {

bool SamePath(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool IsBelow(const QString& key, const QString& parent) {
    // The size test keeps at() in range, and the backslash test keeps siblings apart: "A\Soft" is
    // no parent of "A\Software", but it is one of "A\Soft\X".
    return key.size() > parent.size() && key.at(parent.size()) == QLatin1Char('\\') &&
           key.startsWith(parent, Qt::CaseInsensitive);
}

} // namespace

QString RegValue::Text() const {
    QString text;
    // Data without a NUL is read to its end, and an odd last byte is ignored. The bytes 46 00 4F
    // 00 00 00 give "FO".
    for (int i = 0; i + 1 < Data.size(); i += 2) {
        const char16_t unit = char16_t(uchar(Data.at(i)) | (uchar(Data.at(i + 1)) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

QByteArray RegUtf16Le(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

RegValue RegValue::String(const QString& name, const QString& text) {
    RegValue value;
    value.Name = name;
    value.Type = REG_TYPE_SZ;
    value.Form = RegValueForm::Quoted;
    value.Data = RegUtf16Le(text) + QByteArray(2, '\0');
    return value;
}

bool RegDocument::KeyExists(const QString& fullPath) const {
    const QString folded = fullPath.toCaseFolded();
    if (FIndex.contains(folded))
        return true;
    // A key that is only implied by a deeper one is not in the index, so all paths are searched
    // for the prefix. The added backslash stops "A" from matching "AB".
    const QString parent = folded + QLatin1Char('\\');
    for (auto it = FIndex.keyBegin(); it != FIndex.keyEnd(); ++it) {
        if (it->startsWith(parent))
            return true;
    }
    return false;
}

const RegFileKey* RegDocument::FindKey(const QString& fullPath) const {
    const auto it = FIndex.constFind(fullPath.toCaseFolded());
    return it == FIndex.constEnd() ? nullptr : &FKeys.at(*it);
}

RegFileKey* RegDocument::Find(const QString& fullPath) {
    const auto it = FIndex.constFind(fullPath.toCaseFolded());
    return it == FIndex.constEnd() ? nullptr : &FKeys[*it];
}

// Removing a key shifts the positions of those after it, so the whole index is made anew.
void RegDocument::RebuildIndex() {
    FIndex.clear();
    for (qsizetype i = 0; i < FKeys.size(); ++i)
        FIndex.insert(FKeys.at(i).Path.toCaseFolded(), i);
}

const RegValue* RegDocument::FindValue(const QString& fullPath, const QString& name) const {
    const RegFileKey* key = FindKey(fullPath);
    if (!key)
        return nullptr;
    for (const RegValue& value : key->Values) {
        if (SamePath(value.Name, name))
            return &value;
    }
    return nullptr;
}

RegFileKey& RegDocument::AddKey(const QString& fullPath) {
    if (RegFileKey* key = Find(fullPath))
        return *key;
    FKeys.append(RegFileKey{fullPath, {}});
    FIndex.insert(fullPath.toCaseFolded(), FKeys.size() - 1);
    return FKeys.last();
}

void RegDocument::SetValue(const QString& fullPath, const RegValue& value) {
    RegFileKey& key = AddKey(fullPath);
    for (RegValue& existing : key.Values) {
        if (SamePath(existing.Name, value.Name)) {
            // The first spelling of the name stays: setting "COUNT" over "Count" changes the data,
            // type and form but leaves "Count".
            const QString keptName = existing.Name;
            existing = value;
            existing.Name = keptName;
            return;
        }
    }
    key.Values.append(value);
}

void RegDocument::DeleteKey(const QString& fullPath) {
    if (FKeys.removeIf([&](const RegFileKey& key) {
            return SamePath(key.Path, fullPath) || IsBelow(key.Path, fullPath);
        }) > 0)
        RebuildIndex();
}

void RegDocument::DeleteValue(const QString& fullPath, const QString& name) {
    if (RegFileKey* key = Find(fullPath))
        key->Values.removeIf([&](const RegValue& value) { return SamePath(value.Name, name); });
}

QString CurrentUserKeyPath(const QString& path) {
    QString below = path;
    while (below.startsWith(QLatin1Char('\\')))
        below.remove(0, 1);
    while (below.endsWith(QLatin1Char('\\')))
        below.chop(1);
    const QString root = QStringLiteral("HKEY_CURRENT_USER");
    return below.isEmpty() ? root : root + QLatin1Char('\\') + below;
}
