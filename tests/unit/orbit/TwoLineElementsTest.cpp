// Reading element files: the fields of a set, the file's forms, and every kind of bad line
// named by its line number.

#include "TwoLineElements.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString IssLine1 =
    QStringLiteral("1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927");
const QString IssLine2 =
    QStringLiteral("2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537");

TEST(TwoLineElements, FieldsOfASet) {
    const TwoLineElements set = ParseTwoLines(IssLine1, IssLine2);
    EXPECT_EQ(set.CatalogNumber, 25544);
    // 2008, day 264.51782528: 2008-09-20 12:25:40.104 UTC.
    EXPECT_NEAR(set.EpochUnix, 1221913540.104, 1e-3);
    EXPECT_NEAR(set.BStar, -0.11606e-4, 1e-12);
    EXPECT_DOUBLE_EQ(set.InclinationDeg, 51.6416);
    EXPECT_DOUBLE_EQ(set.RightAscensionDeg, 247.4627);
    EXPECT_DOUBLE_EQ(set.Eccentricity, 0.0006703);
    EXPECT_DOUBLE_EQ(set.ArgumentOfPerigeeDeg, 130.5360);
    EXPECT_DOUBLE_EQ(set.MeanAnomalyDeg, 325.0288);
    EXPECT_DOUBLE_EQ(set.MeanMotionRevPerDay, 15.72125391);
    EXPECT_EQ(set.DisplayName(), QStringLiteral("25544"));
}

TEST(TwoLineElements, YearsBefore57AreThisCentury) {
    QString line1 = IssLine1;
    line1.replace(18, 2, QStringLiteral("56"));
    line1[68] = QLatin1Char('0'); // the checksum of the changed line
    // 2056-09-20 12:25:40.104 UTC.
    EXPECT_NEAR(ParseTwoLines(line1, IssLine2).EpochUnix, 2736678340.104, 1e-3);
}

TEST(TwoLineElements, FileWithNamedAndUnnamedSetsBlankLinesAndCrLf) {
    const QString text = QStringLiteral("ISS (ZARYA)\r\n") + IssLine1 + "\r\n" + IssLine2 +
                         "\r\n\r\n" + IssLine1 + "\n" + IssLine2 + "\n0 JAS-2 (FO-29)   \n" +
                         IssLine1 + "\n" + IssLine2;
    const std::vector<TwoLineElements> sets = ParseElementText(text, QStringLiteral("f.tle"));
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[0].Name, QStringLiteral("ISS (ZARYA)"));
    EXPECT_EQ(sets[0].LineNumber, 2);
    EXPECT_EQ(sets[1].Name, QString());
    EXPECT_EQ(sets[1].LineNumber, 5);
    EXPECT_EQ(sets[2].Name, QStringLiteral("JAS-2 (FO-29)"));
}

TEST(TwoLineElements, BadLinesAreNamedByLineNumber) {
    auto changed = [](QString line, int column, const QString& text) {
        return line.replace(column - 1, text.size(), text);
    };
    const struct {
        const char* Why;
        QString Text;
        const char* Message;
    } cases[] = {
        {"checksum", QStringLiteral("SAT\n") + changed(IssLine1, 69, "8") + "\n" + IssLine2,
         "f.tle, line 2: wrong checksum"},
        {"digit changed", QStringLiteral("SAT\n") + IssLine1 + "\n" + changed(IssLine2, 10, "2"),
         "f.tle, line 3: wrong checksum"},
        {"field shifted",
         QStringLiteral("SAT\n") + IssLine1 + "\n" + changed(IssLine2, 17, "7 ").left(69),
         "f.tle, line 3: column 17 must be blank"},
        {"short line", QStringLiteral("\n\n") + IssLine1.left(60) + "\n" + IssLine2,
         "f.tle, line 3: an element line has 69 columns, this one has 60"},
        {"line 2 missing", QStringLiteral("SAT\n") + IssLine1 + "\nOTHER\n",
         "f.tle, line 2: line 1 of an element set is not followed by its line 2"},
        {"line 1 missing", QStringLiteral("SAT\n") + IssLine2 + "\n",
         "f.tle, line 2: line 2 of an element set without its line 1"},
        {"two names", QStringLiteral("SAT\nOTHER\n") + IssLine1 + "\n" + IssLine2,
         "f.tle, line 1: the name \"SAT\" is not followed by an element set"},
        {"not a number",
         QStringLiteral("SAT\n") + IssLine1 + "\n" +
             changed(changed(IssLine2, 53, "15.7x125391"), 69, "5"),
         "f.tle, line 3: columns 53-63 (mean motion) hold \"15.7x125391\", not a number"},
        {"other satellite's line 2",
         QStringLiteral("SAT\n") + IssLine1 + "\n" + changed(changed(IssLine2, 7, "5"), 69, "8"),
         "f.tle, line 3: line 2 is of catalogue number 25545, line 1 of 25544"},
        {"web page", QStringLiteral("<html>\n<body>\n"),
         "f.tle, line 1: the name \"<html>\" is not followed by an element set"},
    };
    for (const auto& c : cases) {
        try {
            ParseElementText(c.Text, QStringLiteral("f.tle"));
            ADD_FAILURE() << c.Why << ": no error";
        } catch (const ElementError& e) {
            EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.Message)))
                << c.Why << ": " << e.Message().toStdString();
        }
    }
}

TEST(TwoLineElements, MissingAndUnreadableFiles) {
    QTemporaryDir dir;
    EXPECT_THROW(ReadElementFile(dir.filePath(QStringLiteral("none.tle"))), ElementError);
    // A folder in place of the file cannot be read either.
    EXPECT_THROW(ReadElementFile(dir.path()), ElementError);
}

TEST(TwoLineElements, NamesMatchWholeOrParenthesisedIgnoringCase) {
    const struct {
        const char* Name;
        const char* Wanted;
        bool Matches;
    } cases[] = {
        {"JAS-2 (FO-29)", "FO-29", true},
        {"JAS-2 (FO-29)", "fo-29", true},
        {"JAS-2 (FO-29)", "JAS-2 (FO-29)", true},
        {"JAS-2 (FO-29)", "JAS-2", false},
        {"JAS-2 (FO-29)", "FO-2", false},
        {"ISS (ZARYA)", "iss", false},
        {"ISS", "ISS", true},
        {"FUNCUBE-1 (AO-73)", " AO-73 ", true},
        {"AO-07", "AO-7", false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameMatches(QString::fromUtf8(c.Name), QString::fromUtf8(c.Wanted)), c.Matches)
            << c.Name << " / " << c.Wanted;
}

TEST(TwoLineElements, FindByNameOrNoradNumber) {
    std::vector<TwoLineElements> sets(2);
    sets[0].Name = QStringLiteral("JAS-2 (FO-29)");
    sets[0].CatalogNumber = 24278;
    sets[1].Name = QStringLiteral("ISS (ZARYA)");
    sets[1].CatalogNumber = 25544;
    EXPECT_EQ(FindElements(sets, QStringLiteral("fo-29")), &sets[0]);
    EXPECT_EQ(FindElements(sets, QStringLiteral("FO-29"), 25544), &sets[1]);
    EXPECT_EQ(FindElements(sets, QStringLiteral("AO-7")), nullptr);
    EXPECT_EQ(FindElements(sets, QString(), 99999), nullptr);
}

} // namespace
