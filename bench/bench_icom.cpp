// One tick of an IC-9700 in satellite mode, uplink stage: read the tuned band (SUB), set the
// followed band (MAIN). Through Velmora's CI-V driver and through THamlib with Hamlib's IC-9700
// backend (model 3081), against the same simulated IC-9700, at 115200 and at 19200 bit/s, the
// radio answering each frame 2 ms after it arrived, as a real one does.
//
// The tick's least possible time is the wire time of exactly the frames it needs with echo off
// (select SUB, read it, select MAIN, set it, and their four answers: 60 bytes of 10 bits) plus
// the radio's four answer times. Goal: Velmora's driver within 1.5 times that at each rate.
// Hamlib's figure and the ratio are reported as measured.

#include "Errors.h"
#include "HamlibNumber.h"
#include "MessageRecorder.h"
#include "SatTransceiver.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kAnswerMs = 2;
// 07 D1 (7 bytes) + FB (6), 03 (6) + its answer (11), 07 D0 (7) + FB (6), 05 (11) + FB (6).
const int kTickBytes = 60;
const int kAnswers = 4;

const char kCatalogue[] = R"xml(<Transceivers><Maker Id="Hamlib">
  <Model Id="IC-9700 (Hamlib)"><Hamlib>3081</Hamlib></Model>
</Maker></Transceivers>)xml";

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Ticks through the pair; each sample in milliseconds. Empty when the radio could not be driven.
std::vector<double> Ticks(const QString& model, int baud, int count, QStringList* firstTick) {
    SimulatedRadio radio(radiosim::Model::Ic9700);
    radio->SetBaudRate(baud);
    radio->SetReplyDelay(kAnswerMs);
    radio->SetDial(radiosim::Vfo::Sub, 145950000);
    TempFolder folder;
    MessageRecorder messages;
    folder.Write(QStringLiteral("Transceiver.xml"), kCatalogue);
    TSatTransceiver pair(nullptr);
    TSatTransceiverSub* holder = pair.MainTransceiver();
    holder->Model = model;
    holder->Port = radio.Path();
    holder->BaudRate = QString::number(baud);
    holder->DataBit = QStringLiteral("8");
    holder->StopBit = QStringLiteral("1");
    holder->Parity = QStringLiteral("None");
    holder->FlowControl = QStringLiteral("None");
    LookUpHamlibModel(holder);
    std::vector<double> samples;
    try {
        pair.Open();
        radio->WaitUntilIdle(5000);
        radio->ClearCommands();
        QElapsedTimer clock;
        for (int i = 0; i < count; ++i) {
            clock.start();
            int64_t uplink = 0;
            QString mode;
            pair.GetUpLinkInfo(uplink, mode);
            pair.SetDownlinkFreq(435854350 + 10 * (i % 2));
            samples.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (i == 0) {
                radio->WaitUntilIdle(5000);
                *firstTick = radio->CommandTexts();
            }
            if (uplink != 145950000) {
                std::fprintf(stderr, "bench_icom: %s read %lld, expected 145950000\n",
                             qPrintable(model), (long long)uplink);
                return {};
            }
        }
        pair.Close();
    } catch (const SilentAbort&) {
        std::fprintf(stderr, "bench_icom: %s did not open: %s\n", qPrintable(model),
                     qPrintable(messages.Texts().join(QLatin1Char('\n'))));
        return {};
    } catch (const Error& e) {
        std::fprintf(stderr, "bench_icom: %s: %s\n", qPrintable(model), qPrintable(e.Message()));
        return {};
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool within = true;
    for (const int baud : {115200, 19200}) {
        const double wireMs = kTickBytes * 10 * 1000.0 / baud;
        const double floorMs = wireMs + kAnswers * kAnswerMs;
        QStringList ownFrames, hamlibFrames;
        const std::vector<double> own = Ticks(QStringLiteral("IC-9700"), baud, 200, &ownFrames);
        const std::vector<double> hamlib =
            Ticks(QStringLiteral("IC-9700 (Hamlib)"), baud, 20, &hamlibFrames);
        std::printf("%6d bit/s: wire %.2f ms + answers %d ms = %.2f ms; goal %.2f ms\n", baud,
                    wireMs, kAnswers * kAnswerMs, floorMs, 1.5 * floorMs);
        if (own.empty()) {
            std::printf("  Velmora's CI-V driver        FAILED\n");
            within = false;
        } else {
            const bool met = Median(own) <= 1.5 * floorMs;
            within &= met;
            std::printf("  Velmora's CI-V driver        median %8.2f ms (%.2f of the floor: %s)\n",
                        Median(own), Median(own) / floorMs, met ? "goal met" : "GOAL NOT MET");
        }
        if (hamlib.empty())
            std::printf("  THamlib, Hamlib's IC-9700    FAILED\n");
        else
            std::printf("  THamlib, Hamlib's IC-9700    median %8.2f ms%s\n", Median(hamlib),
                        own.empty()
                            ? ""
                            : qPrintable(QStringLiteral(" (%1 times Velmora's)")
                                             .arg(Median(hamlib) / Median(own), 0, 'f', 1)));
        std::printf(
            "  frames in the first tick: Velmora's driver %d, Hamlib's backend %d:\n    %s\n",
            int(ownFrames.size()), int(hamlibFrames.size()),
            qPrintable(hamlibFrames.join(QStringLiteral("\n    "))));
    }
    return within ? 0 : 1;
}
