#include "TrackerArguments.h"

#include "ValueSyntax.h"

#include <QMap>
#include <cmath>

namespace {

struct KnownOption {
    const char* Name;
    bool ForSet;
    bool ForPass;
};

const KnownOption Options[] = {
    {"--key", true, true},          {"--satellite", true, true},  {"--range-rate", true, false},
    {"--closest-km", false, true},  {"--speed-kms", false, true}, {"--duration", false, true},
    {"--interval-ms", false, true},
};

const KnownOption* FindOption(const QString& name) {
    for (const KnownOption& option : Options) {
        if (name == QLatin1String(option.Name))
            return &option;
    }
    return nullptr;
}

// Written with "." as anywhere on a command line, or in the user's own format.
double Number(const QMap<QString, QString>& given, const char* option) {
    const QString text = given.value(QLatin1String(option)).trimmed();
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok)
        ok = TryStrToFloat(text, value);
    if (!ok || !std::isfinite(value))
        throw UsageError(QStringLiteral("%1 needs a number, not \"%2\"")
                             .arg(QLatin1String(option), given.value(QLatin1String(option))));
    return value;
}

double PositiveNumber(const QMap<QString, QString>& given, const char* option) {
    const double value = Number(given, option);
    if (value <= 0)
        throw UsageError(QStringLiteral("%1 must be greater than 0").arg(QLatin1String(option)));
    return value;
}

int WholeNumber(const QMap<QString, QString>& given, const char* option, int low, int high) {
    const QString text = given.value(QLatin1String(option)).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError(QStringLiteral("%1 needs a whole number from %2 to %3, not \"%4\"")
                             .arg(QLatin1String(option))
                             .arg(low)
                             .arg(high)
                             .arg(given.value(QLatin1String(option))));
    return value;
}

void Require(const QMap<QString, QString>& given, const char* option, const QString& command) {
    if (!given.contains(QLatin1String(option)))
        throw UsageError(QStringLiteral("\"%1\" needs %2").arg(command, QLatin1String(option)));
}

} // namespace

// The key becomes a [HKEY_CURRENT_USER\...] line: it must be one that the file can hold.
QString CheckedKey(QString key) {
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    if (!key.isEmpty() && key.split(QLatin1Char('\\')).contains(QString()))
        throw UsageError(
            QStringLiteral("--key \"%1\" has an empty part between two \"\\\"").arg(key));
    for (const QChar c : key) {
        if (c.unicode() < 32)
            throw UsageError(QStringLiteral("--key must not hold control characters"));
    }
    return key;
}

TrackerArguments ParseTrackerArguments(const QStringList& arguments) {
    TrackerArguments result;
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return result;
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("no command given: use \"set\" or \"pass\""));

    const QString command = arguments.first();
    if (command == QLatin1String("set"))
        result.Command = TrackerCommand::Set;
    else if (command == QLatin1String("pass"))
        result.Command = TrackerCommand::Pass;
    else
        throw UsageError(
            QStringLiteral("unknown command \"%1\": use \"set\" or \"pass\"").arg(command));
    const bool isSet = result.Command == TrackerCommand::Set;

    QMap<QString, QString> given;
    for (int i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        QString value;
        const int equals = name.indexOf(QLatin1Char('='));
        const bool valueInline = name.startsWith(QLatin1String("--")) && equals > 0;
        if (valueInline) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        }
        const KnownOption* option = FindOption(name);
        if (!option)
            throw UsageError(QStringLiteral("unknown argument \"%1\"").arg(arguments.at(i)));
        if (!(isSet ? option->ForSet : option->ForPass))
            throw UsageError(
                QStringLiteral("%1 does not belong to the \"%2\" command").arg(name, command));
        if (given.contains(name))
            throw UsageError(QStringLiteral("%1 is given twice").arg(name));
        if (!valueInline) {
            // The value is the next argument, even one that starts with "-" (a negative rate).
            if (++i >= arguments.size())
                throw UsageError(QStringLiteral("%1 needs a value").arg(name));
            value = arguments.at(i);
        }
        given.insert(name, value);
    }

    Require(given, "--satellite", command);
    result.Satellite = given.value(QStringLiteral("--satellite"));
    if (given.contains(QStringLiteral("--key")))
        result.Key = CheckedKey(given.value(QStringLiteral("--key")));
    if (isSet) {
        Require(given, "--range-rate", command);
        result.RangeRate = Number(given, "--range-rate");
        return result;
    }
    Require(given, "--closest-km", command);
    Require(given, "--speed-kms", command);
    Require(given, "--duration", command);
    result.ClosestKm = PositiveNumber(given, "--closest-km");
    result.SpeedKms = PositiveNumber(given, "--speed-kms");
    result.DurationSeconds = WholeNumber(given, "--duration", 1, 86400);
    if (given.contains(QStringLiteral("--interval-ms")))
        result.IntervalMs = WholeNumber(given, "--interval-ms", 1, 3600000);
    return result;
}

QString TrackerUsage() {
    return QStringLiteral(
        "Usage:\n"
        "  velmora-tracker set  --satellite NAME --range-rate M_PER_S [--key KEY]\n"
        "  velmora-tracker pass --satellite NAME --closest-km KM --speed-kms KM_PER_S\n"
        "                       --duration SECONDS [--interval-ms MS] [--key KEY]\n"
        "  velmora-tracker wine [--prefix DIR] [--key KEY] [--interval SECONDS]\n"
        "  velmora-tracker --help\n"
        "\n"
        "Publishes the values a satellite-tracking program such as CALSAT32 publishes for\n"
        "Velmora: \"Satellite\" (the satellite's name) and \"RangeRate\" (metres per second,\n"
        "positive while the distance grows), as string values in the registry key KEY below\n"
        "HKEY_CURRENT_USER (default Software\\CALSAT32). Velmora reads that key once a second.\n"
        "\n"
        "On systems without a registry the key lives in the file\n"
        "  $XDG_CONFIG_HOME/velmora/HKEY_CURRENT_USER.reg (~/.config/... when unset),\n"
        "a Windows registry export (.reg, version 5). Each write replaces the file atomically and\n"
        "keeps every other key and value in it. The range rate is written in your regional\n"
        "number format (the decimal separator of your locale), as Velmora expects it.\n"
        "\n"
        "Commands:\n"
        "  set   writes the two values once.\n"
        "        velmora-tracker set --satellite FO-29 --range-rate -4500.5\n"
        "  pass  plays a straight-line fly-by: the satellite passes at --closest-km from the\n"
        "        station at --speed-kms, the closest point in the middle of --duration seconds.\n"
        "        It writes the range rate once a second (every --interval-ms milliseconds, to\n"
        "        run a pass faster) and prints each write: negative while the satellite\n"
        "        approaches, zero at the closest point, positive after it, never more than the\n"
        "        speed.\n"
        "        velmora-tracker pass --satellite FO-29 --closest-km 800 --speed-kms 7.4 "
        "--duration 600\n"
        "\n"
        "  wine  mirrors the values a tracking program running under Wine writes into Wine's\n"
        "        registry, live; \"velmora-tracker wine --help\" tells more.\n"
        "\n"
        "Numbers may be written with \".\" or with your own decimal separator.\n"
        "Exit codes: 0 done, 1 the registry file could not be read or written, 2 bad "
        "arguments.\n");
}
