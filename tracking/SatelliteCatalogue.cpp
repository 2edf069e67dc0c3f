#include "SatelliteCatalogue.h"

#include "DopplerShift.h"
#include "Errors.h"
#include "QuotedInput.h"
#include "ValueSyntax.h"
#include "uXMLRoutine.h"

#include <cmath>
#include <utility>

namespace {

// Ends the lookup with lsBadData; `Detail` says which element held what.
struct BadData {
    QString Detail;
};

// The highest frequency a plan holds, in the catalogue's kilohertz (40 GHz). Above it a value
// is a slip of the keyboard rather than a satellite.
constexpr int32_t MaxKilohertz = int32_t(MaxPlanHz / 1000);

// A value as read from the catalogue: the element's name for the messages, and its text.
struct Value {
    QString Element; // "<Uplink> of FO-29"
    QString Text;
};

[[noreturn]] void Refuse(const Value& value, const QString& why) {
    throw BadData{
        QStringLiteral("%1 holds %2, %3").arg(value.Element, QuotedInput(value.Text), why)};
}

int64_t KilohertzToHertz(const QString& text, const Value& value, const QString& why) {
    int32_t kilohertz = 0;
    if (!TryStrToInt32(text, kilohertz) || kilohertz < 0 || kilohertz > MaxKilohertz)
        Refuse(value, why);
    return int64_t(kilohertz) * 1000;
}

// "145900-146000", "435795" (both edges the same). The first "-" separates the edges. An empty
// side is bad data, as is an empty range: read as 0 it would tune the radio to the edge of the
// range left standing ("-145900" became 0 to 145,900 kHz) or to 0 Hz. The first edge is
// stored before the second is converted.
void ReadRange(const Value& value, int64_t& edge1, int64_t& edge2) {
    const QString why = QStringLiteral("not a range of whole kilohertz from 0 to %1 such as "
                                       "145900-146000 or 145900")
                            .arg(MaxKilohertz);
    const QString range = TrimBlanks(value.Text);
    const int dash = range.indexOf(QLatin1Char('-'));
    const QString first = dash < 0 ? range : range.left(dash);
    const QString second = dash < 0 ? range : range.mid(dash + 1);
    // Each side with a "0" in front: a sign, a blank or a "$" or "0x" of the integer syntax
    // then no longer converts.
    if (first.isEmpty())
        Refuse(value, why);
    edge1 = KilohertzToHertz(QLatin1Char('0') + first, value, why);
    if (second.isEmpty())
        Refuse(value, why);
    edge2 = KilohertzToHertz(QLatin1Char('0') + second, value, why);
}

// Hertz with the user's decimal separator or with ".", in which the shipped catalogue is
// written: a tone has no thousands, so either reading is unambiguous. NaN, infinity or a
// negative tone would reach the radio's tone table.
double ReadTone(const Value& value) {
    double tone = 0;
    if (!(TryStrToFloat(value.Text, tone) || TryStrToFloat(value.Text, QLatin1Char('.'), tone)) ||
        !std::isfinite(tone) || tone < 0)
        Refuse(value, QStringLiteral("not a tone in hertz (0 for none)"));
    return tone;
}

// The children of one element of the satellite (Beacon, Transponder); when the element is
// missing every child reads as missing.
class SectionTexts {
public:
    SectionTexts(TXMLFile& catalogue, const QString& path, const QString& owner)
        : FCatalogue(catalogue), FOpen(catalogue.OpenNode(path, false)), FOwner(owner) {}

    Value Text(const QString& tag, const QString& missing) const {
        Value value{QStringLiteral("<%1> of %2").arg(tag, FOwner), missing};
        try {
            if (FOpen)
                value.Text = FCatalogue.ReadText(tag, missing);
        } catch (const XmlError&) {
            // A value element that holds elements instead of text: the satellite's data is
            // bad, and the operator must hear so rather than keep tuning the previous one.
            throw BadData{value.Element + QStringLiteral(" holds elements, not a value")};
        }
        return value;
    }

private:
    TXMLFile& FCatalogue;
    bool FOpen;
    QString FOwner; // "FO-29", "the beacon of FO-29"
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
                      TBeacon& beacon, TTransPonder& transponder, QString* problem) {
    if (problem)
        problem->clear();
    xmlSatellite = SatelliteElementName(satellite);
    const QString path = QLatin1Char('/') + xmlSatellite;
    if (!catalogue.OpenNode(path, false) || catalogue.ChildNodesCount() == 0)
        return lsNotListed;

    const QString zero = QStringLiteral("0");
    const QString shownName = InputExcerpt(xmlSatellite);
    try {
        const SectionTexts beaconTexts(catalogue, path + QStringLiteral("/Beacon"),
                                       QStringLiteral("the beacon of ") + shownName);
        const Value frequency = beaconTexts.Text(QStringLiteral("Frequency"), zero);
        beacon.Frequency = KilohertzToHertz(
            TrimBlanks(frequency.Text), frequency,
            QStringLiteral("not a whole number of kilohertz from 0 to %1").arg(MaxKilohertz));
        beacon.Mode = beaconTexts.Text(QStringLiteral("Mode"), QString()).Text;

        // Without a Transponder (a beacon only) every value below reads as missing: all 0.
        const SectionTexts texts(catalogue, path + QStringLiteral("/Transponder"), shownName);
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
        transponder.Mode = texts.Text(QStringLiteral("Mode"), QString()).Text;
        transponder.PlTone = ReadTone(texts.Text(QStringLiteral("PLTone"), zero));
        transponder.ActivateTone = ReadTone(texts.Text(QStringLiteral("ActivateTone"), zero));
    } catch (const BadData& bad) {
        if (problem)
            *problem = bad.Detail;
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
        satellite.Problem = QStringLiteral("<Norad> of %1 holds elements, not a number")
                                .arg(InputExcerpt(elementName));
        return satellite;
    }
    if (text.isEmpty())
        return satellite;
    int32_t number = 0;
    if (TryStrToInt32(text, number) && number >= 1 && number <= 999999999)
        satellite.NoradNumber = number;
    else
        satellite.Problem = QStringLiteral("<Norad> of %1 holds %2, not a catalogue number from 1 "
                                           "to 999999999")
                                .arg(InputExcerpt(elementName), QuotedInput(text));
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
