// Velmora: keeps CAT-controlled transceivers tuned through a satellite pass.
#include "CatTrace.h"
#include "CommandLine.h"
#include "FileLocations.h"
#include "Language.h"
#include "NoDisplayExit.h"
#include "QtMessageService.h"
#include "SingleInstance.h"
#include "UtcInstant.h"
#include "uMain.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace {

// "--option VALUE" or "--option=VALUE", as the tracker takes its options.
bool HasOption(const QStringList& arguments, const QString& option) {
    for (const QString& argument : arguments)
        if (argument == option || argument.startsWith(option + QLatin1Char('=')))
            return true;
    return false;
}

QString OptionValue(const QStringList& arguments, const QString& option) {
    for (int at = 0; at < arguments.size(); ++at) {
        if (arguments.at(at).startsWith(option + QLatin1Char('=')))
            return arguments.at(at).mid(option.size() + 1);
        if (arguments.at(at) == option)
            return at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    }
    return {};
}

// "--trace FILE": the radio link's frames go to FILE, for a bug report. Empty when not asked.
QString TraceFileOf(const QStringList& arguments) {
    return OptionValue(arguments, QStringLiteral("--trace"));
}

// The operator's choice of language; a settings file that cannot be read leaves it to the
// system's (the main window reports the file itself).
Language ChosenLanguage() {
    try {
        return ReadLanguage(SettingsFileName());
    } catch (const std::exception&) {
        return Language::System;
    }
}

// "--start UTC": the Tracking window's clock starts at that moment, for a demonstration or a
// test that replays a known pass; tuning and the seconds' pace stay with the system clock.
std::optional<double> TrackingStartOf(const QStringList& arguments) {
    if (!HasOption(arguments, QStringLiteral("--start")))
        return std::nullopt;
    const QString text = OptionValue(arguments, QStringLiteral("--start"));
    const std::optional<double> start = UtcInstantOf(text);
    if (!start)
        ShowMessage(UtcInstantUsage(text) +
                        QCoreApplication::translate(
                            "main", ". The Tracking window runs on the system clock."),
                    MsgIcon::Warning, MsgButton::Ok);
    return start;
}

} // namespace

int main(int argc, char** argv) {
    // --help and --version answer on the terminal before the toolkit starts: no display needed,
    // and a running Velmora does not matter.
    QStringList arguments;
    for (int at = 0; at < argc; ++at)
        arguments << QString::fromLocal8Bit(argv[at]);
    const CommandLineRequest request = RequestOfArguments(arguments);
    if (request != CommandLineRequest::Run) {
        const QByteArray text =
            (request == CommandLineRequest::Help ? UsageText() : VersionText()).toLocal8Bit();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // Without a display the toolkit would abort here, before the single-instance check.
    NoDisplayExit noDisplay(QStringLiteral("MutexVelmoraEx"));
    QApplication app(argc, argv);
    noDisplay.Release();

    // One instance per user: a second start ends at once, silently, as a success, after asking
    // the running window to come to the front.
    SingleInstance instance(QStringLiteral("MutexVelmoraEx"));
    if (!instance.TryAcquire()) {
        instance.AskHolderToShow();
        return 0;
    }

    ApplyLanguage(ChosenLanguage());
    QtMessageService messages(QStringLiteral("Velmora"));
    SetMessageService(&messages);
    const QString traceFile = TraceFileOf(QCoreApplication::arguments());
    QString reason;
    if (!traceFile.isEmpty() && !StartCatTrace(traceFile, reason))
        ShowMessage(QCoreApplication::translate("main", "The trace file \"%1\" cannot be written: "
                                                        "%2. Velmora runs without a trace.")
                        .arg(traceFile, reason),
                    MsgIcon::Warning, MsgButton::Ok);
    const std::optional<double> trackingStart = TrackingStartOf(QCoreApplication::arguments());
    int exitCode = 0;
    {
        TMain window;
        // Raising is the window manager's to grant; these ask it.
        instance.Listen([&window] {
            window.showNormal();
            window.raise();
            window.activateWindow();
        });
        if (trackingStart)
            window.SetTrackingClock(StartedClock(*trackingStart));
        window.show();
        exitCode = app.exec();
    }
    SetMessageService(nullptr);
    if (!traceFile.isEmpty())
        StopCatTrace();
    return exitCode;
}
