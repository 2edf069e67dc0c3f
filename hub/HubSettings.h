#pragma once
// The hub's settings in the settings file: "/Share" (the rigctld-protocol server) and
// "/Wavelog" (the logbook site told the station's radio).

#include <QHostAddress>
#include <QList>
#include <QString>

struct ShareSettings {
    bool Enable = false;
    QString Address; // empty: 127.0.0.1, this machine only
    int Port = 4532; // rigctld's own default, which loggers offer first

    bool operator==(const ShareSettings& o) const {
        return Enable == o.Enable && Address == o.Address && Port == o.Port;
    }
    bool operator!=(const ShareSettings& o) const { return !(*this == o); }
};

struct WavelogSettings {
    QString Url;   // the site's base address; empty: nothing is posted
    QString Key;   // the site's API key: a secret, never shown, traced or logged
    QString Radio; // the radio's name on the site; "Velmora" when empty

    bool operator==(const WavelogSettings& o) const {
        return Url == o.Url && Key == o.Key && Radio == o.Radio;
    }
    bool operator!=(const WavelogSettings& o) const { return !(*this == o); }
};

// One of the station's own radios, as the transceiver settings name it.
struct OwnRadio {
    QString Model; // "NET rigctl" for a radio shared by a rigctld
    QString Port;  // "host:port" for NET rigctl; empty: localhost:4532
};

ShareSettings ReadShareSettings(const QString& settingsFile);
void WriteShareSettings(const QString& settingsFile, const ShareSettings& settings);
WavelogSettings ReadWavelogSettings(const QString& settingsFile);
void WriteWavelogSettings(const QString& settingsFile, const WavelogSettings& settings);

// The address the server binds: 127.0.0.1 for an empty text, "localhost" as this machine;
// null for a text that is no address.
QHostAddress ShareAddress(const QString& text);

// Empty when the server may listen; otherwise the sentence that says why not: one of the
// station's own radios is NET rigctl at that address, and Velmora would talk to itself.
QString OwnRadioConflict(const ShareSettings& share, const QList<OwnRadio>& radios);

// True for a host name or address of this machine (localhost, 127.0.0.0/8, ::1).
bool IsThisMachine(const QString& host);
