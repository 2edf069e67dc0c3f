// Horizon limits as an operator writes them, and the limit they give around the compass.

#include "HorizonLimits.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(HorizonLimits, LimitAroundTheCompass) {
    const HorizonLimits limits(
        3, HorizonLimits::ParseSectors(QStringLiteral(" 0-90:10, 90-180:5,350-20:15,200-210:1")));
    const struct {
        double Azimuth, Limit;
    } cases[] = {
        {45, 10},  {90, 10},           // a shared edge takes the higher sector
        {90.5, 5}, {180, 5}, {190, 3}, // outside every sector: the minimum
        {205, 3},                      // a sector below the minimum does not lower it
        {355, 15}, {10, 15}, {20, 15}, {-5, 15}, {370, 15}, // wrapping through north
        {21, 10},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(limits.LimitAt(c.Azimuth), c.Limit) << c.Azimuth;
    EXPECT_EQ(limits.SectorsText(), QStringLiteral("0-90:10,90-180:5,350-20:15,200-210:1"));
    EXPECT_TRUE(HorizonLimits::ParseSectors(QString()).empty());
}

TEST(HorizonLimits, MalformedSectorsAreRefusedByName) {
    for (const char* text : {"0-90", "0:10", "a-90:10", "0-90:x", "0-400:10", "-10-20:5",
                             "0-90:10,90-180", "0-90:95"}) {
        try {
            HorizonLimits::ParseSectors(QString::fromLatin1(text));
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("is not FROM-TO:ELEVATION"), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
