#pragma once
// Files the tracking tests put beside the pretended executable: the catalogue, the settings
// file with its "/App" section, and the registry stand-in; and printing of the plan records.

#include "Calsat32.h"
#include "RegionalSettings.h"
#include "RegistryKey.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <ostream>
#include <stdexcept>

// Runs the event loop until `condition` holds or `timeoutMs` has passed; returns the
// condition. (QTRY_* report through QTest's log, which gtest does not see.)
template <class Condition> bool WaitFor(Condition condition, int timeoutMs = 5000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(5);
    return condition();
}

inline QByteArray CatalogueXml(const QByteArray& satellites) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n" + satellites + "</root>\n";
}

// A settings file whose "/App" names the tracking program's key.
inline QByteArray SettingsWithRegKey(const QByteArray& regKey) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n\t<App>\n\t\t<RegKey Type=\"10\">" +
           regKey + "</RegKey>\n\t</App>\n</root>\n";
}

// Replaces the registry stand-in file, as a publisher does (rename over the old one).
inline void WriteRegistryFile(const QByteArray& content) {
    const QString file = RegistryFileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile temp(file + QStringLiteral(".tmp"));
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the registry file");
    temp.write(content);
    temp.close();
    QFile::remove(file);
    temp.rename(file);
}

// CALSAT32's key with the given values; a null value is left out.
inline void PublishCalsat(const QByteArray& satellite, const QByteArray& rangeRate = "0") {
    QByteArray content = "Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n";
    if (!satellite.isNull())
        content += "\"Satellite\"=\"" + satellite + "\"\r\n";
    if (!rangeRate.isNull())
        content += "\"RangeRate\"=\"" + rangeRate + "\"\r\n";
    WriteRegistryFile(content);
}

// Regional settings for the test's life: the decimal separator given, restored afterwards.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(QChar decimal) {
        RegionalSettings settings;
        settings.DecimalSeparator = decimal;
        settings.ThousandSeparator =
            decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        RegionalSettings::SetCurrent(settings);
    }
    ~DecimalSeparatorScope() { RegionalSettings::ResetToSystem(); }
};

inline bool operator==(const TBeacon& a, const TBeacon& b) {
    return a.Frequency == b.Frequency && a.Mode == b.Mode;
}

inline bool operator==(const TTransPonder& a, const TTransPonder& b) {
    return a.UplinkFreq1 == b.UplinkFreq1 && a.UplinkFreq2 == b.UplinkFreq2 &&
           a.DownlinkFreq1 == b.DownlinkFreq1 && a.DownlinkFreq2 == b.DownlinkFreq2 &&
           a.Mode == b.Mode && a.Heterodyne == b.Heterodyne && a.PlTone == b.PlTone &&
           a.ActivateTone == b.ActivateTone;
}

inline void PrintTo(const TBeacon& b, std::ostream* os) {
    *os << "{" << b.Frequency << " Hz, \"" << b.Mode.toStdString() << "\"}";
}

inline void PrintTo(const TTransPonder& t, std::ostream* os) {
    *os << "{up " << t.UplinkFreq1 << "-" << t.UplinkFreq2 << ", down " << t.DownlinkFreq1 << "-"
        << t.DownlinkFreq2 << ", \"" << t.Mode.toStdString() << "\", "
        << (t.Heterodyne == thInvert ? "invert" : "non-invert") << ", PL " << t.PlTone
        << ", activate " << t.ActivateTone << "}";
}
