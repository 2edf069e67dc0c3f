#pragma once
// Hamlib's rigctld serving one radio (the dummy, model 1, unless told) on a free local TCP
// port, for a test or a benchmark, with rigctld's own options if given. Started by the constructor,
// which waits until it answers a command; killed when the object goes, or earlier by Kill().
//
//     Rigctld server;
//     holder->Port = server.Address();          // "127.0.0.1:<port>"

#include <QProcess>
#include <QString>
#include <QStringList>

class Rigctld {
public:
    explicit Rigctld(int model = 1, const QStringList& options = {});
    ~Rigctld();

    bool Running() const;
    quint16 Port() const { return FPort; }
    QString Address() const;
    // Kills the server, as a crash or a pulled network cable would end it.
    void Kill();
    // Kills the server and starts it again on the same port, with a radio of its own (the
    // dummy's state starts afresh), as an operator restarting rigctld does.
    void Restart();

private:
    void Start();

    QProcess FProcess;
    QStringList FArguments;
    quint16 FPort = 0;
};

// What rigctl, Hamlib's own client, reads from a rigctld at `address` (with `options` such as
// "-o" for one started with --vfo): one output line per command.
QStringList AskRigctld(const QString& address, const QStringList& commands,
                       const QStringList& options = {});
QStringList AskRigctld(const Rigctld& server, const QStringList& commands);
