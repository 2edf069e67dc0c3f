#include "Rotctld.h"

#include "EndsWithTheTest.h"

#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

Rotctld::Rotctld() {
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        FPort = probe.serverPort();
    }
    EndsWithTheTest(FProcess);
    Start();
}

void Rotctld::Start() {
    FProcess.start(QStringLiteral("rotctld"),
                   {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(FPort)});
    if (!FProcess.waitForStarted())
        throw std::runtime_error("rotctld does not start");
    for (int i = 0; i < 100; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, FPort);
        if (s.waitForConnected(100))
            return;
        QThread::msleep(50);
    }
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
    while (s.waitForReadyRead(500))
        reply += s.readAll();
    return QString::fromLatin1(reply);
}

std::optional<std::pair<double, double>> Rotctld::Position() const {
    const QStringList lines = Command(QStringLiteral("p")).split('\n', Qt::SkipEmptyParts);
    bool okAz = false, okEl = false;
    const double az = lines.value(0).toDouble(&okAz);
    const double el = lines.value(1).toDouble(&okEl);
    if (!okAz || !okEl)
        return std::nullopt;
    return std::make_pair(az, el);
}
