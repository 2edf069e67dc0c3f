// Mode lists, the two radios' modes from one mode text, and the settings names derived from
// modes and satellite names.
#include "ModeText.h"

#include <gtest/gtest.h>

namespace {

// Builds the expected lists from UTF-8 literals. List({}) is a list without items, which differs
// from List({""}) with one empty item.
QStringList List(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Commas and spaces both separate items unless they stand in quotes, and a doubled quote inside
// quotes is one quote character. Two commas in a row or a comma at the end give an empty item, but
// blank text gives no items at all.
TEST(SplitModeList, FollowsTheCommaTextRules) {
    const struct {
        const char* text;
        QStringList items;
    } cases[] = {
        {"LSB/USB", List({"LSB/USB"})},
        {"FM", List({"FM"})},
        {"LSB/USB,CW/CW,FM", List({"LSB/USB", "CW/CW", "FM"})},
        {"  LSB/USB , FM  ", List({"LSB/USB", "FM"})},
        {"CW USB/LSB", List({"CW", "USB/LSB"})},
        {"\"CW USB\",FM", List({"CW USB", "FM"})},
        {"\"say \"\"hi\"\"\"", List({"say \"hi\""})},
        {"LSB,,USB", List({"LSB", "", "USB"})},
        {"LSB,", List({"LSB", ""})},
        {"", List({})},
        {"   ", List({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitModeList(QString::fromUtf8(c.text)), c.items) << c.text;
}

// The first "/" counts as one more separator. Exactly two items are uplink and downlink; with any
// other number both radios get the first. "LSB/USB/CW" splits into LSB and USB/CW, so two items
// remain, while "FM" is one item and serves both sides.
TEST(ModesOfText, FirstSlashSeparatesUplinkFromDownlink) {
    const struct {
        const char* mode;
        const char* uplink;
        const char* downlink;
    } cases[] = {
        {"LSB/USB", "LSB", "USB"},       {"FM", "FM", "FM"},      {"CW/CW", "CW", "CW"},
        {"CW USB/LSB", "CW", "CW"},      // three items: both radios get the first
        {"LSB/USB/CW", "LSB", "USB/CW"}, // only the first "/" separates
        {"\"A B\"/USB", "A B", "USB"},   {" USB ", "USB", "USB"},
    };
    for (const auto& c : cases) {
        const LinkModes m = ModesOfText(QString::fromUtf8(c.mode));
        EXPECT_TRUE(m.Valid) << c.mode;
        EXPECT_EQ(m.Uplink, QString::fromUtf8(c.uplink)) << c.mode;
        EXPECT_EQ(m.Downlink, QString::fromUtf8(c.downlink)) << c.mode;
    }
}

// Callers must look at Valid before using the modes, as blank text holds none to set.
TEST(ModesOfText, TextWithoutItemsChangesNothing) {
    EXPECT_FALSE(ModesOfText(QString()).Valid);
    EXPECT_FALSE(ModesOfText(QStringLiteral("   ")).Valid);
}

// Replaces all slashes, where ModesOfText() splits at the first only: "A/B/C" becomes "A_B_C".
TEST(ModeKey, ReplacesEverySlash) {
    EXPECT_EQ(ModeKey(QStringLiteral("LSB/USB")), QStringLiteral("LSB_USB"));
    EXPECT_EQ(ModeKey(QStringLiteral("FM")), QStringLiteral("FM"));
    EXPECT_EQ(ModeKey(QStringLiteral("A/B/C")), QStringLiteral("A_B_C"));
}

// Each "[", "]" and "/" of the name becomes one underscore, with no merging: "[[a]]" gives
// "__a__". Spaces and round brackets stay. A slash left in the name would add a level to the path.
TEST(SatelliteSection, ReplacesBracketsAndSlashes) {
    struct Case {
        const char* satellite;
        const char* section;
    } const cases[] = {
        {"X[1]", "/Satellite/X_1_"},
        {"AO-7", "/Satellite/AO-7"},
        {"[[a]]", "/Satellite/__a__"},
        {"RS-44 (x)", "/Satellite/RS-44 (x)"},
        {"CAS-5A/FO-118", "/Satellite/CAS-5A_FO-118"},
        {"/", "/Satellite/_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SatelliteSectionPath(QString::fromUtf8(c.satellite)),
                  QString::fromUtf8(c.section));
}

} // namespace
