#pragma once
// Read-only access to the current user's registry, as the tracking link needs it: open an
// existing key below HKEY_CURRENT_USER and read its string values.
//
// Systems without a registry keep HKEY_CURRENT_USER in one text file in the Windows registry
// export format (RegistryFileName()), so an export from Windows or from a Wine prefix can be
// dropped in unchanged and any program or script can publish values. The file is read afresh
// whenever it has changed and is never held open.

#include <QString>
#include <cstdint>
#include <QStringList>
#include <memory>

// The file that stands in for HKEY_CURRENT_USER:
// $XDG_CONFIG_HOME/velmora/HKEY_CURRENT_USER.reg, or ~/.config/velmora/HKEY_CURRENT_USER.reg
// when XDG_CONFIG_HOME is unset, empty or not an absolute path.
QString RegistryFileName();

class RegistryKey {
public:
    // Root key HKEY_CURRENT_USER, no key open: values are read from the root itself.
    RegistryKey();
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens the existing key `path` below HKEY_CURRENT_USER ("Software\\CALSAT32"; empty means
    // HKEY_CURRENT_USER itself) without creating it. Letter case does not matter. Returns false,
    // and leaves the open key as it was, when there is no such key. Throws RegistryError when
    // the registry cannot be read (the message names the file and, for a malformed file, the
    // line).
    bool OpenKey(const QString& path);
    // Back to the root key.
    void CloseKey();
    // The open key's path below HKEY_CURRENT_USER; empty for the root.
    QString CurrentPath() const;

    // The string value `name` of the open key ("" names the key's default value). String and
    // expandable-string values are read as stored, without expanding variables. Empty when the
    // value (or, since it was opened, the key) does not exist. Throws RegistryError when the
    // value exists with another type, or the registry cannot be read.
    QString ReadString(const QString& name) const;
    // The string values `names`, in that order, all from one version of the registry: values
    // a publisher rewrites together are never seen half old and half new. Fails as ReadString.
    QStringList ReadStrings(const QStringList& names) const;

    // When the registry was last written as far as the last read saw it, in milliseconds since
    // the Unix epoch; 0 when not known. The stand-in file has one time for all of its keys:
    // when it was last replaced (its writers replace it whole). On Windows this is the open
    // key's own last-write time (RegQueryInfoKeyW), which a rewrite of unchanged values moves
    // too.
    int64_t LastWriteTime() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
