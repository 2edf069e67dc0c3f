/*
 * Turns the rotator's settings between three forms: the struct, the text keys of the settings file
 * and the lines shown to the user. Load() reads the keys through Number() and ParsePark(), which
 * throw on text they cannot read, and gives a result only when the whole section has been read.
 * Save() writes the same keys back, so a key added to one must be added to the other.
 * RangesOver(), Mover() and Limits() then hand the settings on in the types the rotator session
 * works with.
 */
#include "RotatorSettings.h"

#include "XMLInifile.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace {

const QString Section = QStringLiteral("/Rotator");

double Number(const QString& key, const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw std::invalid_argument(QStringLiteral("rotator setting %1 \"%2\" is not a number")
                                        .arg(key, text)
                                        .toStdString());
    return value;
}

} // namespace

std::optional<RotatorPosition> ParsePark(const QString& text) {
    const QString t = text.trimmed();
    // An empty text means "stay" too, so a blank Park key is not an error.
    if (t.compare(QLatin1String("stay"), Qt::CaseInsensitive) == 0 || t.isEmpty())
        return std::nullopt;
    const QStringList parts = t.split(QLatin1Char(','));
    bool okAz = false, okEl = false;
    // value() gives an empty string for a part that is not there, so "180" fails on okEl without
    // reading past the list. The size test is for the opposite case: "180,45,0" has two good
    // numbers and one part too many.
    const double az = parts.value(0).trimmed().toDouble(&okAz);
    const double el = parts.value(1).trimmed().toDouble(&okEl);
    if (parts.size() != 2 || !okAz || !okEl || !std::isfinite(az) || !std::isfinite(el))
        throw std::invalid_argument(
            QStringLiteral("park \"%1\" is neither \"stay\" nor AZIMUTH,ELEVATION in degrees")
                .arg(text)
                .toStdString());
    return RotatorPosition{az, el};
}

// The reverse of ParsePark(): what it returns is saved under Park and must read back there.
QString ParkText(const std::optional<RotatorPosition>& park) {
    if (!park)
        return QStringLiteral("stay");
    return SettingNumberText(park->AzimuthDeg) + QLatin1Char(',') +
           SettingNumberText(park->ElevationDeg);
}

RotatorRanges RotatorSettings::RangesOver(const RotatorRanges& model) const {
    // Each end is overridden by itself: a model of 0 to 360 with only MaxAzimuthDeg set to 450
    // gives 0 to 450. The values go in by position, so their order must stay that of the struct's
    // fields.
    return {MinAzimuthDeg.value_or(model.MinAzimuthDeg),
            MaxAzimuthDeg.value_or(model.MaxAzimuthDeg),
            MinElevationDeg.value_or(model.MinElevationDeg),
            MaxElevationDeg.value_or(model.MaxElevationDeg)};
}

MoverSettings RotatorSettings::Mover() const {
    MoverSettings mover;
    mover.ToleranceDeg = ToleranceDeg;
    mover.SlewDegPerSecond = SlewDegPerSecond;
    mover.PrepositionSeconds = PrepositionSeconds;
    mover.Park = Park;
    return mover;
}

HorizonLimits RotatorSettings::Limits() const {
    // The sectors are parsed afresh at each call; the settings keep only their text.
    return HorizonLimits(MinimumElevationDeg, HorizonLimits::ParseSectors(HorizonSectors));
}

QString RotatorSettings::Text() const {
    const auto range = [](const std::optional<double>& low, const std::optional<double>& high) {
        if (!low && !high)
            return QStringLiteral("the model's own range");
        return QStringLiteral("%1 to %2")
            .arg(low ? SettingNumberText(*low) : QStringLiteral("the model's minimum"),
                 high ? SettingNumberText(*high) : QStringLiteral("the model's maximum"));
    };
    const auto count = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    QStringList lines;
    // In the Line entry the first arg() fills %1, and the call with four texts then fills the
    // lowest places left, %2 to %5, in order.
    lines << QStringLiteral("Model: %1").arg(Model)
          << QStringLiteral("Port: %1").arg(Port.isEmpty() ? QStringLiteral("(none)") : Port)
          << QStringLiteral("Line: %1 baud, %2, %3, parity %4, handshake %5")
                 .arg(Line.BaudRate)
                 .arg(count(Line.DataBits, "data bit", "data bits"),
                      count(Line.StopBits, "stop bit", "stop bits"), Line.Parity, Line.Handshake)
          << QStringLiteral("Azimuth: %1").arg(range(MinAzimuthDeg, MaxAzimuthDeg))
          << QStringLiteral("Elevation: %1").arg(range(MinElevationDeg, MaxElevationDeg))
          << QStringLiteral("Tolerance: %1°").arg(SettingNumberText(ToleranceDeg))
          << QStringLiteral("Slew: %1°/s").arg(SettingNumberText(SlewDegPerSecond))
          << QStringLiteral("Pre-position: %1 s before AOS")
                 .arg(SettingNumberText(PrepositionSeconds))
          << QStringLiteral("Minimum elevation: %1°").arg(SettingNumberText(MinimumElevationDeg))
          << QStringLiteral("Horizon limits: %1")
                 .arg(HorizonSectors.isEmpty() ? QStringLiteral("(none)") : HorizonSectors)
          << QStringLiteral("Park: %1").arg(ParkText(Park));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::optional<RotatorSettings> RotatorSettingsFile::Load(const TrackerSettings& file) {
    // Filled by the last statement of the lambda, so it stays empty on either early return and
    // never holds half-read settings.
    std::optional<RotatorSettings> result;
    file.Read([&](TXMLIniFile& store) {
        if (!store.OpenNode(Section, false))
            return;
        const auto text = [&](const char* key, const QString& fallback = QString()) {
            return store.ReadString(QLatin1String(key), fallback);
        };
        // A missing or empty value gives the fallback, while text that is no number throws: an
        // empty Slew means 3 degrees a second, "fast" is an error naming Slew.
        const auto number = [&](const char* key, double fallback) {
            const QString t = text(key);
            return t.isEmpty() ? fallback : Number(QLatin1String(key), t);
        };
        // Empty must stay apart from 0 here: 0 is an override like any other, and nothing leaves
        // the model's own limit in force.
        const auto optionalNumber = [&](const char* key) -> std::optional<double> {
            const QString t = text(key);
            if (t.isEmpty())
                return std::nullopt;
            return Number(QLatin1String(key), t);
        };
        // The fresh struct supplies the fallbacks below, so the defaults are written down only in
        // its declaration.
        RotatorSettings s;
        s.Model = int(number("Model", 0));
        // Model decides whether a rotator is saved at all: without it the other keys are not even
        // read, and their faults go unnoticed.
        if (s.Model == 0)
            return;
        s.Port = text("Port");
        s.Line.BaudRate = int(number("BaudRate", s.Line.BaudRate));
        s.Line.DataBits = int(number("DataBits", s.Line.DataBits));
        s.Line.StopBits = int(number("StopBits", s.Line.StopBits));
        s.Line.Parity = text("Parity", s.Line.Parity);
        s.Line.Handshake = text("Handshake", s.Line.Handshake);
        s.MinAzimuthDeg = optionalNumber("MinAzimuth");
        s.MaxAzimuthDeg = optionalNumber("MaxAzimuth");
        s.MinElevationDeg = optionalNumber("MinElevation");
        s.MaxElevationDeg = optionalNumber("MaxElevation");
        s.ToleranceDeg = number("Tolerance", s.ToleranceDeg);
        s.SlewDegPerSecond = number("Slew", s.SlewDegPerSecond);
        s.PrepositionSeconds = number("Preposition", s.PrepositionSeconds);
        s.MinimumElevationDeg = number("MinimumElevation", s.MinimumElevationDeg);
        // Kept as text and parsed again by Limits(); the call below is made only for the exception
        // it may throw.
        s.HorizonSectors = text("HorizonLimits");
        HorizonLimits::ParseSectors(s.HorizonSectors); // a hand-edited file is checked here
        s.Park = ParsePark(text("Park", QStringLiteral("stay")));
        result = s;
    });
    return result;
}

void RotatorSettingsFile::Save(TrackerSettings& file, const RotatorSettings& s) {
    file.Change([&](TXMLIniFile& store) {
        store.OpenNode(Section, true);
        const auto write = [&](const char* key, const QString& value) {
            store.WriteString(QLatin1String(key), value);
        };
        // Skipping an unset value would leave an earlier override in the file, and the next Load()
        // would bring it back.
        const auto writeOptional = [&](const char* key, const std::optional<double>& value) {
            if (value)
                write(key, SettingNumberText(*value));
            else
                store.DeleteNode(QLatin1String(key)); // the model's own range again
        };
        // Settings saved with Model 0 come back from Load() as no rotator, though the other keys
        // are written.
        write("Model", QString::number(s.Model));
        write("Port", s.Port);
        write("BaudRate", QString::number(s.Line.BaudRate));
        write("DataBits", QString::number(s.Line.DataBits));
        write("StopBits", QString::number(s.Line.StopBits));
        write("Parity", s.Line.Parity);
        write("Handshake", s.Line.Handshake);
        writeOptional("MinAzimuth", s.MinAzimuthDeg);
        writeOptional("MaxAzimuth", s.MaxAzimuthDeg);
        writeOptional("MinElevation", s.MinElevationDeg);
        writeOptional("MaxElevation", s.MaxElevationDeg);
        // The number texts must stay in a form Number() reads, or the next Load() throws.
        write("Tolerance", SettingNumberText(s.ToleranceDeg));
        write("Slew", SettingNumberText(s.SlewDegPerSecond));
        write("Preposition", SettingNumberText(s.PrepositionSeconds));
        write("MinimumElevation", SettingNumberText(s.MinimumElevationDeg));
        write("HorizonLimits", s.HorizonSectors);
        write("Park", ParkText(s.Park));
    });
}
