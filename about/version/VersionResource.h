#pragma once
// A file's version resource, reduced to what GetVersionInfoValue asks of it: the translation
// table ("\VarFileInfo\Translation") and the string values by query path
// ("\StringFileInfo\041104B0\ProductName"). Executables on Windows carry one; elsewhere the
// program carries a resource of its own, built from the project's metadata.

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct VersionResource {
    // Each entry: the language identifier in the low 16 bits, the code page in the high 16 bits.
    QList<uint32_t> Translations;
    QMap<QString, QString> Strings;
};

// The version resource of a file; nullopt when the file has none.
std::optional<VersionResource> ReadVersionResource(const QString& FileName);

// Where resources come from. Tests hand in a provider of their own; an empty one restores the
// platform's.
using VersionResourceProvider =
    std::function<std::optional<VersionResource>(const QString& FileName)>;
void SetVersionResourceProvider(VersionResourceProvider provider);

// The resource this program carries where executables have none: product name, version,
// copyright, comment and author from the build, under language 0411 (Japanese) and code page
// 04B0 (Unicode), as a Windows build of the program states them.
VersionResource BuiltInVersionResource();
