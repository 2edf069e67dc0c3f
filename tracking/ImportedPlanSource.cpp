#include "ImportedPlanSource.h"

#include <QLocale>
#include <limits>

namespace {

QString MegahertzText(int64_t hertz) {
    return QLocale::c().toString(double(hertz) / 1e6, 'f', 3);
}

} // namespace

bool ToCataloguePlan(const QString& name, const PlanBeacon& beacon,
                     const PlanTransponder& transponder, TBeacon& beaconOut,
                     TTransPonder& transponderOut, QString& problem) {
    constexpr int64_t widest = std::numeric_limits<uint32_t>::max();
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
    for (const auto& f : frequencies) {
        if (f.Hertz < 0 || f.Hertz > widest) {
            // Said whole: a frequency cut to 32 bits would tune the radio somewhere else.
            problem = QStringLiteral("%1 is not tunable yet: its %2 at %3 MHz (from SatNOGS DB) "
                                     "is above the 4,294.967 MHz that Velmora's plans hold so "
                                     "far")
                          .arg(name, QLatin1String(f.What), MegahertzText(f.Hertz));
            return false;
        }
    }
    problem.clear();
    beaconOut.Frequency = uint32_t(beacon.Frequency);
    beaconOut.Mode = beacon.Mode;
    transponderOut.UplinkFreq1 = uint32_t(transponder.UplinkFreq1);
    transponderOut.UplinkFreq2 = uint32_t(transponder.UplinkFreq2);
    transponderOut.DownlinkFreq1 = uint32_t(transponder.DownlinkFreq1);
    transponderOut.DownlinkFreq2 = uint32_t(transponder.DownlinkFreq2);
    transponderOut.Mode = transponder.Mode;
    // As the catalogue's reading derives it: from the order of the paired downlink edges.
    transponderOut.Heterodyne =
        transponderOut.DownlinkFreq1 > transponderOut.DownlinkFreq2 ? thInvert : thNonInvert;
    transponderOut.PlTone = transponder.PlTone;
    transponderOut.ActivateTone = transponder.ActivateTone;
    return true;
}
