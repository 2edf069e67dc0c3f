#include "VersionResource.h"

#include "ExecutableFile.h"

#include <QFileInfo>

namespace {

bool IsRunningExecutable(const QString& fileName) {
    const QString executable = ExecutableFile();
    if (fileName == executable)
        return true;
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(executable).canonicalFilePath();
}

// Windows executables carry their own resource; reading it through GetFileVersionInfoW takes
// the place of this provider in a Windows build. Until then, and on every other platform, the
// running program answers with the resource it was built with, and other files have none.
std::optional<VersionResource> BuiltInProvider(const QString& fileName) {
    if (IsRunningExecutable(fileName))
        return BuiltInVersionResource();
    return std::nullopt;
}

VersionResourceProvider& Provider() {
    static VersionResourceProvider provider = BuiltInProvider;
    return provider;
}

} // namespace

std::optional<VersionResource> ReadVersionResource(const QString& FileName) {
    return Provider()(FileName);
}

void SetVersionResourceProvider(VersionResourceProvider provider) {
    Provider() = provider ? std::move(provider) : VersionResourceProvider(BuiltInProvider);
}
