/*
 * Turns an imported plan into the beacon and transponder records that the tracking link tunes
 * from. All five frequencies are checked before an output record is touched, so a refusal leaves
 * both records as they were and only sets the problem text.
 */
#include "ImportedPlanSource.h"

#include "DopplerShift.h"

#include <QLocale>

namespace {

QString MegahertzText(int64_t hertz) {
    // The C locale gives a point and no digit grouping whatever the user's settings: 47088500000
    // Hz reads "47088.500".
    return QLocale::c().toString(double(hertz) / 1e6, 'f', 3);
}

} // namespace

bool ToCataloguePlan(const QString& name, const PlanBeacon& beacon,
                     const PlanTransponder& transponder, TBeacon& beaconOut,
                     TTransPonder& transponderOut, QString& problem) {
    const struct {
        const char* What;
        int64_t Hertz;
    } frequencies[] = {
        {"beacon", beacon.Frequency},
        {"uplink", transponder.UplinkFreq1},
        {"uplink", transponder.UplinkFreq2},
        {"downlink", transponder.DownlinkFreq1},
        {"downlink", transponder.DownlinkFreq2},
    };
    // The first frequency out of range, in table order, is the one reported; 0 and MaxPlanHz
    // themselves pass.
    for (const auto& f : frequencies) {
        if (f.Hertz < 0 || f.Hertz > MaxPlanHz) {
            // Said whole: a frequency cut to fit would tune the radio somewhere else.
            problem = QStringLiteral("%1 cannot be tuned: its %2 at %3 MHz (from SatNOGS DB) "
                                     "lies outside the 0 to 40,000 MHz that Velmora's plans "
                                     "hold")
                          .arg(name, QLatin1String(f.What), MegahertzText(f.Hertz));
            return false;
        }
    }
    problem.clear();
    beaconOut.Frequency = beacon.Frequency;
    beaconOut.Mode = beacon.Mode;
    transponderOut.UplinkFreq1 = transponder.UplinkFreq1;
    transponderOut.UplinkFreq2 = transponder.UplinkFreq2;
    // Copied unsorted, because the order decides the sense below: 145950000 then 145900000 gives
    // thInvert, equal edges thNonInvert.
    transponderOut.DownlinkFreq1 = transponder.DownlinkFreq1;
    transponderOut.DownlinkFreq2 = transponder.DownlinkFreq2;
    transponderOut.Mode = transponder.Mode;
    // As the catalogue's reading derives it: from the order of the paired downlink edges.
    transponderOut.Heterodyne =
        transponderOut.DownlinkFreq1 > transponderOut.DownlinkFreq2 ? thInvert : thNonInvert;
    transponderOut.PlTone = transponder.PlTone;
    transponderOut.ActivateTone = transponder.ActivateTone;
    return true;
}
