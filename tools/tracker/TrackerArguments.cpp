/*
 * Turns the words of a velmora-tracker command line into one TrackerArguments, or throws
 * UsageError with a message for the user. ParseTrackerArguments works in two stages. The loop
 * checks each argument's name against the tables of commands and options and collects the values
 * as plain text in a Given. The switch then converts what its command needs, through helpers that
 * check syntax and range. Converting after the loop makes the order of the options irrelevant, and
 * an option that is absent leaves the default that TrackerArguments starts with.
 */
#include "TrackerArguments.h"

#include "Locator.h"
#include "QuotedInput.h"
#include "Station.h"
#include "StationPosition.h"
#include "UtcInstant.h"
#include "ValueSyntax.h"

#include <QDateTime>
#include <QMultiMap>
#include <QTimeZone>
#include <cmath>

namespace {

// The commands, each a bit so that an option can belong to several.
struct KnownCommand {
    // Compared exactly, letter case included, with the first argument.
    const char* Name;
    TrackerCommand Command;
    // Tested against KnownOption::Commands, so it must be a single bit that no other command uses.
    unsigned Bit;
};

// Powers of two, so that a sum of them tells which commands an option belongs to: TrackBit |
// PassesBit is 4 + 8 = 12, and 12 & PassBit (2) is 0. A new command takes the next free power,
// 128.
constexpr unsigned SetBit = 1, PassBit = 2, TrackBit = 4, PassesBit = 8, UpdateBit = 16,
                   StationBit = 32, SatellitesBit = 64;

// CommandList names the commands in this order. Help has no row: it is what the parser returns for
// --help or -h, not a word to type.
const KnownCommand Commands[] = {
    {"set", TrackerCommand::Set, SetBit},
    {"pass", TrackerCommand::Pass, PassBit},
    {"track", TrackerCommand::Track, TrackBit},
    {"passes", TrackerCommand::Passes, PassesBit},
    {"update", TrackerCommand::Update, UpdateBit},
    {"station", TrackerCommand::Station, StationBit},
    {"satellites", TrackerCommand::Satellites, SatellitesBit},
};

// What the parser must know about an option before it looks at the value: who may use it, whether
// it may come twice and whether a value follows.
struct KnownOption {
    const char* Name;
    // The bits of the commands that accept the option, joined with "|".
    unsigned Commands;
    // True lets every command that has the option repeat it; an option that only one of its
    // commands may repeat is left false here and decided in RepeatableForPasses.
    bool Repeatable = false;
    bool Flag = false; // takes no value
};

// An option missing here is refused as unknown, and one without the command's bit is refused for
// that command. Adding an option therefore takes a row here as well as the code in
// ParseTrackerArguments that reads its value.
const KnownOption Options[] = {
    {"--key", SetBit | PassBit | TrackBit},
    {"--satellite", SetBit | PassBit | TrackBit | PassesBit},
    {"--range-rate", SetBit},
    {"--closest-km", PassBit},
    {"--speed-kms", PassBit},
    {"--duration", PassBit | TrackBit},
    {"--interval-ms", PassBit | TrackBit},
    {"--interval", TrackBit},
    {"--tle", TrackBit | PassesBit},
    {"--norad", TrackBit | PassesBit},
    {"--qth", TrackBit | PassesBit | StationBit},
    {"--locator", StationBit},
    {"--source", UpdateBit, true},
    {"--remove-source", UpdateBit, true},
    {"--timeout", UpdateBit},
    {"--force", UpdateBit, false, true},
    {"--start", TrackBit | PassesBit},
    {"--hours", PassesBit},
    {"--min-elevation", PassesBit},
    {"--speed", TrackBit},
    {"--rotator", TrackBit},
    {"--rotator-port", TrackBit},
};

// "--satellite" belongs to every command but may be repeated only for "passes", as "--norad".
bool RepeatableForPasses(const QString& name) {
    // Looks at the name alone; the caller adds the test for the "passes" command. With "track" the
    // same two options stay limited to one each.
    return name == QLatin1String("--satellite") || name == QLatin1String("--norad");
}

// NORAD catalogue numbers have up to nine digits.
constexpr int MaxCatalogNumber = 999999999;

// Expects the bare name, with any "=value" already cut off, and compares it exactly: abbreviations
// and other letter case are not found. The pointer leads into the static table, so it stays valid;
// null means that there is no such option.
const KnownOption* FindOption(const QString& name) {
    for (const KnownOption& option : Options) {
        if (name == QLatin1String(option.Name))
            return &option;
    }
    return nullptr;
}

// Builds the list for the error messages from the table, so that a new row shows up in them by
// itself.
QString CommandList() {
    QStringList names;
    for (const KnownCommand& command : Commands)
        names << QStringLiteral("\"%1\"").arg(QLatin1String(command.Name));
    // "wine" and "adif" take their own arguments and are handed over before these are parsed.
    names << QStringLiteral("\"wine\"") << QStringLiteral("\"adif\"");
    return names.join(QStringLiteral(", "));
}

using Given = QMultiMap<QString, QString>;

// Written with "." as anywhere on a command line, or in the user's own format.
double Number(const Given& given, const char* option) {
    // For an option that was not given this is an empty text, which ends in the UsageError below.
    // Callers therefore use Require or contains() first.
    const QString text = given.value(QLatin1String(option)).trimmed();
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok)
        ok = TryStrToFloat(text, value);
    if (!ok || !std::isfinite(value))
        throw UsageError(
            QStringLiteral("%1 needs a number, not %2")
                .arg(QLatin1String(option), QuotedInput(given.value(QLatin1String(option)))));
    return value;
}

// Zero is refused along with negative numbers; there is no upper limit beyond being finite.
double PositiveNumber(const Given& given, const char* option) {
    const double value = Number(given, option);
    if (value <= 0)
        throw UsageError(QStringLiteral("%1 must be greater than 0").arg(QLatin1String(option)));
    return value;
}

// Both limits are allowed values: with 0.1 to 3600, "0.1" and "3600" pass and "0.05" is refused.
double NumberWithin(const Given& given, const char* option, double low, double high) {
    const double value = Number(given, option);
    if (value < low || value > high)
        throw UsageError(QStringLiteral("%1 must be from %2 to %3")
                             .arg(QLatin1String(option))
                             .arg(low)
                             .arg(high));
    return value;
}

// Both limits are allowed values. Unlike Number it has no second try in the user's own format, and
// toInt refuses "1.5", "1e3" and anything too large for an int, so these get the same message as a
// value out of range.
int WholeNumber(const Given& given, const char* option, int low, int high) {
    const QString text = given.value(QLatin1String(option)).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        throw UsageError(QStringLiteral("%1 needs a whole number from %2 to %3, not %4")
                             .arg(QLatin1String(option))
                             .arg(low)
                             .arg(high)
                             .arg(QuotedInput(given.value(QLatin1String(option)))));
    return value;
}

// Tests only that the option was given; what its value holds is for the code that reads it.
// `command` is used for the message alone.
void Require(const Given& given, const char* option, const QString& command) {
    if (!given.contains(QLatin1String(option)))
        throw UsageError(QStringLiteral("\"%1\" needs %2").arg(command, QLatin1String(option)));
}

} // namespace

// The key becomes a [HKEY_CURRENT_USER\...] line: it must be one that the file can hold.
QString CheckedKey(QString key) {
    // Backslashes at the ends are forgiven and cut off: "\Software\CALSAT32\" becomes
    // "Software\CALSAT32". This comes before the check for empty parts, which would otherwise
    // refuse such a key.
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('\\')))
        key.chop(1);
    // Two backslashes in a row leave an empty part: "A\\B" splits into "A", "" and "B". An empty
    // key must skip the test, since splitting it gives one empty part too.
    if (!key.isEmpty() && key.split(QLatin1Char('\\')).contains(QString()))
        throw UsageError(
            QStringLiteral("--key \"%1\" has an empty part between two \"\\\"").arg(key));
    // The key has to fit on one line of the file, which a line break, code 10 or 13, would cut in
    // two. Tabs and the other codes below 32 are refused with it.
    for (const QChar c : key) {
        if (c.unicode() < 32)
            throw UsageError(QStringLiteral("--key must not hold control characters"));
    }
    return key;
}

namespace {

// Turns the empty result of UtcInstantOf into the UsageError that callers of the parser expect.
// The result is in seconds since 1970 UTC, as StartUnix needs it.
double UtcInstant(const QString& text) {
    const std::optional<double> instant = UtcInstantOf(text);
    if (!instant)
        throw UsageError(UtcInstantUsage(text));
    return *instant;
}

// --qth (degrees or a locator) or --locator; nothing when neither is given.
void ReadStation(const Given& given, TrackerArguments& result) {
    // Only the "station" command has both options in the table; for "track" and "passes" a
    // --locator has been refused before this runs, so there `locator` is false.
    const bool qth = given.contains(QStringLiteral("--qth"));
    const bool locator = given.contains(QStringLiteral("--locator"));
    if (qth && locator)
        throw UsageError(QStringLiteral("give --qth or --locator, not both"));
    // HasStation stays false, which is how the commands tell that no position was typed.
    if (!qth && !locator)
        return;
    const QString option = qth ? QStringLiteral("--qth") : QStringLiteral("--locator");
    try {
        const QString text = given.value(option);
        // --qth takes degrees or a locator, --locator a locator only. ParseStationPosition reads
        // both forms, so degrees after --locator have to be stopped here. The error is thrown as a
        // StationError so that the catch below puts the option's name before it.
        if (locator && !LooksLikeLocator(text))
            throw StationError(QStringLiteral("\"%1\" is not a locator (PM95, PM95vq, "
                                              "JN58td25), optionally with \",HEIGHT_M\"")
                                   .arg(text));
        const StationPosition position = ParseStationPosition(text);
        result.LatitudeDeg = position.LatitudeDeg;
        result.LongitudeDeg = position.LongitudeDeg;
        result.HeightM = position.HeightM;
        result.Locator = position.Locator;
        // Needed beside the numbers, because latitude 0 and longitude 0 are a real place and also
        // the defaults. It is set last, once the position has been read without an error.
        result.HasStation = true;
    } catch (const StationError& e) {
        // A caller of the parser has one type of exception to handle, and the message names the
        // option at fault, as in "--qth: ...".
        throw UsageError(option + QStringLiteral(": ") + e.Message());
    }
}

// The options that "track" and "passes" share. Whether a satellite is required is left to the
// caller, since "passes" can do without one.
void ReadOrbitOptions(const Given& given, TrackerArguments& result) {
    // Stays empty without --tle, which stands for the downloaded element files.
    result.ElementFile = given.value(QStringLiteral("--tle"));
    ReadStation(given, result);
    // QMultiMap keeps the last given first: the satellites in the order they were given.
    QStringList satellites = given.values(QStringLiteral("--satellite"));
    // For "--satellite A --satellite B" values() gives B, A, and this puts them back to A, B.
    // Under "track" the list has one entry at most, as the parser refuses a second.
    std::reverse(satellites.begin(), satellites.end());
    result.Satellites = satellites;
    if (given.contains(QStringLiteral("--start"))) {
        // A flag of its own, because StartUnix 0 is a valid instant, the start of 1970.
        result.HasStart = true;
        result.StartUnix = UtcInstant(given.value(QStringLiteral("--start")));
    }
}

} // namespace

// Either returns a complete result or throws; no half-read result reaches the caller. Nothing
// outside `result` is changed, so parsing has no effect on files or settings.
TrackerArguments ParseTrackerArguments(const QStringList& arguments) {
    TrackerArguments result;
    // Comes before every other check, so that help is given even beside a mistake. It counts
    // anywhere on the line, also where it would be the value of an option, and the result keeps
    // its default command, Help.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h")))
        return result;
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("no command given: use %1").arg(CommandList()));

    // The command has to be the first word: in "--tle FILE track" it is "--tle" that is refused as
    // an unknown command.
    const QString command = arguments.first();
    // Kept after the search because the loop over the options needs the command's Bit.
    const KnownCommand* known = nullptr;
    for (const KnownCommand& c : Commands) {
        if (command == QLatin1String(c.Name))
            known = &c;
    }
    if (!known)
        throw UsageError(
            QStringLiteral("unknown command \"%1\": use %2").arg(command, CommandList()));
    result.Command = known->Command;

    // Names with their dashes, values still as typed. For an option that may not be repeated there
    // is one value at most, so value() is unambiguous.
    Given given;
    // Starts after the command. An option that takes the next argument as its value moves `i` on
    // as well, so that the value is not read as an option in its turn.
    for (int i = 1; i < arguments.size(); ++i) {
        QString name = arguments.at(i);
        QString value;
        // "satellites NAME": the one word that is not an option.
        if (result.Command == TrackerCommand::Satellites && !name.startsWith(QLatin1String("--"))) {
            // A word with a single dash counts as the name too. A second word is refused rather
            // than joined to the first, so a name with a space has to be quoted in the shell.
            if (!result.Satellite.isEmpty())
                throw UsageError(QStringLiteral("\"satellites\" takes one NAME, not \"%1\" and "
                                                "\"%2\"")
                                     .arg(result.Satellite, name));
            result.Satellite = name;
            continue;
        }
        // The first "=" ends the name, so that a value may hold more of them: "--source=NAME=URL"
        // gives "--source" and "NAME=URL". Without any "=" the index is -1 and the value is looked
        // for in the next argument.
        const int equals = name.indexOf(QLatin1Char('='));
        const bool valueInline = name.startsWith(QLatin1String("--")) && equals > 0;
        if (valueInline) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        }
        // The name must have lost its "=value" by now, or it would not match the table. The
        // message below quotes the argument as it was typed.
        const KnownOption* option = FindOption(name);
        if (!option)
            throw UsageError(
                QStringLiteral("unknown argument %1").arg(QuotedInput(arguments.at(i))));
        // An example: --qth has the bits 4 + 8 + 32 = 44, and "update" has 16. 44 & 16 is 0, so
        // "update --qth ..." is refused, while "passes", with 8, is let through.
        if (!(option->Commands & known->Bit))
            throw UsageError(
                QStringLiteral("%1 does not belong to the \"%2\" command").arg(name, command));
        const bool repeatable = option->Repeatable || (result.Command == TrackerCommand::Passes &&
                                                       RepeatableForPasses(name));
        // A second value is an error and does not quietly replace the first. It is checked before
        // the value is read, so the second one's content does not matter.
        if (given.contains(name) && !repeatable)
            throw UsageError(QStringLiteral("%1 is given twice").arg(name));
        // A flag is stored with an empty value; only its presence is asked for later. Even
        // "--force=" is refused, as the "=" alone makes a value inline.
        if (option->Flag) {
            if (valueInline)
                throw UsageError(QStringLiteral("%1 takes no value").arg(name));
        } else if (!valueInline) {
            // The value is the next argument, even one that starts with "-" (a negative rate).
            if (++i >= arguments.size())
                throw UsageError(QStringLiteral("%1 needs a value").arg(name));
            value = arguments.at(i);
        }
        // insert() keeps the values already stored under the name, which is what makes repeated
        // options work.
        given.insert(name, value);
    }

    if (given.contains(QStringLiteral("--key")))
        result.Key = CheckedKey(given.value(QStringLiteral("--key")));
    // From here on only options that belong to the command can be in `given`. Each case reads its
    // own, and numbers out of range end in a UsageError.
    switch (result.Command) {
    case TrackerCommand::Set:
        Require(given, "--satellite", command);
        result.Satellite = given.value(QStringLiteral("--satellite"));
        Require(given, "--range-rate", command);
        result.RangeRate = Number(given, "--range-rate");
        break;
    case TrackerCommand::Pass:
        Require(given, "--satellite", command);
        result.Satellite = given.value(QStringLiteral("--satellite"));
        // All that is required is looked for before any number is converted, so a missing option
        // is reported ahead of a badly written one.
        Require(given, "--closest-km", command);
        Require(given, "--speed-kms", command);
        Require(given, "--duration", command);
        result.ClosestKm = PositiveNumber(given, "--closest-km");
        result.SpeedKms = PositiveNumber(given, "--speed-kms");
        // From one second to one day. The upper limit of the interval below, 3600000 ms, is one
        // hour.
        result.DurationSeconds = WholeNumber(given, "--duration", 1, 86400);
        if (given.contains(QStringLiteral("--interval-ms")))
            result.IntervalMs = WholeNumber(given, "--interval-ms", 1, 3600000);
        break;
    case TrackerCommand::Track:
        Require(given, "--satellite", command);
        ReadOrbitOptions(given, result);
        // The commands for a single satellite read Satellite, while ReadOrbitOptions fills the
        // list. Require has made sure that there is an entry to take.
        result.Satellite = result.Satellites.value(0);
        if (given.contains(QStringLiteral("--norad")))
            result.CatalogNumber = WholeNumber(given, "--norad", 1, MaxCatalogNumber);
        // Both end up in IntervalMs, in seconds and in milliseconds, so one would silently
        // override the other.
        if (given.contains(QStringLiteral("--interval")) &&
            given.contains(QStringLiteral("--interval-ms")))
            throw UsageError(QStringLiteral("give --interval or --interval-ms, not both"));
        // Seconds to milliseconds: 0.25 becomes 250, and the limits become 100 and 3600000.
        // Rounding keeps a product that lands just below a whole number from losing a millisecond.
        if (given.contains(QStringLiteral("--interval")))
            result.IntervalMs =
                int(std::lround(NumberWithin(given, "--interval", 0.1, 3600) * 1000));
        if (given.contains(QStringLiteral("--interval-ms")))
            result.IntervalMs = WholeNumber(given, "--interval-ms", 1, 3600000);
        // Up to ten days. A typed 0 is refused; running until stopped is what leaving the option
        // out means.
        if (given.contains(QStringLiteral("--duration")))
            result.DurationSeconds = WholeNumber(given, "--duration", 1, 864000);
        if (given.contains(QStringLiteral("--speed")))
            result.ClockSpeed = NumberWithin(given, "--speed", 1, 1000);
        // Trimmed before the test below, so that a model of nothing but spaces counts as no
        // rotator.
        result.Rotator = given.value(QStringLiteral("--rotator")).trimmed();
        result.RotatorPort = given.value(QStringLiteral("--rotator-port")).trimmed();
        // A port means nothing without a model. The test is for the option's presence, so it also
        // catches a port whose value is empty.
        if (given.contains(QStringLiteral("--rotator-port")) && result.Rotator.isEmpty())
            throw UsageError(QStringLiteral("--rotator-port needs --rotator MODEL"));
        break;
    case TrackerCommand::Passes:
        ReadOrbitOptions(given, result);
        // Each number goes alone into a small Given, so that WholeNumber checks it and words the
        // error as for a single --norad. values() starts with the last one given and prepend()
        // turns that round: for "--norad 7530 --norad 24278" the loop sees 24278 first, and the
        // list ends as 7530, 24278.
        for (const QString& number : given.values(QStringLiteral("--norad"))) {
            Given one;
            one.insert(QStringLiteral("--norad"), number);
            result.CatalogNumbers.prepend(WholeNumber(one, "--norad", 1, MaxCatalogNumber));
        }
        // At most 336 hours, which is two weeks.
        if (given.contains(QStringLiteral("--hours")))
            result.Hours = NumberWithin(given, "--hours", 0.1, 24 * 14);
        if (given.contains(QStringLiteral("--min-elevation")))
            result.MinElevationDeg = NumberWithin(given, "--min-elevation", 0, 89);
        break;
    case TrackerCommand::Update:
        // QMultiMap keeps the last given first.
        result.AddSources = given.values(QStringLiteral("--source"));
        // The order matters to whoever applies the lists one after the other. Whether an entry has
        // the form NAME=URL is not checked here but where the source is added.
        std::reverse(result.AddSources.begin(), result.AddSources.end());
        result.RemoveSources = given.values(QStringLiteral("--remove-source"));
        std::reverse(result.RemoveSources.begin(), result.RemoveSources.end());
        result.Force = given.contains(QStringLiteral("--force"));
        // The limits become 100 and 30000 ms; the upper one is also the default, so the option can
        // only shorten the wait.
        if (given.contains(QStringLiteral("--timeout")))
            result.TimeoutMs = int(std::lround(NumberWithin(given, "--timeout", 0.1, 30) * 1000));
        break;
    case TrackerCommand::Station:
        // Neither option is required: with HasStation false the command shows the saved station
        // and does not save one.
        ReadStation(given, result);
        break;
    // The NAME was already taken in the loop, and Help returned at the top; the cases are here so
    // that the switch names every command.
    case TrackerCommand::Satellites:
    case TrackerCommand::Help:
        break;
    }
    return result;
}

// The text repeats figures that live elsewhere: the defaults of 1 second, 24 hours, 0 degrees and
// 30 seconds are the initial values in TrackerArguments. A change there, or a new option in the
// table, has to be made here by hand.
QString TrackerUsage() {
    return QStringLiteral(
        "Usage:\n"
        "  velmora-tracker set    --satellite NAME --range-rate M_PER_S [--key KEY]\n"
        "  velmora-tracker pass   --satellite NAME --closest-km KM --speed-kms KM_PER_S\n"
        "                         --duration SECONDS [--interval-ms MS] [--key KEY]\n"
        "  velmora-tracker track  --satellite NAME [--norad NUMBER] [--tle FILE]\n"
        "                         [--qth POSITION] [--key KEY] [--interval SECONDS]\n"
        "                         [--start UTC] [--duration SECONDS] [--speed N]\n"
        "                         [--rotator MODEL|saved [--rotator-port PORT]]\n"
        "  velmora-tracker rotator [--model MODEL] [--port PORT] [--slew DEG_PER_S] [--tolerance "
        "DEG]\n"
        "                         [--preposition S] [--min-elevation DEG] [--horizon SECTORS]\n"
        "                         [--park stay|AZ,EL] [--azimuth MIN-MAX] [--elevation MIN-MAX]\n"
        "                         [--baud N] [--data-bits N] [--stop-bits N] [--parity P]\n"
        "                         [--handshake H]\n"
        "  velmora-tracker passes [--tle FILE] [--qth POSITION] [--satellite NAME]...\n"
        "                         [--norad NUMBER]... [--hours N] [--min-elevation DEG]\n"
        "                         [--start UTC]\n"
        "  velmora-tracker update [--source NAME=URL]... [--remove-source NAME]... [--force]\n"
        "                         [--timeout SECONDS]\n"
        "  velmora-tracker station [--qth POSITION | --locator LOCATOR[,HEIGHT_M]]\n"
        "  velmora-tracker satellites [NAME]\n"
        "  velmora-tracker wine   [--prefix DIR] [--key KEY] [--interval SECONDS]\n"
        "  velmora-tracker adif   FILE... > contacts.adi\n"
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
        "  set     writes the two values once.\n"
        "          velmora-tracker set --satellite FO-29 --range-rate -4500.5\n"
        "  pass    plays a straight-line fly-by: the satellite passes at --closest-km from the\n"
        "          station at --speed-kms, the closest point in the middle of --duration seconds.\n"
        "          It writes the range rate once a second (every --interval-ms milliseconds, to\n"
        "          run a pass faster) and prints each write: negative while the satellite\n"
        "          approaches, zero at the closest point, positive after it, never more than the\n"
        "          speed.\n"
        "          velmora-tracker pass --satellite FO-29 --closest-km 800 --speed-kms 7.4 "
        "--duration 600\n"
        "  track   follows a real satellite: computes where it is from its orbital elements\n"
        "          (SGP4; SDP4 for orbits of a period of 225 minutes or more) and the station's\n"
        "          position, and every --interval seconds (default 1) publishes NAME and the\n"
        "          range rate, also while the satellite is below the horizon. FILE holds element\n"
        "          sets as downloaded, the format told from the content: two- or three-line sets\n"
        "          (Alpha-5 numbers such as A0321 for 100321 too), or OMM in CelesTrak's JSON,\n"
        "          CSV or XML. A damaged set is skipped with a warning naming its line. The\n"
        "          satellite is found by --norad when given, else by the NORAD number that\n"
        "          Satellite.xml gives NAME (<Norad>), else by NAME: the whole name line or a\n"
        "          part of it in parentheses, letter case ignored (\"FO-29\" finds\n"
        "          \"JAS-2 (FO-29)\"). Catalogue numbers have up to nine digits. Each value is\n"
        "          for the UTC instant it is written. The status line shows the UTC time,\n"
        "          azimuth and elevation (degrees), range (km), range rate (m/s), the Doppler\n"
        "          correction Velmora's tuning applies at the uplink (TX) and downlink (RX)\n"
        "          centres of the satellite's transponder in Satellite.xml (else at 145.9 and\n"
        "          435.8 MHz), in kHz, and the current or next pass. Ctrl+C or\n"
        "          SIGTERM ends it and leaves the last values in place. --start runs the clock\n"
        "          from a chosen instant (2026-12-14T12:00:00Z, or 2026-12-14T14:00:00+02:00)\n"
        "          and --duration stops after that many seconds, for tests and demonstrations.\n"
        "          velmora-tracker track --tle amateur.txt --satellite FO-29 --qth "
        "35.68,139.77,40\n"
        "  passes  lists the coming passes (AOS, time and elevation of the highest point, LOS,\n"
        "          duration) within --hours (default 24) above --min-elevation degrees (default\n"
        "          0) of the satellites named (--satellite, --norad), or of every satellite of\n"
        "          Satellite.xml that FILE holds, by its NORAD number where Satellite.xml gives\n"
        "          one. Satellite.xml is the one Velmora reads: beside this program in a portable\n"
        "          folder, else yours in $XDG_DATA_HOME/velmora/, else the one installed in\n"
        "          PREFIX/share/velmora/.\n"
        "          velmora-tracker passes --tle amateur.txt --qth 35.68,139.77 --min-elevation 10\n"
        "  update  downloads the element files of its sources into the elements folder\n"
        "          ($XDG_DATA_HOME/velmora/elements/, or elements/ beside a portable copy), one\n"
        "          file per source, and says how many sets are new, updated and gone. Sources:\n"
        "          celestrak (CelesTrak's amateur group, OMM JSON) and amsat (AMSAT's\n"
        "          nasabare.txt), satnogs and satnogs-satellites (SatNOGS DB's active\n"
        "          transmitters and its satellites, from which the plans of the satellites\n"
        "          Satellite.xml does not list are built); --source NAME=URL adds one and\n"
        "          --remove-source NAME removes one, the defaults too, for later runs as well.\n"
        "          A reply that is not a whole file of its kind (an HTML page, empty, cut short,\n"
        "          far fewer records) never replaces the old file. A source fetched less than 2\n"
        "          hours ago is not fetched again unless --force; each file gets --timeout\n"
        "          seconds (default 30). It ends with how many satellites are tunable and\n"
        "          which are new.\n"
        "  station saves the station (--qth or --locator) for the commands after it, and\n"
        "          prints it; alone, prints the saved station.\n"
        "          velmora-tracker station --qth 35.68,139.77,40\n"
        "          velmora-tracker station --locator PM95vq\n"
        "  satellites lists the satellites Velmora can tune: those of Satellite.xml first,\n"
        "          then those SatNOGS DB's downloaded files give a plan for (a satellite that\n"
        "          Satellite.xml lists, by NORAD number or else by name, is tuned from it): name,\n"
        "          NORAD number, where the plan comes from, uplink and downlink (MHz), inverting\n"
        "          or not, modes and tone. With NAME (any name the satellite is known by, or its\n"
        "          NORAD number), one satellite with all its transmitters and the Satellite.xml\n"
        "          element that would tune it, ready to paste.\n"
        "          velmora-tracker satellites TO-108\n"
        "  wine    mirrors the values a tracking program running under Wine writes into Wine's\n"
        "          registry, live; \"velmora-tracker wine --help\" tells more.\n"
        "  adif    writes the contacts of Velmora's daily logs (yyyymmdd.txt) as ADIF for LoTW\n"
        "          and logging programs, times in UTC (read in this machine's time zone);\n"
        "          \"velmora-tracker adif --help\" tells more.\n"
        "\n"
        "Without --tle, track and passes read the downloaded element files (a satellite in\n"
        "several: its latest elements); without --qth, the saved station.\n"
        "POSITION is LAT,LON[,HEIGHT_M] or a Maidenhead locator of 4 to 10 characters\n"
        "(PM95, PM95vq, JN58td25), optionally with \",HEIGHT_M\"; a locator stands for the\n"
        "centre of its square. LAT and LON are degrees (north and east positive) on the WGS-84\n"
        "ellipsoid, HEIGHT_M metres above it. Element sets more than 30 days from the clock\n"
        "are warned about (downloaded ones after 7 days).\n"
        "Numbers may be written with \".\" or with your own decimal separator.\n"
        "Exit codes: 0 done, 1 the registry file could not be read or written or a source\n"
        "could not be updated, 2 bad arguments or bad input (element file, satellite, station\n"
        "position; no downloaded elements or no station saved).\n");
}
