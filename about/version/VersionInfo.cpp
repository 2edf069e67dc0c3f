/*
 * Looks up one string in a file's version resource. GetVersionInfoValue turns the key into a name,
 * reads the resource, builds a query path from its first translation entry and searches the string
 * table for it. Value is written only when a non-empty string was found, so a caller's default
 * survives a miss.
 */
#include "VersionInfo.h"

#include "Errors.h"
#include "VersionResource.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// In the order of the VersionKey numbers, which index this table directly.
const char* const KeyNames[] = {
    "Comments",     "CompanyName",    "FileDescription", "FileVersion",
    "InternalName", "LegalCopyright", "LegalTrademarks", "OriginalFilename",
    "PrivateBuild", "ProductName",    "ProductVersion",  "SpecialBuild",
};

// Version-resource keys compare without regard to letter case, as VerQueryValueW does.
const QString* FindString(const VersionResource& resource, const QString& path) {
    // The map orders its keys with regard to case, so a direct lookup could miss; hence the scan.
    for (auto it = resource.Strings.cbegin(); it != resource.Strings.cend(); ++it)
        if (it.key().compare(path, Qt::CaseInsensitive) == 0)
            return &it.value();
    return nullptr;
}

} // namespace

QString VersionKeyName(int Key) {
    if (Key < 0 || Key >= int(std::size(KeyNames)))
        throw Error(QStringLiteral("Unknown version key %1").arg(Key));
    return QLatin1String(KeyNames[Key]);
}

void GetVersionInfoValue(const QString& FileName, int Key, QString& Value) {
    const QString name = VersionKeyName(Key);
    const std::optional<VersionResource> resource = ReadVersionResource(FileName);
    if (!resource)
        return;
    if (resource->Translations.isEmpty())
        throw Error(QCoreApplication::translate("VersionInfo", "情報の取得に失敗しました"));
    const uint32_t translation = resource->Translations.first();
    const QString path = QString::asprintf("\\StringFileInfo\\%04X%04X\\", translation & 0xFFFFu,
                                           translation >> 16) +
                         name;
    const QString* found = FindString(*resource, path);
    if (!found)
        return;
    // A resource string ends at its terminating zero.
    const QString text = found->left(found->indexOf(QChar(0)));
    if (!text.isEmpty())
        Value = text;
}
