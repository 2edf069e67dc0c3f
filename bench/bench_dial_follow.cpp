// The other radio following the operator's dial, in the uplink stage of FO-29 (inverting:
// uplink 145,900-146,000 kHz, downlink 435,900-435,800 kHz) with the main window as the operator
// runs it, its clock running, during a played pass (a fly-by at 800 km and 7.4 km/s from 30 s
// before its closest point, the range rate published once a second). One radio in satellite
// mode works both sides:
//   - the simulated FT-847 at 57,600 bit/s (8N2);
//   - the simulated IC-9700 at 115,200 bit/s answering 2 ms after each frame, with CI-V
//     Transceive off and on (on, it tells of a turned dial of the selected band by itself);
//   - Hamlib's dummy radio shared by rigctld (--vfo), reached through a proxy that times the
//     lines Velmora sends.
// For each, the uplink dial is turned 20 times by 2 to 5 kHz at random moments. Latency: from
// the turn (the dial moved on the simulator; the dummy's set answered by rigctld) to the first
// downlink frame that carries the frequency of the new dial. Then, with the dial still for
// 15 s, the frames sent to the radio per minute, all of them and the downlink sets among them.
// Last, the typed-key probe: a key for the contact box posted from another thread at random
// moments, with the FT-847 followed, against the same with CAT off.
//
// Goals: FT-847 median <= 60 ms and worst <= 120 ms; IC-9700 with Transceive on median <= 40 ms;
// the typed key with the radio followed within 10 ms of the same with CAT off. Prints the
// figures and whether each goal is met. Wall-clock times: run it on a quiet machine.

#include "FlyBy.h"
#include "MessageRecorder.h"
#include "PollLink.h"
#include "RegionalSettings.h"
#include "Rigctld.h"
#include "SimulatedRadio.h"
#include "TcpProxy.h"
#include "TempFolder.h"
#include "TypedKeyProbe.h"
#include "XMLInifile.h"
#include "uMain.h"

#include "Calsat32.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

constexpr int Turns = 20;
constexpr int StillSeconds = 15;
constexpr double ClosestKm = 800;
constexpr double SpeedKms = 7.4;
constexpr double PassStartSeconds = -30; // from the closest point

const char Catalogue[] = R"(<?xml version="1.0" encoding="utf-8"?>
<root><FO-29>
  <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
  <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
    <Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
</FO-29></root>
)";

const char Transceivers[] = R"(<Transceivers><Maker Id="Hamlib">
  <Model Id="NET rigctl"><Hamlib>2</Hamlib></Model>
</Maker></Transceivers>)";

// --- What reached the radio ------------------------------------------------------------------

struct Frame {
    Clock::time_point At;
    uint32_t Freq;
};

// Filled on the radio's (or the proxy's) thread.
class FrameLog {
public:
    void Count() {
        const std::lock_guard<std::mutex> hold(FLock);
        ++FFrames;
    }
    void Followed(uint32_t freq) {
        const std::lock_guard<std::mutex> hold(FLock);
        FFollowed.push_back({Clock::now(), freq});
    }
    std::vector<Frame> FollowedFrames() const {
        const std::lock_guard<std::mutex> hold(FLock);
        return FFollowed;
    }
    // Frames of any kind, and downlink sets, so far.
    std::pair<long, long> Counts() const {
        const std::lock_guard<std::mutex> hold(FLock);
        return {FFrames, long(FFollowed.size())};
    }

private:
    mutable std::mutex FLock;
    long FFrames = 0;
    std::vector<Frame> FFollowed;
};

// Eight BCD digits of 10 Hz, most significant first (an FT-847 set frame's first four bytes).
uint32_t Ft847Freq(const QByteArray& bytes) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value * 100 + (uchar(bytes[i]) >> 4) * 10 + (uchar(bytes[i]) & 0x0F);
    return value * 10;
}

// Ten BCD digits of 1 Hz, least significant byte first (CI-V).
uint32_t CivFreq(const QByteArray& data) {
    uint64_t value = 0;
    for (int i = int(data.size()) - 1; i >= 0; --i)
        value = value * 100 + (uchar(data[i]) >> 4) * 10 + (uchar(data[i]) & 0x0F);
    return uint32_t(value);
}

// --- The radios --------------------------------------------------------------------------------

// A radio the window drives, the dial the operator turns on it, and the frames it receives.
class Station {
public:
    virtual ~Station() = default;
    virtual QString Model() const = 0;
    virtual QString Port() const = 0;
    // Turns the uplink dial; returns once the dial has moved.
    virtual void Turn(uint32_t freq) = 0;
    FrameLog Log;
};

class Ft847Station : public Station {
public:
    Ft847Station() {
        FRadio->SetBaudRate(57600, 11);
        FRadio->SetCommandObserver([this](const radiosim::LoggedCommand& command) {
            Log.Count();
            // 11: set the satellite receive VFO, the downlink.
            if (command.Bytes.size() == 5 && uchar(command.Bytes[4]) == 0x11)
                Log.Followed(Ft847Freq(command.Bytes));
        });
    }
    QString Model() const override { return QStringLiteral("FT-847"); }
    QString Port() const override { return FRadio.Path(); }
    void Turn(uint32_t freq) override { FRadio->SetDial(radiosim::Vfo::SatTx, freq); }

private:
    SimulatedRadio FRadio{radiosim::Model::Ft847};
};

class Ic9700Station : public Station {
public:
    explicit Ic9700Station(bool transceive) {
        FRadio->SetBaudRate(115200, 10);
        FRadio->SetReplyDelay(2);
        FRadio->SetTransceive(transceive);
        FRadio->SetCommandObserver([this](const radiosim::LoggedCommand& command) {
            // FE FE <radio> <controller> <command> [<sub-command>] [<data>] FD
            const QByteArray& b = command.Bytes;
            if (b.size() < 6)
                return;
            Log.Count();
            const uchar code = uchar(b[4]);
            if (code == 0x07 && b.size() == 7)
                FSubSelected = uchar(b[5]) == 0xD1;
            // 05: set the frequency of the selected band; MAIN is the downlink.
            if (code == 0x05 && !FSubSelected)
                Log.Followed(CivFreq(b.mid(5, b.size() - 6)));
        });
    }
    QString Model() const override { return QStringLiteral("IC-9700"); }
    QString Port() const override { return FRadio.Path(); }
    void Turn(uint32_t freq) override { FRadio->SetDial(radiosim::Vfo::Sub, freq); }

private:
    SimulatedRadio FRadio{radiosim::Model::Ic9700};
    bool FSubSelected = false; // on the simulator's thread
};

// A connection of its own to rigctld, as a second program (or the radio's panel) would use.
class RigctldHand {
public:
    explicit RigctldHand(quint16 port) {
        FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(FSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            std::fprintf(stderr, "bench_dial_follow: cannot reach rigctld\n");
            std::exit(1);
        }
        const int on = 1;
        ::setsockopt(FSocket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RigctldHand() { ::close(FSocket); }
    // One command, and its answer up to the "RPRT" line.
    QByteArray Ask(const QByteArray& line) {
        const QByteArray sent = line + '\n';
        if (::send(FSocket, sent.constData(), size_t(sent.size()), MSG_NOSIGNAL) < 0)
            return {};
        QByteArray answer;
        char buffer[256];
        while (!answer.contains("RPRT")) {
            const ssize_t n = ::recv(FSocket, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            answer.append(buffer, int(n));
        }
        return answer;
    }

private:
    int FSocket = -1;
};

class HamlibStation : public Station {
public:
    HamlibStation() {
        if (!FServer.Running()) {
            std::fprintf(stderr, "bench_dial_follow: rigctld did not start\n");
            std::exit(1);
        }
        FLink.SetClientObserver([this](const char* data, size_t size) {
            FPending.append(data, int(size));
            for (int end; (end = int(FPending.indexOf('\n'))) >= 0; FPending.remove(0, end + 1)) {
                const QByteArray line = FPending.left(end).trimmed();
                if (line.isEmpty())
                    continue;
                Log.Count();
                // "F Main 435854350": the downlink set. "F" and "\set_freq" alike.
                const QList<QByteArray> words = line.split(' ');
                if (words.size() == 3 && (words[0] == "F" || words[0] == "\\set_freq") &&
                    words[1] == FDownlinkVfo)
                    Log.Followed(uint32_t(words[2].toDouble()));
            }
        });
    }
    QString Model() const override { return QStringLiteral("NET rigctl"); }
    QString Port() const override { return FLink.Address(); }
    void Turn(uint32_t freq) override {
        FHand.Ask("F " + FUplinkVfo + ' ' + QByteArray::number(freq));
    }

private:
    Rigctld FServer{1, {QStringLiteral("--vfo")}};
    TcpProxy FLink{FServer.Port()};
    RigctldHand FHand{FServer.Port()};
    QByteArray FPending; // on the proxy's thread
    // The VFOs THamlib names on a server with --vfo: one radio, the uplink on its sub VFO.
    const QByteArray FUplinkVfo = "Sub";
    const QByteArray FDownlinkVfo = "Main";
};

// --- The window ------------------------------------------------------------------------------

void WriteSettings(const TempFolder& folder, const Station& station) {
    TXMLIniFile ini(folder.SettingsFile());
    ini.OpenNode(QStringLiteral("/App"), true);
    ini.WriteString(QStringLiteral("RegKey"), QStringLiteral("Software\\CALSAT32"));
    ini.OpenNode(QStringLiteral("/Transceiver/Transceiver1"), true);
    ini.WriteString(QStringLiteral("Model"), station.Model());
    ini.WriteString(QStringLiteral("Enable"), QStringLiteral("-1"));
    ini.WriteString(QStringLiteral("Port"), station.Port());
    ini.WriteString(QStringLiteral("BaudRate"), QStringLiteral("57600"));
    ini.WriteString(QStringLiteral("DataSize"), QStringLiteral("8"));
    ini.WriteString(QStringLiteral("Parity"), QStringLiteral("None"));
    ini.WriteString(QStringLiteral("StopBit"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("FlowControl"), QStringLiteral("None"));
    ini.UpdateFile();
}

// What the tracking program publishes, replaced whole as its writer does.
void Publish(const TempFolder& folder, double rangeRate) {
    const QString path = folder.File(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n"
                              "\"Satellite\"=\"FO-29\"\r\n\"RangeRate\"=\"%1\"\r\n")
                   .arg(rangeRate, 0, 'f', 1)
                   .toLatin1());
    file.commit();
}

// The pass, played in real time from when it is made: published once a second.
class PlayedPass {
public:
    explicit PlayedPass(const TempFolder& folder) : FFolder(folder) {
        FClock.start();
        Publish(FFolder, RangeRateNow());
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Publish(FFolder, RangeRateNow()); });
        FTimer.start(1000);
    }
    double RangeRateNow() const {
        return 1000 *
               FlyByRangeRate(ClosestKm, SpeedKms, PassStartSeconds + FClock.elapsed() / 1e3);
    }

private:
    const TempFolder& FFolder;
    QElapsedTimer FClock;
    QTimer FTimer;
};

void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

void Settle(TMain& main) {
    while (main.CatBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    main.WaitForRadios();
}

// The window, CAT on for FO-29 in the uplink stage with the dial at 145,950,000 Hz.
std::unique_ptr<TMain> StartFollowing(const TempFolder& folder, Station& station,
                                      const MessageRecorder& messages) {
    folder.Write(QStringLiteral("Satellite.xml"), Catalogue);
    folder.Write(QStringLiteral("Transceiver.xml"), Transceivers);
    WriteSettings(folder, station);
    Publish(folder, 1000 * FlyByRangeRate(ClosestKm, SpeedKms, PassStartSeconds));
    auto main = std::make_unique<TMain>();
    main->show();
    PollLink(*main->Link());
    Settle(*main);
    main->SetStage(TStage::tsUplink);
    main->findChild<QPushButton*>(QStringLiteral("btnCatOn"))->click();
    Settle(*main);
    if (!main->Running() || main->Satellite() != QLatin1String("FO-29")) {
        std::fprintf(stderr, "bench_dial_follow: %s could not start: %s\n",
                     qPrintable(station.Model()),
                     qPrintable(messages.Texts().join(QLatin1Char('\n'))));
        std::exit(1);
    }
    station.Turn(145950000);
    return main;
}

struct Latencies {
    std::vector<double> Ms;
    int Missed = 0;
};

struct Figures {
    double Median = 0, Max = 0;
};

Figures Summarise(std::vector<double> samples) {
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

// Turns the dial 20 times from another thread while the window runs; from each turn to the
// first downlink frame of the new dial.
Latencies TurnTheDial(Station& station, unsigned seed) {
    struct Turned {
        Clock::time_point At;
        uint32_t Freq;
    };
    std::vector<Turned> turns;
    std::atomic<bool> done{false};
    std::thread hand([&] {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pause(600, 1600);
        std::uniform_int_distribution<int> step(200, 500); // tens of hertz
        uint32_t dial = 145950000;
        for (int i = 0; i < Turns; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            // Up or down, staying inside the passband.
            const int32_t by = step(random) * 10 * (dial > 145950000 ? -1 : 1);
            dial = uint32_t(int64_t(dial) + by);
            station.Turn(dial);
            turns.push_back({Clock::now(), dial});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    hand.join();

    const std::vector<Frame> frames = station.Log.FollowedFrames();
    Latencies result;
    for (size_t i = 0; i < turns.size(); ++i) {
        const Clock::time_point until =
            i + 1 < turns.size() ? turns[i + 1].At : Clock::time_point::max();
        // The downlink as the last frame before the turn left it; a turn moves it by 2 to 5 kHz,
        // the Doppler by far less between two frames.
        std::optional<uint32_t> before;
        for (const Frame& frame : frames)
            if (frame.At < turns[i].At)
                before = frame.Freq;
        bool found = false;
        for (const Frame& frame : frames) {
            if (frame.At < turns[i].At || frame.At >= until)
                continue;
            if (!before || std::abs(int64_t(frame.Freq) - int64_t(*before)) > 1000) {
                result.Ms.push_back(MsSince(turns[i].At, frame.At));
                found = true;
                break;
            }
        }
        if (!found)
            ++result.Missed;
    }
    return result;
}

// Frames per minute with the dial still: all, and the downlink sets among them.
std::pair<double, double> StillFrames(Station& station) {
    RunFor(1000);
    const auto before = station.Log.Counts();
    RunFor(StillSeconds * 1000);
    const auto after = station.Log.Counts();
    const double perMinute = 60.0 / StillSeconds;
    return {(after.first - before.first) * perMinute, (after.second - before.second) * perMinute};
}

struct Row {
    const char* What;
    std::function<std::unique_ptr<Station>()> Make;
    double MedianGoal; // < 0: none
    double WorstGoal;  // < 0: none
    bool TypedKeys;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    RegionalSettings english;
    english.ThousandSeparator = QLatin1Char(',');
    RegionalSettings::SetCurrent(english);

    const Row rows[] = {
        {"FT-847, 57,600 bit/s", [] { return std::make_unique<Ft847Station>(); }, 60, 120, true},
        {"IC-9700, 115,200 bit/s, Transceive off",
         [] { return std::make_unique<Ic9700Station>(false); }, -1, -1, false},
        {"IC-9700, 115,200 bit/s, Transceive on",
         [] { return std::make_unique<Ic9700Station>(true); }, 40, -1, false},
        {"Hamlib's dummy behind rigctld", [] { return std::make_unique<HamlibStation>(); }, -1, -1,
         false},
    };
    bool within = true;
    std::printf("From a turn of the uplink dial to the downlink frame of the new dial, %d turns;\n"
                "frames to the radio per minute with the dial still (all / downlink sets)\n",
                Turns);
    unsigned seed = 34;
    for (const Row& row : rows) {
        TempFolder folder;
        MessageRecorder messages;
        std::unique_ptr<Station> station = row.Make();
        PlayedPass pass(folder);
        std::unique_ptr<TMain> main = StartFollowing(folder, *station, messages);
        RunFor(1000);
        const Latencies turned = TurnTheDial(*station, seed++);
        const Figures f = Summarise(turned.Ms);
        const auto [frames, sets] = StillFrames(*station);
        std::printf("%-40s median %6.1f ms  worst %6.1f ms", row.What, f.Median, f.Max);
        if (turned.Missed)
            std::printf("  (%d turns never followed)", turned.Missed);
        std::printf("  still: %6.0f frames/min, %5.0f sets/min", frames, sets);
        if (row.MedianGoal >= 0) {
            const bool met = turned.Missed == 0 && f.Median <= row.MedianGoal &&
                             (row.WorstGoal < 0 || f.Max <= row.WorstGoal);
            within &= met;
            std::printf("  (goal median <= %g ms", row.MedianGoal);
            if (row.WorstGoal >= 0)
                std::printf(", worst <= %g ms", row.WorstGoal);
            std::printf(": %s)", met ? "met" : "NOT MET");
        }
        std::printf("\n");

        if (row.TypedKeys) {
            const Figures followed = Summarise(TypedKeys(*main, 200, 34));
            main->findChild<QPushButton*>(QStringLiteral("btnCatOn"))->click();
            Settle(*main);
            const Figures off = Summarise(TypedKeys(*main, 200, 34));
            const bool met = followed.Median <= off.Median + 10;
            within &= met;
            std::printf("%-40s median %6.2f ms  worst %6.2f ms\n",
                        "  typed key, the radio followed", followed.Median, followed.Max);
            std::printf("%-40s median %6.2f ms  worst %6.2f ms  (goal: followed within 10 ms of "
                        "CAT off: %s)\n",
                        "  typed key, CAT off", off.Median, off.Max, met ? "met" : "NOT MET");
        }
        if (!messages.Texts().isEmpty())
            std::printf("  said meanwhile: %s\n", qPrintable(messages.Texts().join(" | ")));
        main->close();
    }
    return within ? 0 : 1;
}
