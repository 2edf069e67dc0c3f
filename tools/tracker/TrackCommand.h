#pragma once
// velmora-tracker track: follows one satellite from its elements and publishes its name and
// range rate, with a live status line.

#include "ImportedPlanSource.h"
#include "PassFinder.h"
#include "TrackerArguments.h"
#include "TrackingValues.h"

#include <QString>
#include <cstdint>
#include <optional>

// An uplink and a downlink whose corrections the status line shows, Hz: those of a 2 m up,
// 70 cm down satellite such as FO-29.
constexpr int64_t StatusUplinkHz = 145900000;
constexpr int64_t StatusDownlinkHz = 435800000;

// Where the status line's corrections are taken: the centres of the satellite's transponder
// in Satellite.xml, as tuning takes them, else StatusUplinkHz and StatusDownlinkHz.
struct StatusFrequencies {
    int64_t UplinkHz = StatusUplinkHz;
    int64_t DownlinkHz = StatusDownlinkHz;
};
StatusFrequencies StatusFrequenciesOf(const QString& catalogueFile, const QString& satellite);
// The same from a plan imported from SatNOGS DB.
StatusFrequencies StatusFrequenciesOf(const PlanBeacon& beacon, const PlanTransponder& transponder);

// One status line: UTC time, azimuth, elevation, range, range rate, the corrections tuning
// applies at the uplink (TX) and downlink (RX) of `at`, from the tuning engine's arithmetic, and
// the current or next pass (none within the search: `pass` empty).
QString TrackStatusLine(double nowUnix, const LookAngles& look,
                        const std::optional<SatellitePass>& pass, const StatusFrequencies& at = {});

// Runs until Ctrl+C or SIGTERM (or --duration). The satellite is found by --norad, else by the
// NORAD number the catalogue `catalogueFile` gives its name, else by its name. Throws
// ElementError, OrbitError for bad input, the registry writer's errors when the file cannot be
// written.
void RunTrack(const TrackerArguments& args, const QString& registryFile,
              const QString& catalogueFile);
