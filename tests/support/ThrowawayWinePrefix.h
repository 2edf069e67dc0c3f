#pragma once
// A Wine prefix in a temporary folder with its server kept running, for tests and benchmarks
// that need Debian's Wine: set up once (a new prefix takes tens of seconds to start) and shared.
// The server is stopped and the folder removed when the object goes.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

class ThrowawayWinePrefix {
public:
    // `wine`: the "wine" program. Each call of Wine is given at most `callMs`.
    ThrowawayWinePrefix(QString wine, int callMs) : FWine(std::move(wine)), FCallMs(callMs) {
        QElapsedTimer clock;
        clock.start();
        FReady = Run(FWine, {"wineboot", "--init"}) == 0;
        // The server of a new prefix ends a few seconds after its last client: wait for that,
        // then keep one running, as a running tracking program does.
        Run(Wineserver(), {"-w"});
        Run(Wineserver(), {"-p"});
        FSetUpMs = clock.elapsed();
    }

    ~ThrowawayWinePrefix() {
        Run(Wineserver(), {"-k"});
        Run(Wineserver(), {"-w"});
    }

    ThrowawayWinePrefix(const ThrowawayWinePrefix&) = delete;
    ThrowawayWinePrefix& operator=(const ThrowawayWinePrefix&) = delete;

    bool Ready() const { return FReady; }
    qint64 SetUpMs() const { return FSetUpMs; }
    QString Path() const { return FDir.path(); }

    // What a tracking program does: a string value in a key below HKEY_CURRENT_USER. Returns
    // reg's exit code (-1 when it hung or crashed).
    int WriteString(const QString& key, const QString& name, const QString& value) const {
        return Run(FWine,
                   {"reg", "add", "HKCU\\" + key, "/v", name, "/t", "REG_SZ", "/d", value, "/f"});
    }

private:
    static QString Wineserver() {
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("wineserver"));
        // wine64 alone, without Debian's wrappers, keeps it here.
        return onPath.isEmpty() ? QStringLiteral("/usr/lib/wine/wineserver") : onPath;
    }

    int Run(const QString& program, const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WINEPREFIX"), FDir.path());
        environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        // No offer to install Mono or Gecko while the prefix is made.
        environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        if (!process.waitForFinished(FCallMs)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString FWine;
    int FCallMs;
    QTemporaryDir FDir;
    bool FReady = false;
    qint64 FSetUpMs = 0;
};
