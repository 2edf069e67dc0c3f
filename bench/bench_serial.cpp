// Round trips of the serial link against a simulated FT-847 on a pseudo-terminal:
//   - a status read (five-byte request written, five bytes read) with the radio answering at
//     once: the median should stay within 2 ms;
//   - the same with the radio taking the wire time of 4800 bit/s (8N1): the median should
//     stay within 2 ms above the wire time of the ten bytes;
//   - a five-byte read from a silent radio: it should end after 550 ms (+-50 ms).
// Prints the figures and whether each is within its bound.

#include "BenchFigures.h"
#include "SimulatedRadio.h"
#include "TComPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char kStatusRequest[] = {0, 0, 0, 0, 0x03};
const char kCatOn[] = {0, 0, 0, 0, 0};

// Request written and the reply read, `count` times; each sample in milliseconds.
std::vector<double> StatusRoundTrips(TComPort& port, int count, int expectedBytes) {
    std::vector<double> samples;
    char reply[5];
    QElapsedTimer clock;
    for (int i = 0; i < count; ++i) {
        clock.start();
        port.Write(kStatusRequest, 5);
        const int got = port.Read(reply, 5);
        samples.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (got != expectedBytes) {
            std::fprintf(stderr, "bench_serial: read %d bytes, expected %d\n", got, expectedBytes);
            std::exit(1);
        }
    }
    return samples;
}

bool Report(const char* what, const Figures& f, double bound, const char* boundText) {
    const bool within = f.Median <= bound;
    std::printf("%-44s median %8.3f ms  p90 %8.3f ms  max %8.3f ms  (%s: %s)\n", what, f.Median,
                f.P90, f.Max, boundText, within ? "met" : "NOT MET");
    return within;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SimulatedRadio radio(radiosim::Model::Ft847);
    TComPort port;
    port.SetPort(radio.Path());
    port.Open();
    port.Write(kCatOn, 5);
    radio.TakeCommands(1);

    bool allWithin = true;
    StatusRoundTrips(port, 50, 5); // warm-up
    allWithin &= Report("status read, answered at once", Summarise(StatusRoundTrips(port, 1000, 5)),
                        2.0, "<= 2 ms");

    const int baud = 4800;
    radio->SetBaudRate(baud, 10);
    const double wireMs = 10 * 10 * 1000.0 / baud;
    const Figures slow = Summarise(StatusRoundTrips(port, 100, 5));
    char bound[64];
    std::snprintf(bound, sizeof bound, "<= %.2f ms wire + 2 ms", wireMs);
    allWithin &= Report("status read, 4800 bit/s", slow, wireMs + 2.0, bound);
    std::printf("%-44s %8.3f ms above the wire time\n", "", slow.Median - wireMs);

    radio->SetBaudRate(0);
    radio->SetReplyBehaviour(radiosim::ReplyBehaviour::Silent);
    const Figures silent = Summarise(StatusRoundTrips(port, 7, 0));
    const bool silentWithin = silent.Median >= 500 && silent.Median <= 600;
    std::printf("%-44s median %8.3f ms  p90 %8.3f ms  max %8.3f ms  (550 +- 50 ms: %s)\n",
                "five-byte read, silent radio", silent.Median, silent.P90, silent.Max,
                silentWithin ? "met" : "NOT MET");
    allWithin &= silentWithin;
    return allWithin ? 0 : 1;
}
