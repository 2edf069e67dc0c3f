/*
 * Puts questions about satellite orbits to a Python script and turns its answers into plain
 * structs for the tests. Both kinds of question are gathered into one JSON array, sent through a
 * single run of the script, and unpacked by position, so answer i belongs to request i. When the
 * script cannot run, the test is marked as failed and the caller still gets one empty answer for
 * each request. A separate helper finds files of an installed Debian package.
 */
#include "OrbitOracle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Debian's interpreter, where python3-skyfield is installed, whatever python3 the PATH finds.
const char* const Python = "/usr/bin/python3";

// The fields both kinds of question share; the caller adds its own times or limits. The key names
// are the contract with the script and must change on both sides together.
QJsonObject StationRequest(const char* what, const QString& line1, const QString& line2,
                           const OracleStation& station) {
    QJsonObject request;
    request[QStringLiteral("what")] = QLatin1String(what);
    request[QStringLiteral("line1")] = line1;
    request[QStringLiteral("line2")] = line2;
    request[QStringLiteral("lat")] = station.LatitudeDeg;
    request[QStringLiteral("lon")] = station.LongitudeDeg;
    request[QStringLiteral("height")] = station.HeightM;
    return request;
}

// ORBIT_ORACLE is a macro holding the path of the script. Failures are recorded without an
// exception and give an empty array, so the callers carry on.
QJsonArray AskOracle(const QJsonArray& requests) {
    QProcess process;
    process.start(QLatin1String(Python), {QStringLiteral(ORBIT_ORACLE)});
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "cannot run " << Python << " (scripts/install-deps.sh installs it)";
        return {};
    }
    process.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    // Ends the script's input; a reader that waits for the end of it would otherwise hang until
    // the timeout.
    process.closeWriteChannel();
    process.waitForFinished(240000);
    const QByteArray out = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "the Skyfield oracle failed (python3-skyfield from "
                         "scripts/install-deps.sh):\n"
                      << process.readAllStandardError().toStdString();
        return {};
    }
    const QJsonArray answers = QJsonDocument::fromJson(out).array();
    // Output that is not a JSON array parses to an empty one, and this count is what notices it.
    EXPECT_EQ(answers.size(), requests.size());
    return answers;
}

} // namespace

std::vector<std::vector<OracleLook>> OracleLooks(const std::vector<LookRequest>& requests) {
    QJsonArray batch;
    for (const LookRequest& r : requests) {
        QJsonObject request = StationRequest("look", r.Line1, r.Line2, r.Station);
        QJsonArray times;
        for (double t : r.UnixTimes)
            times.append(t);
        request[QStringLiteral("times")] = times;
        batch.append(request);
    }
    // Sized by the requests and not by the replies, so that a test can index its answer even after
    // a failure.
    std::vector<std::vector<OracleLook>> answers(requests.size());
    const QJsonArray replies = AskOracle(batch);
    for (int i = 0; i < replies.size() && i < int(answers.size()); ++i) {
        for (const QJsonValue& row :
             replies.at(i).toObject().value(QStringLiteral("look")).toArray()) {
            // The order within a row is fixed: azimuth, elevation, range, range rate. An absent
            // element would read as 0.
            const QJsonArray a = row.toArray();
            answers[i].push_back(
                {a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble()});
        }
    }
    return answers;
}

std::vector<std::vector<OracleEvent>> OracleEvents(const std::vector<EventRequest>& requests) {
    QJsonArray batch;
    for (const EventRequest& r : requests) {
        QJsonObject request = StationRequest("passes", r.Line1, r.Line2, r.Station);
        request[QStringLiteral("from")] = r.FromUnix;
        request[QStringLiteral("to")] = r.ToUnix;
        request[QStringLiteral("min_elevation")] = r.MinElevationDeg;
        batch.append(request);
    }
    std::vector<std::vector<OracleEvent>> answers(requests.size());
    const QJsonArray replies = AskOracle(batch);
    for (int i = 0; i < replies.size() && i < int(answers.size()); ++i) {
        for (const QJsonValue& row :
             replies.at(i).toObject().value(QStringLiteral("events")).toArray()) {
            // Time, kind of event, elevation.
            const QJsonArray a = row.toArray();
            answers[i].push_back({a.at(0).toDouble(), a.at(1).toInt(), a.at(2).toDouble()});
        }
    }
    return answers;
}

QString Sgp4PackageFile(const QString& name) {
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("python3-sgp4")});
    dpkg.waitForFinished(30000);
    const QStringList files =
        QString::fromLocal8Bit(dpkg.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& file : files) {
        // The slash makes the whole file name match, not just the end of a longer one. If dpkg
        // fails, its list is empty and the search ends in the failure below.
        if (file.endsWith(QLatin1Char('/') + name))
            return file;
    }
    ADD_FAILURE() << name.toStdString()
                  << " not found: python3-sgp4 is not installed (scripts/install-deps.sh)";
    return {};
}
