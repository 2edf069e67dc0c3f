// CI-V frames as they come off a shared bus: extra preambles, bytes before a frame, a frame cut
// short by a collision, a frame still arriving; and the BCD of frequencies and tones.

#include "CivFrames.h"
#include "Errors.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

struct TakeCase {
    const char* Name;
    const char* Received;
    QStringList Frames; // to, from, command and data of each whole frame, in order
    const char* Left;   // what stays for the next read
};

TEST(CivFrames, WholeFramesAreTakenFromWhatTheLineHolds) {
    const TakeCase cases[] = {
        {"one answer", "FE FE E0 A2 FB FD", {"E0 A2 FB"}, ""},
        {"echo, then the answer",
         "FE FE A2 E0 03 FD FE FE E0 A2 03 00 00 95 45 01 FD",
         {"A2 E0 03", "E0 A2 03 00 00 95 45 01"},
         ""},
        {"noise and extra preambles", "00 7F FE FE FE E0 A2 FB FD", {"E0 A2 FB"}, ""},
        {"cut short by a collision", "FE FE E0 A2 03 00 FE FE E0 A2 FA FD", {"E0 A2 FA"}, ""},
        {"still arriving",
         "FE FE E0 A2 FB FD FE FE E0 A2 03 00",
         {"E0 A2 FB"},
         "FE FE E0 A2 03 00"},
        {"half a preamble", "FE FE E0 A2 FB FD FE", {"E0 A2 FB"}, "FE"},
        {"too short to be a frame", "FE FE E0 FD", {}, ""},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QByteArray received = Bytes(c.Received);
        QStringList frames;
        Civ::CivFrame frame;
        while (Civ::TakeFrame(received, frame))
            frames << Civ::HexText(QByteArray(1, char(frame.To)) + char(frame.From) +
                                   char(frame.Command) + frame.Data);
        EXPECT_EQ(frames, c.Frames);
        EXPECT_EQ(Civ::HexText(received), QLatin1String(c.Left));
    }
}

TEST(CivFrames, FrequenciesAndTonesInBcd) {
    EXPECT_EQ(Civ::HexText(Civ::EncodeFrequency(435854350)), "50 43 85 35 04");
    EXPECT_EQ(Civ::HexText(Civ::EncodeFrequency(1296100000)), "00 00 10 96 12");
    EXPECT_EQ(Civ::DecodeFrequency(Bytes("00 00 95 45 01")), 145950000u);
    EXPECT_EQ(Civ::DecodeFrequency(Bytes("95 72 96 94 42")), 4294967295u);
    for (const char* bad : {"00 00 95 45", "0A 00 95 45 01", "96 72 96 94 42"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Civ::DecodeFrequency(Bytes(bad)), ConvertError);
    }
    EXPECT_EQ(Civ::HexText(Civ::EncodeTone(885)), "00 08 85");
    EXPECT_EQ(Civ::HexText(Civ::BuildFrame(0xA2, 0xE0, Civ::kToneEncoder, Bytes("01"))),
              "FE FE A2 E0 16 42 01 FD");
}

} // namespace
