#pragma once
// Hamlib's rotctld serving its dummy rotator (model 1) on a free local TCP port, answering
// before the constructor returns; killed when the object goes. Command() speaks rotctl's own
// protocol to it, so a test reads back where the dummy points without going through Velmora.
//
//     Rotctld server;
//     settings.Port = server.Address();        // "127.0.0.1:<port>"
//     server.Command("p");                     // "90.000000\n45.000000\n"

#include <QProcess>
#include <QString>

#include <optional>
#include <utility>

class Rotctld {
public:
    Rotctld();
    ~Rotctld();

    // Kills the server, as a crash or a pulled cable would end it.
    void Kill();
    // Starts it again on the same port (the dummy starts afresh), answering before it returns.
    void Start();

    quint16 Port() const { return FPort; }
    QString Address() const;
    // Sends one command line ("P 90 45") and returns the reply.
    QString Command(const QString& line) const;
    // Azimuth and elevation as "p" reads them; nothing when it does not answer.
    std::optional<std::pair<double, double>> Position() const;

private:
    // Starts it on FPort; false when it ends (the port was taken) or does not answer.
    bool TryStart();

    QProcess FProcess;
    quint16 FPort = 0;
};
