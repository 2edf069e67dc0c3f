#pragma once
// Skyfield as an independent reference for the orbit tests (orbit_oracle.py): never called by
// the program, only by tests. Requests go in batches: one Python start for many answers.

#include <QString>
#include <vector>

struct OracleStation {
    double LatitudeDeg, LongitudeDeg, HeightM;
};

struct OracleLook {
    double AzimuthDeg, ElevationDeg, RangeKm, RangeRateMps;
};

struct OracleEvent {
    double Unix;
    int Kind; // 0 rise, 1 highest point, 2 set
    double ElevationDeg;
};

struct LookRequest {
    QString Line1, Line2;
    OracleStation Station;
    std::vector<double> UnixTimes;
};

struct EventRequest {
    QString Line1, Line2;
    OracleStation Station;
    double FromUnix, ToUnix, MinElevationDeg;
};

// One answer per request, in order; the test fails (and gets empty answers) when the oracle
// cannot run.
std::vector<std::vector<OracleLook>> OracleLooks(const std::vector<LookRequest>& requests);
std::vector<std::vector<OracleEvent>> OracleEvents(const std::vector<EventRequest>& requests);

// A file of the python3-sgp4 package, found through the package's own file list.
QString Sgp4PackageFile(const QString& name);
