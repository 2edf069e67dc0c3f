#pragma once
// Wavelog's (and Cloudlog's) radio API: what is posted and when. A station's radio that the
// site has not heard from for 15 minutes is dropped from its list, so a post goes at least
// every 10 minutes; between, a post follows the operator's tuning, not every Doppler step.

#include "HubSettings.h"
#include "StationState.h"

#include <QByteArray>
#include <QUrl>

#include <cstdint>
#include <optional>

// "<base>/index.php/api/radio"; a base that already ends in "/index.php" is not given it twice.
// Invalid for a text that is no http:// or https:// address.
QUrl WavelogRadioUrl(const QString& baseUrl);

// The JSON the API takes, with each value under both names: Wavelog reads "frequency",
// "mode", "frequency_rx" and "mode_rx", older Cloudlog "uplink_*" and "downlink_*".
QByteArray WavelogRadioBody(const WavelogSettings& settings, const StationState& state);

class WavelogSchedule {
public:
    static constexpr int64_t kMinIntervalMs = 1000;
    static constexpr int64_t kMaxIntervalMs = 10 * 60 * 1000;
    static constexpr int64_t kMovedHz = 1000;
    // After a failed post, the next try waits this long.
    static constexpr int64_t kRetryMs = 30 * 1000;

    // Whether `state` is to be posted at `nowMs` (MonotonicMs()): only while CAT is on, and
    // for a change of satellite or mode, a frequency moved by more than 1 kHz since the last
    // post, or 10 minutes without one; never within a second of the last try, nor within the
    // retry wait of a failure.
    bool Due(const StationState& state, int64_t nowMs) const;
    void Tried(int64_t nowMs) { FTriedMs = nowMs; }
    void Posted(const StationState& state, int64_t nowMs);
    void Failed(int64_t nowMs) { FFailedMs = nowMs; }
    // Settings changed: the next state goes out as the first.
    void Reset() { *this = WavelogSchedule(); }

private:
    std::optional<StationState> FPosted;
    int64_t FPostedMs = 0;
    std::optional<int64_t> FTriedMs;
    std::optional<int64_t> FFailedMs;
};
