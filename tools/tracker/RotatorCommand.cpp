/*
 * Edits the saved rotator settings from option and value pairs, or prints them when there are no
 * arguments. RunRotatorCommand loads the saved settings, has Apply change a copy pair by pair,
 * lets Hamlib check the model, and only then saves, so a refused option leaves the file as it was.
 * The helpers report bad input by throwing through Bad, and the catches at the end turn each
 * exception into a message and an exit status.
 */
#include "RotatorCommand.h"

#include "Errors.h"
#include "RotatorSettings.h"
#include "TerminalPrint.h"

#include <QDir>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

[[noreturn]] void Bad(const QString& message) {
    throw std::invalid_argument(message.toStdString());
}

double NumberOption(const QString& option, const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        Bad(QStringLiteral("%1 \"%2\" is not a number").arg(option, text));
    return value;
}

// "MIN-MAX", either of them negative: "-180-450", "0-450".
std::pair<double, double> RangeOption(const QString& option, const QString& text) {
    // The search starts at the second character, so a leading minus is read as a sign. "-180-450"
    // splits at index 4 into -180 and 450; "-90--10" splits at index 3 into -90 and -10.
    const int dash = text.indexOf(QLatin1Char('-'), 1);
    if (dash < 0)
        Bad(QStringLiteral("%1 \"%2\" is not MIN-MAX in degrees").arg(option, text));
    const double low = NumberOption(option, text.left(dash));
    const double high = NumberOption(option, text.mid(dash + 1));
    // Equal ends are refused too: "90-90" is no range.
    if (low >= high)
        Bad(QStringLiteral("%1 \"%2\": the minimum must be below the maximum").arg(option, text));
    return {low, high};
}

// Each call changes the setting of one option and leaves the rest. When an option is repeated, the
// later value wins.
void Apply(RotatorSettings& s, const QString& option, const QString& value) {
    if (option == QLatin1String("--model"))
        s.Model = int(NumberOption(option, value));
    else if (option == QLatin1String("--port"))
        s.Port = value;
    else if (option == QLatin1String("--baud"))
        s.Line.BaudRate = int(NumberOption(option, value));
    else if (option == QLatin1String("--data-bits"))
        s.Line.DataBits = int(NumberOption(option, value));
    else if (option == QLatin1String("--stop-bits"))
        s.Line.StopBits = int(NumberOption(option, value));
    else if (option == QLatin1String("--parity"))
        s.Line.Parity = value;
    else if (option == QLatin1String("--handshake"))
        s.Line.Handshake = value;
    else if (option == QLatin1String("--azimuth")) {
        // "model" clears both limits, so that no range of the operator's own is stored. Minimum
        // and maximum are always set or cleared together; elevation below works the same way.
        if (value == QLatin1String("model")) {
            s.MinAzimuthDeg.reset();
            s.MaxAzimuthDeg.reset();
        } else {
            const auto [low, high] = RangeOption(option, value);
            s.MinAzimuthDeg = low;
            s.MaxAzimuthDeg = high;
        }
    } else if (option == QLatin1String("--elevation")) {
        if (value == QLatin1String("model")) {
            s.MinElevationDeg.reset();
            s.MaxElevationDeg.reset();
        } else {
            const auto [low, high] = RangeOption(option, value);
            s.MinElevationDeg = low;
            s.MaxElevationDeg = high;
        }
    } else if (option == QLatin1String("--slew")) {
        s.SlewDegPerSecond = NumberOption(option, value);
        // Zero is refused for the slew rate but allowed for the tolerance below.
        if (s.SlewDegPerSecond <= 0)
            Bad(QStringLiteral("--slew must be above 0 degrees a second"));
    } else if (option == QLatin1String("--tolerance")) {
        s.ToleranceDeg = NumberOption(option, value);
        if (s.ToleranceDeg < 0)
            Bad(QStringLiteral("--tolerance must not be negative"));
    } else if (option == QLatin1String("--preposition"))
        s.PrepositionSeconds = NumberOption(option, value);
    else if (option == QLatin1String("--min-elevation"))
        s.MinimumElevationDeg = NumberOption(option, value);
    else if (option == QLatin1String("--horizon")) {
        // Parsed before the assignment, with the result dropped: the settings keep the text, not
        // the sectors.
        HorizonLimits::ParseSectors(value);
        s.HorizonSectors = value;
    } else if (option == QLatin1String("--park"))
        s.Park = ParsePark(value);
    else
        Bad(QStringLiteral("rotator: unknown option \"%1\"").arg(option));
}

// A RotatorError becomes the line itself instead of leaving the function, so the settings can
// still be printed for a model that Hamlib refuses.
QString ModelLine(const RotatorSettings& s) {
    try {
        const HamlibRotator model(s.Model, s.Port, s.Line);
        // The ranges shown are those of the model with the limits of the settings laid over them.
        const RotatorRanges r = s.RangesOver(model.Ranges());
        return QStringLiteral("Rotator: %1; azimuth %2 to %3, elevation %4 to %5\n")
            .arg(model.Name())
            .arg(r.MinAzimuthDeg)
            .arg(r.MaxAzimuthDeg)
            .arg(r.MinElevationDeg)
            .arg(r.MaxElevationDeg);
    } catch (const RotatorError& e) {
        return QStringLiteral("Rotator: %1\n").arg(QString::fromUtf8(e.what()));
    }
}

} // namespace

int RunRotatorCommand(const QStringList& arguments, TrackerSettings& settings) {
    try {
        std::optional<RotatorSettings> saved = RotatorSettingsFile::Load(settings);
        if (arguments.isEmpty()) {
            if (!saved) {
                Print(stdout, QStringLiteral("No rotator saved: save one with \"velmora-tracker "
                                             "rotator --model MODEL --port PORT\" (rotctl -l "
                                             "lists the models; 1 is Hamlib's dummy)\n"));
                return 0;
            }
            Print(stdout,
                  ModelLine(*saved) + saved->Text() +
                      QStringLiteral("(%1)\n").arg(QDir::toNativeSeparators(settings.FileName())));
            return 0;
        }
        // Starting from the saved settings means that only the options given change: "--port"
        // alone keeps the saved model and line settings.
        RotatorSettings s = saved.value_or(RotatorSettings{});
        // An odd count means that the last option has no value. This must come before the loop,
        // which reads arguments[i + 1] without a check of its own.
        if (arguments.size() % 2 != 0)
            Bad(QStringLiteral("rotator: %1 needs a value").arg(arguments.last()));
        for (int i = 0; i < arguments.size(); i += 2)
            Apply(s, arguments[i], arguments[i + 1]);
        // Checked after all the options, since the model may come from the saved settings or from
        // any pair.
        if (s.Model <= 0)
            Bad(QStringLiteral("rotator: --model MODEL is needed (rotctl -l lists the models)"));
        HamlibRotator(s.Model, s.Port, s.Line); // a model Hamlib does not know is refused now
        RotatorSettingsFile::Save(settings, s);
        Print(
            stdout,
            ModelLine(s) + s.Text() +
                QStringLiteral("saved (%1)\n").arg(QDir::toNativeSeparators(settings.FileName())));
        return 0;
    } catch (const std::invalid_argument& e) {
        Print(stderr, QStringLiteral("velmora-tracker: %1\n").arg(QString::fromUtf8(e.what())));
        return 2;
    } catch (const RotatorError& e) {
        Print(stderr, QStringLiteral("velmora-tracker: %1\n").arg(QString::fromUtf8(e.what())));
        return 2;
    } catch (const Error& e) {
        // Status 1 is for the program's other errors; refused arguments and rotator errors give 2.
        Print(stderr, QStringLiteral("velmora-tracker: %1\n").arg(e.Message()));
        return 1;
    }
}
