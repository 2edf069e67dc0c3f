// The tuning tick, in the uplink stage of the worked example (FO-29, range rate -4500 m/s):
//   - one ClockTick of the main window with one simulated FT-847 answering at once (a status
//     read of the uplink and the downlink set; the uplink is not sent back what was read from
//     it): the median should stay within 5 ms;
//   - the tick's arithmetic alone, no radio (two shifts, the transponder, rounding and the
//     displayed text): the median should stay within 10 us.
// Prints the figures and whether each is within its bound.

#include "BenchFigures.h"
#include "Calsat32.h"
#include "Doppler.h"
#include "MessageRecorder.h"
#include "PollLink.h"
#include "RegionalSettings.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"
#include "XMLInifile.h"
#include "uMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Only the median decides the verdict, so a few slow outliers show up in P90 and the maximum
// without failing the run.
bool Report(const char* what, const Figures& f, const char* unit, double bound) {
    const bool within = f.Median <= bound;
    std::printf("%-40s median %9.3f %s  p90 %9.3f %s  max %9.3f %s  (bound %g %s: %s)\n", what,
                f.Median, unit, f.P90, unit, f.Max, unit, bound, unit, within ? "met" : "NOT MET");
    return within;
}

// The downlink limits run against the uplink's, so the two frequencies at the satellite add up to
// a constant; ArithmeticTicks builds its `hetero` on that.
const char Catalogue[] = R"(<?xml version="1.0" encoding="utf-8"?>
<root><FO-29>
  <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
  <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
    <Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
</FO-29></root>
)";

void WriteSettings(const TempFolder& folder, const QString& radioPath) {
    TXMLIniFile ini(folder.SettingsFile());
    ini.OpenNode(QStringLiteral("/App"), true);
    ini.WriteString(QStringLiteral("RegKey"), QStringLiteral("Software\\CALSAT32"));
    ini.OpenNode(QStringLiteral("/Transceiver/Transceiver1"), true);
    ini.WriteString(QStringLiteral("Model"), QStringLiteral("FT-847"));
    ini.WriteString(QStringLiteral("Enable"), QStringLiteral("-1"));
    ini.WriteString(QStringLiteral("Port"), radioPath);
    ini.WriteString(QStringLiteral("BaudRate"), QStringLiteral("9600"));
    ini.WriteString(QStringLiteral("DataSize"), QStringLiteral("8"));
    ini.WriteString(QStringLiteral("Parity"), QStringLiteral("None"));
    ini.WriteString(QStringLiteral("StopBit"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("FlowControl"), QStringLiteral("None"));
    ini.UpdateFile();
}

void PublishFo29(const TempFolder& folder) {
    const QString path = folder.File(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"));
    // QSaveFile does not create missing folders, so the path has to exist before the open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("Windows Registry Editor Version 5.00\r\n\r\n"
               "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n"
               "\"Satellite\"=\"FO-29\"\r\n\"RangeRate\"=\"-4500\"\r\n");
    // The text appears under its final name only here; without the commit the file would be
    // discarded.
    file.commit();
}

// Tick against the radio; each sample in milliseconds.
std::vector<double> RadioTicks(int count) {
    TempFolder folder;
    MessageRecorder messages;
    SimulatedRadio radio(radiosim::Model::Ft847);
    folder.Write(QStringLiteral("Satellite.xml"), Catalogue);
    WriteSettings(folder, radio.Path());
    PublishFo29(folder);

    TMain main;
    main.findChild<QTimer*>(QStringLiteral("tmrClock"))->setInterval(24 * 3600 * 1000);
    // The pair opens and closes on the radio thread.
    const auto settle = [&main] {
        while (main.CatBusy())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        main.WaitForRadios();
    };
    PollLink(*main.Link());
    settle();
    main.findChild<QPushButton*>(QStringLiteral("btnCatOn"))->click();
    settle();
    if (!main.Running() || main.Satellite() != QLatin1String("FO-29")) {
        std::fprintf(stderr, "bench_tick: could not start: %s\n",
                     qPrintable(messages.Texts().join(QLatin1Char('\n'))));
        std::exit(1);
    }

    std::vector<double> samples;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        main.ClockTick();
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
        radio->ClearCommands();
    }
    if (main.DownlinkFreq() != 435854350) {
        std::fprintf(stderr, "bench_tick: downlink %lld, expected 435854350\n",
                     static_cast<long long>(main.DownlinkFreq()));
        std::exit(1);
    }
    main.close();
    return samples;
}

// The tick's arithmetic for one uplink reading; each sample in microseconds.
std::vector<double> ArithmeticTicks(int count) {
    const int64_t hetero = Midpoint(435900000, 435800000) + Midpoint(145900000, 146000000);
    std::vector<double> samples;
    QElapsedTimer clock;
    volatile uint32_t reading = 145950000;
    QString shown;
    for (int i = 0; i < count; ++i) {
        clock.start();
        const int64_t uplink = reading;
        const int64_t satellite1 = uplink - CalcDoppler(uplink, -4500.0);
        const int64_t satellite2 = hetero - satellite1;
        const int64_t downlink = RoundFreq(satellite2 - CalcDoppler(satellite2, -4500.0));
        const bool valid = IsRadioFrequency(downlink);
        shown = FormatFreq(downlink);
        const int position = ScalePosition(satellite2, 435800000, 2000);
        samples.push_back(double(clock.nsecsElapsed()) / 1e3);
        if (!valid || position != 23 || shown != QLatin1String("435,854,350")) {
            std::fprintf(stderr, "bench_tick: arithmetic gave %s\n", qPrintable(shown));
            std::exit(1);
        }
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which reads the variable when constructed; a platform chosen by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegionalSettings english;
    // ArithmeticTicks compares against "435,854,350", so the separator must not depend on the
    // machine.
    english.ThousandSeparator = QLatin1Char(',');
    RegionalSettings::SetCurrent(english);

    bool within = true;
    // The &= operator does not short-circuit, so the second measurement runs even when the first
    // misses its bound.
    within &= Report("tick, uplink stage, one FT-847", Summarise(RadioTicks(500)), "ms", 5.0);
    within &= Report("tick arithmetic, no radio", Summarise(ArithmeticTicks(100000)), "us", 10.0);
    return within ? 0 : 1;
}
