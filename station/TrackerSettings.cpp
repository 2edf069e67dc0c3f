/*
 * Keeps the station, the sources added or removed and the times they were fetched in one XML file.
 * The getters here go through Read and the setters through Change, and each call opens the file
 * afresh, so no value is cached and another program's changes show at the next call. Change holds
 * a lock file over the whole read, change and write; Read takes no lock. OpenNode chooses the
 * section that the reads, writes and deletes after it act on.
 */
#include "TrackerSettings.h"

#include "Errors.h"
#include "XMLInifile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <cmath>

namespace {

const QString StationSection = QStringLiteral("/Station");
const QString SourcesSection = QStringLiteral("/Update/Sources");
const QString RemovedSection = QStringLiteral("/Update/Removed");
const QString FetchedSection = QStringLiteral("/Update/Fetched");

// A writer holds the lock for the few milliseconds of one read, change and write.
constexpr int LockWaitMs = 10000;

// Gives nothing for text that is empty, not a number or not finite, so the getters treat such a
// value as one not saved instead of throwing.
std::optional<double> NumberOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QStringList KeyNames(const TXMLIniFile& store) {
    QStringList names;
    for (int i = 0; i < store.ChildNodesCount(); ++i) {
        const TXMLNode node = store.ChildNodes(i);
        // Only elements are keys: in libxml2 the line breaks and indentation between them are text
        // nodes of their own, and comments are nodes too.
        if (node->type == XML_ELEMENT_NODE)
            names << QString::fromUtf8(reinterpret_cast<const char*>(node->name));
    }
    return names;
}

} // namespace

TrackerSettings::TrackerSettings(QString fileName) : FFileName(std::move(fileName)) {}

QString TrackerSettings::FileNameFor(const FileLocations& locations) {
    return QFileInfo(locations.SettingsFile()).absolutePath() + QStringLiteral("/tracker.xml");
}

TrackerSettings TrackerSettings::ForThisProgram() {
    return TrackerSettings(FileNameFor(FileLocations(FileLocations::SystemEnvironment())));
}

void TrackerSettings::Change(const std::function<void(TXMLIniFile&)>& change) {
    // A folder that cannot be made is reported by the write, naming the file.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    // Locked before the store is built, because the store works on the file as it was read: two
    // programs changing different keys could otherwise each write back a copy without the other's
    // change. The lock is declared before the store, so it is let go after it.
    QLockFile lock(FFileName + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        throw FileError(QStringLiteral("Cannot write \"%1\": another program has held it for "
                                       "%2 s (lock file \"%1.lock\")")
                            .arg(QDir::toNativeSeparators(FFileName))
                            .arg(LockWaitMs / 1000));
    TXMLIniFile store(FFileName);
    change(store);
    store.UpdateFile();
}

void TrackerSettings::Read(const std::function<void(TXMLIniFile&)>& read) const {
    // Constructing a store on a missing file would create it: a read must not.
    if (!QFileInfo(FFileName).isFile())
        return;
    TXMLIniFile store(FFileName);
    read(store);
}

std::optional<StationPosition> TrackerSettings::Station() const {
    std::optional<StationPosition> result;
    Read([&](TXMLIniFile& store) {
        if (!store.OpenNode(StationSection, false))
            return;
        const auto latitude = NumberOf(store.ReadString(QStringLiteral("Latitude"), QString()));
        const auto longitude = NumberOf(store.ReadString(QStringLiteral("Longitude"), QString()));
        // One coordinate without the other is no station, whereas a height that is missing or does
        // not read is taken as 0 m.
        if (!latitude || !longitude)
            return;
        StationPosition station;
        station.LatitudeDeg = *latitude;
        station.LongitudeDeg = *longitude;
        station.HeightM =
            NumberOf(store.ReadString(QStringLiteral("Height"), QStringLiteral("0"))).value_or(0);
        station.Locator = store.ReadString(QStringLiteral("Locator"), QString());
        result = station;
    });
    return result;
}

void TrackerSettings::SetStation(const StationPosition& station) {
    Change([&](TXMLIniFile& store) {
        store.OpenNode(StationSection, true);
        store.WriteString(QStringLiteral("Latitude"), SettingNumberText(station.LatitudeDeg));
        store.WriteString(QStringLiteral("Longitude"), SettingNumberText(station.LongitudeDeg));
        store.WriteString(QStringLiteral("Height"), SettingNumberText(station.HeightM));
        // Written even when empty, so the locator of an earlier position does not stay beside new
        // degrees.
        store.WriteString(QStringLiteral("Locator"), station.Locator);
    });
}

QMap<QString, QString> TrackerSettings::AddedSources() const {
    QMap<QString, QString> sources;
    Read([&](TXMLIniFile& store) {
        if (!store.OpenNode(SourcesSection, false))
            return;
        for (const QString& name : KeyNames(store))
            sources.insert(name, store.ReadString(name, QString()));
    });
    return sources;
}

QStringList TrackerSettings::RemovedSources() const {
    QStringList names;
    Read([&](TXMLIniFile& store) {
        if (store.OpenNode(RemovedSection, false))
            names = KeyNames(store);
    });
    return names;
}

void TrackerSettings::AddSource(const QString& name, const QString& url) {
    Change([&](TXMLIniFile& store) {
        store.OpenNode(SourcesSection, true);
        store.WriteString(name, url);
        // A name stands in Sources or in Removed, not in both: AddSource clears the removal mark,
        // and RemoveSource deletes the URL.
        if (store.OpenNode(RemovedSection, false))
            store.DeleteNode(name);
        // Another URL is another file: the two hours start again.
        if (store.OpenNode(FetchedSection, false))
            store.DeleteNode(name);
    });
}

void TrackerSettings::RemoveSource(const QString& name) {
    Change([&](TXMLIniFile& store) {
        if (store.OpenNode(SourcesSection, false))
            store.DeleteNode(name);
        if (store.OpenNode(FetchedSection, false))
            store.DeleteNode(name);
        store.OpenNode(RemovedSection, true);
        // The key's name is what counts: RemovedSources lists the names and does not look at the
        // value.
        store.WriteBool(name, true);
    });
}

std::optional<double> TrackerSettings::FetchedUnix(const QString& source) const {
    std::optional<double> result;
    Read([&](TXMLIniFile& store) {
        if (store.OpenNode(FetchedSection, false))
            result = NumberOf(store.ReadString(source, QString()));
    });
    return result;
}

void TrackerSettings::SetFetchedUnix(const QString& source, double unixSeconds) {
    Change([&](TXMLIniFile& store) {
        store.OpenNode(FetchedSection, true);
        // Whole seconds, rounded down so that the time saved is not after the one given:
        // 1700000000.9 is stored as 1700000000.
        store.WriteString(source, SettingNumberText(std::floor(unixSeconds)));
    });
}

QString SettingNumberText(double value) {
    return QString::number(value, 'g', 12);
}
