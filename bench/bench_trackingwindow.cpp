// The Tracking window beside tuning, with the 80 satellites of a full "amateur" group
// (tests/data/station/amateur80.txt, each named in the catalogue) over Tokyo, 24 hours ahead:
//   - the fill: from Refresh to the table shown, with "Only satellites Velmora can tune" on
//     and off: the median should stay within 1 s;
//   - the typed-key probe: a key press arrives for the main window's QSO box at a random moment
//     (posted from another thread, as input arrives from the display server) and the time until
//     the box shows it is taken, with the Tracking window closed, and open while it refills
//     without a pause (every filter change or pass end asks for a refill): the open median
//     should stay within 100 ms of the closed one.
// Prints the figures and whether each is within its bound. Wall-clock times: run it on a quiet
// machine, or a few times.

#include "BenchFigures.h"
#include "Locator.h"
#include "MessageRecorder.h"
#include "TTrackingWindow.h"
#include "TempFolder.h"
#include "TrackerSettings.h"
#include "TypedKeyProbe.h"
#include "uMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr double ClockUnix = 1797292800.0; // 2026-12-15 00:00 UTC, half a day past the epochs

void Print(const char* what, const Figures& f, const char* unit) {
    std::printf("%-46s median %8.3f %s  p90 %8.3f %s  max %8.3f %s", what, f.Median, unit, f.P90,
                unit, f.Max, unit);
}

bool Report(const char* what, const Figures& f, const char* unit, double bound) {
    const bool within = f.Median <= bound;
    Print(what, f, unit);
    std::printf("  (bound %g %s: %s)\n", bound, unit, within ? "met" : "NOT MET");
    return within;
}

QStringList SatelliteNames(const QByteArray& elements) {
    QStringList names;
    const QList<QByteArray> lines = elements.split('\n');
    for (int i = 0; i + 2 < lines.size(); i += 3)
        names << QString::fromLatin1(lines[i].trimmed());
    return names;
}

// The element folder, a catalogue naming every satellite of it with a linear transponder (the
// window reads each plan's centre frequencies), and the station, where the portable Velmora
// in `folder` finds them.
void WriteStation(const TempFolder& folder) {
    QFile source(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data/station/amateur80.txt"));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_trackingwindow: cannot read %s\n",
                     qPrintable(source.fileName()));
        std::exit(1);
    }
    const QByteArray elements = source.readAll();
    folder.Write(QStringLiteral("elements/amateur.txt"), elements);
    QByteArray catalogue = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (const QString& name : SatelliteNames(elements))
        catalogue += "<" + name.toLatin1() +
                     "><Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800"
                     "</Downlink><Mode>LSB/USB</Mode><PLTone>0</PLTone><ActivateTone>0"
                     "</ActivateTone></Transponder></" +
                     name.toLatin1() + ">\n";
    folder.Write(QStringLiteral("Satellite.xml"), catalogue + "</root>\n");
    TrackerSettings(folder.File(QStringLiteral("tracker.xml")))
        .SetStation(ParseStationPosition(QStringLiteral("35.68,139.77,40")));
}

TrackingSources SourcesIn(const TempFolder& folder) {
    return {folder.File(QStringLiteral("elements")), folder.File(QStringLiteral("Satellite.xml")),
            folder.File(QStringLiteral("tracker.xml"))};
}

// From Refresh to the table shown; each sample in milliseconds.
std::vector<double> Fills(const TempFolder& folder, bool onlyCatalogue, int count) {
    TTrackingWindow window(SourcesIn(folder), folder.SettingsFile(), nullptr,
                           [] { return ClockUnix; });
    window.show();
    QSignalSpy shown(&window, &TTrackingWindow::PassesShown);
    shown.wait(60000); // the first fill, with the window's construction
    auto* only = window.findChild<QCheckBox*>(QStringLiteral("chkOnlyCatalogue"));
    if (only->isChecked() != onlyCatalogue) {
        only->setChecked(onlyCatalogue);
        shown.wait(60000);
    }
    if (window.Reading().List.Passes.empty()) {
        std::fprintf(stderr, "bench_trackingwindow: no passes: %s\n",
                     qPrintable(window.Reading().Problems.join(QLatin1Char('\n'))));
        std::exit(1);
    }
    std::vector<double> samples;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        shown.clear();
        clock.start();
        window.Refresh();
        shown.wait(60000);
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempFolder folder;
    MessageRecorder messages;
    WriteStation(folder);

    bool within = true;
    within &= Report("fill, 80 satellites of Satellite.xml, 24 h",
                     Summarise(Fills(folder, true, 10)), "ms", 1000);
    within &= Report("fill, every satellite of the elements, 24 h",
                     Summarise(Fills(folder, false, 10)), "ms", 1000);

    TMain main;
    main.show();
    const Figures closed = Summarise(TypedKeys(main, 200, 25));
    Print("typed key, Tracking window closed", closed, "ms");
    std::printf("\n");

    // The window opens as the menu opens it, and refills as soon as each fill is shown.
    main.SetTrackingClock([] { return ClockUnix; });
    main.findChild<QAction*>(QStringLiteral("mnuTracking"))->trigger();
    TTrackingWindow* tracking = main.Tracking();
    QObject::connect(tracking, &TTrackingWindow::PassesShown, tracking, [tracking] {
        QTimer::singleShot(0, tracking, [tracking] { tracking->Refresh(); });
    });
    QSignalSpy shown(tracking, &TTrackingWindow::PassesShown);
    shown.wait(60000);
    const Figures open = Summarise(TypedKeys(main, 200, 25));
    std::printf("(the window refilled %d times meanwhile)\n", int(shown.count()));
    within &= Report("typed key, Tracking window open, refilling", open, "ms", closed.Median + 100);
    tracking->close();
    main.close();
    return within ? 0 : 1;
}
