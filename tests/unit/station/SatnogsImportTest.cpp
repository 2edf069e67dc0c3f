// SatNOGS DB's transmitters and satellites, as its API serves them, into plans: the fixture
// holds a linear inverting transponder with a CW twin whose invert is wrong (FO-29), a
// non-inverting one ahead of an inverting one (AO-7), FM transceivers with their tone in the
// description, a record with nulls where numbers belong (CAS-6), QO-100 above 4.29 GHz with its
// SSB labelled FM behind a DVB-S2 transponder, a dead and a future satellite. Then the same
// files through the update from a server on 127.0.0.1, and through the real tool.

#include "ElementFixtures.h"
#include "ElementFolder.h"
#include "ElementUpdate.h"
#include "HttpTestServer.h"
#include "PlanUpdateSummary.h"
#include "PortableTracker.h"
#include "SatelliteCatalogue.h"
#include "TransmitterPlans.h"
#include "uXMLRoutine.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <libxml/tree.h>

namespace {

// Reads a data file whole from the STATION_DATA folder. It is opened without text mode, so the
// bytes come back unchanged and can later be compared with what an update wrote to disk. A file
// that does not open is recorded as a failure under its name, and reading goes on instead of
// aborting.
QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(STATION_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Both files are read once, while the program's globals are initialised, and shared by the tests
// below. A test that needs a different reply edits its own copy; these two stay const because the
// expected counts of 24 transmitters and 11 satellites rest on them.
const QByteArray Transmitters = Fixture("satnogs-transmitters.json");
const QByteArray Satellites = Fixture("satnogs-satellites.json");

// The catalogue lies beside the built tool. PortableTracker copies this same file into a test's
// folder, so the library tests and the tool tests judge against one catalogue.
QString ShippedCatalogue() {
    return QFileInfo(QStringLiteral(VELMORA_TRACKER)).absolutePath() +
           QStringLiteral("/Satellite.xml");
}

// Runs the fixture through both readers and the plan builder. The readers must report nothing
// here: even the record with the null uplink passes them, and it is BuildTransmitterPlans that
// refuses it and says so in the result's LeftOut. A line in the local list would therefore mean
// that the fixture itself was not understood.
ImportedPlans FixturePlans() {
    QStringList leftOut;
    const auto transmitters =
        ReadSatnogsTransmitters(Transmitters, QStringLiteral("satnogs.json"), leftOut);
    const auto satellites =
        ReadSatnogsSatellites(Satellites, QStringLiteral("satnogs-satellites.json"), leftOut);
    EXPECT_TRUE(leftOut.isEmpty()) << leftOut.join('\n').toStdString();
    return BuildTransmitterPlans(transmitters, satellites);
}

// Returns a reference into the given plans, so they must outlive its use. For a missing name it
// records a failure and hands back an empty plan, which is static so that the reference stays
// valid; the caller's comparisons then fail one by one instead of crashing.
const ImportedPlan& PlanNamed(const ImportedPlans& plans, const char* name) {
    static const ImportedPlan none;
    for (const ImportedPlan& plan : plans.Plans)
        if (plan.Name == QLatin1String(name))
            return plan;
    ADD_FAILURE() << "no plan " << name;
    return none;
}

// Compares the whole list of names first, order included, so a plan too many fails as surely as
// one too few. After that each plan is checked field by field.
TEST(SatnogsPlans, EachAliveSatelliteWithATwoWayTransmitterGetsTheRightPlan) {
    const ImportedPlans plans = FixturePlans();
    QStringList names;
    for (const ImportedPlan& plan : plans.Plans)
        names << plan.Name;
    // AO-51 is dead, FUTURESAT not launched, BEACONSAT has no two-way transmitter that holds.
    EXPECT_EQ(names, (QStringList{"AO-7", "FO-29", "SO-50", "TO-108", "QO-100", "FO-118", "ISS",
                                  "KITSUNE_2_B"}));
    // Frequencies are in hertz, and Up1 belongs to Down1 as Up2 belongs to Down2. Inverting FO-29
    // keeps the sum of a pair: 145.9 + 435.9 and 146.0 + 435.8 are both 581.8 MHz. Non-inverting
    // AO-7 keeps the difference: 145.85 - 29.4 and 145.95 - 29.5 are both 116.45 MHz. A single
    // frequency is written twice, and 0 or an empty text means no tone or no beacon.
    const struct {
        const char* Name;
        int Norad;
        int64_t Up1, Up2, Down1, Down2;
        bool Inverting;
        const char* Mode;
        double Tone;
        int64_t Beacon;
        const char* BeaconMode;
        const char* Updated;
    } cases[] = {
        // The first linear transponder in the file's order: mode A.
        {"AO-7", 7530, 145850000, 145950000, 29400000, 29500000, false, "USB/USB,CW/CW", 0, 0, "",
         "2021-01-05"},
        // The CW twin with invert false is left out; the low uplink edge pairs with the high
        // downlink edge.
        {"FO-29", 24278, 145900000, 146000000, 435900000, 435800000, true, "LSB/USB,CW/CW", 0,
         435795000, "CW", "2022-06-30"},
        {"SO-50", 27607, 145850000, 145850000, 436795000, 436795000, false, "FM", 67.0, 0, "",
         "2019-06-15"},
        // The record with a null uplink is left out; the CW beacon is preferred to telemetry.
        {"TO-108", 44881, 435280000, 435300000, 145930000, 145910000, true, "LSB/USB,CW/CW", 0,
         145890000, "CW", "2023-05-01"},
        // Above 32 bits; the narrowband transponder labelled FM, not the DVB-S2 one before it.
        {"QO-100", 43700, 2400000000, 2400500000, 10489500000, 10490000000, false, "USB/USB,CW/CW",
         0, 10489500000, "CW", "2024-11-20"},
        // "PL 88.5Hz"; the inactive linear transponder before it is not taken.
        {"FO-118", 54684, 145925000, 145925000, 435600000, 435600000, false, "FM", 88.5, 0, "",
         "2023-02-14"},
        // The voice repeater, not the APRS digipeater before it.
        {"ISS", 25544, 145990000, 145990000, 437800000, 437800000, false, "FM", 67.0, 0, "",
         "2024-03-02"},
        // downlink_high repeating low is one frequency; the FSK telemetry is the beacon, in FM.
        {"KITSUNE_2_B", 61000, 145950000, 145950000, 435500000, 435500000, false, "FM", 0,
         435525000, "FM", "2024-03-02"},
    };
    for (const auto& c : cases) {
        const ImportedPlan& plan = PlanNamed(plans, c.Name);
        EXPECT_EQ(plan.NoradNumber, c.Norad) << c.Name;
        EXPECT_EQ(plan.Transponder.UplinkFreq1, c.Up1) << c.Name;
        EXPECT_EQ(plan.Transponder.UplinkFreq2, c.Up2) << c.Name;
        EXPECT_EQ(plan.Transponder.DownlinkFreq1, c.Down1) << c.Name;
        EXPECT_EQ(plan.Transponder.DownlinkFreq2, c.Down2) << c.Name;
        EXPECT_EQ(plan.Transponder.Inverting, c.Inverting) << c.Name;
        EXPECT_EQ(plan.Transponder.Mode, QLatin1String(c.Mode)) << c.Name;
        // An exact comparison of doubles is enough here, because 67.0, 88.5 and 0 have exact
        // binary values. A tone such as 67.1 added to the table would have to come from the same
        // decimal conversion to compare equal.
        EXPECT_EQ(plan.Transponder.PlTone, c.Tone) << c.Name;
        // No case expects an activation tone, not even the FM satellites with a PL tone, so the
        // table has no column for it.
        EXPECT_EQ(plan.Transponder.ActivateTone, 0) << c.Name;
        EXPECT_EQ(plan.Beacon.Frequency, c.Beacon) << c.Name;
        EXPECT_EQ(plan.Beacon.Mode, QLatin1String(c.BeaconMode)) << c.Name;
        EXPECT_EQ(plan.Updated, QLatin1String(c.Updated)) << c.Name;
    }
}

// Works in three rounds on the same records: the fixture as it is, then with two records made
// contradictory, then with two uplink modes cleared as well. The edits add up, since the second
// and third rounds change one list.
TEST(SatnogsPlans, RecordsThatDoNotMakeSenseAreLeftOutOneLineEach) {
    const ImportedPlans plans = FixturePlans();
    // The complete list in its order, so an extra refusal fails the test too. The last entry shows
    // how one frequency is worded: BEACONSAT's uplink spans 50 kHz, while its downlink has the
    // same edge twice and so no width.
    const QStringList expected = {
        "JAS-2 (24278), transmitter fO29CwTwinWrongInv3 \"Mode V/U Lin CW\" left out: invert is "
        "false against its twin fO29SsbTransponder4 of the same passband, whose sidebands say "
        "inverting",
        "CAS-6 (TO-108) (44881), transmitter cAS6NullUplink66666 \"Mode U/V Lin\" left out: "
        "uplink_low is null",
        "BEACONSAT (62000), transmitter bEACBadRangeLLLLLLL \"Mode V/U Lin\" left out: a range on "
        "one side and one frequency on the other (uplink 145800-145850 kHz, downlink "
        "437200-437200 kHz)",
    };
    EXPECT_EQ(plans.LeftOut, expected);

    // Sidebands against invert in one record, and widths that do not match, are told too.
    QStringList leftOut;
    // Parsed afresh and not const, so that single fields can be changed in the records without
    // rewriting JSON. The readers' own messages are not looked at again, as FixturePlans has
    // already required that there are none.
    auto transmitters = ReadSatnogsTransmitters(Transmitters, QStringLiteral("t"), leftOut);
    const auto satellites = ReadSatnogsSatellites(Satellites, QStringLiteral("s"), leftOut);
    // Records are picked by uuid, because one satellite has several. The first edit sets invert
    // against the sidebands of TO-108's good transponder. The second moves QO-100's upper downlink
    // edge to 10489.6 MHz, which leaves 100 kHz of downlink against 500 kHz of uplink.
    for (SatnogsTransmitter& t : transmitters) {
        if (t.Uuid == QLatin1String("cAS6Transponder7777"))
            t.Invert = false;
        if (t.Uuid == QLatin1String("qO100NarrowBandSsbB"))
            t.DownlinkHigh = 10489600000;
    }
    const ImportedPlans changed = BuildTransmitterPlans(transmitters, satellites);
    // On a string list, contains asks for an entry equal to the whole text, not for a part of one.
    // The wording is thus checked in full, while the fixture's other refusals may stand beside it.
    EXPECT_TRUE(changed.LeftOut.contains(
        "CAS-6 (TO-108) (44881), transmitter cAS6Transponder7777 \"Mode U/V Lin\" left out: "
        "invert is false, but LSB up and USB down is an inverting transponder"))
        << changed.LeftOut.join('\n').toStdString();
    EXPECT_TRUE(changed.LeftOut.contains(
        "QO-100 (43700), transmitter qO100NarrowBandSsbB \"Narrowband transponder\" left out: an "
        "uplink 500 kHz wide and a downlink 100 kHz wide"))
        << changed.LeftOut.join('\n').toStdString();
    // Neither is tuned at all rather than tuned wrong.
    EXPECT_FALSE(FindImportedPlan(changed, QStringLiteral("TO-108")));
    // QO-100 also has the DVB-S2 transponder ahead of the refused one. That it gets no plan at all
    // shows that a transponder passed over before is not taken as a substitute.
    EXPECT_FALSE(FindImportedPlan(changed, QStringLiteral("QO-100")));

    // Without its uplink mode FO-29's SSB record no longer says which twin is right: neither is
    // taken. A record without an uplink mode is taken at its word otherwise (AO-7's mode B).
    for (SatnogsTransmitter& t : transmitters)
        if (t.Uuid == QLatin1String("fO29SsbTransponder4") ||
            t.Uuid == QLatin1String("uLfAhJaZJUWmA9Sik8yQ2m"))
            t.UplinkMode.clear();
    // The list still carries the two edits from above, so this result holds refusals for TO-108
    // and QO-100 as well. That is why the twins' lines are filtered out by their wording and
    // counted: two, one for each FO-29 record.
    const ImportedPlans unsure = BuildTransmitterPlans(transmitters, satellites);
    EXPECT_FALSE(FindImportedPlan(unsure, QStringLiteral("FO-29")));
    EXPECT_EQ(unsure.LeftOut.filter(QStringLiteral("neither says by its sidebands")).size(), 2)
        << unsure.LeftOut.join('\n').toStdString();
    const ImportedPlan* ao7 = FindImportedPlan(unsure, QStringLiteral("AO-7"));
    // Fatal, because the pointer is null when no plan is found and the next line reads through it.
    ASSERT_TRUE(ao7);
    // Index 1 is AO-7's second transmitter, the mode B record whose uplink mode was cleared above.
    // It must still count as two-way although mode A, ahead of it, is the one the plan uses.
    EXPECT_EQ(ao7->Transmitters.at(1).Use, PlanTransmitter::Role::TwoWay);
}

// Puts one wrong value after another into a record that is otherwise good, so that the value of
// uplink_low is the one thing that can have refused it.
TEST(SatnogsPlans, ValuesOfTheWrongKindNeverBecomeFrequencies) {
    // Alive, not decayed and with the same sat_id as the transmitter, so nothing about the
    // satellite stands in the way of a plan.
    const QByteArray satellite =
        R"([{"sat_id":"S1","norad_cat_id":99001,"name":"TESTSAT","names":"XO-1","status":"alive","decayed":null}])";
    // These are raw JSON tokens, pasted in as they are. The quotes inside the first and third
    // belong to the JSON and make them strings; the others are a negative number, a boolean, a
    // number far too large and an object. All of them are valid JSON, so the document parses and
    // the refusal has to come from the field.
    const char* const bad[] = {R"("145850000.5")", R"(-145850000)", R"("abc")",
                               R"(true)",          R"(1e15)",       R"({})"};
    for (const char* value : bad) {
        // The QByteArray around the first literal is needed: two plain character pointers cannot
        // be joined with a plus sign, and starting from a QByteArray turns every later plus into
        // an append.
        const QByteArray transmitter =
            QByteArray(R"([{"uuid":"T1","description":"FM","alive":true,"type":"Transceiver",)"
                       R"("uplink_low":)") +
            value +
            R"(,"downlink_low":435000000,"mode":"FM","uplink_mode":"FM","invert":false,)"
            R"("baud":0,"sat_id":"S1","norad_cat_id":99001,"status":"active"}])";
        QStringList leftOut;
        const ImportedPlans plans = BuildTransmitterPlans(
            ReadSatnogsTransmitters(transmitter, QStringLiteral("t"), leftOut),
            ReadSatnogsSatellites(satellite, QStringLiteral("s"), leftOut));
        EXPECT_TRUE(plans.Plans.empty()) << value;
        // Fatal, since first() on an empty list is not allowed. The check after it stops at
        // "uplink_low is " because the rest of the message depends on the value.
        ASSERT_EQ(plans.LeftOut.size(), 1) << value;
        EXPECT_TRUE(plans.LeftOut.first().contains(QLatin1String("uplink_low is ")))
            << plans.LeftOut.first().toStdString();
    }
}

// Publishes satellites whose names clash or amount to nothing, and checks that every plan can
// still be found by the name it was given.
TEST(SatnogsPlans, EveryPlanHasANameOfItsOwn) {
    QByteArray transmitters = "[";
    QByteArray satellites = "[";
    // Chosen so that one clash leads to the next. TWIN keeps its name; twin equals it when letter
    // case is ignored and becomes twin_99002; the third is really called TWIN_99002, now clashes
    // with that, and becomes TWIN_99002_99003. The last two have no letter or digit to make a name
    // from.
    const struct {
        const char* Name;
        int Norad;
    } named[] = {
        {"TWIN", 99001}, {"twin", 99002}, {"TWIN_99002", 99003}, {"- _", 99004}, {"", 99005}};
    // Builds one satellite and one FM transmitter for each entry, tied together by the sat_id made
    // from the number, such as S99001. Each record ends with a comma, also the last.
    for (const auto& n : named) {
        const QByteArray id = QByteArray::number(n.Norad);
        satellites += R"({"sat_id":"S)" + id + R"(","norad_cat_id":)" + id + R"(,"name":")" +
                      n.Name + R"(","names":"","status":"alive","decayed":null},)";
        transmitters += R"({"uuid":"T)" + id +
                        R"(","alive":true,"type":"Transceiver","uplink_low":145900000,)"
                        R"("downlink_low":435900000,"mode":"FM","sat_id":"S)" +
                        id + R"(","status":"active"},)";
    }
    // Overwrites the last record's comma with the closing bracket. This needs at least one record,
    // since with none it would replace the opening bracket.
    transmitters.back() = ']';
    satellites.back() = ']';
    QStringList leftOut;
    const ImportedPlans plans =
        BuildTransmitterPlans(ReadSatnogsTransmitters(transmitters, QStringLiteral("t"), leftOut),
                              ReadSatnogsSatellites(satellites, QStringLiteral("s"), leftOut));
    QStringList names;
    for (const ImportedPlan& plan : plans.Plans) {
        names << plan.Name;
        // Compares addresses, not contents: the name must lead back to this very plan, and not to
        // a neighbour whose name differs in letter case alone.
        EXPECT_EQ(FindImportedPlan(plans, plan.Name), &plan) << plan.Name.toStdString();
    }
    EXPECT_EQ(names, (QStringList{"TWIN", "twin_99002", "TWIN_99002_99003"}));
    EXPECT_EQ(
        plans.LeftOut,
        (QStringList{"satellite S99004 (99004) left out: it has no name to be published under",
                     "satellite S99005 (99005) left out: it has no name to be published "
                     "under"}));
}

// Looks plans up by designation, by former or alternative name and by number, then checks the
// element names made from such names.
TEST(SatnogsPlans, FoundByEveryNameAndNumberLetterCaseAndDashesIgnored) {
    const ImportedPlans plans = FixturePlans();
    // A number of 0 means that none is given, and the row with an empty name is found by number
    // alone. AO-07 shows that a leading zero in the number part does not matter. A null plan means
    // that nothing may be found, as for AO-51, which is in the fixture but dead.
    const struct {
        const char* Published;
        int Norad;
        const char* Plan;
    } cases[] = {
        {"TO-108", 0, "TO-108"},
        {"CAS-6 (TO-108)", 0, "TO-108"},
        {"CAS-6", 0, "TO-108"},
        {"cas 6", 0, "TO-108"},
        {"to108", 0, "TO-108"},
        {"TIANQIN-1", 0, "TO-108"},
        {"", 44881, "TO-108"},
        {"OSCAR 7", 0, "AO-7"},
        {"AO-07", 0, "AO-7"},
        {"AMSAT OSCAR 7", 0, "AO-7"},
        {"Fuji-OSCAR 29", 0, "FO-29"},
        {"JAS-2", 0, "FO-29"},
        {"Es'hail-2", 0, "QO-100"},
        {"kitsune 2/b", 0, "KITSUNE_2_B"},
        {"KITSUNE_2_B", 0, "KITSUNE_2_B"},
        {"NO SUCH SAT", 0, nullptr},
        {"AO-51", 0, nullptr},
    };
    for (const auto& c : cases) {
        const ImportedPlan* plan = FindImportedPlan(plans, QString::fromUtf8(c.Published), c.Norad);
        if (!c.Plan) {
            EXPECT_FALSE(plan) << c.Published;
            continue;
        }
        ASSERT_TRUE(plan) << c.Published;
        EXPECT_EQ(plan->Name, QLatin1String(c.Plan)) << c.Published;
    }

    // Every name a satellite is published under is a valid element name without "/".
    // "Tɼ-1 ͼ": letters of XML 1.0's fifth edition that libxml2's check refuses.
    const char* const names[] = {"KITSUNE 2/B", "9K-1", "xmlsat", "Tevel-3", "ÑANDÚ: 2",
                                 "ISS [ZARYA]", "",     "A&B<C>", "Tɼ-1 ͼ"};
    for (const char* name : names) {
        // The empty name is in the list because it too must yield a usable element name: an empty
        // one would fail the validity check that follows.
        const QString element = ElementNameFor(QString::fromUtf8(name));
        // xmlValidateName returns 0 for a valid name, and its second argument of 0 allows no
        // blanks around it. It accepts a colon and a name beginning with xml, so those two need
        // checks of their own: the colon separates a namespace prefix, and XML reserves names that
        // start with xml.
        EXPECT_EQ(
            xmlValidateName(reinterpret_cast<const xmlChar*>(element.toUtf8().constData()), 0), 0)
            << name << " -> " << element.toStdString();
        EXPECT_FALSE(element.contains(QLatin1Char('/')) || element.contains(QLatin1Char(':')))
            << name;
        EXPECT_FALSE(element.startsWith(QLatin1String("xml"), Qt::CaseInsensitive)) << name;
    }
    EXPECT_EQ(ElementNameFor(QStringLiteral("KITSUNE 2/B")), QStringLiteral("KITSUNE_2_B"));
    EXPECT_EQ(OscarDesignation(QStringLiteral("CAS-6 (TO-108)")), QStringLiteral("TO-108"));
    // No designation is found in RS-44, and the result is an empty string. Qt treats null and
    // empty strings as equal here, so either would pass.
    EXPECT_EQ(OscarDesignation(QStringLiteral("RS-44")), QString());
}

// The plan TCalsat32 would load from an element, in 64-bit hertz.
struct LoadedPlan {
    int Result = -1;
    PlanBeacon Beacon;
    PlanTransponder Transponder;
};

// Loads one satellite through the catalogue's own loader and converts the result into the types of
// the imported plans, so that both kinds can be compared field by field. The file is opened anew
// on every call. The loader's code is kept in Result, and the other fields mean something when it
// is lsLoaded.
LoadedPlan LoadFromCatalogue(const QString& file, const QString& name) {
    TXMLFile catalogue(file);
    QString element;
    TBeacon beacon;
    TTransPonder transponder;
    LoadedPlan loaded;
    loaded.Result = LoadSatellitePlan(catalogue, name, element, beacon, transponder);
    loaded.Beacon = {beacon.Frequency, beacon.Mode};
    // The values are matched to the fields by position, so this order must follow the declaration
    // of PlanTransponder. Two neighbouring frequencies swapped here would still compile. The
    // heterodyne setting is reduced to a yes or no for inverting.
    loaded.Transponder = {transponder.UplinkFreq1,   transponder.UplinkFreq2,
                          transponder.DownlinkFreq1, transponder.DownlinkFreq2,
                          transponder.Mode,          transponder.Heterodyne == thInvert,
                          transponder.PlTone,        transponder.ActivateTone};
    return loaded;
}

// Its checks are not fatal, so one run reports every field that differs, each with the label given
// in what. The loader's result comes first, since a failed load explains the differences after it.
void ExpectSamePlan(const LoadedPlan& loaded, const PlanBeacon& beacon,
                    const PlanTransponder& transponder, const char* what) {
    EXPECT_EQ(loaded.Result, lsLoaded) << what;
    EXPECT_EQ(loaded.Beacon.Frequency, beacon.Frequency) << what;
    EXPECT_EQ(loaded.Beacon.Mode, beacon.Mode) << what;
    EXPECT_EQ(loaded.Transponder.UplinkFreq1, transponder.UplinkFreq1) << what;
    EXPECT_EQ(loaded.Transponder.UplinkFreq2, transponder.UplinkFreq2) << what;
    EXPECT_EQ(loaded.Transponder.DownlinkFreq1, transponder.DownlinkFreq1) << what;
    EXPECT_EQ(loaded.Transponder.DownlinkFreq2, transponder.DownlinkFreq2) << what;
    EXPECT_EQ(loaded.Transponder.Mode, transponder.Mode) << what;
    EXPECT_EQ(loaded.Transponder.Inverting, transponder.Inverting) << what;
    EXPECT_EQ(loaded.Transponder.PlTone, transponder.PlTone) << what;
    EXPECT_EQ(loaded.Transponder.ActivateTone, transponder.ActivateTone) << what;
}

// Ties the import to the catalogue in both directions: FO-29 imported must equal FO-29 as shipped,
// and each imported plan written out as an element must load back unchanged.
TEST(SatnogsPlans, FO29IsTheShippedCataloguesPlanAndEveryPastedElementLoadsBackTheSame) {
    const ImportedPlans plans = FixturePlans();
    const ImportedPlan& fo29 = PlanNamed(plans, "FO-29");
    ExpectSamePlan(LoadFromCatalogue(ShippedCatalogue(), QStringLiteral("FO-29")), fo29.Beacon,
                   fo29.Transponder, "FO-29 of the shipped Satellite.xml");

    TempFolder folder;
    // Puts all the elements under one root, as an operator pasting them would. A name that is not
    // a valid element, or that hides another, thus shows up when the plans are loaded back.
    QByteArray document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (const ImportedPlan& plan : plans.Plans)
        document += SatelliteXmlElement(plan.Name, plan.NoradNumber, plan.Beacon, plan.Transponder)
                        .toUtf8();
    document += "</root>\n";
    folder.Write(QStringLiteral("Satellite.xml"), document);
    // The elements hold whole kilohertz while the plans hold hertz. The round trip is exact
    // because every frequency in the fixture is a multiple of 1000 Hz: 10489500000 Hz is written
    // as 10489500 and read back as the same number.
    for (const ImportedPlan& plan : plans.Plans) {
        ExpectSamePlan(LoadFromCatalogue(folder.File(QStringLiteral("Satellite.xml")), plan.Name),
                       plan.Beacon, plan.Transponder, plan.Name.toUtf8().constData());
    }
    const ImportedPlan& qo100 = PlanNamed(plans, "QO-100");
    EXPECT_EQ(SatelliteXmlElement(qo100.Name, qo100.NoradNumber, qo100.Beacon, qo100.Transponder),
              QStringLiteral("<QO-100>\n\t<Norad>43700</Norad>\n\t<Beacon><Frequency>10489500"
                             "</Frequency><Mode>CW</Mode></Beacon>\n\t<Transponder><Uplink>"
                             "2400000-2400500</Uplink><Downlink>10489500-10490000</Downlink>"
                             "<Mode>USB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0"
                             "</ActivateTone></Transponder>\n</QO-100>\n"));
    // A frequency that is not whole kilohertz is rounded, and said so.
    PlanTransponder odd;
    // Both edges are equal, so one number is written instead of a range. 145927500 Hz is 145927.5
    // kHz, which rounds up to 145928, and the comment after the element keeps the exact value.
    odd.UplinkFreq1 = odd.UplinkFreq2 = 145927500;
    odd.DownlinkFreq1 = odd.DownlinkFreq2 = 435600000;
    odd.Mode = QStringLiteral("FM");
    EXPECT_EQ(TransponderXmlElement(odd),
              QStringLiteral("<Transponder><Uplink>145928</Uplink><Downlink>435600</Downlink>"
                             "<Mode>FM</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone>"
                             "</Transponder><!-- rounded to whole kHz from 145927.5 kHz -->"));
}

// Checks who supplies the plan when both sources know a satellite. ImportedPlanToTune returns null
// when the catalogue's entry is to be used, and the imported plan otherwise.
TEST(SatnogsPlans, ASatelliteSatelliteXmlListsIsTunedFromIt) {
    const ImportedPlans plans = FixturePlans();
    TXMLFile shipped(ShippedCatalogue());
    const std::vector<CatalogueSatellite> catalogue = CatalogueSatellites(shipped);
    // By NORAD number, whatever name is published: AO-7 as SatNOGS calls it, SO-50 as itself.
    for (const char* name : {"OSCAR 7", "AO-7", "SO-50", "ISS", "JAS-2", "QO-100", "Es'hail-2"})
        EXPECT_FALSE(ImportedPlanToTune(plans, catalogue, QString::fromUtf8(name))) << name;
    for (const char* name : {"TO-108", "CAS-6", "FO-118"})
        EXPECT_TRUE(ImportedPlanToTune(plans, catalogue, QString::fromUtf8(name))) << name;
    QStringList beyond;
    for (const ImportedPlan* plan : PlansBeyondCatalogue(plans, catalogue))
        beyond << plan->Name;
    // The fixture gives eight plans, and five of them, AO-7, FO-29, SO-50, QO-100 and ISS, are in
    // the shipped catalogue. These three remain.
    EXPECT_EQ(beyond, (QStringList{"TO-108", "FO-118", "KITSUNE_2_B"}));

    // An operator's entry without a number wins by name, any of the satellite's names.
    std::vector<CatalogueSatellite> own = {{QStringLiteral("CAS-6"), 0, QString()},
                                           {QStringLiteral("QO-100"), 99999, QString()}};
    // The operator's entry is called CAS-6 and has the number 0, while the question is about
    // TO-108. They meet because CAS-6 is one of the names of the imported satellite 44881.
    EXPECT_FALSE(ImportedPlanToTune(plans, own, QStringLiteral("TO-108")));
    // A numbered entry of another number is another satellite.
    EXPECT_TRUE(ImportedPlanToTune(plans, own, QStringLiteral("QO-100")));
}

// track and passes take SatNOGS DB's satellites as the Tracking window does: found by any of
// their names or their number, published and listed under the name tuning knows them by.
TEST(SatnogsTool, TrackAndPassesOfferTheImportedSatellites) {
    // Declared before the tracker, which keeps a reference to it, so that the folder is destroyed
    // last.
    TempFolder folder;
    PortableTracker tracker{folder};
    folder.Write(QStringLiteral("elements/satnogs.json"), Transmitters);
    folder.Write(QStringLiteral("elements/satnogs-satellites.json"), Satellites);
    // The element file knows the satellite as CAS-6, while its plan is called TO-108, so the tool
    // has to bring the two together. There is no element set for FO-118, which the passes below
    // depend on.
    folder.Write(QStringLiteral("elements/club.txt"),
                 ElementSetText({"JAS-2 (FO-29)", 24278, 348.5}) +
                     ShiftedElementSetText({"CAS-6", 44881, 348.5}, 180));
    // With a fixed start the output does not depend on the day of the run. Twenty-four hours from
    // noon on the 14th end on the 15th, so the rows are matched up to "2026-12-1".
    const QStringList at = {"--qth", "35.6875,139.7917", "--start", "2026-12-14T12:00:00Z"};

    for (const char* name : {"CAS-6", "to 108", "CAS-6 (TO-108)", "44881"}) {
        SCOPED_TRACE(name);
        PortableRun run = tracker.Run(
            QStringList{"track", "--satellite", name, "--duration", "1", "--interval-ms", "500"} +
            at);
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains(QLatin1String("Tracking \"TO-108\" (CAS-6, NORAD 44881, ")))
            << run.Out.toStdString();
        // The corrections at the centres of the imported plan, as tuning takes them.
        EXPECT_TRUE(run.Out.contains(QRegularExpression(QStringLiteral(
            "TX correction [-+]\\d+\\.\\d{3} kHz at 435\\.290 MHz  RX correction [-+]\\d+\\.\\d{3} "
            "kHz at 145\\.920 MHz"))))
            << run.Out.toStdString();
        // Takes the path of the written file from the tool's own output, so the test need not know
        // where the tool puts it. The tool has ended by then, so the file is read in its final
        // state.
        const QRegularExpressionMatch written =
            QRegularExpression(QStringLiteral(" in \"([^\"]+)\" every ")).match(run.Out);
        ASSERT_TRUE(written.hasMatch()) << run.Out.toStdString();
        QFile registry(written.captured(1));
        ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(registry.readAll())
                        .contains(QLatin1String("\"Satellite\"=\"TO-108\"")));
    }

    // Every satellite with a plan: the catalogue's and the imported ones; an imported one the
    // elements lack is not reported missing.
    PortableRun run = tracker.Run(QStringList{"passes", "--hours", "24"} + at);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The multiline option lets the caret match at the start of every line; without it only the
    // beginning of the whole output would do.
    for (const char* row : {"^FO-29 +2026-12-1", "^TO-108 \\(CAS-6\\) +2026-12-1"})
        EXPECT_TRUE(run.Out.contains(
            QRegularExpression(QString::fromLatin1(row), QRegularExpression::MultilineOption)))
            << row << "\n"
            << run.Out.toStdString();
    // The shipped catalogue lists satellites for which club.txt has no elements, and those are
    // reported. FO-118 lacks elements too, but its plan is imported, so its name must not appear
    // at all.
    EXPECT_TRUE(run.Out.contains(QLatin1String("not in "))) << run.Out.toStdString();
    EXPECT_FALSE(run.Out.contains(QLatin1String("FO-118"))) << run.Out.toStdString();
    run = tracker.Run(QStringList{"passes", "--hours", "24", "--satellite", "CAS-6 (TO-108)"} + at);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QRegularExpression(
        QStringLiteral("^TO-108 \\(CAS-6\\) +2026-12-1"), QRegularExpression::MultilineOption)))
        << run.Out.toStdString();

    // Without SatNOGS DB's files, only Satellite.xml's names are known, as before.
    QFile::remove(folder.File(QStringLiteral("elements/satnogs.json")));
    // The file of satellites is still there, but without transmitters there are no plans. The
    // satellite is therefore tracked under the name from its element set, CAS-6, and not as
    // TO-108.
    run = tracker.Run(QStringList{"track", "--satellite", "CAS-6", "--duration", "1"} + at);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QLatin1String("Tracking \"CAS-6\" (CAS-6, NORAD 44881, ")))
        << run.Out.toStdString();
    run = tracker.Run(QStringList{"passes", "--hours", "24"} + at);
    EXPECT_FALSE(run.Out.contains(QLatin1String("TO-108"))) << run.Out.toStdString();
}

// Gives each update test a folder, a local server and settings of its own, since GoogleTest builds
// a new object for every test. A test sets the server's answers, calls Update, and looks at the
// outcomes and the files.
class SatnogsUpdate : public ::testing::Test {
protected:
    // The no_proxy variable names hosts to be reached directly, so a proxy set on the machine does
    // not come between the test and its own server.
    SatnogsUpdate() { qputenv("no_proxy", "127.0.0.1"); }

    // The outcomes follow the order of the sources: index 0 is the transmitters, index 1 the
    // satellites. The clock is a constant, so repeated calls in one test happen at the same
    // instant, and it takes force to fetch again.
    std::vector<SourceOutcome> Update(bool force = true) {
        UpdateOptions options;
        options.TimeoutMs = 10000;
        options.Force = force;
        options.NowUnix = [] { return 1797249600.0; };
        return UpdateElementFolder(
            {{QStringLiteral("satnogs"), server.Url("/transmitters")},
             {QStringLiteral("satnogs-satellites"), server.Url("/satellites")}},
            elements, settings, options);
    }
    QByteArray File(const char* name) const {
        return folder.Read(QStringLiteral("elements/") + QLatin1String(name));
    }

    // The order of these members matters: settings and elements are initialised from folder, which
    // must therefore be declared before them.
    TempFolder folder;
    HttpTestServer server;
    TrackerSettings settings{folder.File(QStringLiteral("tracker.xml"))};
    QString elements = folder.File(QStringLiteral("elements/"));
};

TEST_F(SatnogsUpdate, TheFilesComeInBesideTheElementsAndTheSummarySaysWhatIsNew) {
    // The first update: two satellites fewer than the fixture.
    QByteArray fewer = Transmitters;
    // Cuts out a record from its opening brace to the end of its line. The search goes back from
    // the uuid's value to its key and then to the brace. The comma goes with the line, which
    // leaves a valid array as long as another record follows. Of 24 transmitters, 22 remain.
    for (const char* uuid : {"kIT2bFmIIIIIIIIIIII", "fO118FmVoiceEEEEEEE"}) {
        const int at = fewer.indexOf(uuid);
        const int start = fewer.lastIndexOf('{', fewer.lastIndexOf("\"uuid\"", at));
        fewer.remove(start, fewer.indexOf("\n", at) - start + 1);
    }
    server.Serve("/transmitters", HttpTestServer::Reply(200, "OK", "application/json", fewer));
    server.Serve("/satellites", HttpTestServer::Reply(200, "OK", "application/json", Satellites));
    folder.Write(QStringLiteral("elements/amsat.txt"),
                 ElementFileText({{"JAS-2 (FO-29)", 24278, 348.5}}));
    // A catalogue of one satellite keeps the numbers small: FO-29 counts for Satellite.xml, and
    // everything else tunable has to come from the import.
    folder.Write(QStringLiteral("Satellite.xml"),
                 "<root><FO-29><Norad>24278</Norad><Transponder><Uplink>145900-146000</Uplink>"
                 "<Downlink>435900-435800</Downlink></Transponder></FO-29></root>");
    const QString catalogue = folder.File(QStringLiteral("Satellite.xml"));

    // Must be read before the update, which writes the files it is read from. The summary gets its
    // new satellites from the difference between this state and the one afterwards.
    TunableSatellites before = ReadTunableSatellites(elements, catalogue);
    std::vector<SourceOutcome> outcomes = Update();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(OutcomeText(outcomes[0], 0, elements),
              QStringLiteral("satnogs: 22 transmitters, 22 new, 0 updated, 0 gone (satnogs.json)"));
    EXPECT_EQ(OutcomeText(outcomes[1], 0, elements),
              QStringLiteral("satnogs-satellites: 11 satellites, 11 new, 0 updated, 0 gone "
                             "(satnogs-satellites.json)"));
    EXPECT_EQ(File("satnogs.json"), fewer);
    QStringList lines =
        TunableSummaryLines(before, ReadTunableSatellites(elements, catalogue), outcomes);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.size(), 4) << lines.join('\n').toStdString(); // three left out, the summary
    // Of the eight plans of the whole fixture two are cut out, which leaves six. FO-29 is among
    // them but was already tunable from the catalogue, so five are new.
    EXPECT_EQ(lines.last(), QStringLiteral("Tunable: 6 satellites, 1 of Satellite.xml and 5 from "
                                           "SatNOGS DB; 5 new since the last update: AO-7, SO-50, "
                                           "TO-108, QO-100, ISS."));

    // The element folder reads its element files alone, untroubled by these two.
    const ElementFolderContent content = ReadElementFolder(elements);
    EXPECT_EQ(content.Files.size(), 1u);
    EXPECT_TRUE(content.Problems.isEmpty()) << content.Problems.join('\n').toStdString();

    // The next update brings the two back: they are named as new, the rest not.
    server.Serve("/transmitters",
                 HttpTestServer::Reply(200, "OK", "application/json", Transmitters));
    // Read again, so that the first update's result is the state to compare with. With the old
    // value, all seven imported satellites would be named as new.
    before = ReadTunableSatellites(elements, catalogue);
    outcomes = Update();
    EXPECT_EQ(OutcomeText(outcomes[0], 0, elements),
              QStringLiteral("satnogs: 24 transmitters, 2 new, 0 updated, 0 gone (satnogs.json)"));
    // The server still gives the same answer for the satellites, and an unchanged file is reported
    // as Same, not as an update of 0 records.
    EXPECT_EQ(outcomes[1].Outcome, SourceOutcome::Result::Same);
    lines = TunableSummaryLines(before, ReadTunableSatellites(elements, catalogue), outcomes);
    EXPECT_EQ(lines.last(), QStringLiteral("Tunable: 8 satellites, 1 of Satellite.xml and 7 from "
                                           "SatNOGS DB; 2 new since the last update: FO-118, "
                                           "KITSUNE_2_B."));
}

TEST_F(SatnogsUpdate, RepliesThatAreNotWholeFilesOfTheirKindNeverReplaceGoodOnes) {
    // Sends the first 5000 bytes but announces the full length, then closes the connection. The
    // client can tell from the Content-Length alone that something is missing.
    HttpTestServer::Answer truncated = HttpTestServer::File(Transmitters.left(5000));
    truncated.MissingBytes = Transmitters.size() - 5000;
    // The first record alone: "[\n{...}" without the comma after it.
    const QByteArray oneRecord = Transmitters.left(Transmitters.indexOf("\n{", 2) - 1) + "\n]\n";
    const struct {
        const char* What;
        HttpTestServer::Answer Answer;
        const char* Reason;
    } cases[] = {
        {"captive portal",
         HttpTestServer::Reply(200, "OK", "text/html", "<html><body>Log in</body></html>"),
         "an HTML page came back"},
        {"cut short", truncated, "the download was cut short"},
        // Cut at a record's end with no Content-Length: still not one JSON document.
        {"cut without a length", HttpTestServer::File(Transmitters.left(Transmitters.size() / 2)),
         "it is not a whole JSON document (cut short?)"},
        {"far fewer records", HttpTestServer::File(oneRecord),
         "it holds 1 transmitters, fewer than half the 24 of the file it would replace"},
        {"empty", HttpTestServer::File(""), "the reply was empty"},
    };
    // The good file is written once, before the loop. Each case starts from what the one before it
    // left, so every refusal has to leave the file as it was.
    folder.Write(QStringLiteral("elements/satnogs.json"), Transmitters);
    server.Serve("/satellites", HttpTestServer::File(Satellites));
    for (const auto& c : cases) {
        server.Serve("/transmitters", c.Answer);
        // Update forces the fetch by default. Without that, the second case would be put off as
        // too recent and its reply never asked for.
        const SourceOutcome outcome = Update().at(0);
        EXPECT_EQ(outcome.Outcome, SourceOutcome::Result::Failed) << c.What;
        EXPECT_TRUE(outcome.Problem.contains(QLatin1String(c.Reason)))
            << c.What << ": " << outcome.Problem.toStdString();
        EXPECT_EQ(File("satnogs.json"), Transmitters) << c.What;
    }
    // Two hours between fetches, as for the element sources.
    const std::vector<SourceOutcome> recent = Update(false);
    EXPECT_EQ(recent.at(0).Outcome, SourceOutcome::Result::Recent);
    EXPECT_EQ(recent.at(1).Outcome, SourceOutcome::Result::Recent);
}

// Goes through the tool's satellites command with no downloaded files, with files under other
// names, and for single satellites, then runs an update and tries the cases that end in a refusal.
TEST(SatnogsTool, SatellitesListsBothSourcesAndShowsOneReadyToPaste) {
    TempFolder folder;
    PortableTracker tracker{folder};
    PortableRun run = tracker.Run({"satellites"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QLatin1String("No SatNOGS DB files in ")))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QRegularExpression(
        QStringLiteral("\nFO-29 +24278 +Satellite.xml +145.900-146.000 +435.900-435.800 +inverting"
                       " +LSB/USB,CW/CW +-\n"))))
        << run.Out.toStdString();

    // Downloaded under names of the operator's own: the kind is told from the content.
    folder.Write(QStringLiteral("elements/mirror.json"), Transmitters);
    folder.Write(QStringLiteral("elements/mirror-satellites.json"), Satellites);
    run = tracker.Run({"satellites"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // A satellite with one frequency each way shows a dash where inverting would stand, and a dash
    // in the last column means no tone. QO-100 is in both sources and is listed from
    // Satellite.xml.
    for (const char* row :
         {"\nTO-108 +44881 +SatNOGS DB 2023-05-01 +435.280-435.300 +145.930-145.910 +inverting "
          "+LSB/USB,CW/CW +-\n",
          "\nQO-100 +43700 +Satellite.xml +2400.000-2400.500 +10489.500-10490.000 "
          "+non-inverting +USB/USB,CW/CW +-\n",
          "\nFO-118 +54684 +SatNOGS DB 2023-02-14 +145.925 +435.600 +- +FM +88.5 Hz\n"})
        EXPECT_TRUE(run.Out.contains(QRegularExpression(QString::fromUtf8(row))))
            << row << "\n"
            << run.Out.toStdString();
    // Those of Satellite.xml come first and once.
    EXPECT_EQ(run.Out.count(QRegularExpression(QStringLiteral("\nAO-7 "))), 1);
    EXPECT_LT(run.Out.indexOf(QLatin1String("\nFO-29 ")), run.Out.indexOf("\nTO-108"));

    run = tracker.Run({"satellites", "cas-6"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QLatin1String("TO-108, NORAD 44881\n")))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QLatin1String(
        "<TO-108>\n\t<Norad>44881</Norad>\n\t<Beacon><Frequency>145890</Frequency><Mode>CW</Mode>"
        "</Beacon>\n\t<Transponder><Uplink>435280-435300</Uplink><Downlink>145930-145910"
        "</Downlink><Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone>"
        "</Transponder>\n</TO-108>\n")))
        << run.Out.toStdString();
    EXPECT_TRUE(run.Out.contains(QLatin1String("left out  Transponder \"Mode U/V Lin\"")));
    EXPECT_TRUE(run.Out.contains(QLatin1String(": uplink_low is null\n")));

    // In both: the catalogue's plan, and its other transmitters offered to paste.
    run = tracker.Run({"satellites", "7530"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QLatin1String("Plan from Satellite.xml")))
        << run.Out.toStdString();
    // The mode B transponder inverts, so its downlink is written from high to low: 432.125 +
    // 145.975 and 432.175 + 145.925 are both 578.1 MHz.
    EXPECT_TRUE(run.Out.contains(QLatin1String("<Uplink>432125-432175</Uplink><Downlink>"
                                               "145975-145925</Downlink>")));
    EXPECT_TRUE(run.Out.contains(QLatin1String("\"Mode U/V (B) Lin\":\n\t<Transponder><Uplink>"
                                               "432125-432175</Uplink>")))
        << run.Out.toStdString();

    // The update through the tool: each source one line, the records left out, the summary.
    qputenv("no_proxy", "127.0.0.1");
    HttpTestServer server;
    server.Serve("/transmitters", HttpTestServer::File(Transmitters));
    server.Serve("/satellites", HttpTestServer::File(Satellites));
    // The first two options take out sources the test does not serve, so the update asks only for
    // the two files on the local server. Run keeps the event loop turning, which lets the server
    // in this same thread answer the tool.
    run = tracker.Run({"update", "--remove-source", "celestrak", "--remove-source", "amsat",
                       "--source", "satnogs=" + server.Url("/transmitters"), "--source",
                       "satnogs-satellites=" + server.Url("/satellites")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // All 24 transmitters count as new although the mirror file holds the same ones, because a
    // source is compared with its own file, and satnogs.json did not exist. The 3 satellites from
    // SatNOGS DB are TO-108, FO-118 and KITSUNE_2_B.
    for (const char* line :
         {"\nsatnogs: 24 transmitters, 24 new, 0 updated, 0 gone (satnogs.json)\n",
          "\nsatnogs-satellites: 11 satellites, 11 new, 0 updated, 0 gone "
          "(satnogs-satellites.json)\n",
          "\nCAS-6 (TO-108) (44881), transmitter cAS6NullUplink66666 \"Mode U/V Lin\" left out: "
          "uplink_low is null\n",
          // The mirror's files hold the same satellites: none is new.
          "\nTunable: 19 satellites, 16 of Satellite.xml and 3 from SatNOGS DB; 0 new since the "
          "last update.\n"})
        EXPECT_TRUE(run.Out.contains(QLatin1String(line))) << line << "\n" << run.Out.toStdString();

    // Exit code 2 stands for a request that cannot be answered, here two names and further down an
    // unknown one. A satellite that is known but cannot be tuned, such as AO-51, is still a proper
    // answer and gives 0.
    run = tracker.Run({"satellites", "AO-7", "FO-29"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QLatin1String("\"satellites\" takes one NAME, not \"AO-7\" and "
                                               "\"FO-29\"")))
        << run.Err.toStdString();
    // Listed by SatNOGS DB without a plan: said why.
    run = tracker.Run({"satellites", "AO-51"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QLatin1String("AO-51, NORAD 28375\nKnown as: AO-51, Echo\n"
                                                 "Not tunable: SatNOGS DB has it as \"dead\".\n")))
        << run.Out.toStdString();
    run = tracker.Run({"satellites", "BEACONSAT"});
    EXPECT_TRUE(run.Out.contains(
        QLatin1String("Not tunable: it has no active two-way transmitter that can be tuned.\n")))
        << run.Out.toStdString();
    // Even without a plan the usable downlinks are listed, so the operator sees what the satellite
    // does send.
    EXPECT_TRUE(run.Out.contains(QLatin1String("downlink  Transmitter \"CW beacon\"")))
        << run.Out.toStdString();
    run = tracker.Run({"satellites", "NO SUCH SAT"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QLatin1String("no satellite \"NO SUCH SAT\" in Satellite.xml")))
        << run.Err.toStdString();
}

} // namespace
