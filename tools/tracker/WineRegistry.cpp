#include "WineRegistry.h"

#include "Errors.h"
#include "RegFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Relative to the export folder, which is Wine's working folder: a Unix path would be read as
// a path on Wine's current drive instead.
const QString ExportFileName = QStringLiteral("export.reg");

QString WineWords(const QByteArray& output) {
    const QString text = QString::fromLocal8Bit(output).simplified();
    return text.isEmpty() ? QStringLiteral("(nothing)") : text;
}

QProcessEnvironment WineEnvironment(const QString& prefix) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), prefix);
    // Wine's debug channels would mix with reg's own words.
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // Should Wine update the prefix first, it must not stop to offer Mono or Gecko.
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    // The locale is passed on untouched: Wine keeps the prefix's regional settings in step with
    // it, and the tracking program writes its range rate with that decimal separator.
    return environment;
}

} // namespace

QString DefaultWinePrefix() {
    const QString fromEnvironment = qEnvironmentVariable("WINEPREFIX");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.wine");
}

QString FindWineProgram() {
    for (const char* name : {"wine", "wine64"}) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(name));
        if (!program.isEmpty())
            return program;
    }
    return QString();
}

QString WinePrefixProblem(const QString& prefix) {
    const QFileInfo folder(prefix);
    if (!folder.exists())
        return QStringLiteral("the Wine prefix \"%1\" does not exist").arg(prefix);
    if (!folder.isDir())
        return QStringLiteral("the Wine prefix \"%1\" is not a folder").arg(prefix);
    if (!QFileInfo::exists(QDir(prefix).filePath(QStringLiteral("system.reg"))))
        return QStringLiteral("\"%1\" is not a Wine prefix: it holds no system.reg").arg(prefix);
    return QString();
}

WineRegistry::WineRegistry(QString wineProgram, QString prefix, int timeoutMs)
    : FWineProgram(std::move(wineProgram)), FPrefix(std::move(prefix)), FTimeoutMs(timeoutMs),
      FExportFolder(QDir::tempPath() + QStringLiteral("/velmora-wine-XXXXXX")) {}

WineKeyValues WineRegistry::ReadStringValues(const QString& key,
                                             const std::function<bool()>& stopRequested) {
    WineKeyValues read;
    if (!FExportFolder.isValid()) {
        read.Message = QStringLiteral("cannot create a temporary folder for Wine's export: %1")
                           .arg(FExportFolder.errorString());
        return read;
    }
    const QString exportFile = FExportFolder.filePath(ExportFileName);
    QFile::remove(exportFile); // never read an older export
    const QString fullKey = CurrentUserKeyPath(key);

    BoundedCommand command;
    command.Program = FWineProgram;
    command.Arguments = QStringList{QStringLiteral("reg"), QStringLiteral("export"), fullKey,
                                    ExportFileName, QStringLiteral("/y")};
    command.Environment = WineEnvironment(FPrefix);
    command.WorkingDirectory = FExportFolder.path();
    command.TimeoutMs = FTimeoutMs;
    const BoundedRun run = RunBounded(command, stopRequested);

    switch (run.Result) {
    case BoundedRun::Outcome::Exited:
        break;
    case BoundedRun::Outcome::FailedToStart:
        read.Message = QStringLiteral("cannot start \"%1\": %2")
                           .arg(FWineProgram, QString::fromLocal8Bit(run.Output));
        return read;
    case BoundedRun::Outcome::Crashed:
        read.Message = QStringLiteral("Wine crashed; it said: %1").arg(WineWords(run.Output));
        return read;
    case BoundedRun::Outcome::TimedOut:
        read.Message = QStringLiteral("Wine gave no answer within %1 s; the call was abandoned")
                           .arg(FTimeoutMs / 1000.0);
        return read;
    case BoundedRun::Outcome::Stopped:
        read.Result = WineKeyValues::Status::Stopped;
        return read;
    }
    // reg says why it exported nothing in the prefix's language; a missing key is by far the
    // most common reason, and its words tell the rest.
    if (run.ExitCode != 0) {
        read.Result = WineKeyValues::Status::Missing;
        read.Message = WineWords(run.Output);
        return read;
    }

    QFile file(exportFile);
    if (!file.open(QIODevice::ReadOnly)) {
        read.Message = QStringLiteral("Wine reported success but wrote no export into \"%1\": "
                                      "Wine must reach that folder (a usual prefix maps / "
                                      "as drive Z:)")
                           .arg(QDir::toNativeSeparators(FExportFolder.path()));
        return read;
    }
    try {
        const RegDocument document = RegDocument::Parse(file.readAll(), exportFile);
        const RegFileKey* exported = document.FindKey(fullKey);
        if (!exported) {
            read.Message = QStringLiteral("Wine's export does not hold %1").arg(fullKey);
            return read;
        }
        for (const RegValue& value : exported->Values) {
            if (value.IsString())
                read.Strings.append({value.Name, value.Text()});
        }
    } catch (const Error& e) {
        read.Message = e.Message();
        return read;
    }
    read.Result = WineKeyValues::Status::Found;
    return read;
}
