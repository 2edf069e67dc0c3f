/*
 * Decides from the arguments whether to run or just print, and builds the two texts to print.
 * RequestOfArguments compares whole arguments and steps over the values of options that take one;
 * VersionText draws its strings from the built-in version resource.
 */
#include "CommandLine.h"

#include "VersionResource.h"

namespace {

// The options whose value may follow as the next argument.
bool TakesValue(const QString& argument) {
    // Only the bare option matches: --trace=FILE carries its value itself, so the argument after
    // it is not skipped.
    return argument == QLatin1String("--trace") || argument == QLatin1String("--start");
}

// A string the resource lacks comes back empty; the path must match in letter case too.
QString BuiltInString(const char* name) {
    const VersionResource resource = BuiltInVersionResource();
    return resource.Strings.value(QStringLiteral("\\StringFileInfo\\041104B0\\") +
                                  QLatin1String(name));
}

} // namespace

CommandLineRequest RequestOfArguments(const QStringList& arguments) {
    for (int at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return CommandLineRequest::Help;
        if (argument == QLatin1String("--version"))
            return CommandLineRequest::Version;
        // With "--trace --help" the second word is the file name, so the answer is Run. If the
        // option is the last argument, the extra step simply ends the loop.
        if (TakesValue(argument))
            ++at;
    }
    return CommandLineRequest::Run;
}

QString UsageText() {
    return QStringLiteral(
        "Usage: velmora [--trace FILE] [--start UTC]\n"
        "       velmora --help | --version\n"
        "\n"
        "Keeps one or two CAT-controlled transceivers tuned through a satellite pass: the\n"
        "tracking program (CALSAT32, velmora-tracker or the Tracking window's Follow) names the\n"
        "satellite and its range rate, Velmora corrects uplink and downlink for Doppler shift.\n"
        "Menu Help (Ctrl+H) in the window opens the manual.\n"
        "\n"
        "Options:\n"
        "  --trace FILE   write every frame of the radio link to FILE, for a bug report\n"
        "  --start UTC    run the Tracking window's clock from that moment (for example\n"
        "                 2026-12-14T22:48:40Z, or with an offset such as +09:00), to replay a\n"
        "                 known pass; tuning keeps the system clock\n"
        "  -h, --help     print this text and exit\n"
        "  --version      print the version and exit\n"
        "\n"
        "One Velmora runs per user: a second start brings the running window to the front and\n"
        "ends at once.\n");
}

QString VersionText() {
    // The three values go in with one arg call, so a percent sign inside one is not taken for a
    // place marker.
    return QStringLiteral("%1 %2\n%3\n")
        .arg(BuiltInString("ProductName"), BuiltInString("ProductVersion"),
             BuiltInString("LegalCopyright"));
}
