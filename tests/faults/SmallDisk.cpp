/*
 * Runs mount and umount as child processes to put a size-limited tmpfs on a temporary folder. An
 * empty problem text from a command counts as success and decides whether the destructor has
 * anything to unmount. Filling and freeing share one filler file, so a test's own files on the
 * disk stay as they are.
 */
#include "SmallDisk.h"

#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace {

const char FillerName[] = ".filler";

// Runs a mount command as root, through sudo when the test is not root; the reason on failure.
QString RunAsRoot(const QStringList& command) {
    QStringList arguments = command;
    QString program = arguments.takeFirst();
    if (::geteuid() != 0) {
        // Prepended in reverse, so "mount -t tmpfs" becomes "sudo -n mount -t tmpfs". With -n sudo
        // fails at once where it would otherwise wait for a password.
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("-n"));
        program = QStringLiteral("sudo");
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False for a program that could not be started as well as for one still running after 30
    // seconds.
    if (!process.waitForFinished(30000))
        return program + QStringLiteral(": ") + process.errorString();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAll()).trimmed();
    return QString();
}

} // namespace

SmallDisk::SmallDisk(int kilobytes) {
    if (!FDir.isValid()) {
        FProblem = QStringLiteral("no temporary folder");
        return;
    }
    FProblem = RunAsRoot({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                          QStringLiteral("-o"), QStringLiteral("size=%1k,mode=0777").arg(kilobytes),
                          QStringLiteral("velmora-small-disk"), FDir.path()});
    FMounted = FProblem.isEmpty();
    if (!FMounted)
        FProblem = QStringLiteral("cannot mount a %1 KiB tmpfs on %2 (run the tests as root or "
                                  "with password-less sudo): %3")
                       .arg(kilobytes)
                       .arg(FDir.path(), FProblem);
}

SmallDisk::~SmallDisk() {
    // Runs before FDir is destroyed, so the folder is no longer a mount point when it is removed.
    // The lazy unmount detaches it even while a file there is open.
    if (FMounted)
        RunAsRoot({QStringLiteral("umount"), QStringLiteral("-l"), FDir.path()});
}

void SmallDisk::Fill() {
    QFile filler(Path() + QLatin1String(FillerName));
    // Appending lets a second call continue the filler; unbuffered, a full disk shows in the count
    // of the very write that meets it.
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // The last partial block too.
    while (filler.write(block.left(1)) == 1) {
    }
}

void SmallDisk::Free() {
    QFile::remove(Path() + QLatin1String(FillerName));
}

bool SmallDisk::MakeReadOnly() {
    const QString problem = RunAsRoot(
        {QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,ro"), FDir.path()});
    if (!problem.isEmpty())
        FProblem = problem;
    return problem.isEmpty();
}
