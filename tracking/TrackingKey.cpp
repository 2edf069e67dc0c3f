/*
 * Keeps the name of the registry key in the settings file, with a built-in default for a file that
 * holds none.
 */
#include "TrackingKey.h"

#include "RegFile.h"
#include "XMLInifile.h"

namespace {

const QString AppSection = QStringLiteral("/App");
const QString RegKeyName = QStringLiteral("RegKey");

} // namespace

QString DefaultTrackingKey() {
    return QStringLiteral("Software\\CALSAT32");
}

QString ReadTrackingKey(const QString& settingsFile) {
    // Dropped without UpdateFile: the section OpenNode adds to a file without one stays out.
    TXMLIniFile ini(settingsFile);
    ini.OpenNode(AppSection, true);
    return ini.ReadString(RegKeyName, DefaultTrackingKey());
}

void WriteTrackingKey(const QString& settingsFile, const QString& key) {
    TXMLIniFile ini(settingsFile);
    ini.OpenNode(AppSection, true);
    ini.WriteString(RegKeyName, key);
    ini.CloseNode();
    // Saves the change to the file; without this call the new key would be lost with the local ini
    // object.
    ini.UpdateFile();
}

QString TrackingKeyDisplayName(const QString& key) {
    return CurrentUserKeyPath(key);
}
