/*
 * Runs rotctld as a child process and treats an accepted TCP connection as the sign that it is up.
 * Each command opens a connection of its own, so queries keep no state between them and still work
 * after a restart on the same port.
 */
#include "Rotctld.h"

#include "EndsWithTheTest.h"
#include "LocalSockets.h"

#include <QStringList>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

Rotctld::Rotctld() {
    EndsWithTheTest(FProcess);
    // A port another process took in between makes rotctld end at once: another port then.
    for (int attempt = 0; attempt < 5; ++attempt) {
        FPort = FreeLocalPort();
        if (TryStart())
            return;
    }
    throw std::runtime_error("rotctld does not start on a free port");
}

bool Rotctld::TryStart() {
    FProcess.start(QStringLiteral("rotctld"),
                   {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(FPort)});
    if (!FProcess.waitForStarted())
        return false;
    // Up to 100 rounds of at most 100 ms connecting and 50 ms pause, so about 15 seconds; a
    // process that exits ends the loop early.
    for (int i = 0; i < 100 && FProcess.state() == QProcess::Running; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, FPort);
        if (s.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    // Leaves no process behind on failure, so the constructor can start the same QProcess on
    // another port.
    Kill();
    return false;
}

void Rotctld::Start() {
    if (!TryStart())
        throw std::runtime_error("rotctld does not answer");
}

Rotctld::~Rotctld() {
    Kill();
}

void Rotctld::Kill() {
    FProcess.kill();
    FProcess.waitForFinished();
}

QString Rotctld::Address() const {
    return QStringLiteral("127.0.0.1:%1").arg(FPort);
}

QString Rotctld::Command(const QString& line) const {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, FPort);
    if (!s.waitForConnected(2000))
        return QString();
    s.write((line + QLatin1Char('\n')).toLatin1());
    QByteArray reply;
    // The reply counts as complete after 500 ms without new data, so even a short answer costs
    // that pause while the connection stays open.
    while (s.waitForReadyRead(500))
        reply += s.readAll();
    return QString::fromLatin1(reply);
}

std::optional<std::pair<double, double>> Rotctld::Position() const {
    const QStringList lines = Command(QStringLiteral("p")).split('\n', Qt::SkipEmptyParts);
    bool okAz = false, okEl = false;
    // value() gives an empty string for a missing line, which fails to convert, so a short, empty
    // or non-numeric reply ends as nullopt. "90.000000" and "45.000000" give the pair 90, 45.
    const double az = lines.value(0).toDouble(&okAz);
    const double el = lines.value(1).toDouble(&okEl);
    if (!okAz || !okEl)
        return std::nullopt;
    return std::make_pair(az, el);
}
