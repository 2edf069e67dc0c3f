// The satellite catalogue lookup on a hand-edited Satellite.xml: any bytes, looked up for every
// satellite the file names and for one it may not, and every satellite's NORAD number. Bad data is
// a result (lsBadData) and a file that is not XML an Error; nothing else may come out.

#include "DopplerShift.h"
#include "Errors.h"
#include "FuzzScratch.h"
#include "SatelliteCatalogue.h"
#include "uXMLRoutine.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = WriteFuzzFile(QStringLiteral("Satellite.xml"), data, size);
    try {
        TXMLFile catalogue(path);
        QStringList names;
        catalogue.GetNodeNames(names);
        names << QStringLiteral("FO-29") << QStringLiteral("[ISS]");
        for (const CatalogueSatellite& satellite : CatalogueSatellites(catalogue)) {
            if (satellite.NoradNumber < 0 || satellite.NoradNumber > 999999999)
                FuzzFinding("a NORAD number out of range", satellite.Name);
        }
        for (const QString& name : names) {
            TBeacon beacon{};
            TTransPonder transponder{};
            QString element;
            QString problem;
            const int result =
                LoadSatellitePlan(catalogue, name, element, beacon, transponder, &problem);
            if (result != lsLoaded && result != lsNotListed && result != lsBadData)
                FuzzFinding("unknown lookup result", QString::number(result));
            // The problem is one line for the notice line, however the file is made.
            if ((result == lsBadData) == problem.isEmpty() || problem.contains(QLatin1Char('\n')) ||
                problem.size() > 400)
                FuzzFinding("a bad-data problem not told in one short line", problem);
            if (result == lsLoaded && (transponder.PlTone < 0 || transponder.ActivateTone < 0))
                FuzzFinding("a negative tone loaded", name);
            // Every frequency converted stays within what a plan holds, bad data or not.
            for (const int64_t hz :
                 {beacon.Frequency, transponder.UplinkFreq1, transponder.UplinkFreq2,
                  transponder.DownlinkFreq1, transponder.DownlinkFreq2})
                if (hz < 0 || hz > MaxPlanHz)
                    FuzzFinding("a frequency beyond 0 to 40 GHz loaded", name);
        }
    } catch (const Error&) {
    }
    return 0;
}
