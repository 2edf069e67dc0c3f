#pragma once
// The satellite catalogue "Satellite.xml": one element per satellite, holding its beacon and
// its transponder, frequencies in kilohertz.
//
//   <FO-29>
//     <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
//     <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
//       <Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
//   </FO-29>

#include "Calsat32.h"

#include <QString>

class TXMLFile;

// Results of the lookup.
enum TLoadSatelliteResult {
    lsLoaded = 0,
    lsNotListed = 1, // no element for the satellite, or an empty one
    lsBadData = 2,   // a value that does not convert; the values before it are kept
};

// The satellite's element name: the tracking program's name with "[", "]" and "/" made "_",
// so that every satellite has one element of its own. The settings file names the satellite's
// section the same way.
QString SatelliteElementName(const QString& satellite);

// Loads the satellite's plan into `beacon` and `transponder`, which the caller has cleared.
// Values are stored as they are converted, so on bad data the ones read before the fault stay.
// `xmlSatellite` receives the element name looked up.
int LoadSatellitePlan(TXMLFile& catalogue, const QString& satellite, QString& xmlSatellite,
                      TBeacon& beacon, TTransPonder& transponder);
