// SatNOGS DB's files as downloaded, any bytes, read both as transmitters and as satellites and
// built into plans. A plan holds frequencies a radio might be given: positive, below 300 GHz,
// the uplink edges rising and the sense told by the downlink's order; its name is an XML
// element name. Nothing else may come out, and its pasted element is always text.

#include "FuzzScratch.h"
#include "TransmitterPlans.h"

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>

namespace {

bool InRange(int64_t hertz) {
    return hertz > 0 && hertz <= int64_t(300e9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    (void)SatnogsKindOf(bytes);
    QStringList leftOut;
    const auto transmitters = ReadSatnogsTransmitters(bytes, QStringLiteral("fuzz"), leftOut);
    const auto satellites = ReadSatnogsSatellites(bytes, QStringLiteral("fuzz"), leftOut);
    const ImportedPlans plans = BuildTransmitterPlans(transmitters, satellites);
    for (const ImportedPlan& plan : plans.Plans) {
        const PlanTransponder& t = plan.Transponder;
        if (!InRange(t.UplinkFreq1) || !InRange(t.UplinkFreq2) || !InRange(t.DownlinkFreq1) ||
            !InRange(t.DownlinkFreq2) || (plan.Beacon.Frequency && !InRange(plan.Beacon.Frequency)))
            FuzzFinding("a frequency out of range", plan.Name);
        if (t.UplinkFreq1 > t.UplinkFreq2 || t.Inverting != (t.DownlinkFreq1 > t.DownlinkFreq2))
            FuzzFinding("edges out of order", plan.Name);
        if (xmlValidateName(reinterpret_cast<const xmlChar*>(plan.Name.toUtf8().constData()), 0) !=
                0 ||
            plan.Name.contains(QLatin1Char('/')))
            FuzzFinding("a name that is no element name", plan.Name);
        if (FindImportedPlan(plans, plan.Name) != &plan)
            FuzzFinding("a plan not found under its own name", plan.Name);
        (void)SatelliteXmlElement(plan.Name, plan.NoradNumber, plan.Beacon, t);
    }
    return 0;
}
