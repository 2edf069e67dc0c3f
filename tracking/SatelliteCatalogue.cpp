#include "SatelliteCatalogue.h"

#include "Errors.h"
#include "ValueSyntax.h"
#include "uXMLRoutine.h"

#include <cmath>
#include <utility>

namespace {

// Ends the lookup with lsBadData.
struct BadData {};

// The largest whole number of kilohertz whose hertz still fit 32 bits unsigned. Above it the
// product would wrap round to a wrong frequency, which a radio would then be tuned to.
constexpr int32_t MaxKilohertz = 4294967;

uint32_t KilohertzToHertz(const QString& text) {
    int32_t kilohertz = 0;
    if (!TryStrToInt32(text, kilohertz) || kilohertz < 0 || kilohertz > MaxKilohertz)
        throw BadData{};
    return uint32_t(kilohertz) * 1000u;
}

// "145900-146000", "435795" (both edges the same), "" (0 and 0). The first "-" separates the
// edges; each side gets a "0" in front, so an empty side is 0 and a sign or a blank next to the
// "-" does not convert. The first edge is stored before the second is converted.
void ReadRange(const QString& text, uint32_t& edge1, uint32_t& edge2) {
    const QString range = TrimBlanks(text);
    const int dash = range.indexOf(QLatin1Char('-'));
    const QString first = dash < 0 ? range : range.left(dash);
    const QString second = dash < 0 ? range : range.mid(dash + 1);
    edge1 = KilohertzToHertz(QLatin1Char('0') + first);
    edge2 = KilohertzToHertz(QLatin1Char('0') + second);
}

// Hertz with the user's decimal separator or with ".", in which the shipped catalogue is
// written: a tone has no thousands, so either reading is unambiguous. NaN or infinity would
// reach the radio's tone table.
double ReadTone(const QString& text) {
    double tone = 0;
    if (!(TryStrToFloat(text, tone) || TryStrToFloat(text, QLatin1Char('.'), tone)) ||
        !std::isfinite(tone))
        throw BadData{};
    return tone;
}

// The children of one element of the satellite (Beacon, Transponder); when the element is
// missing every child reads as missing.
class SectionTexts {
public:
    SectionTexts(TXMLFile& catalogue, const QString& path)
        : FCatalogue(catalogue), FOpen(catalogue.OpenNode(path, false)) {}

    QString Text(const QString& tag, const QString& missing) const {
        return FOpen ? FCatalogue.ReadText(tag, missing) : missing;
    }

private:
    TXMLFile& FCatalogue;
    bool FOpen;
};

} // namespace

QString SatelliteElementName(const QString& satellite) {
    QString name = satellite;
    name.replace(QLatin1Char('['), QLatin1Char('_'));
    name.replace(QLatin1Char(']'), QLatin1Char('_'));
    // A "/" would separate levels of the location path: one satellite's element would sit
    // inside another's, and "A/" would find "A".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

int LoadSatellitePlan(TXMLFile& catalogue, const QString& satellite, QString& xmlSatellite,
                      TBeacon& beacon, TTransPonder& transponder) {
    xmlSatellite = SatelliteElementName(satellite);
    const QString path = QLatin1Char('/') + xmlSatellite;
    if (!catalogue.OpenNode(path, false) || catalogue.ChildNodesCount() == 0)
        return lsNotListed;

    const QString zero = QStringLiteral("0");
    try {
        const SectionTexts beaconTexts(catalogue, path + QStringLiteral("/Beacon"));
        beacon.Frequency =
            KilohertzToHertz(TrimBlanks(beaconTexts.Text(QStringLiteral("Frequency"), zero)));
        beacon.Mode = beaconTexts.Text(QStringLiteral("Mode"), QString());

        const SectionTexts texts(catalogue, path + QStringLiteral("/Transponder"));
        ReadRange(texts.Text(QStringLiteral("Uplink"), zero), transponder.UplinkFreq1,
                  transponder.UplinkFreq2);
        ReadRange(texts.Text(QStringLiteral("Downlink"), zero), transponder.DownlinkFreq1,
                  transponder.DownlinkFreq2);
        // Uplink edges run upwards; the downlink edges follow their uplink partners, so their
        // order tells the transponder's sense.
        if (transponder.UplinkFreq1 > transponder.UplinkFreq2) {
            std::swap(transponder.UplinkFreq1, transponder.UplinkFreq2);
            std::swap(transponder.DownlinkFreq1, transponder.DownlinkFreq2);
        }
        transponder.Heterodyne =
            transponder.DownlinkFreq1 > transponder.DownlinkFreq2 ? thInvert : thNonInvert;
        transponder.Mode = texts.Text(QStringLiteral("Mode"), QString());
        transponder.PlTone = ReadTone(texts.Text(QStringLiteral("PLTone"), zero));
        transponder.ActivateTone = ReadTone(texts.Text(QStringLiteral("ActivateTone"), zero));
    } catch (const BadData&) {
        return lsBadData;
    } catch (const XmlError&) {
        // A value element that holds elements instead of text: the satellite's data is bad,
        // and the operator must hear so rather than keep tuning the previous satellite.
        return lsBadData;
    }
    return lsLoaded;
}

namespace {

CatalogueSatellite SatelliteAt(TXMLFile& catalogue, const QString& elementName) {
    CatalogueSatellite satellite;
    satellite.Name = elementName;
    if (!catalogue.OpenNode(QLatin1Char('/') + elementName, false))
        return satellite;
    QString text;
    try {
        text = TrimBlanks(catalogue.ReadText(QStringLiteral("Norad"), QString()));
    } catch (const XmlError&) {
        satellite.Problem =
            QStringLiteral("<Norad> of %1 holds elements, not a number").arg(elementName);
        return satellite;
    }
    if (text.isEmpty())
        return satellite;
    int32_t number = 0;
    if (TryStrToInt32(text, number) && number >= 1 && number <= 999999999)
        satellite.NoradNumber = number;
    else
        satellite.Problem = QStringLiteral("<Norad> of %1 holds \"%2\", not a catalogue number "
                                           "from 1 to 999999999")
                                .arg(elementName, text);
    return satellite;
}

} // namespace

std::vector<CatalogueSatellite> CatalogueSatellites(TXMLFile& catalogue) {
    QStringList names;
    catalogue.GetNodeNames(names, catalogue.RootNode());
    std::vector<CatalogueSatellite> satellites;
    for (const QString& name : names)
        satellites.push_back(SatelliteAt(catalogue, name));
    return satellites;
}

CatalogueSatellite FindCatalogueSatellite(TXMLFile& catalogue, const QString& satellite) {
    const QString elementName = SatelliteElementName(satellite);
    if (elementName.isEmpty() || !catalogue.NodeExists(QLatin1Char('/') + elementName))
        return {};
    return SatelliteAt(catalogue, elementName);
}
