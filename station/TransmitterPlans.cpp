/*
 * Turns SatNOGS transmitter and satellite records into tuning plans, looks those plans up and
 * writes them as XML. ReadImportedPlans gathers the records of a folder and hands them to
 * BuildTransmitterPlans, which gives each transmitter a role, withdraws contradicting twins and
 * then picks the plan and its beacon, in that order. Names are compared through SatelliteNameKey,
 * both when plans are built and when they are found, so a change to the key changes both.
 * Frequencies stay in whole hertz until the XML writers round them to kilohertz and note the exact
 * values in an XML comment. The finders return pointers into the containers they are given, so
 * these must outlive the result unchanged.
 */
#include "TransmitterPlans.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <libxml/tree.h>

namespace {

using Role = PlanTransmitter::Role;

// An FM channel is some 15 kHz wide; a passband wider than this labelled "FM" is a linear
// transponder labelled wrongly (QO-100's narrowband one is).
constexpr int64_t WidestFmChannelHz = 30000;

// The amateur-satellite allocations, Hz (the bands where a beacon of the downlink may lie).
const struct {
    // 64 bits are needed: from 2400000000 on, the edges no longer fit a signed 32-bit integer.
    int64_t Low, High;
} AmateurSatelliteBands[] = {
    {7000000, 7100000},         {14000000, 14250000},       {21000000, 21450000},
    {24890000, 24990000},       {28000000, 29700000},       {144000000, 146000000},
    {435000000, 438000000},     {1260000000, 1270000000},   {2400000000, 2450000000},
    {3400000000, 3410000000},   {5650000000, 5670000000},   {5830000000, 5850000000},
    {10450000000, 10500000000}, {24000000000, 24050000000}, {47000000000, 47200000000},
};

// Gives the index of the band in the table, both edges included: 145900000 gives 5. Outside every
// band it gives -1, which a caller must test first, or two frequencies outside the bands would
// seem to share one.
int AmateurBandOf(int64_t hertz) {
    for (size_t i = 0; i < std::size(AmateurSatelliteBands); ++i)
        if (hertz >= AmateurSatelliteBands[i].Low && hertz <= AmateurSatelliteBands[i].High)
            return int(i);
    return -1;
}

// Modes are compared exactly and in capitals below, so a mode goes through here first; " fm "
// becomes "FM".
QString UpperMode(const QString& text) {
    return text.trimmed().toUpper();
}

bool IsSideband(const QString& mode) {
    return mode == QLatin1String("USB") || mode == QLatin1String("LSB");
}

// Modes a linear transponder carries for voice and Morse.
bool IsLinearMode(const QString& mode) {
    // "SSB" counts as linear but is no sideband to IsSideband, so a record with it says nothing
    // about whether the transponder inverts.
    return IsSideband(mode) || mode == QLatin1String("SSB") || mode == QLatin1String("CW");
}

// Words of a description that make an FM transceiver a data one (a digipeater, a BBS).
bool DescribesData(const QString& description) {
    // The word boundaries keep "database" from matching "data", while "digipeat\w*" takes
    // "digipeater" and "digipeating" too. Being static, the pattern is compiled once.
    static const QRegularExpression data(
        QStringLiteral("\\b(aprs|packet|digipeat\\w*|bbs|afsk|data|telemetry|ax\\.?25)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return data.match(description).hasMatch();
}

bool IsTelemetry(const SatnogsTransmitter& t) {
    static const QRegularExpression words(QStringLiteral("\\b(telemetry|beacon|tlm)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString mode = UpperMode(t.Mode);
    // Any one sign is enough: a baud rate, a keyed mode or a word in the description. Modes are
    // searched for a part, so "BPSK" and "GMSK" match without being listed.
    return t.Baud > 0 || mode.contains(QLatin1String("PSK")) ||
           mode.contains(QLatin1String("FSK")) || mode.contains(QLatin1String("MSK")) ||
           mode == QLatin1String("AFSK") || words.match(t.Description).hasMatch();
}

// The radio mode in which a beacon is received; empty for one no radio mode receives.
QString BeaconRadioMode(const SatnogsTransmitter& t) {
    const QString mode = UpperMode(t.Mode);
    if (mode == QLatin1String("CW"))
        return QStringLiteral("CW");
    if (mode == QLatin1String("LSB"))
        return QStringLiteral("LSB");
    // The order decides for mixed names: PSK is looked for before FSK and MSK, so "BPSK" gives
    // USB, while "GFSK" and "GMSK" fall through to FM. A mode that matches nothing returns empty,
    // and the beacon search then passes the record over.
    if (mode == QLatin1String("USB") || mode == QLatin1String("SSB") ||
        mode.contains(QLatin1String("PSK")))
        return QStringLiteral("USB");
    if (mode == QLatin1String("FM") || mode.contains(QLatin1String("FSK")) ||
        mode.contains(QLatin1String("MSK")))
        return QStringLiteral("FM");
    return {};
}

// "CTCSS 67.0 Hz", "PL 88.5Hz", "tone 141.3 Hz"; within the CTCSS range, else none.
double ToneOf(const QString& description) {
    // Takes two or three digits and up to two decimals after the keyword. "tone 1750 Hz" does not
    // match at all, as a fourth digit stands where "Hz" must follow.
    static const QRegularExpression tone(
        QStringLiteral("\\b(?:CTCSS|PL|tone)\\s*:?\\s*(\\d{2,3}(?:[.,]\\d{1,2})?)\\s*Hz"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = tone.match(description);
    if (!match.hasMatch())
        return 0;
    QString number = match.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const double hertz = number.toDouble();
    // Zero stands for no tone, so a number out of range, such as "tone 300 Hz", reads like a
    // description without one.
    return hertz >= 60 && hertz <= 260 ? hertz : 0;
}

QString KhzText(int64_t hertz) {
    // Whole kilohertz must leave here: stripping the zeros of "145930.000" below would leave
    // "145930." with its point. 145937500 goes on and becomes "145937.5".
    if (hertz % 1000 == 0)
        return QString::number(hertz / 1000);
    return QString::number(double(hertz) / 1000, 'f', 3).remove(QRegularExpression("0+$"));
}

// What a two-way record is, once read.
struct TwoWayReading {
    // Other is also what a record keeps that was never read as two-way, so a default reading
    // cannot be chosen for a plan.
    enum class Kind { Linear, Fm, Other } What = Kind::Other;
    bool Voice = false;         // Fm: a voice channel, not a digipeater
    bool SidebandsTell = false; // Linear: its uplink and downlink sidebands give the sense
    PlanTransponder Transponder;
};

// Reads a two-way record; false with `problem` said when it does not make sense.
bool ReadTwoWay(const SatnogsTransmitter& t, TwoWayReading& result, QString& problem) {
    // A missing low edge cannot be replaced, whereas a missing high edge just means a single
    // frequency. With both low edges missing, the uplink is the one named.
    if (!t.UplinkLow || !t.DownlinkLow) {
        problem =
            QStringLiteral("%1 is null")
                .arg(!t.UplinkLow ? QStringLiteral("uplink_low") : QStringLiteral("downlink_low"));
        return false;
    }
    // Without a high edge the range has width 0, which is how the single-frequency case is told
    // below.
    const int64_t upLow = *t.UplinkLow, upHigh = t.UplinkHigh.value_or(upLow);
    const int64_t downLow = *t.DownlinkLow, downHigh = t.DownlinkHigh.value_or(downLow);
    if (upHigh < upLow || downHigh < downLow) {
        problem = QStringLiteral("a high edge below its low edge (uplink %1-%2 kHz, downlink "
                                 "%3-%4 kHz)")
                      .arg(KhzText(upLow), KhzText(upHigh), KhzText(downLow), KhzText(downHigh));
        return false;
    }
    const QString mode = UpperMode(t.Mode);
    // An uplink mode the record leaves out is taken to be the downlink's. That is good enough for
    // the mode text, but not as evidence of the sense, so the sideband test further down goes back
    // to the record's own field.
    const QString uplinkMode = UpperMode(t.UplinkMode).isEmpty() ? mode : UpperMode(t.UplinkMode);
    const int64_t upWidth = upHigh - upLow, downWidth = downHigh - downLow;
    PlanTransponder& plan = result.Transponder;
    // Set before the cases divide, so that each kind of transponder carries the tone.
    plan.PlTone = ToneOf(t.Description);
    // One frequency on each side: both edges get the same value. FM up and down makes it an Fm
    // reading, with Voice withheld when a baud rate or a data word is given; such a channel is
    // tunable but does not become the plan. Other modes stay Other.
    if (upWidth == 0 && downWidth == 0) {
        plan.UplinkFreq1 = plan.UplinkFreq2 = upLow;
        plan.DownlinkFreq1 = plan.DownlinkFreq2 = downLow;
        if (mode == QLatin1String("FM") && uplinkMode == QLatin1String("FM")) {
            result.What = TwoWayReading::Kind::Fm;
            result.Voice = t.Baud <= 0 && !DescribesData(t.Description);
            plan.Mode = QStringLiteral("FM");
        } else {
            // Uplink mode first, then downlink: FM up and BPSK down give "FM/BPSK".
            plan.Mode = uplinkMode + QLatin1Char('/') + mode;
        }
        return true;
    }
    // Here at least one side has a width, so a zero on the other leaves no way to pair the edges.
    if (upWidth == 0 || downWidth == 0) {
        problem = QStringLiteral("a range on one side and one frequency on the other (uplink "
                                 "%1-%2 kHz, downlink %3-%4 kHz)")
                      .arg(KhzText(upLow), KhzText(upHigh), KhzText(downLow), KhzText(downHigh));
        return false;
    }
    // A passband translates edge to edge: the two sides are as wide, give or take a rounding.
    const int64_t widest = std::max(upWidth, downWidth);
    // The allowance is 5% of the wider side, but at least 2 kHz; the two meet at 40 kHz. For 100
    // kHz against 97 kHz the limit is 5 kHz and the record passes; for 20 kHz against 17 kHz it is
    // 2 kHz and the record fails.
    if (std::llabs(upWidth - downWidth) > std::max<int64_t>(2000, widest / 20)) {
        problem = QStringLiteral("an uplink %1 kHz wide and a downlink %2 kHz wide")
                      .arg(KhzText(upWidth), KhzText(downWidth));
        return false;
    }
    const bool wideFm = mode == QLatin1String("FM") && widest > WidestFmChannelHz;
    // A range in another mode, a digital one or an "FM" of 30 kHz or less, is accepted with its
    // own modes, yet What stays Other. The caller then lists it as two-way but not tunable.
    if (!IsLinearMode(mode) && !wideFm) {
        plan.Mode = uplinkMode + QLatin1Char('/') + mode;
        plan.UplinkFreq1 = upLow;
        plan.UplinkFreq2 = upHigh;
        plan.DownlinkFreq1 = t.Invert ? downHigh : downLow;
        plan.DownlinkFreq2 = t.Invert ? downLow : downHigh;
        plan.Inverting = t.Invert;
        return true;
    }
    // Only an uplink mode the record gives says anything about the sense.
    if (IsSideband(mode) && IsSideband(UpperMode(t.UplinkMode))) {
        result.SidebandsTell = true;
        // An inverting transponder turns the sideband over, so LSB up with USB down means
        // inverting and USB both ways does not. Where `invert` says otherwise, the record
        // contradicts itself and there is no telling which field is wrong.
        const bool inverting = mode != uplinkMode;
        if (inverting != t.Invert) {
            problem = QStringLiteral("invert is %1, but %2 up and %3 down is a%4 transponder")
                          .arg(t.Invert ? QStringLiteral("true") : QStringLiteral("false"),
                               uplinkMode, mode,
                               inverting ? QStringLiteral("n inverting")
                                         : QStringLiteral(" non-inverting"));
            return false;
        }
    }
    result.What = TwoWayReading::Kind::Linear;
    // The uplink edges are kept low to high and the downlink edges are put in the order that pairs
    // with them. Uplink 145900-146000 kHz with downlink 435100-435200 kHz, inverting, gives 435200
    // as DownlinkFreq1 and 435100 as DownlinkFreq2. SamePassband and the XML ranges rely on this
    // order.
    plan.UplinkFreq1 = upLow;
    plan.UplinkFreq2 = upHigh;
    // The uplink's low edge pairs with the downlink's high one in an inverting transponder.
    plan.DownlinkFreq1 = t.Invert ? downHigh : downLow;
    plan.DownlinkFreq2 = t.Invert ? downLow : downHigh;
    plan.Inverting = t.Invert;
    // Built from the sense alone: the voice pair, a comma, then the Morse pair. The record's own
    // mode text is not carried over, so a passband labelled "FM" gets sideband modes here.
    plan.Mode = t.Invert ? QStringLiteral("LSB/USB,CW/CW") : QStringLiteral("USB/USB,CW/CW");
    return true;
}

// Each range must be given low edge first. The edges belong to the ranges, so two that merely
// touch count as overlapping.
bool RangesOverlap(int64_t low1, int64_t high1, int64_t low2, int64_t high2) {
    return low1 <= high2 && low2 <= high1;
}

bool SamePassband(const PlanTransponder& a, const PlanTransponder& b) {
    // Inverting twins have their downlink edges swapped, so these are sorted before comparing;
    // uplinks are already low to high. std::minmax returns references, so the lambda must take its
    // parameter by reference: by value, they would refer to a transponder that is gone.
    const auto down = [](const PlanTransponder& p) {
        return std::minmax(p.DownlinkFreq1, p.DownlinkFreq2);
    };
    const auto [aLow, aHigh] = down(a);
    const auto [bLow, bHigh] = down(b);
    return RangesOverlap(a.UplinkFreq1, a.UplinkFreq2, b.UplinkFreq1, b.UplinkFreq2) &&
           RangesOverlap(aLow, aHigh, bLow, bHigh);
}

// Twins of one passband whose `invert` differ: those whose sidebands give the sense decide;
// where none does, no twin can be trusted.
void LeaveOutWrongTwins(std::vector<PlanTransmitter>& transmitters,
                        const std::vector<TwoWayReading>& readings) {
    // Both vectors run in step, readings[i] belonging to transmitters[i]. Indices are gathered
    // rather than copies, so the verdicts can be written back.
    std::vector<size_t> linear;
    for (size_t i = 0; i < transmitters.size(); ++i)
        if (transmitters[i].Use == Role::TwoWay && readings[i].What == TwoWayReading::Kind::Linear)
            linear.push_back(i);
    // Verdicts are collected first and applied after the loops; an empty string means no
    // objection.
    std::vector<QString> problems(transmitters.size());
    // Each pair comes up twice, once from either side, and only i is judged each time. If just one
    // twin's sidebands tell, the other drops out; if both tell or neither does, both drop out.
    // With several opposing twins, the last one gives the text.
    for (const size_t i : linear) {
        for (const size_t j : linear) {
            const PlanTransponder& a = readings[i].Transponder;
            const PlanTransponder& b = readings[j].Transponder;
            if (i == j || a.Inverting == b.Inverting || !SamePassband(a, b))
                continue;
            if (readings[i].SidebandsTell && !readings[j].SidebandsTell)
                continue; // i is right; j is told when its turn comes
            const SatnogsTransmitter& twin = transmitters[j].Record;
            problems[i] =
                readings[j].SidebandsTell
                    ? QStringLiteral("invert is %1 against its twin %2 of the same passband, "
                                     "whose sidebands say %3")
                          .arg(a.Inverting ? QStringLiteral("true") : QStringLiteral("false"),
                               twin.Uuid,
                               b.Inverting ? QStringLiteral("inverting")
                                           : QStringLiteral("non-inverting"))
                    : QStringLiteral("invert is %1 and %2 in its twin %3 of the same "
                                     "passband; neither says by its sidebands which is right")
                          .arg(a.Inverting ? QStringLiteral("true") : QStringLiteral("false"),
                               b.Inverting ? QStringLiteral("true") : QStringLiteral("false"),
                               twin.Uuid);
        }
    }
    for (size_t i = 0; i < transmitters.size(); ++i) {
        if (!problems[i].isEmpty()) {
            // The new role takes the record out of the choice of a plan, which looks for TwoWay
            // ones.
            transmitters[i].Use = Role::LeftOut;
            transmitters[i].Problem = problems[i];
        }
    }
}

// Matches capitals only and at most three digits: "AO-7", "AO 7" and "AO7" match, "ao-7" and
// "AO-1234" do not.
const QRegularExpression& OscarPattern() {
    // Two letters and "O" (AO, FO, TO, EO, ...) or one and "O" (QO), a dash or blank, a number.
    static const QRegularExpression oscar(QStringLiteral("\\b([A-Z]{1,2}O)[- ]?(\\d{1,3})\\b"));
    return oscar;
}

// The names a name stands for: itself, and for "CAS-6 (TO-108)" also "CAS-6" and "TO-108".
QStringList NameForms(const QString& name) {
    QStringList forms{name.trimmed()};
    // Anchored at the end, so only the last parentheses are split off: "A (B) (C)" gives "A (B)"
    // and "C".
    static const QRegularExpression parentheses(QStringLiteral("^(.*?)\\s*\\(([^()]+)\\)\\s*$"));
    const QRegularExpressionMatch match = parentheses.match(name.trimmed());
    if (match.hasMatch()) {
        forms << match.captured(1).trimmed() << match.captured(2).trimmed();
    }
    // A name that is blank, or has nothing before its parentheses, would otherwise leave an empty
    // form.
    forms.removeAll(QString());
    return forms;
}

// Whether libxml2, which writes the settings and the catalogue, takes the character at the
// start of an element name, or after a letter. ":" (a namespace prefix) is never taken.
bool TakesAsName(const QString& character, bool first) {
    // xmlValidateName itself accepts a colon, so it has to be refused before the call.
    if (character == QLatin1String(":"))
        return false;
    // A character that may follow but not begin is tested behind an "a": "9" alone fails, "a9"
    // passes. xmlValidateName returns 0 for a valid name.
    const QByteArray name = ((first ? QString() : QStringLiteral("a")) + character).toUtf8();
    return xmlValidateName(reinterpret_cast<const xmlChar*>(name.constData()), 0) == 0;
}

struct SatnogsRecordSet {
    std::vector<SatnogsTransmitter> Transmitters;
    std::vector<SatnogsSatellite> Satellites;
};

} // namespace

// Builds the key in one pass, so "AO-07", "ao 7" and "AO_7" all give "AO7". Since separators
// vanish, "X-1 2" and "X-12" share a key as well. A name of separators alone gives an empty key,
// which callers must not treat as a match.
QString SatelliteNameKey(const QString& name) {
    QString key;
    key.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('-') || c == QLatin1Char('_') || c.isSpace())
            continue;
        // A zero that begins a number of more digits: "AO-07" is AO-7.
        const bool numberBegins = key.isEmpty() || !key.back().isDigit();
        // The last two tests keep a zero that is the whole number, "X-0" giving "X0". Whether a
        // number begins is judged by the key so far, not by the name: in "CAS-3-05" the zero
        // follows the 3 and stays, giving "CAS305".
        if (c == QLatin1Char('0') && numberBegins && i + 1 < name.size() &&
            name.at(i + 1).isDigit())
            continue;
        key += c.toUpper();
    }
    return key;
}

QString ElementNameFor(const QString& name) {
    // Whole code points, so that a character outside the basic plane is tested once and becomes
    // one "_" rather than one for each surrogate.
    const QList<uint> characters = name.trimmed().toUcs4();
    QString element;
    for (int i = 0; i < characters.size(); ++i) {
        const char32_t c = characters.at(i);
        const QString character = QString::fromUcs4(&c, 1);
        // Each character is judged by itself, the first by the stricter rule: "CAS 5A" becomes
        // "CAS_5A".
        if (TakesAsName(character, i == 0)) {
            element += character;
        } else if (i == 0 && TakesAsName(character, false)) {
            element += QLatin1Char('_'); // "9K-1": a digit may follow, not begin
            element += character;
        } else {
            element += QLatin1Char('_');
        }
    }
    // A blank name gives "_", whose key is empty; BuildTransmitterPlans leaves such a satellite
    // out.
    if (element.isEmpty())
        element = QStringLiteral("_");
    // Names that begin with "xml" are reserved by XML itself.
    if (element.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        element.prepend(QLatin1Char('_'));
    return element;
}

QString OscarDesignation(const QString& name) {
    const QRegularExpressionMatch match = OscarPattern().match(name);
    if (!match.hasMatch())
        return {};
    // The detour through a number drops leading zeros: "AO-07" gives "AO-7" and "TO 108" gives
    // "TO-108". Three digits at most cannot overflow.
    return match.captured(1) + QLatin1Char('-') + QString::number(match.captured(2).toInt());
}

namespace {

// The satellite's names: the one it is published under (its OSCAR designation where it has
// one, else its SatNOGS name made an element name) first, then every other it is found by.
void NameSatellite(const SatnogsSatellite& satellite, ImportedPlan& plan) {
    plan.SatnogsName = satellite.Name;
    plan.Aliases = satellite.Names;
    plan.SatId = satellite.SatId;
    plan.NoradNumber = satellite.NoradNumber;
    // The satellite's main name is tried first, then its other names in order until one holds a
    // designation.
    QString name = OscarDesignation(satellite.Name);
    for (const QString& alias : satellite.Names)
        if (name.isEmpty())
            name = OscarDesignation(alias);
    if (name.isEmpty())
        name = ElementNameFor(satellite.Name);
    plan.Name = name;
    // Forms are told apart by key and the first spelling stays. "CAS-6 (TO-108)" is published as
    // "TO-108" and found by "TO-108", "CAS-6 (TO-108)" and "CAS-6"; the second "TO-108" is
    // dropped. Starting with the published name puts it first in the list.
    QSet<QString> keys;
    for (const QString& given : QStringList{name, satellite.Name} + satellite.Names) {
        for (const QString& form : NameForms(given)) {
            const QString key = SatelliteNameKey(form);
            if (!key.isEmpty() && !keys.contains(key)) {
                keys.insert(key);
                plan.Names << form;
            }
        }
    }
}

} // namespace

ImportedPlans BuildTransmitterPlans(const std::vector<SatnogsTransmitter>& transmitters,
                                    const std::vector<SatnogsSatellite>& satellites) {
    ImportedPlans result;
    // Holds pointers into `transmitters`, which stays unchanged during the call. Records are
    // appended as they come, so each satellite's list keeps the file's order, on which the choice
    // of a plan depends.
    QHash<QString, std::vector<const SatnogsTransmitter*>> bySatellite;
    for (const SatnogsTransmitter& t : transmitters)
        bySatellite[t.SatId].push_back(&t);
    // Holds name keys, not the names themselves, so that two names differing in dashes or case
    // also clash.
    QSet<QString> elementNames;
    for (const SatnogsSatellite& satellite : satellites) {
        ImportedPlan plan;
        NameSatellite(satellite, plan);
        // Filtered again here: a server may ignore the query's filter.
        if (satellite.Status != QLatin1String("alive") || satellite.Decayed) {
            // The names are already filled in, so FindUntunableSatellite can find this entry and
            // give the reason.
            plan.NoPlan = satellite.Status != QLatin1String("alive")
                              ? QStringLiteral("SatNOGS DB has it as \"%1\"").arg(satellite.Status)
                              : QStringLiteral("SatNOGS DB has it as decayed");
            result.Untunable.push_back(std::move(plan));
            continue;
        }
        const auto found = bySatellite.constFind(satellite.SatId);
        if (found == bySatellite.cend()) {
            plan.NoPlan = QStringLiteral("SatNOGS DB lists no active transmitter of it");
            result.Untunable.push_back(std::move(plan));
            continue;
        }
        // Gets one reading for every transmitter, a default one where the record is not two-way,
        // so that it stays in step with plan.Transmitters.
        std::vector<TwoWayReading> readings;
        for (const SatnogsTransmitter* t : *found) {
            PlanTransmitter entry;
            entry.Record = *t;
            TwoWayReading reading;
            // A record without a type counts as two-way when it gives an uplink.
            const bool twoWay = t->Type == QLatin1String("Transceiver") ||
                                t->Type == QLatin1String("Transponder") ||
                                (t->Type.isEmpty() && t->UplinkLow);
            // Tested first, so a faulty record that is inactive anyway adds no line to LeftOut.
            if (t->Status != QLatin1String("active") || !t->Alive) {
                entry.Use = Role::Inactive;
            } else if (!t->Fault.isEmpty()) {
                entry.Use = Role::LeftOut;
                entry.Problem = t->Fault;
            } else if (twoWay) {
                QString problem;
                if (ReadTwoWay(*t, reading, problem)) {
                    entry.Use = Role::TwoWay;
                    entry.Transponder = reading.Transponder;
                    // Covers FM data channels as well; the plan further asks for Voice.
                    entry.Tunable = reading.What != TwoWayReading::Kind::Other;
                } else {
                    entry.Use = Role::LeftOut;
                    entry.Problem = problem;
                }
            } else if (!t->DownlinkLow) {
                // What remains OneWay after these two tests has a DownlinkLow, which the beacon
                // search dereferences without asking.
                entry.Use = Role::LeftOut;
                entry.Problem = QStringLiteral("downlink_low is null");
            } else if (t->DownlinkHigh && *t->DownlinkHigh < *t->DownlinkLow) {
                entry.Use = Role::LeftOut;
                entry.Problem = QStringLiteral("downlink_high below downlink_low");
            }
            plan.Transmitters.push_back(entry);
            readings.push_back(reading);
        }
        // Must come before the choice, or a passband whose sense is in dispute could become the
        // plan.
        LeaveOutWrongTwins(plan.Transmitters, readings);

        // Two passes, so that a linear transponder wins over an FM voice channel listed before it.
        // Each pass stops at its first hit, and the second does nothing once the first has found
        // one.
        int chosen = -1;
        for (size_t i = 0; i < readings.size() && chosen < 0; ++i)
            if (plan.Transmitters[i].Use == Role::TwoWay &&
                readings[i].What == TwoWayReading::Kind::Linear)
                chosen = int(i);
        for (size_t i = 0; i < readings.size() && chosen < 0; ++i)
            if (plan.Transmitters[i].Use == Role::TwoWay &&
                readings[i].What == TwoWayReading::Kind::Fm && readings[i].Voice)
                chosen = int(i);

        // Done before the exit below, so that a satellite ending up without a plan still has its
        // bad records reported.
        for (const PlanTransmitter& t : plan.Transmitters)
            if (t.Use == Role::LeftOut)
                result.LeftOut << QStringLiteral("%1 (%2), transmitter %3 \"%4\" left out: %5")
                                      .arg(satellite.Name)
                                      .arg(satellite.NoradNumber)
                                      .arg(t.Record.Uuid, t.Record.Description, t.Problem);
        if (chosen < 0) {
            plan.NoPlan = QStringLiteral("it has no active two-way transmitter that can be tuned");
            result.Untunable.push_back(std::move(plan));
            continue;
        }

        // Refers into plan.Transmitters, which no longer grows; it must not be used once the plan
        // is moved into the result.
        PlanTransmitter& source = plan.Transmitters[size_t(chosen)];
        source.Use = Role::Plan;
        plan.Transponder = source.Transponder;
        // The first ten characters of the time stamp are its date.
        plan.Updated = source.Record.Updated.left(10);
        // Filled in before the names are made unique, since a clash is settled with this number.
        if (plan.NoradNumber == 0)
            plan.NoradNumber = source.Record.NoradNumber;

        // The beacon: a CW transmitter in the downlink's amateur band, else a telemetry one.
        const int band = AmateurBandOf(plan.Transponder.DownlinkFreq1);
        PlanTransmitter* beacon = nullptr;
        // The first pass takes CW, the second telemetry, and the first hit ends the search. The
        // test of `band` is needed because -1 equals -1: with a downlink outside the bands, every
        // other transmitter outside them would seem to share its band.
        for (const bool cw : {true, false}) {
            for (PlanTransmitter& t : plan.Transmitters) {
                if (beacon || t.Use != Role::OneWay || band < 0 ||
                    AmateurBandOf(*t.Record.DownlinkLow) != band ||
                    BeaconRadioMode(t.Record).isEmpty())
                    continue;
                if (cw ? UpperMode(t.Record.Mode) == QLatin1String("CW") : IsTelemetry(t.Record))
                    beacon = &t;
            }
        }
        if (beacon) {
            beacon->Use = Role::Beacon;
            plan.Beacon.Frequency = *beacon->Record.DownlinkLow;
            plan.Beacon.Mode = BeaconRadioMode(beacon->Record);
        }

        // A name of nothing but blanks, dashes and underscores cannot be told from another.
        if (SatelliteNameKey(plan.Name).isEmpty()) {
            result.LeftOut << QStringLiteral("satellite %1 (%2) left out: it has no name to be "
                                             "published under")
                                  .arg(satellite.SatId)
                                  .arg(plan.NoradNumber);
            continue;
        }
        // Two satellites of one name: the later ones by their number, then counted.
        QString name = plan.Name;
        // With "X" taken and number 12345, the first turn tries "X_12345" and, if that is taken
        // too, the second tries "X_12345_2", and so on until the key is free.
        for (int n = 1; elementNames.contains(SatelliteNameKey(name)); ++n)
            name = n == 1 ? QStringLiteral("%1_%2").arg(plan.Name).arg(plan.NoradNumber)
                          : QStringLiteral("%1_%2_%3").arg(plan.Name).arg(plan.NoradNumber).arg(n);
        elementNames.insert(SatelliteNameKey(name));
        if (name != plan.Name) {
            plan.Name = name;
            // The new name goes in front, as Names starts with the published one. The shared name
            // stays behind it, but finding by that name gives the satellite which was published
            // under it.
            plan.Names.prepend(name);
        }
        result.Plans.push_back(std::move(plan));
    }
    return result;
}

ImportedPlans ReadImportedPlans(const QString& folder) {
    SatnogsRecordSet records;
    QStringList leftOut, files;
    bool transmitters = false, satellites = false;
    QSet<QString> uuids, satIds;
    // Sorted by name, so that which copy of a repeated record wins does not depend on the file
    // system: the first one read is kept.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        // The update writes these files as .json, whatever source they come from.
        if (info.suffix() != QLatin1String("json"))
            continue;
        const SatnogsKind kind = SatnogsKindOfFile(info.filePath());
        if (kind == SatnogsKind::None)
            continue;
        QFile file(info.filePath());
        // A file that cannot be opened is passed over and does not appear in Files.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        files << info.filePath();
        if (kind == SatnogsKind::Transmitters) {
            // Set by the file, not by its records: a transmitters file that yields none still
            // counts as present.
            transmitters = true;
            for (SatnogsTransmitter& t : ReadSatnogsTransmitters(bytes, info.fileName(), leftOut))
                if (!uuids.contains(t.Uuid)) {
                    uuids.insert(t.Uuid);
                    records.Transmitters.push_back(std::move(t));
                }
        } else {
            satellites = true;
            for (SatnogsSatellite& s : ReadSatnogsSatellites(bytes, info.fileName(), leftOut))
                if (!satIds.contains(s.SatId)) {
                    satIds.insert(s.SatId);
                    records.Satellites.push_back(std::move(s));
                }
        }
    }
    ImportedPlans plans;
    if (transmitters && satellites)
        plans = BuildTransmitterPlans(records.Transmitters, records.Satellites);
    else if (transmitters || satellites)
        leftOut << QStringLiteral("SatNOGS DB's %1 are missing: no plans are built without them")
                       .arg(transmitters ? QStringLiteral("satellites")
                                         : QStringLiteral("transmitters"));
    // The readers' complaints come before those of the build. This and the list of files are set
    // even when no plans were built, so HasFiles can tell an empty folder from an incomplete set.
    plans.LeftOut = leftOut + plans.LeftOut;
    plans.Files = files;
    return plans;
}

const ImportedPlan* FindImportedPlan(const ImportedPlans& plans, const QString& name,
                                     int noradNumber) {
    // A number that matches nothing does not end the search; the name is tried next. Zero means no
    // number was given.
    if (noradNumber > 0)
        for (const ImportedPlan& plan : plans.Plans)
            if (plan.NoradNumber == noradNumber)
                return &plan;
    const QString key = SatelliteNameKey(name);
    if (key.isEmpty())
        return nullptr;
    // The name a plan is published under before another's alias.
    for (const ImportedPlan& plan : plans.Plans)
        if (SatelliteNameKey(plan.Name) == key)
            return &plan;
    // A second pass, so that an earlier satellite's alias cannot hide a later one published under
    // that very name.
    for (const ImportedPlan& plan : plans.Plans)
        for (const QString& known : plan.Names)
            if (SatelliteNameKey(known) == key)
                return &plan;
    return nullptr;
}

// Names are not made unique among the untunable satellites, so where several share one, the first
// in the satellites file is returned.
const ImportedPlan* FindUntunableSatellite(const ImportedPlans& plans, const QString& name,
                                           int noradNumber) {
    if (noradNumber > 0)
        for (const ImportedPlan& satellite : plans.Untunable)
            if (satellite.NoradNumber == noradNumber)
                return &satellite;
    const QString key = SatelliteNameKey(name);
    for (const ImportedPlan& satellite : plans.Untunable)
        for (const QString& known : satellite.Names)
            if (!key.isEmpty() && SatelliteNameKey(known) == key)
                return &satellite;
    return nullptr;
}

const CatalogueSatellite* CatalogueEntryFor(const std::vector<CatalogueSatellite>& catalogue,
                                            const ImportedPlan& plan) {
    // Zero means no number, so two entries without one must not be taken for the same satellite.
    for (const CatalogueSatellite& entry : catalogue)
        if (entry.NoradNumber > 0 && entry.NoradNumber == plan.NoradNumber)
            return &entry;
    // Names count when at least one side has no number. The first entry that shares any of the
    // plan's names wins.
    for (const CatalogueSatellite& entry : catalogue) {
        if (entry.NoradNumber > 0 && plan.NoradNumber > 0)
            continue; // both numbered and different: two satellites
        const QString key = SatelliteNameKey(entry.Name);
        for (const QString& known : plan.Names)
            if (SatelliteNameKey(known) == key)
                return &entry;
    }
    return nullptr;
}

const ImportedPlan* ImportedPlanToTune(const ImportedPlans& plans,
                                       const std::vector<CatalogueSatellite>& catalogue,
                                       const QString& name, int noradNumber) {
    const ImportedPlan* plan = FindImportedPlan(plans, name, noradNumber);
    // The catalogue is asked about the plan found, not about the name typed, so a satellite it
    // lists under another name or by number is still recognised.
    return plan && !CatalogueEntryFor(catalogue, *plan) ? plan : nullptr;
}

// The pointers lead into plans.Plans and become invalid when that vector changes.
std::vector<const ImportedPlan*>
PlansBeyondCatalogue(const ImportedPlans& plans, const std::vector<CatalogueSatellite>& catalogue) {
    std::vector<const ImportedPlan*> beyond;
    for (const ImportedPlan& plan : plans.Plans)
        if (!CatalogueEntryFor(catalogue, plan))
            beyond.push_back(&plan);
    return beyond;
}

namespace {

// Rounds half up: 145937500 Hz gives 145938, and "145937.5" is noted in `inexact`, once even if
// both edges or the beacon share it.
int64_t RoundedKilohertz(int64_t hertz, QStringList& inexact) {
    if (hertz % 1000 != 0 && !inexact.contains(KhzText(hertz)))
        inexact << KhzText(hertz);
    return (hertz + 500) / 1000;
}

// Keeps the order of the edges, so an inverting downlink is written high edge first, as
// "435200-435100". Reversing them would lose the sense.
QString XmlRange(int64_t edge1, int64_t edge2, QStringList& inexact) {
    const int64_t first = RoundedKilohertz(edge1, inexact),
                  second = RoundedKilohertz(edge2, inexact);
    // One number is written only for a true single frequency. Edges 145937600 and 145938400 both
    // round to 145938, yet they are written "145938-145938" and remain a range.
    return first == second && edge1 == edge2 ? QString::number(first)
                                             : QStringLiteral("%1-%2").arg(first).arg(second);
}

QString XmlTone(double hertz) {
    return hertz == 0 ? QStringLiteral("0") : QString::number(hertz, 'f', 1);
}

QString TransponderText(const PlanTransponder& t, QStringList& inexact) {
    return QStringLiteral("<Transponder><Uplink>%1</Uplink><Downlink>%2</Downlink><Mode>%3</Mode>"
                          "<PLTone>%4</PLTone><ActivateTone>%5</ActivateTone></Transponder>")
        .arg(XmlRange(t.UplinkFreq1, t.UplinkFreq2, inexact),
             XmlRange(t.DownlinkFreq1, t.DownlinkFreq2, inexact), t.Mode.toHtmlEscaped(),
             XmlTone(t.PlTone), XmlTone(t.ActivateTone));
}

QString InexactComment(const QStringList& inexact) {
    return inexact.isEmpty() ? QString()
                             : QStringLiteral("<!-- rounded to whole kHz from %1 kHz -->")
                                   .arg(inexact.join(QStringLiteral(", ")));
}

} // namespace

QString TransponderXmlElement(const PlanTransponder& transponder) {
    QStringList inexact;
    // Must run before InexactComment, as it fills the list the comment is made from.
    const QString text = TransponderText(transponder, inexact);
    return text + InexactComment(inexact);
}

QString SatelliteXmlElement(const QString& name, int noradNumber, const PlanBeacon& beacon,
                            const PlanTransponder& transponder) {
    QStringList inexact;
    QStringList lines;
    // A missing number or beacon leaves its element out altogether rather than writing a zero.
    if (noradNumber > 0)
        lines << QStringLiteral("\t<Norad>%1</Norad>").arg(noradNumber);
    if (beacon.Frequency > 0)
        lines << QStringLiteral("\t<Beacon><Frequency>%1</Frequency><Mode>%2</Mode></Beacon>")
                     .arg(RoundedKilohertz(beacon.Frequency, inexact))
                     .arg(beacon.Mode.toHtmlEscaped());
    lines << QLatin1Char('\t') + TransponderText(transponder, inexact);
    // Made after every line has been written, so that it covers the beacon and the transponder in
    // a single comment.
    const QString comment = InexactComment(inexact);
    // The name goes into both tags unescaped, so it must already be a valid element name, as the
    // Name of a plan is.
    return QStringLiteral("<%1>%2\n%3\n</%1>\n").arg(name, comment, lines.join(QLatin1Char('\n')));
}
