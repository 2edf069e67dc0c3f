#pragma once
// velmora-tracker track: follows one satellite from its elements and publishes its name and
// range rate, with a live status line.

#include "PassFinder.h"
#include "TrackerArguments.h"
#include "TrackingValues.h"

#include <QString>
#include <optional>

// Downlink frequencies whose Doppler shift the status line shows, Hz.
constexpr double StatusFrequencyVhf = 145.9e6;
constexpr double StatusFrequencyUhf = 435.8e6;

// One status line: UTC time, azimuth, elevation, range, range rate, the Doppler shift at the
// two status frequencies, and the current or next pass (none within the search: `pass` empty).
QString TrackStatusLine(double nowUnix, const LookAngles& look,
                        const std::optional<SatellitePass>& pass);

// Runs until Ctrl+C or SIGTERM (or --duration). The satellite is found by --norad, else by the
// NORAD number the catalogue `catalogueFile` gives its name, else by its name. Throws
// ElementError, OrbitError for bad input, the registry writer's errors when the file cannot be
// written.
void RunTrack(const TrackerArguments& args, const QString& registryFile,
              const QString& catalogueFile);
