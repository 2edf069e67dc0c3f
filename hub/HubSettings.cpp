#include "HubSettings.h"

#include "HamlibNetProbe.h"
#include "XMLInifile.h"

#include <QCoreApplication>

namespace {

const QString kShareSection = QStringLiteral("/Share");
const QString kWavelogSection = QStringLiteral("/Wavelog");

// The keys of "/Wavelog", each with the text it holds; all are read trimmed.
struct WavelogKey {
    const char* Name;
    QString WavelogSettings::*Value;
};
const WavelogKey kWavelogKeys[] = {
    {"Url", &WavelogSettings::Url},     // the site's base address
    {"Key", &WavelogSettings::Key},     // the site's API key
    {"Radio", &WavelogSettings::Radio}, // the radio's name on the site
};

// "[::1]" as "::1": a host as it stands in a URL or a "host:port" text.
QString WithoutBrackets(const QString& host) {
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        return host.mid(1, host.size() - 2);
    return host;
}

} // namespace

ShareSettings ReadShareSettings(const QString& settingsFile) {
    ShareSettings settings;
    TXMLIniFile store(settingsFile);
    // Reading must not add the section: without it the defaults hold.
    if (!store.OpenNode(kShareSection, false))
        return settings;
    settings.Enable = store.ReadBool(QStringLiteral("Enable"), false);
    settings.Address = store.ReadString(QStringLiteral("Address"), QString()).trimmed();
    settings.Port = store.ReadInteger(QStringLiteral("Port"), 4532);
    return settings;
}

void WriteShareSettings(const QString& settingsFile, const ShareSettings& settings) {
    TXMLIniFile store(settingsFile);
    store.OpenNode(kShareSection, true);
    store.WriteBool(QStringLiteral("Enable"), settings.Enable);
    store.WriteString(QStringLiteral("Address"), settings.Address);
    store.WriteInteger(QStringLiteral("Port"), settings.Port);
    store.CloseNode();
    store.UpdateFile();
}

WavelogSettings ReadWavelogSettings(const QString& settingsFile) {
    WavelogSettings settings;
    TXMLIniFile store(settingsFile);
    if (!store.OpenNode(kWavelogSection, false))
        return settings;
    for (const WavelogKey& key : kWavelogKeys)
        settings.*key.Value = store.ReadString(QLatin1String(key.Name), QString()).trimmed();
    return settings;
}

void WriteWavelogSettings(const QString& settingsFile, const WavelogSettings& settings) {
    // The settings file is written readable by its owner only (the XML store makes every
    // temporary file so before it writes a byte), so the key never lies open to others.
    TXMLIniFile store(settingsFile);
    store.OpenNode(kWavelogSection, true);
    for (const WavelogKey& key : kWavelogKeys)
        store.WriteString(QLatin1String(key.Name), settings.*key.Value);
    store.CloseNode();
    store.UpdateFile();
}

QHostAddress ShareAddress(const QString& text) {
    const QString host = text.trimmed();
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    return QHostAddress(WithoutBrackets(host));
}

bool IsThisMachine(const QString& host) {
    const QString bare = WithoutBrackets(host.trimmed());
    if (bare.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(bare);
    return !address.isNull() && address.isLoopback();
}

QString OwnRadioConflict(const ShareSettings& share, const QList<OwnRadio>& radios) {
    const QHostAddress ours = ShareAddress(share.Address);
    for (const OwnRadio& radio : radios) {
        if (radio.Model.trimmed().compare(QLatin1String("NET rigctl"), Qt::CaseInsensitive) != 0)
            continue;
        // NET rigctl's own defaults, as the radio's settings read them.
        const THostPort where =
            SplitHostPort(radio.Port, QStringLiteral("localhost"), QStringLiteral("4532"));
        if (where.Port.toInt() != share.Port)
            continue;
        const QHostAddress theirs = ShareAddress(where.Host);
        const bool same = ours == QHostAddress::Any || ours == QHostAddress::AnyIPv6 ||
                          ours == QHostAddress::AnyIPv4 ||
                          (ours.isLoopback() && IsThisMachine(where.Host)) ||
                          (!theirs.isNull() && theirs.isEqual(ours));
        if (same)
            return QCoreApplication::translate(
                       "HubSettings", "Velmora does not share the radios with other programs on "
                                      "port %1: one of the station's radios is NET rigctl at %2, "
                                      "and Velmora would talk to itself. Choose another port in "
                                      "Option, page Share, for example %3.")
                .arg(share.Port)
                .arg(where.Host + QLatin1Char(':') + where.Port)
                .arg(share.Port == 4534 ? 4536 : 4534);
    }
    return QString();
}
