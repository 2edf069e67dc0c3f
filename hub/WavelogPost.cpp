/*
 * Builds the address and the JSON body of a radio post, and decides when one is due. The schedule
 * reads no clock: callers pass the time in milliseconds, and Due compares the state with the one
 * last given to Posted.
 */
#include "WavelogPost.h"

#include "ModeNames.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

// A base path "/log/" gives "/log/index.php/api/radio", and so does "/log/index.php". Anything but
// http or https with a host gives an empty QUrl.
QUrl WavelogRadioUrl(const QString& baseUrl) {
    QString base = baseUrl.trimmed();
    // Trailing slashes go first, or "/index.php/" would miss the test below and get a second
    // "/index.php".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    QString path = url.path();
    if (!path.endsWith(QLatin1String("/index.php")))
        path += QLatin1String("/index.php");
    url.setPath(path + QLatin1String("/api/radio"));
    return url;
}

QByteArray WavelogRadioBody(const WavelogSettings& settings, const StationState& state) {
    const QString radio =
        settings.Radio.trimmed().isEmpty() ? QStringLiteral("Velmora") : settings.Radio.trimmed();
    const QString uplinkMode = LogbookModeName(state.UplinkMode);
    const QString downlinkMode = LogbookModeName(state.DownlinkMode);
    QJsonObject body;
    body.insert(QStringLiteral("key"), settings.Key);
    body.insert(QStringLiteral("radio"), radio);
    // A JSON number is a double, which holds whole hertz exactly up to 2^53.
    body.insert(QStringLiteral("frequency"), double(state.UplinkHz));
    body.insert(QStringLiteral("uplink_freq"), double(state.UplinkHz));
    body.insert(QStringLiteral("mode"), uplinkMode);
    body.insert(QStringLiteral("uplink_mode"), uplinkMode);
    body.insert(QStringLiteral("frequency_rx"), double(state.DownlinkHz));
    body.insert(QStringLiteral("downlink_freq"), double(state.DownlinkHz));
    body.insert(QStringLiteral("mode_rx"), downlinkMode);
    body.insert(QStringLiteral("downlink_mode"), downlinkMode);
    body.insert(QStringLiteral("prop_mode"), QStringLiteral("SAT"));
    body.insert(QStringLiteral("sat_name"), state.Satellite);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The waits come before the comparison, so even a new satellite or mode is held back until they
// have run out.
bool WavelogSchedule::Due(const StationState& state, int64_t nowMs) const {
    if (!state.CatOn)
        return false;
    if (FTriedMs && nowMs - *FTriedMs < kMinIntervalMs)
        return false;
    if (FFailedMs && nowMs - *FFailedMs < kRetryMs)
        return false;
    if (!FPosted)
        return true;
    const StationState& last = *FPosted;
    // Measured from the last posted state, not the last one seen, so a slow Doppler drift adds up
    // until it exceeds kMovedHz. An unchanged state is due again after kMaxIntervalMs.
    return state.Satellite != last.Satellite || state.UplinkMode != last.UplinkMode ||
           state.DownlinkMode != last.DownlinkMode ||
           std::llabs(state.UplinkHz - last.UplinkHz) > kMovedHz ||
           std::llabs(state.DownlinkHz - last.DownlinkHz) > kMovedHz ||
           nowMs - FPostedMs >= kMaxIntervalMs;
}

// Clearing FFailedMs ends the retry wait; FTriedMs stays, so the minimum interval still holds.
void WavelogSchedule::Posted(const StationState& state, int64_t nowMs) {
    FPosted = state;
    FPostedMs = nowMs;
    FFailedMs.reset();
}
