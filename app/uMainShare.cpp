// The station's hub in TMain: other programs read what the window tunes (a logger through the
// rigctld-protocol server, a Wavelog or Cloudlog site through its radio API). The window hands
// over the state it has just shown; the hub's own thread does the rest, so nothing here waits.

#include "uMain.h"

#include "HubSettings.h"
#include "MessageService.h"
#include "StationHub.h"
#include "XMLInifile.h"

void TMain::CreateHub() {
    Hub = new StationHub(this);
    // What the hub says goes where the window's other notices go, once each.
    connect(Hub, &StationHub::Notice, this,
            [this](const QString& text) { SayNotice(text, MsgIcon::Warning); });
    ConfigureHub();
    ShareState();
}

void TMain::ConfigureHub() {
    if (!Hub)
        return;
    // The station's own radios, as the transceiver settings name them: a NET rigctl one at the
    // server's address would be Velmora talking to itself.
    QList<OwnRadio> radios;
    for (const char* number : {"1", "2"}) {
        TXMLIniFile ini(XmlIniFile);
        if (!ini.OpenNode(QStringLiteral("/Transceiver/Transceiver") + QLatin1String(number),
                          false) ||
            !ini.ReadBool(QStringLiteral("Enable"), false))
            continue;
        radios.append({ini.ReadString(QStringLiteral("Model"), QString()),
                       ini.ReadString(QStringLiteral("Port"), QString())});
    }
    Hub->Configure(ReadShareSettings(XmlIniFile), ReadWavelogSettings(XmlIniFile), radios);
}

void TMain::ShareState() {
    if (!Hub)
        return;
    StationState state;
    state.Satellite = FSatellite;
    // Before any satellite nothing is tuned.
    if (Engine().HasPlan()) {
        state.UplinkHz = Engine().UpLinkFreq();
        state.DownlinkHz = Engine().DownlinkFreq();
    }
    state.UplinkMode = Engine().UplinkMode();
    state.DownlinkMode = Engine().DownlinkMode();
    // Velmora keys the transmitter only for an activation-tone burst.
    state.Ptt = Session->Activating();
    state.CatOn = Engine().Running();
    Hub->Update(state);
}
