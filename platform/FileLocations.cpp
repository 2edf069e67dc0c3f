/*
 * Decides once, when a FileLocations is built, whether the copy is portable or installed, and
 * derives every path from that flag and the injected environment. The class itself only computes
 * paths and asks the two environment callbacks. The free functions at the end build a fresh object
 * from the system on each call, and those that name a file or folder to be written also create the
 * missing folder. Folder strings end with a slash throughout, so names are simply appended.
 */
#include "FileLocations.h"

#include "ExecutableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef VELMORA_SHIPPED_FROM_BIN
// Relative to the executable's folder; the build may define another value.
#define VELMORA_SHIPPED_FROM_BIN "../share/velmora"
#endif

namespace {

const QString ProgramFolder = QStringLiteral("velmora/");

QString WithSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// With home /home/u and fallback .config, an unset variable gives /home/u/.config/ and the value
// /data/cfg gives /data/cfg/.
QString XdgFolder(const QString& variable, const QString& home, const QString& fallback) {
    // The base-directory rules ignore a relative value as if it were unset.
    if (variable.isEmpty() || QDir::isRelativePath(variable))
        return WithSlash(QDir::cleanPath(home + QLatin1Char('/') + fallback));
    return WithSlash(QDir::cleanPath(variable));
}

// From /usr/bin/ this gives /usr/share/velmora/; cleanPath resolves the two dots as text, without
// looking at the disk.
QString ShippedFolderOfPrefix(const QString& executableFolder) {
    return WithSlash(QDir::cleanPath(executableFolder + QStringLiteral(VELMORA_SHIPPED_FROM_BIN)));
}

void MakeFolder(const QString& folder) {
    // A folder that cannot be made is reported by the write that needs it, naming the file.
    QDir().mkpath(folder);
}

} // namespace

QString XdgConfigHomeFolder(const QString& variable, const QString& home) {
    return XdgFolder(variable, home, QStringLiteral(".config"));
}

QString XdgDataHomeFolder(const QString& variable, const QString& home) {
    return XdgFolder(variable, home, QStringLiteral(".local/share"));
}

FileLocations::FileLocations(Environment environment) : FEnv(std::move(environment)) {
    const QString folder = ExecutableFolder();
    // A prefix's bin/ stays installed even where its user may write it (a prefix under the
    // home, or root running the program): its catalogues are not beside the executable.
    const bool installedPrefix = FEnv.Exists(ShippedFolderOfPrefix(folder));
    // The prefix test comes first and wins: a writable bin/ next to shipped catalogues still
    // counts as installed.
    FPortable = !installedPrefix && FEnv.IsWritableFolder(folder);
}

// The variables are passed on as they are set; XdgFolder later applies the fallback for empty and
// relative ones.
FileLocations::Environment FileLocations::SystemEnvironment() {
    Environment env;
    env.ExecutableFile = ExecutableFile();
    env.Home = QDir::homePath();
    env.XdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    env.XdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    env.IsWritableFolder = IsWritableFolder;
    env.Exists = [](const QString& path) { return QFileInfo::exists(path); };
    return env;
}

QString FileLocations::ExecutableFolder() const {
    return WithSlash(QFileInfo(FEnv.ExecutableFile).absolutePath());
}

QString FileLocations::ConfigFolder() const {
    return XdgConfigHomeFolder(FEnv.XdgConfigHome, FEnv.Home) + ProgramFolder;
}

QString FileLocations::DataFolder() const {
    return XdgDataHomeFolder(FEnv.XdgDataHome, FEnv.Home) + ProgramFolder;
}

QString FileLocations::ShippedCatalogueFolder() const {
    const QString prefix = ShippedFolderOfPrefix(ExecutableFolder());
    return FEnv.Exists(prefix) ? prefix : ExecutableFolder();
}

QString FileLocations::SettingsFile() const {
    if (!FPortable)
        return ConfigFolder() + QStringLiteral("velmora.xml");
    // Beside the executable: its path with the extension replaced by ".xml", or with ".xml"
    // appended where it has none.
    const QString exe = FEnv.ExecutableFile;
    // suffix() is the part after the last dot, without the dot. For /opt/v/app.exe three
    // characters are cut, which leaves "/opt/v/app." for "xml" to follow.
    const QString suffix = QFileInfo(exe).suffix();
    if (suffix.isEmpty())
        return exe + QStringLiteral(".xml");
    return exe.left(exe.size() - suffix.size()) + QStringLiteral("xml");
}

QString FileLocations::LogFolder() const {
    return FPortable ? ExecutableFolder() : DataFolder() + QStringLiteral("log/");
}

QString FileLocations::CatalogueFile(const QString& name) const {
    // A portable copy gets this path whether or not the file exists, and the user's home is not
    // consulted.
    if (FPortable)
        return ExecutableFolder() + name;
    // The user's copy is looked for first, so it hides a shipped catalogue of the same name. The
    // same path is the last resort too, because a catalogue created there does not need write
    // access to the installed folder.
    const QString user = DataFolder() + name;
    if (FEnv.Exists(user))
        return user;
    const QString shipped = ShippedCatalogueFolder() + name;
    if (FEnv.Exists(shipped))
        return shipped;
    return user;
}

// stat follows links, so a link to a folder is judged by the folder it points to. Creating a file
// needs search permission as well as write permission, hence both W_OK and X_OK.
bool IsWritableFolder(const QString& folder) {
#ifdef Q_OS_WIN
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
#else
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Root would pass the access test on a folder of mode 0555; this check turns it down first.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // Our own permission (effective ids), a read-only mount included.
    return ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0;
#endif
}

QString SettingsFileName() {
    const QString file = FileLocations(FileLocations::SystemEnvironment()).SettingsFile();
    MakeFolder(QFileInfo(file).absolutePath());
    return file;
}

QString LogFolder() {
    const QString folder = FileLocations(FileLocations::SystemEnvironment()).LogFolder();
    MakeFolder(folder);
    return folder;
}

QString CatalogueFileName(const QString& name) {
    const QString file = FileLocations(FileLocations::SystemEnvironment()).CatalogueFile(name);
    MakeFolder(QFileInfo(file).absolutePath());
    return file;
}

// Needs only the variable and the home folder, so it does not go through the portable or installed
// choice.
QString UserConfigFolder() {
    return XdgConfigHomeFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath()) +
           ProgramFolder;
}
