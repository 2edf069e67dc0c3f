// The catalogue lookup on a table of catalogue fragments: result codes, kilohertz ranges and
// their edge order, the transponder's sense, tones in the user's format or with ".", and values
// kept up to a fault.

#include "SatelliteCatalogue.h"
#include "TempFolder.h"
#include "TrackingFiles.h"
#include "uXMLRoutine.h"

#include <gtest/gtest.h>

namespace {

// Builds the transponder a row expects, in hertz, while the catalogue texts are in kilohertz: an
// Uplink of 145900 is expected as 145900000. The edges are 64 bits wide because 10489500 kHz is
// 10489500000 Hz, more than a 32-bit integer holds. A single value in the catalogue fills both
// edges of its range, so such rows pass the same number twice. Tones are in hertz on both sides
// and stay 0 unless given.
TTransPonder Plan(int64_t up1, int64_t up2, int64_t down1, int64_t down2, const char* mode,
                  THeterodyne sense, double pl = 0, double activate = 0) {
    TTransPonder t;
    t.UplinkFreq1 = up1;
    t.UplinkFreq2 = up2;
    t.DownlinkFreq1 = down1;
    t.DownlinkFreq2 = down2;
    t.Mode = QString::fromLatin1(mode);
    // The sense is stated by the row instead of being worked out here, so the test does not repeat
    // the rule it checks. In the loaded rows it is thInvert when the downlink falls once the
    // uplink runs low to high, as in 435900 to 435800, and thNonInvert when the downlink rises,
    // has one value or is 0.
    t.Heterodyne = sense;
    t.PlTone = pl;
    t.ActivateTone = activate;
    return t;
}

// A default-constructed plan, expected when the lookup ends before any transponder value is
// converted. It is kept apart from Plan(0, 0, 0, 0, "", thNonInvert), which stands for a lookup
// that ran through and found no values.
const TTransPonder Cleared;
// Expected both when the catalogue gives no beacon and when the beacon's frequency is faulty. In
// the second case its Mode is not kept either: 435.795 with Mode CW still leaves the beacon at its
// defaults.
const TBeacon NoBeacon;

// One row of the table. Rows are filled by position, so the order of the members matters, and only
// the last two may be left out. A row that sets Problem has to spell out Decimal first, which is
// why many rows pass '.' although it is the default.
struct PlanCase {
    // Also serves as the last part of the test's name, through the lambda at the end of the table.
    // GoogleTest therefore needs it to be unique among the rows and made only of letters, digits
    // and underscores.
    const char* Title;
    QByteArray Catalogue; // the root element's content
    const char* Satellite;
    int Result;
    TBeacon Beacon;
    // Compared after bad data too, so it shows how far the reading got. The beacon comes first,
    // then Uplink, Downlink and the sense, and Mode and the tones after these. With Uplink
    // 145900-146000 and Downlink 435900-4359x0 the first three edges are kept, the fourth is 0,
    // the sense is not yet settled and Mode USB is not taken over. A faulty PLTone comes after the
    // sense, so those rows expect thNonInvert.
    TTransPonder Transponder;
    // The user's decimal separator while the row runs. It decides the result for a tone such as
    // 67,0, which loads under ',' and is bad data under '.', whereas 141.3 loads under ',' as
    // well.
    char Decimal = '.';
    // Held as UTF-8, since one row ends its quotation with an ellipsis. That row has a value of a
    // dash, 5000 ones, a line break and a 2, and expects the dash, 99 ones and the ellipsis, so
    // 100 characters of the value are quoted. A tab in a value is expected as a backslash and a t.
    QByteArray Problem = {}; // the start of the problem told with lsBadData, when given
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlanCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.Title;
}

// A satellite element with the given Transponder content and a CW beacon.
QByteArray Sat(const char* name, const QByteArray& transponder) {
    // The sum starts with a QByteArray because two plain character pointers cannot be added. The
    // name goes into the tags as it is, so callers pass a valid element name: the row for ISS[FM]
    // passes ISS_FM_.
    return QByteArray("<") + name +
           "><Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon><Transponder>" +
           transponder + "</Transponder></" + name + ">\n";
}

// The beacon that Sat writes, with its 435795 kHz in hertz. The two have to be changed together,
// as rows that open an element made by Sat expect this beacon even when the transponder's data is
// bad.
const TBeacon Cw{435795000, QStringLiteral("CW")};

// GoogleTest creates a new fixture object for each row, so no row works in the folder object of
// another.
class SatelliteCatalogueTest : public ::testing::TestWithParam<PlanCase> {
protected:
    TempFolder folder;
};

TEST_P(SatelliteCatalogueTest, LoadsPlan) {
    const PlanCase& c = GetParam();
    // Has to be in force while the tones are read. It needs a name: an unnamed temporary would be
    // destroyed at the end of its own statement, before the lookup runs.
    const DecimalSeparatorScope regional{QLatin1Char(c.Decimal)};
    folder.Write(QStringLiteral("Satellite.xml"), CatalogueXml(c.Catalogue));
    TXMLFile catalogue(folder.File(QStringLiteral("Satellite.xml")));

    // Both outputs start at their defaults, so whatever the lookup does not reach before a fault
    // compares equal to a default value.
    TBeacon beacon;
    TTransPonder transponder;
    QString element;
    // Starts with text so that the check below can tell a lookup that clears the problem from one
    // that merely leaves it alone.
    QString problem = QStringLiteral("left from before");
    EXPECT_EQ(LoadSatellitePlan(catalogue, QString::fromUtf8(c.Satellite), element, beacon,
                                transponder, &problem),
              c.Result);
    EXPECT_EQ(beacon, c.Beacon);
    EXPECT_EQ(transponder, c.Transponder);
    // Any result other than bad data has to leave the problem empty. For bad data a row either
    // gives the start of the text, which leaves the wording after it free, or gives nothing, and
    // then some text is still required.
    if (c.Result != lsBadData)
        EXPECT_EQ(problem, QString());
    else if (!c.Problem.isEmpty())
        EXPECT_TRUE(problem.startsWith(QString::fromUtf8(c.Problem))) << problem.toStdString();
    else
        EXPECT_FALSE(problem.isEmpty());
}

// Frequencies in the XML are whole kilohertz and tones are hertz. An uplink written high to low is
// turned round together with its downlink, so that the edges still belong to each other:
// 146000-145900 with 435800-435900 is expected as 145900-146000 with 435900-435800.
INSTANTIATE_TEST_SUITE_P(
    Cases, SatelliteCatalogueTest,
    ::testing::Values(
        PlanCase{"full_plan_inverting",
                 Sat("FO-29", "<Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>"
                              "<Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone>"
                              "<ActivateTone>0</ActivateTone>"),
                 "FO-29", lsLoaded, Cw,
                 Plan(145900000, 146000000, 435900000, 435800000, "LSB/USB,CW/CW", thInvert)},
        // Result 1: not listed, or listed without content.
        PlanCase{"not_listed", Sat("FO-29", "<Uplink>1</Uplink>"), "AO-7", lsNotListed, NoBeacon,
                 Cleared},
        PlanCase{"empty_element", "<AO-7/>", "AO-7", lsNotListed, NoBeacon, Cleared},
        PlanCase{"names_are_case_sensitive", Sat("FO-29", "<Uplink>1</Uplink>"), "fo-29",
                 lsNotListed, NoBeacon, Cleared},
        PlanCase{"empty_name_empty_catalogue", "", "", lsNotListed, NoBeacon, Cleared},
        // The empty name opens the root itself: nothing below it, an all-zero plan.
        PlanCase{"empty_name_lists_nothing", Sat("FO-29", "<Uplink>145900</Uplink>"), "", lsLoaded,
                 NoBeacon, Plan(0, 0, 0, 0, "", thNonInvert)},
        PlanCase{"brackets_become_underscores",
                 Sat("ISS_FM_", "<Uplink>145990</Uplink><Downlink>145800</Downlink>"
                                "<Mode>FM/FM</Mode><PLTone>67.0</PLTone>"),
                 "ISS[FM]", lsLoaded, Cw,
                 Plan(145990000, 145990000, 145800000, 145800000, "FM/FM", thNonInvert, 67.0)},
        // A "/" is one more character of the element's name, never a level below another.
        PlanCase{"slash_becomes_underscore",
                 "<A><B><Transponder><Uplink>1</Uplink></Transponder></B></A>"
                 "<A_B><Transponder><Uplink>2</Uplink></Transponder></A_B>",
                 "A/B", lsLoaded, NoBeacon, Plan(2000, 2000, 0, 0, "", thNonInvert)},
        PlanCase{"slash_reaches_no_element_inside_another",
                 "<A><B><Transponder><Uplink>1</Uplink></Transponder></B></A>", "A/B", lsNotListed,
                 NoBeacon, Cleared},
        PlanCase{"trailing_slash_is_not_the_satellite_before_it",
                 "<A><Transponder><Uplink>1</Uplink></Transponder></A>", "A/", lsNotListed,
                 NoBeacon, Cleared},
        PlanCase{"transponder_without_beacon",
                 "<XW-2><Transponder><Uplink>435030-435050</Uplink><Downlink>145685-145665"
                 "</Downlink></Transponder></XW-2>",
                 "XW-2", lsLoaded, NoBeacon,
                 Plan(435030000, 435050000, 145685000, 145665000, "", thInvert)},
        PlanCase{"beacon_without_transponder",
                 "<B1><Beacon><Frequency> 145825\n</Frequency></Beacon></B1>", "B1", lsLoaded,
                 TBeacon{145825000, QString()}, Plan(0, 0, 0, 0, "", thNonInvert)},
        // Edge order and the transponder's sense.
        PlanCase{"uplink_high_to_low_is_swapped_with_its_downlink",
                 Sat("S", "<Uplink>146000-145900</Uplink><Downlink>435800-435900</Downlink>"), "S",
                 lsLoaded, Cw, Plan(145900000, 146000000, 435900000, 435800000, "", thInvert)},
        PlanCase{"both_rising_non_inverting",
                 Sat("S", "<Uplink>435030-435050</Uplink><Downlink>145665-145685</Downlink>"), "S",
                 lsLoaded, Cw, Plan(435030000, 435050000, 145665000, 145685000, "", thNonInvert)},
        PlanCase{"single_uplink_keeps_downlink_order",
                 Sat("S", "<Uplink>145900</Uplink><Downlink>435900-435800</Downlink>"), "S",
                 lsLoaded, Cw, Plan(145900000, 145900000, 435900000, 435800000, "", thInvert)},
        // A missing Uplink or Downlink in a Transponder still reads as 0, as without one.
        PlanCase{"transponder_without_uplink",
                 Sat("S", "<Downlink>145800</Downlink><Mode>FM</Mode>"), "S", lsLoaded, Cw,
                 Plan(0, 0, 145800000, 145800000, "FM", thNonInvert)},
        // QO-100: hertz beyond 32 bits, up to the 40 GHz a plan holds.
        PlanCase{"hertz_beyond_32_bits",
                 Sat("S", "<Uplink>2400000-2400500</Uplink><Downlink>10489500-10490000</Downlink>"),
                 "S", lsLoaded, Cw,
                 Plan(2400000000, 2400500000, 10489500000, 10490000000, "", thNonInvert)},
        PlanCase{"highest_kilohertz_a_plan_holds", Sat("S", "<Uplink>40000000</Uplink>"), "S",
                 lsLoaded, Cw, Plan(40000000000, 40000000000, 0, 0, "", thNonInvert)},
        // Result 2: everything converted before the fault stays.
        PlanCase{
            "kilohertz_beyond_40_gigahertz", Sat("S", "<Uplink>145900-40000001</Uplink>"), "S",
            lsBadData, Cw, Plan(145900000, 0, 0, 0, "", thInvert), '.',
            "<Uplink> of S holds \"145900-40000001\", not a range of whole kilohertz from 0 to "
            "40000000"},
        PlanCase{"kilohertz_beyond_32_bits", Sat("S", "<Uplink>145900-4294967296</Uplink>"), "S",
                 lsBadData, Cw, Plan(145900000, 0, 0, 0, "", thInvert)},
        // An empty range or range side would tune a radio to 0 Hz or to the edge left standing:
        // bad data, told with the element and what it held.
        PlanCase{"empty_uplink", Sat("S", "<Uplink></Uplink><Downlink>435900</Downlink>"), "S",
                 lsBadData, Cw, Cleared, '.', "<Uplink> of S holds \"\", not a range of whole "},
        PlanCase{"empty_uplink_element", Sat("S", "<Uplink/>"), "S", lsBadData, Cw, Cleared, '.',
                 "<Uplink> of S holds \"\""},
        PlanCase{"blank_uplink", Sat("S", "<Uplink> \t</Uplink>"), "S", lsBadData, Cw, Cleared, '.',
                 "<Uplink> of S holds \" \\t\""},
        PlanCase{"lone_dash", Sat("S", "<Uplink>145900</Uplink><Downlink>-</Downlink>"), "S",
                 lsBadData, Cw, Plan(145900000, 145900000, 0, 0, "", thInvert), '.',
                 "<Downlink> of S holds \"-\""},
        PlanCase{"leading_dash", Sat("S", "<Uplink>-145900</Uplink><Downlink>435900</Downlink>"),
                 "S", lsBadData, Cw, Cleared, '.', "<Uplink> of S holds \"-145900\", not a range"},
        PlanCase{"trailing_dash",
                 Sat("S", "<Uplink>145900-146000</Uplink><Downlink>435900-</Downlink>"), "S",
                 lsBadData, Cw, Plan(145900000, 146000000, 435900000, 0, "", thInvert), '.',
                 "<Downlink> of S holds \"435900-\""},
        PlanCase{"blank_before_dash",
                 Sat("S", "<Uplink>145900 -146000</Uplink><Downlink>1</Downlink>"), "S", lsBadData,
                 Cw, Cleared},
        PlanCase{"blank_after_dash", Sat("S", "<Uplink>145900- 146000</Uplink>"), "S", lsBadData,
                 Cw, Plan(145900000, 0, 0, 0, "", thInvert)},
        PlanCase{"sign_or_hex_side", Sat("S", "<Uplink>+145900</Uplink><Downlink>$FF</Downlink>"),
                 "S", lsBadData, Cw, Cleared, '.', "<Uplink> of S holds \"+145900\""},
        PlanCase{"bad_second_downlink_edge",
                 Sat("S", "<Uplink>145900-146000</Uplink><Downlink>435900-4359x0</Downlink>"
                          "<Mode>USB</Mode>"),
                 "S", lsBadData, Cw, Plan(145900000, 146000000, 435900000, 0, "", thInvert)},
        PlanCase{"beacon_with_fraction",
                 "<S><Beacon><Frequency>435.795</Frequency><Mode>CW</Mode></Beacon>"
                 "<Transponder><Uplink>145900</Uplink></Transponder></S>",
                 "S", lsBadData, NoBeacon, Cleared, '.',
                 "<Frequency> of the beacon of S holds \"435.795\", not a whole number"},
        PlanCase{"empty_beacon_frequency", "<S><Beacon><Frequency/><Mode>CW</Mode></Beacon></S>",
                 "S", lsBadData, NoBeacon, Cleared},
        PlanCase{"negative_beacon_frequency", "<S><Beacon><Frequency>-145</Frequency></Beacon></S>",
                 "S", lsBadData, NoBeacon, Cleared},
        // Tones read with the user's decimal separator or with ".", in which the shipped
        // catalogue is written.
        PlanCase{"tones_with_user_separator",
                 Sat("S", "<Uplink>145990</Uplink><Downlink>436795</Downlink><Mode>FM/FM</Mode>"
                          "<PLTone>67,0</PLTone><ActivateTone>1750</ActivateTone>"),
                 "S", lsLoaded, Cw,
                 Plan(145990000, 145990000, 436795000, 436795000, "FM/FM", thNonInvert, 67.0, 1750),
                 ','},
        PlanCase{"tones_with_point_under_comma_separator",
                 Sat("S", "<Uplink>145990</Uplink><Downlink>436795</Downlink><Mode>FM/FM</Mode>"
                          "<PLTone>141.3</PLTone><ActivateTone>1750.0</ActivateTone>"),
                 "S", lsLoaded, Cw,
                 Plan(145990000, 145990000, 436795000, 436795000, "FM/FM", thNonInvert, 141.3,
                      1750),
                 ','},
        PlanCase{"tone_with_comma_under_point_separator",
                 Sat("S", "<Uplink>145990</Uplink><PLTone>67,0</PLTone>"), "S", lsBadData, Cw,
                 Plan(145990000, 145990000, 0, 0, "", thNonInvert)},
        PlanCase{"tone_with_both_separators",
                 Sat("S", "<Uplink>145990</Uplink><PLTone>1,067.0</PLTone>"), "S", lsBadData, Cw,
                 Plan(145990000, 145990000, 0, 0, "", thNonInvert), ','},
        PlanCase{"negative_pl_tone", Sat("S", "<Uplink>145990</Uplink><PLTone>-67</PLTone>"), "S",
                 lsBadData, Cw, Plan(145990000, 145990000, 0, 0, "", thNonInvert), '.',
                 "<PLTone> of S holds \"-67\", not a tone in hertz"},
        PlanCase{"negative_activate_tone",
                 Sat("S", "<Uplink>145990</Uplink><PLTone>67.0</PLTone><ActivateTone>-1750"
                          "</ActivateTone>"),
                 "S", lsBadData, Cw, Plan(145990000, 145990000, 0, 0, "", thNonInvert, 67.0), '.',
                 "<ActivateTone> of S holds \"-1750\""},
        PlanCase{"tone_not_a_number",
                 Sat("S", "<Uplink>145990</Uplink><PLTone>67.0</PLTone><ActivateTone>NAN"
                          "</ActivateTone>"),
                 "S", lsBadData, Cw, Plan(145990000, 145990000, 0, 0, "", thNonInvert, 67.0), ','},
        PlanCase{"empty_activate_tone",
                 Sat("S", "<Uplink>145990</Uplink><PLTone>88.5</PLTone><ActivateTone/>"), "S",
                 lsBadData, Cw, Plan(145990000, 145990000, 0, 0, "", thNonInvert, 88.5)},
        // A value element that holds elements is bad data, not an exception out of the poll.
        PlanCase{"value_holding_elements", Sat("S", "<Uplink>145900</Uplink><Mode><USB/></Mode>"),
                 "S", lsBadData, Cw, Plan(145900000, 145900000, 0, 0, "", thNonInvert), '.',
                 "<Mode> of S holds elements"},
        // What a problem quotes of the file is one bounded line.
        PlanCase{"long_value_quoted_short",
                 Sat("S", "<Uplink>-" + QByteArray(5000, '1') + "\n2</Uplink>"), "S", lsBadData, Cw,
                 Cleared, '.',
                 "<Uplink> of S holds \"-" + QByteArray(99, '1') + "\xE2\x80\xA6\", not a range"}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.Title); });

// Each bracket or slash gives exactly one underscore and runs are not merged, so the three
// characters between X and Y in [X]/[Y] become three underscores. Blanks, dots and dashes stay.
// Different names can therefore lead to the same element, as A/B and A[B] would share the start
// A_B.
TEST(SatelliteElementName, ReplacesBracketsAndSlashes) {
    struct Case {
        const char* satellite;
        const char* element;
    } const cases[] = {
        {"ISS[FM] [2]", "ISS_FM_ _2_"}, {"A/B-1.x", "A_B-1.x"}, {"/A//B/", "_A__B_"},
        {"[X]/[Y]", "_X___Y_"},         {"AO-7", "AO-7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SatelliteElementName(QString::fromUtf8(c.satellite)),
                  QString::fromUtf8(c.element));
}

// A faulty number is reported in its own entry: the satellite stays in the list with number 0 and
// the entries after it are still read.
TEST(CatalogueSatellites, NoradNumbersWhereGivenAndTheirFaults) {
    TempFolder folder;
    // 999999999 is the highest number accepted and 1000000000 the first one refused. Blanks around
    // a number are ignored. An empty Norad counts as none given, without a problem, unlike an
    // empty Uplink in a plan, which is bad data.
    folder.Write(QStringLiteral("Satellite.xml"),
                 CatalogueXml("<ISS><Norad>25544</Norad><Transponder/></ISS>\n"
                              "<FO-29><Transponder/></FO-29>\n"
                              "<NEW-1><Norad> 100321 </Norad></NEW-1>\n"
                              "<BIG><Norad>999999999</Norad></BIG>\n"
                              "<TOO-BIG><Norad>1000000000</Norad></TOO-BIG>\n"
                              "<ZERO><Norad>0</Norad></ZERO>\n"
                              "<WORD><Norad>ISS</Norad></WORD>\n"
                              "<NESTED><Norad><N>1</N></Norad></NESTED>\n"
                              "<EMPTY><Norad/></EMPTY>\n"));
    TXMLFile catalogue(folder.File(QStringLiteral("Satellite.xml")));
    // In the order of the elements in the file, since the loop below compares by position.
    const struct {
        const char* Name;
        int Number;
        const char* Problem; // the start of it; empty: none
    } expected[] = {
        {"ISS", 25544, ""},
        {"FO-29", 0, ""},
        {"NEW-1", 100321, ""},
        {"BIG", 999999999, ""},
        {"TOO-BIG", 0, "<Norad> of TOO-BIG holds \"1000000000\", not a catalogue number"},
        {"ZERO", 0, "<Norad> of ZERO holds \"0\""},
        {"WORD", 0, "<Norad> of WORD holds \"ISS\""},
        {"NESTED", 0, "<Norad> of NESTED holds elements"},
        {"EMPTY", 0, ""},
    };
    const std::vector<CatalogueSatellite> satellites = CatalogueSatellites(catalogue);
    // Stops the test on a mismatch, because the loop runs over the satellites found and would read
    // past the end of the expected table if there were more of them.
    ASSERT_EQ(satellites.size(), std::size(expected));
    for (size_t i = 0; i < satellites.size(); ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(satellites[i].Name, QLatin1String(e.Name));
        EXPECT_EQ(satellites[i].NoradNumber, e.Number) << e.Name;
        // Tests for an empty string by its first character. The empty case needs its own branch,
        // as every text starts with the empty string and startsWith would accept any problem.
        if (*e.Problem)
            EXPECT_TRUE(satellites[i].Problem.startsWith(QLatin1String(e.Problem)))
                << e.Name << ": " << satellites[i].Problem.toStdString();
        else
            EXPECT_EQ(satellites[i].Problem, QString()) << e.Name;
    }
    // A name is looked up as the plan is: "[" and "]" as "_".
    EXPECT_EQ(FindCatalogueSatellite(catalogue, QStringLiteral("ISS")).NoradNumber, 25544);
    // A lookup that finds nothing is recognised by the empty Name of what it returns.
    EXPECT_EQ(FindCatalogueSatellite(catalogue, QStringLiteral("AO-7")).Name, QString());
    // An empty name finds no satellite here, although LoadSatellitePlan given an empty name on a
    // catalogue with entries answers lsLoaded.
    EXPECT_EQ(FindCatalogueSatellite(catalogue, QString()).Name, QString());
    // The number does not change the plan's lookup.
    QString element;
    TBeacon beacon;
    TTransPonder transponder;
    // The ISS element has only a number and an empty Transponder, and that is enough to count as
    // listed. The problem argument may be left out.
    EXPECT_EQ(LoadSatellitePlan(catalogue, QStringLiteral("ISS"), element, beacon, transponder),
              lsLoaded);
}

// Checks the data file itself, so it also fails when an entry there is edited wrongly while the
// code is unchanged.
TEST(CatalogueSatellites, TheShippedCatalogueGivesEverySatelliteItsNumber) {
    // SHIPPED_DATA has to be a string literal, since it is joined to the file name at compile
    // time.
    TXMLFile catalogue(QStringLiteral(SHIPPED_DATA "/Satellite.xml"));
    const std::vector<CatalogueSatellite> satellites = CatalogueSatellites(catalogue);
    // Has to be changed when a satellite is added to the catalogue or removed from it. It also
    // keeps the loop below from passing on an empty list.
    ASSERT_EQ(satellites.size(), 16u);
    QList<int> numbers;
    for (const CatalogueSatellite& satellite : satellites) {
        EXPECT_GT(satellite.NoradNumber, 0) << satellite.Name.toStdString();
        EXPECT_TRUE(satellite.Problem.isEmpty()) << satellite.Name.toStdString();
        // Looks for the number before adding it to the list, otherwise every satellite would find
        // its own.
        EXPECT_FALSE(numbers.contains(satellite.NoradNumber)) << satellite.Name.toStdString();
        numbers << satellite.NoradNumber;
    }
    // The loop only proves that the numbers are positive and distinct, so two known satellites are
    // pinned to theirs to notice numbers that changed places.
    EXPECT_EQ(FindCatalogueSatellite(catalogue, QStringLiteral("RS-44")).NoradNumber, 44909);
    EXPECT_EQ(FindCatalogueSatellite(catalogue, QStringLiteral("ISS")).NoradNumber, 25544);
}

} // namespace
