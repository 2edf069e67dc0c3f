#pragma once
// Satellite plans built from SatNOGS DB's transmitters and satellites: for every satellite that
// is alive and has an active two-way transmitter, the beacon and transponder that the tracking
// link would load from Satellite.xml, in 64-bit hertz. Satellite.xml is never written; a
// satellite it lists (by NORAD number, else by name) is tuned from it, never from here.
//
// Which transmitter becomes the plan: the first active linear transponder in the file's order,
// else the first FM voice transceiver. A record that does not make sense (a null where a
// frequency belongs, edges in the wrong order, an uplink and a downlink of different widths,
// `invert` against its own sidebands or against a twin of the same passband) is left out with
// one line, so that no wrong frequency is ever tuned.

#include "ImportedPlanSource.h"
#include "SatelliteCatalogue.h"
#include "SatnogsFiles.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// What one transmitter of a satellite is to the import.
struct PlanTransmitter {
    enum class Role { Plan, TwoWay, Beacon, OneWay, LeftOut, Inactive };
    SatnogsTransmitter Record;
    Role Use = Role::OneWay;
    QString Problem; // LeftOut: why
    // TwoWay and Plan: the transponder this transmitter would be, ready to be pasted; Tunable
    // when that is a linear or FM one (not a DVB-S2 or other digital transponder).
    PlanTransponder Transponder;
    bool Tunable = false;
};

struct ImportedPlan {
    QString Name;      // the element name it is published, shown, remembered and pasted under
    QStringList Names; // every name it is found by, Name first
    int NoradNumber = 0;
    QString SatnogsName;
    QStringList Aliases;
    QString SatId;
    QString Updated; // "updated" of the transmitter the plan comes from, "2020-08-08"
    PlanBeacon Beacon;
    PlanTransponder Transponder;
    std::vector<PlanTransmitter> Transmitters; // all of the satellite's, in the file's order
    QString NoPlan;                            // among the untunable ones: why there is no plan
};

struct ImportedPlans {
    std::vector<ImportedPlan> Plans; // in the order of the satellites file
    // SatNOGS DB's other satellites, without a plan, each saying why (dead, no two-way
    // transmitter that holds), so that asking for one is answered.
    std::vector<ImportedPlan> Untunable;
    QStringList LeftOut; // one line per record left out
    QStringList Files;   // the files read
    bool HasFiles() const { return !Files.isEmpty(); }
};

// The plans of these records. The transmitters' order is the file's.
ImportedPlans BuildTransmitterPlans(const std::vector<SatnogsTransmitter>& transmitters,
                                    const std::vector<SatnogsSatellite>& satellites);

// The plans from the SatNOGS DB files of the element folder (its .json files, each file's kind
// told from its content; several files of a kind are read in name order, a record given twice
// counted once). A folder without both kinds gives no plans.
ImportedPlans ReadImportedPlans(const QString& folder);

// A name as satellites are compared: upper case, without "-", "_" and blanks, numbers without
// leading zeros ("ao 7" and "AO-07" are "AO-7").
QString SatelliteNameKey(const QString& name);
// The XML element name for a SatNOGS name: each character an element name does not allow
// (and ":", "/") written as "_", "_" put in front of a name that may not begin it.
QString ElementNameFor(const QString& name);
// The OSCAR designation in a name ("AO-7", "TO-108" of "CAS-6 (TO-108)"), else empty.
QString OscarDesignation(const QString& name);

// The imported plan found by `name` (any of its names) or, when given, `noradNumber`; null
// when none.
const ImportedPlan* FindImportedPlan(const ImportedPlans& plans, const QString& name,
                                     int noradNumber = 0);

// A satellite SatNOGS DB lists without a plan, found as FindImportedPlan finds plans.
const ImportedPlan* FindUntunableSatellite(const ImportedPlans& plans, const QString& name,
                                           int noradNumber = 0);

// The satellite of the catalogue that stands for the plan's satellite: the one of the same
// NORAD number, else (for catalogue entries without a number) one under any of its names.
// Null when the catalogue does not list it; the import then tunes it.
const CatalogueSatellite* CatalogueEntryFor(const std::vector<CatalogueSatellite>& catalogue,
                                            const ImportedPlan& plan);

// The plan of a tracked name as tuning would take it: null when the catalogue lists the
// satellite (its own plan wins) or the import has none.
const ImportedPlan* ImportedPlanToTune(const ImportedPlans& plans,
                                       const std::vector<CatalogueSatellite>& catalogue,
                                       const QString& name, int noradNumber = 0);

// The plans the catalogue does not override, in order.
std::vector<const ImportedPlan*>
PlansBeyondCatalogue(const ImportedPlans& plans, const std::vector<CatalogueSatellite>& catalogue);

// The satellite's element for Satellite.xml: kHz, paired edges, tabs as the shipped file.
// A frequency that is not whole kilohertz is rounded, with a comment giving it exactly.
QString SatelliteXmlElement(const QString& name, int noradNumber, const PlanBeacon& beacon,
                            const PlanTransponder& transponder);
// The Transponder element alone, for a transmitter to put in place of the plan's.
QString TransponderXmlElement(const PlanTransponder& transponder);
