/*
 * Turns the words after "wine" into a WineArguments, starting from that struct's defaults and
 * overwriting what the user names. One loop takes both "--name value" and "--name=value", brings
 * them to the same name and value, and then checks the value for its option. Errors leave as
 * UsageError, so a returned result has passed the checks, unless Help is set, which ends parsing
 * at once.
 */
#include "WineArguments.h"

#include "TrackerArguments.h"
#include "ValueSyntax.h"

#include <cmath>

namespace {

// Seconds written with "." or the user's own decimal separator, as milliseconds.
int Milliseconds(const QString& option, const QString& text, double lowSeconds,
                 double highSeconds) {
    // The plain "." form is tried first, whatever the user's locale; text it rejects, such as
    // "0,5", gets a second chance with the user's separator.
    const QString trimmed = text.trimmed();
    bool ok = false;
    double seconds = trimmed.toDouble(&ok);
    if (!ok)
        ok = TryStrToFloat(trimmed, seconds);
    if (!ok || !std::isfinite(seconds) || seconds < lowSeconds || seconds > highSeconds)
        throw UsageError(QStringLiteral("%1 needs a number of seconds from %2 to %3, not \"%4\"")
                             .arg(option)
                             .arg(lowSeconds)
                             .arg(highSeconds)
                             .arg(text));
    // Rounds to the nearest millisecond: 0.2504 s becomes 250. The limits the callers pass, at
    // most 3600 s, keep the product at 3600000 or less, well within an int.
    return int(std::lround(seconds * 1000));
}

} // namespace

WineArguments ParseWineArguments(const QStringList& arguments) {
    WineArguments result;
    QStringList given;
    for (int i = 0; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        // Looked at where an option name is expected, so in "--prefix --help" the second word is
        // the prefix's value. A bad argument before --help still throws.
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            result.Help = true;
            return result;
        }
        QString value;
        const int equals = name.indexOf(QLatin1Char('='));
        // Splits at the first "=", so "--key=a=b" gives the name "--key" and the value "a=b".
        const bool valueInline = name.startsWith(QLatin1String("--")) && equals > 0;
        if (valueInline) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        }
        // A new option must be added here as well as to the chain below, whose last branch takes
        // any name left over as --timeout.
        if (name != QLatin1String("--prefix") && name != QLatin1String("--key") &&
            name != QLatin1String("--interval") && name != QLatin1String("--timeout"))
            throw UsageError(QStringLiteral("unknown argument \"%1\" for \"wine\"").arg(name));
        // Compared after the split, so "--key=A --key B" counts as a repeat too.
        if (given.contains(name))
            throw UsageError(QStringLiteral("%1 is given twice").arg(name));
        given << name;
        if (!valueInline) {
            // Steps over the value, so that the loop does not read it as the next option.
            if (++i >= arguments.size())
                throw UsageError(QStringLiteral("%1 needs a value").arg(name));
            value = arguments.at(i);
        }

        if (name == QLatin1String("--prefix")) {
            if (value.isEmpty())
                throw UsageError(QStringLiteral("--prefix needs a folder"));
            result.Prefix = value;
        } else if (name == QLatin1String("--key")) {
            result.Key = CheckedKey(value);
            // The whole of HKEY_CURRENT_USER would be exported at every round.
            if (result.Key.isEmpty())
                throw UsageError(QStringLiteral("--key must name a key below HKEY_CURRENT_USER"));
        } else if (name == QLatin1String("--interval")) {
            result.IntervalMs = Milliseconds(name, value, 0.1, 3600);
        } else {
            result.TimeoutMs = Milliseconds(name, value, 1, 600);
        }
    }
    return result;
}

QString WineUsage() {
    return QStringLiteral(
        "Usage:\n"
        "  velmora-tracker wine [--prefix DIR] [--key KEY] [--interval SECONDS]\n"
        "                       [--timeout SECONDS]\n"
        "\n"
        "Mirrors a tracking program that runs under Wine, such as CALSAT32: every --interval\n"
        "seconds (default 1, Velmora's own poll) it asks the Wine server of the prefix DIR\n"
        "(default $WINEPREFIX, else ~/.wine) for the string values of the key KEY below\n"
        "HKEY_CURRENT_USER (default Software\\CALSAT32), and writes them under the same key into\n"
        "Velmora's registry file, $XDG_CONFIG_HOME/velmora/HKEY_CURRENT_USER.reg\n"
        "(~/.config/... when unset), whenever they changed. Every other key and value in that\n"
        "file is kept. The values are copied as the tracking program wrote them: its range rate\n"
        "keeps the decimal separator of the prefix's regional settings.\n"
        "\n"
        "Wine's own user.reg is no substitute: the Wine server writes it only every so often.\n"
        "\n"
        "A status line shows the satellite and range rate last mirrored and how long ago. While\n"
        "the key does not exist (the tracking program not started) it waits. A call of Wine\n"
        "that takes longer than --timeout seconds (default 15) is abandoned and tried again at\n"
        "the next interval. Ctrl+C ends it.\n"
        "\n"
        "Exit codes: 0 ended by Ctrl+C or a termination signal, 2 bad arguments, Wine not\n"
        "installed or no such prefix.\n");
}
