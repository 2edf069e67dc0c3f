#pragma once
// The real velmora-tracker run as an operator runs it, with the test's XDG_CONFIG_HOME and the
// locale given; `program` may be a copy of it installed elsewhere.

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

struct ToolRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

inline ToolRun RunTracker(const QStringList& arguments, const QString& locale = QStringLiteral("C"),
                          const QString& program = QStringLiteral(VELMORA_TRACKER)) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}
