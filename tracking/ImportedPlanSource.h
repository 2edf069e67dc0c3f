#pragma once
// Plans from beyond the satellite catalogue (SatNOGS DB's files, read by velmora_station), as
// the tracking link asks for them when Satellite.xml does not list the name a tracking program
// publishes. The link depends only on this interface; the program installs the source.

#include "SatelliteCatalogue.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The plan records in 64-bit hertz, laid out as the catalogue's: edge 1 of the uplink pairs
// with edge 1 of the downlink, so an inverting transponder's downlink runs high to low.
struct PlanBeacon {
    int64_t Frequency = 0; // Hz; 0: none
    QString Mode;
};

struct PlanTransponder {
    int64_t UplinkFreq1 = 0, UplinkFreq2 = 0;     // Hz, rising
    int64_t DownlinkFreq1 = 0, DownlinkFreq2 = 0; // Hz, paired with the uplink edges
    QString Mode;                                 // "LSB/USB,CW/CW", "USB/USB,CW/CW", "FM"
    bool Inverting = false;
    double PlTone = 0; // Hz; 0: none
    double ActivateTone = 0;
};

// What a source knows of a published name.
struct SourcedPlan {
    enum class Found {
        None,      // not a satellite the source knows
        Catalogue, // a satellite Satellite.xml lists under `Name`: tuned from there
        Imported,  // a satellite the catalogue does not list: tuned from `Beacon`, `Transponder`
    };
    Found What = Found::None;
    QString Name; // the catalogue's element name, or the name the import publishes it under
    int NoradNumber = 0;
    QString From; // where an imported plan comes from, for the operator: "SatNOGS DB (2024-03-02)"
    PlanBeacon Beacon;
    PlanTransponder Transponder;
};

class ImportedPlanSource {
public:
    virtual ~ImportedPlanSource() = default;
    // The satellite published as `satellite`, judged against the catalogue's satellites
    // (Satellite.xml wins: by NORAD number, else by name). Never throws.
    virtual SourcedPlan Find(const QString& satellite,
                             const std::vector<CatalogueSatellite>& catalogue) = 0;
};

// The link's plan records of an imported plan; false, with `problem` saying which frequency,
// when one lies outside what a plan holds (0 to MaxPlanHz).
bool ToCataloguePlan(const QString& name, const PlanBeacon& beacon,
                     const PlanTransponder& transponder, TBeacon& beaconOut,
                     TTransPonder& transponderOut, QString& problem);
