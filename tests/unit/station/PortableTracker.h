#pragma once
// A portable copy of velmora-tracker in a test's folder, with the shipped Satellite.xml beside
// it: it keeps tracker.xml and elements/ there, as a copy in its own folder does. Runs keep the
// test's event loop going, so that a server in the test answers the tool.

#include "TempFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

struct PortableRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class PortableTracker {
public:
    explicit PortableTracker(const TempFolder& folder) : FFolder(folder) {
        const QString built = QStringLiteral(VELMORA_TRACKER);
        EXPECT_TRUE(QFile::copy(built, Program()));
        EXPECT_TRUE(QFile::copy(QFileInfo(built).absolutePath() + QStringLiteral("/Satellite.xml"),
                                folder.File(QStringLiteral("Satellite.xml"))));
    }

    QString Program() const { return FFolder.File(QStringLiteral("velmora-tracker")); }

    PortableRun Run(const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1"));
        process.setProcessEnvironment(environment);
        process.start(Program(), arguments);
        const QDeadlineTimer deadline(60000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(5);
        EXPECT_EQ(process.state(), QProcess::NotRunning) << arguments.join(' ').toStdString();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

private:
    const TempFolder& FFolder;
};
