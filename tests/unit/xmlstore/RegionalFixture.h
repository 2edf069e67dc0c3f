#pragma once
// Fixed regional settings for the duration of a test, so that number and date texts do not
// depend on the machine's locale.

#include "RegionalSettings.h"

#include <gtest/gtest.h>

inline RegionalSettings TestRegionalSettings(QChar decimalSeparator) {
    RegionalSettings settings;
    settings.DecimalSeparator = decimalSeparator;
    settings.ThousandSeparator =
        decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    settings.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    settings.LongTimeFormat = QStringLiteral("HH:mm:ss");
    settings.Locale = QLocale::c();
    return settings;
}

class RegionalFixture : public ::testing::Test {
protected:
    void SetUp() override { RegionalSettings::SetCurrent(TestRegionalSettings('.')); }
    void TearDown() override { RegionalSettings::ResetToSystem(); }
    static void UseDecimalSeparator(QChar separator) {
        RegionalSettings::SetCurrent(TestRegionalSettings(separator));
    }
};
