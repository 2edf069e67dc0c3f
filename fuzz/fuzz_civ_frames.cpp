// CI-V bytes as a shared bus or a noisy cable may deliver them: frames are taken from what the
// line holds, and the frames found must not depend on how the bytes were split between reads.
//
//   input = first byte: where to split the rest; the rest: the bytes from the line

#include "CivFrames.h"
#include "Errors.h"
#include "FuzzScratch.h"

#include <QByteArrayList>

#include <cstddef>
#include <cstdint>

namespace {

QByteArrayList Frames(QByteArray& received) {
    QByteArrayList frames;
    Civ::CivFrame frame;
    while (Civ::TakeFrame(received, frame)) {
        frames << QByteArray(1, char(frame.To)) + char(frame.From) + char(frame.Command) +
                      frame.Data;
        if (frame.Data.size() == 5) {
            try {
                Civ::DecodeFrequency(frame.Data);
            } catch (const ConvertError&) {
            }
        }
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype split = bytes.isEmpty() ? 0 : qsizetype(data[0]) % (bytes.size() + 1);

    QByteArray whole = bytes;
    const QByteArrayList all = Frames(whole);

    QByteArray parts = bytes.left(split);
    QByteArrayList pieces = Frames(parts);
    parts += bytes.mid(split);
    pieces += Frames(parts);

    if (all != pieces)
        FuzzFinding("the frames depend on how the bytes arrived",
                    QString::fromLatin1(bytes.toHex()));
    if (whole != parts)
        FuzzFinding("what is kept depends on how the bytes arrived",
                    QString::fromLatin1(bytes.toHex()));
    if (whole.size() > bytes.size())
        FuzzFinding("bytes grew", QString::fromLatin1(bytes.toHex()));
    return 0;
}
