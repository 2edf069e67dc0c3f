// The station saved in tracker.xml by the real tool and read back, while another process
// writes Velmora's settings file and its own key of tracker.xml as fast as it can.

#include "PortableTracker.h"
#include "StationPosition.h"
#include "TrackerSettings.h"
#include "XMLInifile.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(SavedStation, SavedAndReadBackWhileOtherProgramsWriteTheirSettings) {
    TempFolder folder;
    const PortableTracker tracker(folder);
    QProcess writer;
    // The writer works in the same folder as the tool, so both change tracker.xml during the loop
    // below. It runs on until the file "stop" appears.
    writer.start(QStringLiteral(SETTINGS_WRITER), {folder.Path()});
    ASSERT_TRUE(writer.waitForStarted());

    const char* positions[] = {"35.68,139.77,40", "pm95VQ,12",       "-42.88,147.33",
                               "JN58td25,520",    "69.65,18.96,100", "RR99xx"};
    // Outlives the loop, because the final check needs the text of the last position saved.
    QString last;
    for (const char* position : positions) {
        const PortableRun saved = tracker.Run({"station", "--qth", position});
        ASSERT_EQ(saved.ExitCode, 0) << position << ": " << saved.Err.toStdString();
        // The expected text comes from the same parser the tests above check, so what is tested
        // here is saving and reading back: "pm95VQ,12" must return as "35.6875, 139.7917, 12 m
        // (PM95vq)".
        last = QStringLiteral("Station: ") +
               ParseStationPosition(QString::fromLatin1(position)).Text();
        EXPECT_TRUE(saved.Out.startsWith(last + QStringLiteral(", saved (")))
            << saved.Out.toStdString();
        // A second process has nothing in memory from the first, so its answer must come from the
        // saved file.
        const PortableRun shown = tracker.Run({"station"});
        EXPECT_TRUE(shown.Out.startsWith(last + QStringLiteral(" ("))) << shown.Out.toStdString();
    }
    folder.Write(QStringLiteral("stop"), "");
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0);
    // The writer prints its number of rounds; text that is no number becomes 0 and fails the next
    // check.
    const int rounds = writer.readAllStandardOutput().trimmed().toInt();
    EXPECT_GT(rounds, 0);

    // Neither program lost the other's last write.
    const TrackerSettings settings(folder.File(QStringLiteral("tracker.xml")));
    // Stops the test here if no station was read, since the next line dereferences it.
    ASSERT_TRUE(settings.Station());
    EXPECT_EQ(QStringLiteral("Station: ") + settings.Station()->Text(), last);
    // The writer's last round must be in both files, under its own key here and as Left in
    // Velmora's settings.
    EXPECT_EQ(settings.FetchedUnix(QStringLiteral("writer")), double(rounds));
    TXMLIniFile velmora(folder.SettingsFile());
    EXPECT_EQ(velmora.ReadInteger(QStringLiteral("Left"), 0,
                                  velmora.ChildNodeByName(QStringLiteral("Main"))),
              rounds);
    // The station belongs in tracker.xml and must not appear in Velmora's own file.
    EXPECT_FALSE(velmora.NodeExists(QStringLiteral("/Station")));
}

TEST(SavedStation, NoneSavedSaysHowAndAHandEditedOneIsChecked) {
    TempFolder folder;
    const PortableTracker tracker(folder);
    const PortableRun none = tracker.Run({"station"});
    EXPECT_EQ(none.ExitCode, 2);
    EXPECT_TRUE(none.Err.contains(QLatin1String("no station saved: save it once with "
                                                "\"velmora-tracker station --qth")))
        << none.Err.toStdString();
    // Asking for a station must not create the file.
    EXPECT_FALSE(folder.Exists(QStringLiteral("tracker.xml")));

    // Well-formed XML with a latitude beyond 90, so that the range check is what refuses it.
    folder.Write(QStringLiteral("tracker.xml"),
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><Station>"
                 "<Latitude Type=\"10\">95</Latitude><Longitude Type=\"10\">10</Longitude>"
                 "</Station></root>\n");
    // The saved station is checked when a command uses it, not just when it is saved. Exit code 2
    // also rules out a crash, which Run reports as -1.
    const PortableRun bad = tracker.Run({"track", "--satellite", "FO-29"});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_TRUE(bad.Err.contains(QLatin1String("tracker.xml: the latitude 95 is outside")))
        << bad.Err.toStdString();
}

} // namespace
