// The FT-2000's answer to an information read ("IF;" or "OI;") as a misconfigured radio, or
// another radio on the port, may send it. The first input byte picks the command; the rest are
// the characters read from the port.

#include "Errors.h"
#include "Ft2000.h"
#include "FuzzScratch.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QString command = (data[0] & 1) ? QStringLiteral("OI") : QStringLiteral("IF");
    // The port layer reads bytes as Latin-1 characters.
    const QString reply =
        QString::fromLatin1(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const uint32_t unchanged = 0xFFFFFFFFu;
    uint32_t freq = unchanged;
    try {
        TFt2000::DecodeInformation(command, reply, freq);
    } catch (const ConvertError&) {
        return 0;
    }
    if (freq == unchanged)
        return 0;
    if (!reply.startsWith(command))
        FuzzFinding("a reply to another command was taken", reply);
    // Eight decimal digits: 99,999,999 Hz at most.
    if (freq > 99999999u || reply.mid(5, 8).toUInt() != freq)
        FuzzFinding("wrong frequency", reply + " -> " + QString::number(freq));
    return 0;
}
