// The FT-847's status reply as a misconfigured or noisy radio may send it: up to five bytes
// from the radio, the rest of the input as the mode table the settings file gives.
//
//   input = reply (first five bytes) + mode table text ("LSB=00,USB=01,...")

#include "Errors.h"
#include "Ft847.h"
#include "FuzzScratch.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsBcd(const QByteArray& bytes) {
    for (char c : bytes)
        if ((uint8_t(c) >> 4) > 9 || (uint8_t(c) & 0x0F) > 9)
            return false;
    return true;
}

// Decimal value of BCD bytes, as the radio counts 10 Hz units.
uint32_t BcdValue(const QByteArray& bytes) {
    uint32_t value = 0;
    for (char c : bytes)
        value = value * 100 + (uint8_t(c) >> 4) * 10 + (uint8_t(c) & 0x0F);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFt847 radio(nullptr);
    const size_t replySize = size < 5 ? size : 5;
    const QByteArray reply(reinterpret_cast<const char*>(data), qsizetype(replySize));
    radio.SetModeText(QString::fromUtf8(reinterpret_cast<const char*>(data) + replySize,
                                        qsizetype(size - replySize)));

    uint32_t freq = 12345;
    QString mode = QStringLiteral("stale");
    try {
        TFt847::DecodeStatus(reply, radio.Code_ModeList(), freq, mode);
    } catch (const ConvertError&) {
        if (reply.size() == 5 && IsBcd(reply.left(4)))
            FuzzFinding("a BCD frequency was refused", QString::fromLatin1(reply.toHex()));
        return 0;
    }
    if (reply.size() < 5) {
        if (freq != 0 || !mode.isEmpty())
            FuzzFinding("a short reply gave a frequency or mode", QString::number(freq));
        return 0;
    }
    if (!IsBcd(reply.left(4)))
        FuzzFinding("a frequency that is not BCD was taken", QString::fromLatin1(reply.toHex()));
    if (freq != BcdValue(reply.left(4)) * 10)
        FuzzFinding("wrong frequency", QString::number(freq));
    return 0;
}
