/*
 * Turns a QLocale into a RegionalSettings value and keeps one shared copy of it for the program.
 * Current fills that copy from the system locale on first use, SetCurrent replaces it, and
 * ResetToSystem empties it so that the next Current reads the system again.
 */
#include "RegionalSettings.h"

#include <memory>

namespace {

// Skips letters, quotes and spaces: "d. M. yyyy" gives '.', and a format with nothing else gives
// the fallback.
QChar FirstSeparatorIn(const QString& format, QChar fallback) {
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return fallback;
}

QChar FirstChar(const QString& s, QChar fallback) { return s.isEmpty() ? fallback : s.at(0); }

std::unique_ptr<RegionalSettings>& CurrentSettings() {
    static std::unique_ptr<RegionalSettings> current;
    return current;
}

} // namespace

RegionalSettings RegionalSettings::FromLocale(const QLocale& locale) {
    RegionalSettings s;
    s.Locale = locale;
    s.DecimalSeparator = FirstChar(locale.decimalPoint(), QLatin1Char('.'));
    s.ThousandSeparator = FirstChar(locale.groupSeparator(), QLatin1Char(','));
    s.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    s.LongTimeFormat = locale.timeFormat(QLocale::LongFormat);
    s.DateSeparator = FirstSeparatorIn(s.ShortDateFormat, QLatin1Char('/'));
    s.TimeSeparator = FirstSeparatorIn(s.LongTimeFormat, QLatin1Char(':'));
    return s;
}

// The reference dies with the next SetCurrent or ResetToSystem.
const RegionalSettings& RegionalSettings::Current() {
    auto& current = CurrentSettings();
    if (!current)
        current = std::make_unique<RegionalSettings>(FromLocale(QLocale::system()));
    return *current;
}

void RegionalSettings::SetCurrent(const RegionalSettings& settings) {
    CurrentSettings() = std::make_unique<RegionalSettings>(settings);
}

void RegionalSettings::ResetToSystem() { CurrentSettings().reset(); }
