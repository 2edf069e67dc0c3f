// velmora-radio-sim: an FT-847, FT-2000, IC-9700, IC-9100 or IC-910 on a pseudo-terminal, for
// trying Velmora without a radio and for end-to-end tests. See --help.

#include "RadioControl.h"
#include "RadioSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Carries a stop request from the signal handler to the poll in main: index 0 is the read end,
// index 1 the write end. Both are -1 until main makes the pipe, which it does before installing
// the handlers.
int signalPipe[2] = {-1, -1};

// Does nothing but write one byte, since a signal may interrupt code at a point where stdio or Qt
// calls are not allowed. The write end does not block: were the pipe full, the byte would be lost
// without harm, because those already in it wake the loop.
void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

const char kDescription[] =
    "Simulates a Yaesu FT-847 or FT-2000, or an ICOM IC-9700, IC-9100 or IC-910 (CI-V), on a\n"
    "pseudo-terminal. Prints the device path on the first line of standard output, then logs\n"
    "one line per command received: a time stamp and the command (hex bytes for the FT-847\n"
    "and the ICOM radios, text for the FT-2000; for ICOM also what the frame means and what\n"
    "the radio answered), followed by \"(ignored: REASON)\" when the radio would not act on\n"
    "it (FT-847: a satellite VFO command outside satellite mode). Runs until SIGINT or\n"
    "SIGTERM, or \"quit\" on standard input, and then removes its --link.\n"
    "\n"
    "Control lines, read from standard input and from the --dial-file:\n"
    "  main|satrx|sattx|sub FREQ     turn that VFO's dial to FREQ Hz\n"
    "  mode main|satrx|sattx|sub M   select mode M on the panel (USB, LSB, CW, FM, ...)\n"
    "  normal | silent | short [N] | malformed | noise\n"
    "                                how status reads are answered (short: first N bytes;\n"
    "                                noise: random bytes)\n"
    "  delay MS                      answer status reads MS milliseconds late\n"
    "  baud N                        take the wire time of N bit/s (0: at once)\n"
    "  state                         print the radio's state\n"
    "  echo on|off                   ICOM: CI-V USB Echo Back (default off)\n"
    "  transceive on|off             ICOM: CI-V Transceive (default off)\n"
    "  address HH                    ICOM: the radio's CI-V address (IC-9700 A2, IC-9100 7C,\n"
    "                                IC-910 60)\n"
    "  satellite on|off              ICOM: satellite mode from the front panel\n"
    "  quit                          stop\n"
    "FT-847 VFOs: main (normal), satrx and sattx (satellite mode); sub is sattx.\n"
    "FT-2000 VFOs: main (VFO-A) and sub (VFO-B); satrx is main, sattx is sub.\n"
    "ICOM: main and sub turn the MAIN and SUB band's dial (satrx is main, sattx is sub).\n"
    "The dial file is read whenever its content changes; each of its lines is applied.\n"
    "Answers to control lines (\"state\", refusals) go to standard error.";

// Gives empty content for a file that cannot be opened, so the loop in main treats a missing dial
// file like an empty one and picks it up once it appears.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Returns 2 for a refused --model or --baud, 1 when the log, pseudo-terminal, link or signal pipe
// cannot be had, and 0 once the loop has ended.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-radio-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    const QCommandLineOption modelOption(
        QStringLiteral("model"), QStringLiteral("FT-847, FT-2000, IC-9700, IC-9100 or IC-910."),
        QStringLiteral("MODEL"));
    const QCommandLineOption linkOption(
        QStringLiteral("link"),
        QStringLiteral("Make PATH a symbolic link to the device (removed on exit)."),
        QStringLiteral("PATH"));
    const QCommandLineOption baudOption(
        QStringLiteral("baud"),
        QStringLiteral("Take the wire time of N bit/s, 8N1 (default: none)."), QStringLiteral("N"));
    const QCommandLineOption logOption(
        QStringLiteral("log"), QStringLiteral("Append the command log to FILE instead of stdout."),
        QStringLiteral("FILE"));
    const QCommandLineOption dialOption(
        QStringLiteral("dial-file"),
        QStringLiteral("Apply the control lines of PATH whenever its content changes."),
        QStringLiteral("PATH"));
    parser.addOptions({modelOption, linkOption, baudOption, logOption, dialOption});
    parser.process(app);

    radiosim::Model model;
    if (!radiosim::ParseModel(parser.value(modelOption), model)) {
        std::fprintf(
            stderr,
            "velmora-radio-sim: --model must be FT-847, FT-2000, IC-9700, IC-9100 or IC-910\n");
        return 2;
    }

    FILE* log = stdout;
    if (parser.isSet(logOption)) {
        log = std::fopen(QFile::encodeName(parser.value(logOption)).constData(), "a");
        if (!log) {
            std::perror("velmora-radio-sim: --log");
            return 1;
        }
    }

    std::unique_ptr<radiosim::RadioSimulator> radio;
    try {
        radio = radiosim::RadioSimulator::Create(model);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora-radio-sim: %s\n", e.what());
        return 1;
    }
    radiosim::RadioControl control(*radio);
    if (parser.isSet(baudOption)) {
        const QString error = control.Apply(QStringLiteral("baud ") + parser.value(baudOption));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "velmora-radio-sim: %s\n", qPrintable(error));
            return 2;
        }
    }
    // Runs on the simulator's thread, so it takes the log stream by value and touches nothing else
    // of main. The stream must stay open until the observer is detached and the thread stopped.
    // The meaning and the ignored reason appear only when the command has them.
    radio->SetCommandObserver([log](const radiosim::LoggedCommand& command) {
        const QString ignored = command.Ignored.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" (ignored: %1)").arg(command.Ignored);
        const QString meaning =
            command.Meaning.isEmpty() ? QString() : QStringLiteral("  ") + command.Meaning;
        std::fprintf(log, "%s %s%s%s\n", qPrintable(command.Time.toString(Qt::ISODateWithMs)),
                     qPrintable(command.Text), qPrintable(meaning), qPrintable(ignored));
        std::fflush(log);
    });

    const QString link = parser.value(linkOption);
    if (!link.isEmpty()) {
        const QByteArray linkName = QFile::encodeName(link);
        // Only a symbolic link is replaced, even a dangling one left by an earlier run; an
        // ordinary file at PATH stays, and symlink() then fails and ends the program with 1.
        if (QFileInfo(link).isSymLink())
            ::unlink(linkName.constData());
        if (::symlink(QFile::encodeName(radio->DevicePath()).constData(), linkName.constData()) !=
            0) {
            std::perror("velmora-radio-sim: --link");
            return 1;
        }
    }
    std::printf("%s\n", qPrintable(radio->DevicePath()));
    // Into a pipe, stdout is block-buffered: without the flush a script waiting for the device
    // path would not get it.
    std::fflush(stdout);

    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);
    // Started in the background of an interactive shell, a read of the terminal fails instead
    // of stopping the simulator; a log reader that goes away does not end it either.
    std::signal(SIGTTIN, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    const QString dialFile = parser.value(dialOption);
    QByteArray appliedDial;
    bool stdinOpen = true;
    QByteArray stdinLine;
    for (bool running = true; running;) {
        // Rebuilt each round, so revents start at zero. A descriptor of -1 makes poll skip the
        // entry: standard input that has ended would otherwise report ready at once, round after
        // round, and the loop would spin.
        pollfd fds[2] = {{signalPipe[0], POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}};
        // Without a dial file the loop sleeps until a signal or input arrives; with one it wakes
        // at least every 100 ms to compare the content.
        const int ready = ::poll(fds, 2, dialFile.isEmpty() ? -1 : 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN)
            break;
        // A closed pipe can report POLLHUP without POLLIN; the read is still needed then, since
        // its 0 is what marks the input as ended.
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            const ssize_t n = ::read(0, buffer, sizeof buffer);
            if (n <= 0) {
                stdinOpen = false; // no operator at the keyboard: go on running
            } else {
                stdinLine.append(buffer, int(n));
                // One read may bring several lines or part of one. Given "main 145900000", a
                // newline and "sta", the first line is applied and "sta" waits for the rest; text
                // still without a newline when input ends is not applied.
                for (int eol; (eol = stdinLine.indexOf('\n')) >= 0;) {
                    const QString line = QString::fromLocal8Bit(stdinLine.left(eol)).trimmed();
                    stdinLine.remove(0, eol + 1);
                    if (line == QLatin1String("quit")) {
                        running = false;
                        break;
                    }
                    const QString reply = control.Apply(line);
                    if (!reply.isEmpty())
                        std::fprintf(stderr, "%s\n", qPrintable(reply));
                }
            }
        }
        if (!dialFile.isEmpty()) {
            const QByteArray content = ReadAll(dialFile);
            // Compares content, not the time stamp: saving the same text again does nothing, while
            // a change applies every line anew, so adding "mode main USB" below "main 145900000"
            // also turns the dial back to 145900000. The content is stored first, so a refused
            // line is reported once per change.
            if (content != appliedDial) {
                appliedDial = content;
                for (const QByteArray& line : content.split('\n')) {
                    const QString reply = control.Apply(QString::fromLocal8Bit(line).trimmed());
                    if (!reply.isEmpty())
                        std::fprintf(stderr, "%s\n", qPrintable(reply));
                }
            }
        }
    }

    // The order matters: the observer is detached and the thread stopped before the log is closed,
    // or a command arriving in between would be written to a closed stream.
    radio->SetCommandObserver(nullptr);
    radio->Stop();
    if (!link.isEmpty())
        ::unlink(QFile::encodeName(link).constData());
    if (log != stdout)
        std::fclose(log);
    return 0;
}
