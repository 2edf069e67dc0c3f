/*
 * Runs rigctld as a child process and polls it over TCP until it replies to a command. The
 * constructor settles the port and the arguments; Start() uses them as they stand, so Restart()
 * comes back at the same address. No failure is thrown or returned, so a caller asks Running(),
 * which speaks of the process and not of its replies. AskRigctld() goes the other way round,
 * running the command-line client against a server's address.
 */
#include "Rigctld.h"

#include "EndsWithTheTest.h"
#include "LocalSockets.h"

#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Whether rigctld answers a command: accepting a connection comes before its radio is open.
bool Answers(quint16 port) {
    // Each try opens a connection of its own and closes it again, so a failed one leaves nothing
    // behind for the next.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = LoopbackAddress(port);
    // One second at most for the reply: a server that has accepted but stays silent makes read()
    // fail, which counts as no answer.
    timeval wait = {1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    bool answered = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const char request[] = "\\chk_vfo\n";
        char reply[16];
        // The size less 1 keeps the string's closing null off the wire. A reply of one byte or
        // more is enough; its content is not looked at.
        answered = write(fd, request, sizeof request - 1) == ssize_t(sizeof request - 1) &&
                   read(fd, reply, sizeof reply) > 0;
    }
    close(fd);
    return answered;
}

} // namespace

Rigctld::Rigctld(int model, const QStringList& options) {
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Must come before the first start, since the modifier runs in the child between fork and
    // exec. It stays set for later starts.
    EndsWithTheTest(FProcess);
    // A port another process took in between makes rigctld end at once: another port then.
    for (int attempt = 0; attempt < 5; ++attempt) {
        FPort = FreeLocalPort();
        FArguments = QStringList{QStringLiteral("-m"), QString::number(model),
                                 QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                                 QStringLiteral("-t"), QString::number(FPort)} +
                     options;
        Start();
        if (Running())
            return;
    }
}

void Rigctld::Restart() {
    Kill();
    Start();
}

void Rigctld::Start() {
    FProcess.start(QStringLiteral("rigctld"), FArguments);
    if (!FProcess.waitForStarted(10000))
        return;
    QElapsedTimer clock;
    clock.start();
    // The ten seconds are checked between tries, and a try can itself wait a second, so the loop
    // may run slightly over.
    while (clock.elapsed() < 10000 && FProcess.state() == QProcess::Running && !Answers(FPort))
        QThread::msleep(50);
}

Rigctld::~Rigctld() {
    Kill();
}

bool Rigctld::Running() const {
    return FProcess.state() == QProcess::Running;
}

QString Rigctld::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(FPort);
}

void Rigctld::Kill() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    FProcess.kill();
    // Restart() needs the old process gone here, as QProcess refuses to start while one is still
    // running.
    FProcess.waitForFinished(10000);
}

QStringList AskRigctld(const QString& address, const QStringList& commands,
                       const QStringList& options) {
    QProcess rigctl;
    rigctl.start(QStringLiteral("rigctl"), QStringList{QStringLiteral("-m"), QStringLiteral("2"),
                                                       QStringLiteral("-r"), address} +
                                               options + commands);
    // Blocks for up to 20 seconds. If rigctl cannot be started, the output is empty and so is the
    // list.
    rigctl.waitForFinished(20000);
    return QString::fromLatin1(rigctl.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList AskRigctld(const Rigctld& server, const QStringList& commands) {
    return AskRigctld(server.Address(), commands);
}
