// Element files as they are downloaded: the format told from the content, the same sets from
// two-line, Alpha-5 and OMM files, damaged sets skipped with one warning each, the files that
// hold nothing usable, and duplicates.

#include "ElementFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Returns the whole content of a file in the test data folder. A function that returns a value
// cannot use ASSERT, so a file that does not open is reported by EXPECT and the caller goes on
// with an empty array.
QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(STATION_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Copies the sets into a map by catalogue number, so that files listing the satellites in
// different orders can be compared. Were a number to stand twice, the later set would overwrite
// the earlier.
std::map<int, TwoLineElements> ByNumber(const ElementFile& file) {
    std::map<int, TwoLineElements> sets;
    for (const TwoLineElements& set : file.Sets())
        sets[set.CatalogNumber] = set;
    return sets;
}

// The last of the 69 columns is the checksum: the digits of the other 68 summed, a minus sign
// counting 1, modulo 10. Here the sum is 191, hence the 1. A changed digit needs a changed
// checksum if the set is to stay good.
const QString IssLine1 =
    QStringLiteral("1 25544U 98067A   26348.55439815  .00014516  00000-0  25966-3 0  9991");
const QString IssLine2 =
    QStringLiteral("2 25544  51.6323 190.7514 0005103  41.2232 318.9142 15.49874385594125");
const QString Iss =
    QStringLiteral("ISS (ZARYA)             \r\n") + IssLine1 + "\r\n" + IssLine2 + "\r\n";

// The two-line file, read by its path, is the reference; the others go through Parse as bytes. A
// satellite that stands in both must carry the same elements.
TEST(ElementFile, EveryFormatGivesTheSameSets) {
    const ElementFile tle = ElementFile::Read(QStringLiteral(STATION_DATA "/amateur.txt"));
    EXPECT_EQ(tle.Format(), ElementFormat::TwoLine);
    EXPECT_TRUE(tle.Damaged().empty());
    const std::map<int, TwoLineElements> reference = ByNumber(tle);
    ASSERT_EQ(reference.size(), 11u);
    EXPECT_EQ(reference.at(44909).Name, QStringLiteral("RS-44 & BREEZE-KM R/B"));
    // The two-line designator "98067A" comes out in the OMM form, with a four-digit year and a
    // hyphen before the launch number.
    EXPECT_EQ(reference.at(25544).ObjectId, QStringLiteral("1998-067A"));

    const struct {
        const char* File;
        ElementFormat Format;
    } files[] = {
        {"amateur.json", ElementFormat::OmmJson},
        {"amateur.csv", ElementFormat::OmmCsv},
        {"amateur.xml", ElementFormat::OmmXml},
        {"alpha5.txt", ElementFormat::TwoLine},
    };
    for (const auto& f : files) {
        // Recognised from the content: the name says nothing.
        const ElementFile file = ElementFile::Parse(Fixture(f.File), QStringLiteral("download"));
        EXPECT_EQ(file.Format(), f.Format) << f.File;
        EXPECT_TRUE(file.Damaged().empty()) << f.File;
        const std::map<int, TwoLineElements> sets = ByNumber(file);
        // Six digits do not fit the five columns of a two-line number. Alpha-5 writes the first
        // two as one letter, A for 10, so 100321 stands there as A0321.
        ASSERT_TRUE(sets.count(100321)) << f.File << ": the six-digit satellite";
        const TwoLineElements& hades = sets.at(100321);
        EXPECT_EQ(hades.Name, QStringLiteral("HADES-SB")) << f.File;
        EXPECT_NEAR(hades.MeanMotionRevPerDay, 15.1923684, 1e-12) << f.File;
        for (const auto& [number, set] : sets) {
            if (!reference.count(number))
                continue;
            const TwoLineElements& two = reference.at(number);
            const std::string what = std::string(f.File) + " " + set.Name.toStdString();
            EXPECT_EQ(set.Name, two.Name) << what;
            // The OMM epoch is the two-line epoch to the microsecond.
            EXPECT_NEAR(set.EpochUnix, two.EpochUnix, 1e-6) << what;
            EXPECT_EQ(set.MeanMotionRevPerDay, two.MeanMotionRevPerDay) << what;
            EXPECT_EQ(set.Eccentricity, two.Eccentricity) << what;
            EXPECT_EQ(set.InclinationDeg, two.InclinationDeg) << what;
            EXPECT_EQ(set.RightAscensionDeg, two.RightAscensionDeg) << what;
            EXPECT_EQ(set.ArgumentOfPerigeeDeg, two.ArgumentOfPerigeeDeg) << what;
            EXPECT_EQ(set.MeanAnomalyDeg, two.MeanAnomalyDeg) << what;
            // "25966-3" in a two-line set means 0.25966e-3, which the CSV file writes as
            // .00025966. The tolerance leaves room for rounding in the last bits and is far below
            // the last written digit, 1e-8.
            EXPECT_NEAR(set.BStar, two.BStar, 1e-15) << what;
        }
    }
}

TEST(ElementFile, SpaceTrackJsonWithNumbersAsStringsReadsAsCelesTraks) {
    // Space-Track's gp class writes every value as a JSON string.
    QString quoted = QString::fromUtf8(Fixture("amateur.json"));
    // Puts quotes around a number that follows a key's closing quote and colon:
    // "MEAN_MOTION":15.49874385 becomes "MEAN_MOTION":"15.49874385". Values that are strings
    // already start with a quote and do not match, nor do the colons inside an epoch, which follow
    // a digit.
    quoted.replace(QRegularExpression(QStringLiteral("\":(-?[0-9.][0-9.eE+-]*)")),
                   QStringLiteral("\":\"\\1\""));
    // Proves that the replacement took place; otherwise the test would compare the file with
    // itself and pass.
    ASSERT_TRUE(quoted.contains(QStringLiteral("\"NORAD_CAT_ID\":\"25544\"")));
    const ElementFile celestrak = ElementFile::Parse(Fixture("amateur.json"), QStringLiteral("a"));
    const ElementFile spaceTrack = ElementFile::Parse(quoted.toUtf8(), QStringLiteral("b"));
    ASSERT_EQ(spaceTrack.Sets().size(), celestrak.Sets().size());
    EXPECT_TRUE(spaceTrack.Damaged().empty());
    for (size_t i = 0; i < celestrak.Sets().size(); ++i) {
        const TwoLineElements &a = celestrak.Sets()[i], &b = spaceTrack.Sets()[i];
        EXPECT_EQ(a.CatalogNumber, b.CatalogNumber);
        EXPECT_EQ(a.EpochUnix, b.EpochUnix);
        EXPECT_EQ(a.MeanMotionRevPerDay, b.MeanMotionRevPerDay);
        EXPECT_EQ(a.Eccentricity, b.Eccentricity);
        EXPECT_EQ(a.BStar, b.BStar);
    }
}

// The file holds ISS and one damaged set; the warning names the line and the reason, and the
// damaged satellite, asked for, fails with the same message.
TEST(ElementFile, DamagedTwoLineSetsAreSkippedWithOneWarningEach) {
    // Overwrites text from a column counted from 1, as the warnings count them. As many characters
    // go as come in, so the line keeps its length and the fields after the change stay in place.
    auto changed = [](QString line, int column, const QString& text) {
        return line.replace(column - 1, text.size(), text);
    };
    const QString fo29Line1 =
        QStringLiteral("1 24278U 96046B   26348.50000000  .00000021  00000-0  29511-4 0  9991");
    const QString fo29Line2 =
        QStringLiteral("2 24278  98.5326 212.4468 0349672 118.2274 245.4451 13.53251830498615");
    const struct {
        const char* Why;
        QString Damaged;
        const char* Warning;
        int Number; // the damaged satellite's number, when it can be read
    } cases[] = {
        {"checksum", "FO-29\r\n" + changed(fo29Line1, 69, "8") + "\r\n" + fo29Line2 + "\r\n",
         "f.tle, line 5: wrong checksum", 24278},
        {"digit changed", "FO-29\n" + fo29Line1 + "\n" + changed(fo29Line2, 10, "2") + "\n",
         "f.tle, line 6: wrong checksum", 24278},
        {"field shifted",
         "FO-29\n" + fo29Line1 + "\n" + changed(fo29Line2, 17, "7 ").left(69) + "\n",
         "f.tle, line 6: column 17 must be blank", 24278},
        {"short line", "FO-29\n" + fo29Line1.left(60) + "\n" + fo29Line2 + "\n",
         "f.tle, line 5: an element line has 69 columns, this one has 60", 24278},
        {"line 2 missing", "FO-29\n" + fo29Line1 + "\n",
         "f.tle, line 5: line 1 of an element set is not followed by its line 2", 24278},
        {"line 1 missing", "FO-29\n" + fo29Line2 + "\n",
         "f.tle, line 5: line 2 of an element set without its line 1", 24278},
        {"stray line", "FO-29\n",
         "f.tle, line 4: \"FO-29\" is neither an element line nor a name followed by one", 0},
        {"not a number",
         "FO-29\n" + fo29Line1 + "\n" + changed(changed(fo29Line2, 53, "13.5x251830"), 69, "2") +
             "\n",
         "f.tle, line 6: columns 53-63 (mean motion) hold \"13.5x251830\", not a number", 24278},
        {"other satellite's line 2",
         "FO-29\n" + fo29Line1 + "\n" + changed(changed(fo29Line2, 7, "9"), 69, "6") + "\n",
         "f.tle, line 6: line 2 is of catalogue number 24279, line 1 of 24278", 24278},
    };
    for (const auto& c : cases) {
        const ElementFile file =
            ElementFile::Parse((Iss + c.Damaged).toUtf8(), QStringLiteral("f.tle"));
        // ISS must come through whatever follows it. ASSERT protects the front() calls below,
        // which need a list that is not empty.
        ASSERT_EQ(file.Sets().size(), 1u) << c.Why;
        EXPECT_EQ(file.Sets().front().Name, QStringLiteral("ISS (ZARYA)")) << c.Why;
        ASSERT_EQ(file.Warnings().size(), 1) << c.Why;
        EXPECT_TRUE(file.Warnings().front().startsWith(QStringLiteral("warning: ") + c.Warning))
            << c.Why << ": " << file.Warnings().front().toStdString();
        EXPECT_NE(file.Find(QStringLiteral("ISS (ZARYA)")), nullptr) << c.Why;
        try {
            // A damaged satellite makes Find throw, unlike one the file does not mention, for
            // which it returns nullptr. Asked for in lower case, it must still be recognised.
            file.Find(QStringLiteral("fo-29"));
            ADD_FAILURE() << c.Why << ": the damaged satellite was not refused";
        } catch (const ElementError& e) {
            EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.Warning))) << c.Why;
        }
        // The stray name gives no number, so its case holds 0 and is looked up by name alone.
        if (c.Number > 0) {
            EXPECT_THROW(file.Find(QString(), c.Number), ElementError) << c.Why;
        }
    }
}

// One OMM record damaged or of another theory among good ones, in each OMM format.
TEST(ElementFile, OmmRecordsThatCannotBeTakenAreSkippedWithTheirReason) {
    const QByteArray json = Fixture("amateur.json");
    const QByteArray csv = Fixture("amateur.csv");
    const QByteArray xml = Fixture("amateur.xml");
    // Replaces the first occurrence, which in these files belongs to ISS, the first record. The
    // new text may have another length, so a record can lose whole fields. Text that is not found
    // is reported, as a case that changes nothing would test nothing.
    auto replaced = [](QByteArray text, const char* from, const char* to) {
        const int at = text.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return text.replace(at, int(qstrlen(from)), to);
    };
    const struct {
        const char* Why;
        QByteArray Content;
        const char* Warning;
    } cases[] = {
        {"SGP4-XP elements", replaced(json, "\"EPHEMERIS_TYPE\":0", "\"EPHEMERIS_TYPE\":4"),
         "f, record 1 (ISS (ZARYA)): EPHEMERIS_TYPE is 4 (SGP4-XP), and only SGP4 elements (0) "
         "are taken"},
        {"a field missing", replaced(json, "\"MEAN_MOTION\":15.49874385,", ""),
         "f, record 1 (ISS (ZARYA)): MEAN_MOTION is missing"},
        {"an epoch that is no instant", replaced(json, "2026-12-14T13:18:20.000160", "2026-13-14"),
         "f, record 1 (ISS (ZARYA)): EPOCH holds \"2026-13-14\", not a UTC instant"},
        {"a CSV row cut short",
         replaced(csv, "0,U,25544,999,59412,.00025966,.00014516,0\r\n", "0,U,25544,999\r\n"),
         "f, line 2 (ISS (ZARYA)): 13 fields, where the header names 17"},
        {"a CSV number that is not one", replaced(csv, "15.49874385", "15.4987438S"),
         "f, line 2 (ISS (ZARYA)): MEAN_MOTION holds \"15.4987438S\", not a number"},
        {"XML of another frame",
         replaced(xml, "<REF_FRAME>TEME</REF_FRAME>", "<REF_FRAME>GCRF</REF_FRAME>"),
         "f, record 1 (ISS (ZARYA)): the elements are in the frame GCRF, not TEME"},
        {"XML of another theory",
         replaced(xml, "<MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY>",
                  "<MEAN_ELEMENT_THEORY>SGP4-XP</MEAN_ELEMENT_THEORY>"),
         "f, record 1 (ISS (ZARYA)): the elements are of the theory SGP4-XP, not SGP4"},
    };
    for (const auto& c : cases) {
        const ElementFile file = ElementFile::Parse(c.Content, QStringLiteral("f"));
        // Nine good sets remain beside the one skipped: a fault costs its own record and not the
        // ones after it.
        EXPECT_EQ(file.Sets().size(), 9u) << c.Why;
        ASSERT_EQ(file.Warnings().size(), 1) << c.Why;
        EXPECT_TRUE(file.Warnings().front().startsWith(QStringLiteral("warning: ") + c.Warning))
            << c.Why << ": " << file.Warnings().front().toStdString();
        EXPECT_THROW(file.Find(QString(), 25544), ElementError) << c.Why;
        EXPECT_NE(file.Find(QString(), 100321), nullptr) << c.Why;
    }
}

// When not one set can be used, Parse throws instead of returning an empty file with warnings, and
// the message has to tell a web page, a broken file and an empty one apart.
TEST(ElementFile, FilesWithoutAnUsableSetFailAndSayWhy) {
    // The captive portal's page begins with a UTF-8 byte order mark and a blank line, which must
    // not hide the doctype. Messages are compared by their start, so they may go on after it.
    const struct {
        const char* Why;
        QByteArray Content;
        const char* Message;
    } cases[] = {
        {"empty", "", "f holds no element set"},
        {"blank lines", "\r\n\r\n", "f holds no element set"},
        {"a captive portal's page",
         "\xEF\xBB\xBF\n<!DOCTYPE html>\n<html><head><title>Sign in</title></head></html>\n",
         "f is a web page (HTML), not an element file"},
        {"a page without a doctype", "<html>\n<body>404 Not Found</body>\n</html>\n",
         "f is a web page (HTML)"},
        {"text", "Elements are updated daily.\nSee the web site.\n",
         "f holds no usable element set; the first fault: f, line 1: \"Elements are updated "
         "daily.\" is neither"},
        {"JSON cut off", "[{\"OBJECT_NAME\":\"ISS (ZARYA)\",\"EPOCH\":\"2026-12",
         "f: not a JSON element file"},
        {"XML cut off", "<?xml version=\"1.0\"?>\n<ndm><omm id=\"CCSDS_OMM_VERS\" version=\"2.0\">",
         "\"f\" is not well-formed XML"},
        {"an empty JSON array", "[]", "f holds no element set"},
    };
    for (const auto& c : cases) {
        try {
            ElementFile::Parse(c.Content, QStringLiteral("f"));
            ADD_FAILURE() << c.Why << ": accepted";
        } catch (const ElementError& e) {
            EXPECT_TRUE(e.Message().startsWith(QLatin1String(c.Message)))
                << c.Why << ": " << e.Message().toStdString();
        }
    }
    EXPECT_THROW(ElementFile::Read(QStringLiteral(STATION_DATA "/none.txt")), ElementError);
}

TEST(ElementFile, TheLatestEpochWinsWhereASatelliteStandsTwice) {
    // The same ISS set a day later (day 349), and a day earlier (day 347).
    auto onDay = [](const char* day, char checksum) {
        QString line1 = IssLine1;
        // Offset 20 is column 21, where the three-digit day of the year follows the two-digit year
        // 26.
        line1.replace(20, 3, QLatin1String(day));
        // The digit sum is 191 for day 348, so day 349 makes it 192 and the checksum 2, and day
        // 347 makes it 190 and the checksum 0.
        line1[68] = QLatin1Char(checksum);
        return QStringLiteral("ISS (ZARYA)\n") + line1 + "\n" + IssLine2 + "\n";
    };
    const QString later = onDay("349", '2'), earlier = onDay("347", '0');
    // The latest set stands in the middle, first and last in turn, so no set can win by its place
    // in the file.
    for (const QString& text : {Iss + later + earlier, later + Iss + earlier, earlier + later}) {
        const ElementFile file = ElementFile::Parse(text.toUtf8(), QStringLiteral("f"));
        ASSERT_EQ(file.Sets().size(), 1u);
        EXPECT_TRUE(file.Damaged().empty());
        // 1797292800 is 2026-12-15 00:00 UTC, the start of day 349; .55439815 of a day is
        // 47900.00016 s, or 13:18:20.
        EXPECT_NEAR(file.Sets().front().EpochUnix, 1797292800 + 0.55439815 * 86400, 1e-3);
    }
}

TEST(ElementFile, NamedAndUnnamedSetsBlankLinesAndCrLf) {
    const QString so50 =
        QStringLiteral("1 27607U 02058C   26348.42051620  .00000365  00000-0  51420-4 0  9990\n"
                       "2 27607  64.5542 331.5072 0077501 186.2433 173.8016 14.80925212275631\n");
    const QString fo29 =
        QStringLiteral("1 24278U 96046B   26348.50000000  .00000021  00000-0  29511-4 0  9991\n"
                       "2 24278  98.5326 212.4468 0349672 118.2274 245.4451 13.53251830498615");
    const QString text = Iss + "\r\n" + so50 + "0 JAS-2 (FO-29)   \n" + fo29;
    const ElementFile file = ElementFile::Parse(text.toUtf8(), QStringLiteral("f.tle"));
    ASSERT_EQ(file.Sets().size(), 3u);
    EXPECT_TRUE(file.Damaged().empty());
    EXPECT_EQ(file.Sets()[0].Name, QStringLiteral("ISS (ZARYA)"));
    EXPECT_EQ(file.Sets()[0].LineNumber, 2);
    EXPECT_EQ(file.Sets()[1].Name, QString());
    EXPECT_EQ(file.Sets()[1].LineNumber, 5);
    EXPECT_EQ(file.Sets()[1].DisplayName(), QStringLiteral("27607"));
    EXPECT_EQ(file.Sets()[2].Name, QStringLiteral("JAS-2 (FO-29)"));

    // Find returns a pointer into the file's own list, not a copy, so addresses can be compared.
    EXPECT_EQ(file.Find(QStringLiteral("fo-29")), &file.Sets()[2]);
    // Name and number disagree on purpose: the number decides, and ISS is returned.
    EXPECT_EQ(file.Find(QStringLiteral("FO-29"), 25544), &file.Sets()[0]);
    EXPECT_EQ(file.Find(QString(), 27607), &file.Sets()[1]);
    EXPECT_EQ(file.Find(QStringLiteral("AO-7")), nullptr);
    EXPECT_EQ(file.Find(QString(), 99999), nullptr);
}

// Line ends of every kind read as line ends: CR alone (an old Macintosh program), LF, CR LF,
// mixed in one file.
TEST(ElementFile, CrOnlyLineEndsAreLineEnds) {
    QString crOnly = Iss;
    crOnly.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    const QString csvHeader = QStringLiteral(
        "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
        "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT");
    const QString csvRow = QStringLiteral(
        "FO-29,1996-046B,2026-12-14T12:00:00.000000,13.5325183,.0349672,98.5326,212.4468,"
        "118.2274,245.4451,0,U,24278,999,49861,.29511E-4,2.1E-7,0");
    const struct {
        const char* Why;
        QString Text;
        ElementFormat Format;
        int Sets;
        int Line; // of the first set
    } cases[] = {
        {"two-line, CR only", crOnly + crOnly.mid(crOnly.indexOf(QLatin1Char('\r')) + 1),
         ElementFormat::TwoLine, 1, 2},
        {"two-line, mixed ends",
         QStringLiteral("\r\n") + Iss.left(Iss.indexOf(QLatin1Char('\r'))) + "\r" + IssLine1 +
             "\n" + IssLine2 + "\r",
         ElementFormat::TwoLine, 1, 3},
        {"CSV, CR only", csvHeader + "\r" + csvRow + "\r", ElementFormat::OmmCsv, 1, 2},
    };
    for (const auto& c : cases) {
        const ElementFile file = ElementFile::Parse(c.Text.toUtf8(), QStringLiteral("f"));
        EXPECT_EQ(file.Format(), c.Format) << c.Why;
        EXPECT_TRUE(file.Damaged().empty()) << c.Why;
        ASSERT_EQ(int(file.Sets().size()), c.Sets) << c.Why;
        EXPECT_EQ(file.Sets().front().LineNumber, c.Line) << c.Why;
    }
}

// A message quotes one line of the file, about a hundred characters of it, whatever the file
// holds: a page of text without line ends the program knows, a name of a megabyte, controls.
TEST(ElementFile, MessagesQuoteOneShortLineOfTheFile) {
    QString longName(100000, QLatin1Char('N'));
    const QByteArray withLongName = (longName + "\n" + IssLine1 + "\n").toUtf8();
    // A quoted line is cut after 100 characters and closed with an ellipsis, U+2026. Control
    // characters are written out, ESC as the four characters \x1b, so that a message printed on a
    // terminal cannot steer it.
    const struct {
        const char* Why;
        QByteArray Content;
        QString Message; // the whole message, or its start where it ends with "…"
    } cases[] = {
        {"CR-only text", "Elements are updated daily.\rSee the web site.\rBye.\r",
         "f holds no usable element set; the first fault: f, line 1: \"Elements are updated "
         "daily.\" is neither an element line nor a name followed by one"},
        {"a line without end", QByteArray(100000, 'x'),
         "f holds no usable element set; the first fault: f, line 1: \"" +
             QString(100, QLatin1Char('x')) + QChar(0x2026) + "\" is neither"},
        {"controls", "\x1b]0;owned\x07 text\n",
         "f holds no usable element set; the first fault: f, line 1: \"\\x1b]0;owned\\x07 text\" "
         "is neither"},
        {"a set with a long name", withLongName,
         "f holds no usable element set; the first fault: f, line 2: line 1 of an element set is "
         "not followed by its line 2"},
    };
    for (const auto& c : cases) {
        try {
            ElementFile::Parse(c.Content, QStringLiteral("f"));
            ADD_FAILURE() << c.Why << ": accepted";
        } catch (const ElementError& e) {
            EXPECT_TRUE(e.Message().startsWith(c.Message))
                << c.Why << ": " << e.Message().toStdString();
            EXPECT_LT(e.Message().size(), 300) << c.Why;
            EXPECT_FALSE(e.Message().contains(QLatin1Char('\r'))) << c.Why;
        }
    }
}

TEST(ElementFile, MissingAndUnreadableFiles) {
    QTemporaryDir dir;
    EXPECT_THROW(ElementFile::Read(dir.filePath(QStringLiteral("none.tle"))), ElementError);
    // A folder in place of the file cannot be read either.
    EXPECT_THROW(ElementFile::Read(dir.path()), ElementError);
}

// The part before the parentheses does not match by itself (JAS-2, iss), nor does the beginning of
// a name (FO-2). Blanks around the wanted name are ignored, a leading zero is not: AO-07 and AO-7
// differ. An empty name matches nothing, not even an unnamed set.
TEST(ElementFile, NamesMatchWholeOrParenthesisedIgnoringCase) {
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

} // namespace
