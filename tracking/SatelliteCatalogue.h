#pragma once
// The satellite catalogue "Satellite.xml": one element per satellite, holding its beacon and
// its transponder, frequencies in kilohertz.
//
//   <FO-29>
//     <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
//     <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
//       <Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
//     <Norad>24278</Norad>
//   </FO-29>
//
// "Norad" is the satellite's NORAD catalogue number, by which element files are searched; a
// catalogue without it works as before, the satellites then found by name.

#include "Calsat32.h"

#include <QString>
#include <vector>

class TXMLFile;

// Results of the lookup.
enum TLoadSatelliteResult {
    lsLoaded = 0,
    lsNotListed = 1, // no element for the satellite, or an empty one
    lsBadData = 2,   // a value that does not convert, an empty range or range side, a
                     // negative tone; the values before it are kept
};

// The satellite's element name: the tracking program's name with "[", "]" and "/" made "_",
// so that every satellite has one element of its own. The settings file names the satellite's
// section the same way.
QString SatelliteElementName(const QString& satellite);

// Loads the satellite's plan into `beacon` and `transponder`, which the caller has cleared.
// Values are stored as they are converted, so on bad data the ones read before the fault stay.
// `xmlSatellite` receives the element name looked up; `problem`, when given, receives on
// lsBadData which element held what, for the operator ("<Uplink> of FO-29 holds \"-145900\",
// not a range of whole kilohertz ..."), and is emptied otherwise.
int LoadSatellitePlan(TXMLFile& catalogue, const QString& satellite, QString& xmlSatellite,
                      TBeacon& beacon, TTransPonder& transponder, QString* problem = nullptr);

// A satellite of the catalogue: its element name and its NORAD number.
struct CatalogueSatellite {
    QString Name;
    int NoradNumber = 0; // 0: none given, or one that does not convert
    QString Problem;     // why a "Norad" given was not taken, else empty
};

// Every satellite of the catalogue in file order, each with its "Norad" when that holds a whole
// number from 1 to 999999999.
std::vector<CatalogueSatellite> CatalogueSatellites(TXMLFile& catalogue);

// The satellite `satellite` names (looked up as LoadSatellitePlan looks it up), or a satellite
// with an empty name when the catalogue does not list it.
CatalogueSatellite FindCatalogueSatellite(TXMLFile& catalogue, const QString& satellite);
