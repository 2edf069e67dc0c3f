// OMM files propagate as python3-sgp4 propagates them (sgp4.omm reading the same files), and
// as the same sets read from their two-line form, within 1 m and 1 mm/s over a day.

#include "ElementFile.h"
#include "Sgp4.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// 2026-12-14 00:00 UTC, the day of the sets' epochs, then every 20 minutes for a day.
std::vector<double> DayOfInstants() {
    std::vector<double> times;
    // Both ends count: 73 instants, the last at midnight a day after the first.
    for (int i = 0; i <= 72; ++i)
        times.push_back(1797206400.0 + i * 1200.0);
    return times;
}

// NORAD number -> one state (x, y, z km, vx, vy, vz km/s) per instant.
QJsonObject OracleStates(const QString& file, const char* format,
                         const std::vector<double>& times) {
    // The script gets one JSON object on its standard input, and its standard output is read as
    // one JSON object keyed by catalogue number.
    QJsonObject request;
    request[QStringLiteral("file")] = file;
    request[QStringLiteral("format")] = QLatin1String(format);
    QJsonArray list;
    for (double t : times)
        list.append(t);
    request[QStringLiteral("times")] = list;
    QProcess process;
    // Debian's interpreter, where python3-sgp4 is installed, whatever python3 the PATH finds.
    process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OMM_ORACLE)});
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << "cannot run /usr/bin/python3 (scripts/install-deps.sh installs it)";
        // The empty object makes the caller's size check fail, so the test stops there instead of
        // comparing against nothing.
        return {};
    }
    process.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    // The channel closes once the request is written; a script reading to the end of its input
    // would otherwise wait on.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // The exit code means nothing after a crash, so the exit status is looked at first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "the python3-sgp4 oracle failed:\n"
                      << process.readAllStandardError().toStdString();
        return {};
    }
    // Output that isn't JSON gives an empty object, which the caller's size check catches.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The result is in the unit of the arrays: km for positions, km/s for velocities.
double Distance(const double a[3], const double b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(OmmOracle, OmmFilesPropagateAsPythonSgp4AndAsTheirTwoLineSets) {
    const std::vector<double> times = DayOfInstants();
    // Keyed by catalogue number, which pairs the two forms of a set whatever their order in the
    // files.
    std::map<int, TwoLineElements> twoLine;
    for (const TwoLineElements& set : ReadElementFile(QStringLiteral(STATION_DATA "/amateur.txt")))
        twoLine[set.CatalogNumber] = set;

    for (const char* format : {"json", "csv", "xml"}) {
        const QString fileName = QStringLiteral(STATION_DATA "/amateur.") + QLatin1String(format);
        const QJsonObject oracle = OracleStates(fileName, format, times);
        const std::vector<TwoLineElements> sets = ReadElementFile(fileName);
        ASSERT_EQ(sets.size(), size_t(oracle.size())) << format;
        int comparedWithTwoLine = 0;
        for (const TwoLineElements& set : sets) {
            const std::string what = std::string(format) + " " + set.Name.toStdString();
            const Sgp4 model(set);
            // A number the oracle doesn't know gives an empty array, and the size check below
            // fails with the satellite's name.
            const QJsonArray states = oracle.value(QString::number(set.CatalogNumber)).toArray();
            ASSERT_EQ(states.size(), int(times.size())) << what;
            // find leaves the map as it is; operator[] would insert a blank set for the six-digit
            // satellite and count it as compared.
            const auto fromTwoLine = twoLine.find(set.CatalogNumber);
            std::unique_ptr<Sgp4> twoLineModel;
            if (fromTwoLine != twoLine.end()) {
                twoLineModel = std::make_unique<Sgp4>(fromTwoLine->second);
                ++comparedWithTwoLine;
            }
            // The largest difference over the day is kept, so a bad set fails once per limit, not
            // once per instant.
            double worstKm = 0, worstKms = 0, worstTwoLineKm = 0;
            for (size_t i = 0; i < times.size(); ++i) {
                // Propagate takes minutes from the set's epoch, negative before it: for an epoch
                // at noon, the first instant is -720.
                const TemeState ours = model.Propagate((times[i] - set.EpochUnix) / 60.0);
                const QJsonArray theirs = states.at(int(i)).toArray();
                ASSERT_EQ(theirs.size(), 6) << what;
                const double position[3] = {theirs[0].toDouble(), theirs[1].toDouble(),
                                            theirs[2].toDouble()};
                const double velocity[3] = {theirs[3].toDouble(), theirs[4].toDouble(),
                                            theirs[5].toDouble()};
                worstKm = std::max(worstKm, Distance(ours.Position, position));
                worstKms = std::max(worstKms, Distance(ours.Velocity, velocity));
                if (twoLineModel) {
                    // Minutes count from the two-line set's own epoch, so that both models are
                    // asked for the same instant.
                    const TemeState other =
                        twoLineModel->Propagate((times[i] - fromTwoLine->second.EpochUnix) / 60.0);
                    worstTwoLineKm =
                        std::max(worstTwoLineKm, Distance(ours.Position, other.Position));
                }
            }
            // Positions are in km and velocities in km/s, so 0.001 is 1 m and 1e-6 is 1 mm/s.
            EXPECT_LT(worstKm, 0.001) << what << ": python3-sgp4";
            EXPECT_LT(worstKms, 1e-6) << what << ": python3-sgp4";
            // Without a two-line set this stays 0 and passes; the count after the loop makes sure
            // that happens for one satellite only.
            EXPECT_LT(worstTwoLineKm, 0.001) << what << ": the two-line set";
        }
        // Every satellite but the six-digit one, which has no two-line set.
        EXPECT_EQ(comparedWithTwoLine, int(sets.size()) - 1) << format;
    }
}

} // namespace
