// SGP4 against the published verification cases: the element sets of SGP4-VER.TLE and the
// reference program's output tcppver.out, both shipped by Debian's python3-sgp4.

#include "OrbitOracle.h"
#include "Sgp4.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

struct VerificationCase {
    TwoLineElements Elements;
    double StopMinutes = 0, StepMinutes = 0;
};

struct ReferenceRow {
    double Minutes;
    double Position[3];
    double Velocity[3];
};

QStringList Lines(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// The verification lines carry the start, stop and step of the run past column 69, and a few
// of them deliberately hold a wrong checksum (the element values are what is tested there):
// those are set right before parsing.
QString WithChecksum(QString line) {
    line = line.left(69);
    int sum = 0;
    for (int i = 0; i < 68; ++i)
        sum += line.at(i).isDigit() ? line.at(i).digitValue() : line.at(i) == '-' ? 1 : 0;
    line[68] = QChar('0' + sum % 10);
    return line;
}

std::map<int, VerificationCase> ReadCases() {
    std::map<int, VerificationCase> cases;
    const QStringList lines = Lines(Sgp4PackageFile(QStringLiteral("SGP4-VER.TLE")));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("1 ")) ||
            !lines.at(i + 1).startsWith(QLatin1String("2 ")))
            continue;
        VerificationCase c;
        c.Elements = ParseTwoLines(WithChecksum(lines.at(i)), WithChecksum(lines.at(i + 1)), i + 1);
        const QStringList run = lines.at(i + 1).mid(69).simplified().split(QLatin1Char(' '));
        c.StopMinutes = run.value(1).toDouble();
        c.StepMinutes = run.value(2).toDouble();
        cases[c.Elements.CatalogNumber] = c;
    }
    return cases;
}

std::map<int, std::vector<ReferenceRow>> ReadReference() {
    std::map<int, std::vector<ReferenceRow>> reference;
    int current = -1;
    for (const QString& line : Lines(Sgp4PackageFile(QStringLiteral("tcppver.out")))) {
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        if (words.size() == 2 && words.at(1) == QLatin1String("xx")) {
            current = words.at(0).toInt();
            continue;
        }
        if (current < 0 || words.size() < 7)
            continue;
        ReferenceRow row;
        row.Minutes = words.at(0).toDouble();
        for (int k = 0; k < 3; ++k) {
            row.Position[k] = words.at(1 + k).toDouble();
            row.Velocity[k] = words.at(4 + k).toDouble();
        }
        reference[current].push_back(row);
    }
    return reference;
}

// 33334's mean motion of 1e-5 rev/day lets the lunar-solar periodics push the eccentricity out
// of range at the epoch itself: the reference program refuses the elements and prints the
// previous case's last state under its number, which is therefore not compared.
constexpr int RefusedAtEpoch = 33334;

TEST(Sgp4Verification, EveryCaseWithinOneMetreAndOneMillimetrePerSecond) {
    const std::map<int, VerificationCase> cases = ReadCases();
    const std::map<int, std::vector<ReferenceRow>> reference = ReadReference();
    ASSERT_FALSE(reference.empty());

    std::set<int> nearEarth, deepSpace, failed;
    for (const auto& [number, rows] : reference) {
        ASSERT_TRUE(cases.count(number)) << "no element set for reference case " << number;
        const VerificationCase& c = cases.at(number);
        const bool deep = Sgp4::PeriodMinutes(c.Elements) >= Sgp4::DeepSpacePeriodMinutes;
        (deep ? deepSpace : nearEarth).insert(number);
        if (number == RefusedAtEpoch) {
            EXPECT_THROW(Sgp4{c.Elements}, OrbitError) << number;
            failed.insert(number);
            continue;
        }
        const Sgp4 model(c.Elements);
        EXPECT_EQ(model.IsDeepSpace(), deep) << number;
        for (const ReferenceRow& row : rows) {
            const TemeState state = model.Propagate(row.Minutes);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(state.Position[k], row.Position[k], 1e-3)
                    << "case " << number << " at " << row.Minutes << " min, axis " << k;
                EXPECT_NEAR(state.Velocity[k], row.Velocity[k], 1e-6)
                    << "case " << number << " at " << row.Minutes << " min, axis " << k;
            }
        }
        // Where the reference run ends before its stop time, the satellite decayed (or, for
        // 20413, passed below the surface at perigee) at the next step: the model must refuse
        // it rather than give a position.
        const double next = rows.back().Minutes + c.StepMinutes;
        if (next <= c.StopMinutes + 1e-6) {
            EXPECT_THROW(model.Propagate(next), OrbitError) << "case " << number << " at " << next;
            failed.insert(number);
        }
    }
    // The period tells the near-Earth cases from the deep-space ones.
    EXPECT_EQ(nearEarth, (std::set<int>{5, 6251, 22312, 28057, 28350, 28872, 29141, 29238, 88888}));
    EXPECT_EQ(failed, (std::set<int>{20413, 22312, 28350, 28872, 29141, 33333, 33334}));
    std::cout << "[          ] " << nearEarth.size() << " near-Earth and " << deepSpace.size()
              << " deep-space cases checked\n";
}

} // namespace
