// The registry stand-in for systems without a registry: HKEY_CURRENT_USER is the .reg file
// RegistryFileName(). Windows reads the real registry instead (a separate implementation of
// RegistryKey.h chosen by CMake).

#include "RegistryKey.h"

#include "Errors.h"
#include "FileLocations.h"
#include "RegFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

// What tells one version of the file from the next. Writers replace the file by renaming a new
// one over it (a new inode); editors that write in place change the size or the times.
struct FileIdentity {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};

    static FileIdentity Of(const struct stat& st) {
        FileIdentity id;
        id.Exists = true;
        id.Device = st.st_dev;
        id.Inode = st.st_ino;
        id.Size = st.st_size;
#if defined(__APPLE__)
        id.Modified = st.st_mtimespec;
        id.Changed = st.st_ctimespec;
#else
        id.Modified = st.st_mtim;
        id.Changed = st.st_ctim;
#endif
        return id;
    }

    bool operator==(const FileIdentity& o) const {
        return Exists == o.Exists && Device == o.Device && Inode == o.Inode && Size == o.Size &&
               Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec &&
               Changed.tv_sec == o.Changed.tv_sec && Changed.tv_nsec == o.Changed.tv_nsec;
    }
    bool operator!=(const FileIdentity& o) const {
        return !(*this == o);
    }
};

[[noreturn]] void CannotRead(const QString& fileName, const QString& reason) {
    throw RegistryError(QStringLiteral("The registry file \"%1\" cannot be read: %2")
                            .arg(QDir::toNativeSeparators(fileName), reason));
}

} // namespace

QString RegistryFileName() {
    return UserConfigFolder() + QStringLiteral("HKEY_CURRENT_USER.reg");
}

struct RegistryKey::Impl {
    QString FileName = RegistryFileName();
    QString Path; // below HKEY_CURRENT_USER, empty for the root

    // The last version of the file read, and what it held (or why it could not be read).
    std::optional<FileIdentity> Loaded;
    RegDocument Document;
    QString Error;

    const RegDocument& Current() {
        struct stat st;
        FileIdentity now;
        if (::stat(QFile::encodeName(FileName).constData(), &st) == 0)
            now = FileIdentity::Of(st);
        else if (errno != ENOENT && errno != ENOTDIR)
            CannotRead(FileName, QString::fromLocal8Bit(std::strerror(errno)));
        if (!Loaded || *Loaded != now)
            Load(now);
        if (!Error.isEmpty())
            throw RegistryError(Error);
        return Document;
    }

    void Load(FileIdentity seen) {
        Document = RegDocument();
        Error.clear();
        Loaded = seen;
        if (!seen.Exists)
            return;
        // Read all of it and let go at once: writers must be free to replace the file.
        QFile file(FileName);
        if (!file.open(QIODevice::ReadOnly)) {
            if (!file.exists()) {
                Loaded = FileIdentity();
                return;
            }
            Loaded.reset();
            CannotRead(FileName, file.errorString());
        }
        // The identity of what is actually read: the file may have been replaced since stat().
        struct stat st;
        if (::fstat(file.handle(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                Loaded.reset();
                CannotRead(FileName, QStringLiteral("it is a folder"));
            }
            Loaded = FileIdentity::Of(st);
        }
        const QByteArray content = file.readAll();
        const bool readFailed = file.error() != QFileDevice::NoError;
        const QString reason = file.errorString();
        file.close();
        if (readFailed) {
            Loaded.reset();
            CannotRead(FileName, reason);
        }
        try {
            Document = RegDocument::Parse(content, FileName);
        } catch (const RegistryError& e) {
            // Kept, so that every read of this version reports the same fault without parsing
            // it again.
            Error = e.Message();
        }
    }
};

RegistryKey::RegistryKey() : d(std::make_unique<Impl>()) {}

RegistryKey::~RegistryKey() = default;

bool RegistryKey::OpenKey(const QString& path) {
    QString below = path;
    while (below.startsWith(QLatin1Char('\\')))
        below.remove(0, 1);
    while (below.endsWith(QLatin1Char('\\')))
        below.chop(1);
    // HKEY_CURRENT_USER itself always exists.
    if (!below.isEmpty() && !d->Current().KeyExists(CurrentUserKeyPath(below)))
        return false;
    d->Path = below;
    return true;
}

void RegistryKey::CloseKey() {
    d->Path.clear();
}

QString RegistryKey::CurrentPath() const {
    return d->Path;
}

namespace {

QString StringValue(const RegDocument& document, const QString& keyPath, const QString& name) {
    const RegValue* value = document.FindValue(keyPath, name);
    if (!value)
        return QString();
    if (!value->IsString())
        throw RegistryError(
            QStringLiteral("The registry value \"%1\" of %2 is not a string (registry type %3)")
                .arg(name.isEmpty() ? QStringLiteral("(Default)") : name, keyPath)
                .arg(value->Type));
    return value->Text();
}

} // namespace

int64_t RegistryKey::LastWriteTime() const {
    if (!d->Loaded || !d->Loaded->Exists)
        return 0;
    const timespec& written = d->Loaded->Modified;
    return static_cast<int64_t>(written.tv_sec) * 1000 + written.tv_nsec / 1000000;
}

QString RegistryKey::ReadString(const QString& name) const {
    return StringValue(d->Current(), CurrentUserKeyPath(d->Path), name);
}

QStringList RegistryKey::ReadStrings(const QStringList& names) const {
    const QString keyPath = CurrentUserKeyPath(d->Path);
    const RegDocument& document = d->Current();
    QStringList values;
    for (const QString& name : names)
        values << StringValue(document, keyPath, name);
    return values;
}
