#pragma once
// The user's regional settings: separators and date/time formats. Read once from the system
// locale at start; tests replace them. All number and date texts of the program go through
// this value; nothing else reads the locale.

#include <QLocale>
#include <QString>

struct RegionalSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(',');
    QChar DateSeparator = QLatin1Char('/');
    QChar TimeSeparator = QLatin1Char(':');
    // Qt date/time format strings ("yyyy/MM/dd", "HH:mm:ss").
    QString ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss");
    // Used by the locale-aware date and time parser.
    QLocale Locale = QLocale::c();

    static RegionalSettings FromLocale(const QLocale& locale);
    // The settings in force: the system's, unless a test has replaced them.
    static const RegionalSettings& Current();
    static void SetCurrent(const RegionalSettings& settings);
    // Back to the system's settings.
    static void ResetToSystem();
};
