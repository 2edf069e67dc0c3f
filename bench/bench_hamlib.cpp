// One tuning tick through the transceiver pair, in the uplink stage of the worked example: the
// uplink read and the downlink set (two exchanges; the uplink is not sent back what was read
// from it), with one radio in satellite mode:
//   - Velmora's FT-847 driver, simulated FT-847 answering at once (bound: 5 ms);
//   - THamlib on Hamlib's dummy radio, in process, and on a dummy shared by rigctld on this
//     machine (no bound: the dummy takes about 20 ms per command, as a radio would, and Hamlib
//     reads a frequency back after setting it);
//   - THamlib with Hamlib's FT-847 backend on the same simulated FT-847 (no bound: Hamlib
//     waits between the bytes it writes to an FT-847, so this shows what the native driver
//     saves).
// Prints the figures and whether each bounded one is within its bound.

#include "BenchFigures.h"
#include "Errors.h"
#include "HamlibNumber.h"
#include "MessageRecorder.h"
#include "Rigctld.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// bound < 0: shown only. No samples: the radio could not be driven.
bool Report(const char* what, const std::vector<double>& samples, double bound) {
    if (samples.empty()) {
        std::printf("%-46s FAILED\n", what);
        return false;
    }
    const Figures f = Summarise(samples);
    const bool within = bound < 0 || f.Median <= bound;
    std::printf("%-46s median %9.3f ms  p90 %9.3f ms  max %9.3f ms", what, f.Median, f.P90, f.Max);
    if (bound >= 0)
        std::printf("  (bound %g ms: %s)", bound, within ? "met" : "NOT MET");
    std::printf("\n");
    return within;
}

const char kCatalogue[] = R"(<Transceivers><Maker Id="Hamlib">
  <Model Id="Dummy"><Hamlib>1</Hamlib></Model>
  <Model Id="NET rigctl"><Hamlib>2</Hamlib></Model>
  <Model Id="Hamlib FT-847"><Hamlib>1001</Hamlib></Model>
</Maker></Transceivers>)";

// Ticks of one radio; each sample in milliseconds.
std::vector<double> Ticks(const QString& model, const QString& port, int count) {
    TempFolder folder;
    MessageRecorder messages;
    folder.Write(QStringLiteral("Transceiver.xml"), kCatalogue);
    TSatTransceiver pair(nullptr);
    TSatTransceiverSub* holder = pair.MainTransceiver();
    holder->Model = model;
    holder->Port = port;
    holder->BaudRate = QStringLiteral("57600");
    holder->DataBit = QStringLiteral("8");
    holder->StopBit = QStringLiteral("2");
    holder->Parity = QStringLiteral("None");
    holder->FlowControl = QStringLiteral("None");
    LookUpHamlibModel(holder);
    try {
        pair.Open();
    } catch (const Error&) {
    }
    if (!pair.Active()) {
        std::fprintf(stderr, "bench_hamlib: %s did not open: %s\n", qPrintable(model),
                     qPrintable(messages.Texts().join(QLatin1Char('\n'))));
        return {};
    }
    pair.SetUplinkFreq(145950000);
    std::vector<double> samples;
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        int64_t uplink = 0;
        QString mode;
        pair.GetUpLinkInfo(uplink, mode);
        pair.SetDownlinkFreq(435854350);
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (uplink != 145950000) {
            std::fprintf(stderr, "bench_hamlib: %s read %lld, expected 145950000\n",
                         qPrintable(model), (long long)uplink);
            return {};
        }
    }
    pair.Close();
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool within = true;
    {
        SimulatedRadio radio(radiosim::Model::Ft847);
        within &= Report("tick, Velmora's FT-847 driver, simulator",
                         (Ticks(QStringLiteral("FT-847"), radio.Path(), 500)), 5.0);
    }
    within &= Report("tick, THamlib, Hamlib's dummy radio",
                     (Ticks(QStringLiteral("Dummy"), QString(), 50)), -1);
    {
        Rigctld server(1, {QStringLiteral("--vfo")});
        within &= Report("tick, THamlib, dummy behind rigctld",
                         (Ticks(QStringLiteral("NET rigctl"), server.Address(), 30)), -1);
    }
    {
        SimulatedRadio radio(radiosim::Model::Ft847);
        within &= Report("tick, THamlib, Hamlib's FT-847 on the simulator",
                         (Ticks(QStringLiteral("Hamlib FT-847"), radio.Path(), 5)), -1);
    }
    return within ? 0 : 1;
}
