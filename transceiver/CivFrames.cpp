/*
 * Builds CI-V frames, cuts them out of a received byte stream and converts the BCD numbers they
 * carry. No state is held here: unfinished input stays in the caller's buffer, to which new bytes
 * are appended before TakeFrame is called again.
 */
#include "CivFrames.h"

#include "Errors.h"

namespace Civ {

// command.Data is not consulted, so the caller must pass bytes already encoded in that layout.
QByteArray BuildFrame(uint8_t to, uint8_t from, const CivCommand& command, const QByteArray& data) {
    QByteArray frame;
    frame.reserve(8 + data.size());
    frame += char(kPreamble);
    frame += char(kPreamble);
    frame += char(to);
    frame += char(from);
    frame += char(command.Code);
    // kNoSub lies outside the byte range, which leaves 0x00 usable as a real sub-command.
    if (command.Sub != kNoSub)
        frame += char(command.Sub);
    frame += data;
    frame += char(kEnd);
    return frame;
}

// Each repeat of the loop first shortens the buffer, so it ends.
bool TakeFrame(QByteArray& received, CivFrame& frame) {
    for (;;) {
        const int start = received.indexOf(QByteArray(2, char(kPreamble)));
        if (start < 0) {
            // A lone FE at the end may be the first half of a preamble.
            received =
                received.endsWith(char(kPreamble)) ? QByteArray(1, char(kPreamble)) : QByteArray();
            return false;
        }
        received.remove(0, start);
        // The preamble may be sent more than twice.
        int body = 2;
        while (body < received.size() && uchar(received[body]) == kPreamble)
            ++body;
        const int end = received.indexOf(char(kEnd), body);
        if (end < 0)
            return false;
        // A preamble before the end: the frame was cut short (a collision); start again there.
        const int restart = received.indexOf(QByteArray(2, char(kPreamble)), body);
        if (restart >= 0 && restart < end) {
            received.remove(0, restart);
            continue;
        }
        const QByteArray content = received.mid(body, end - body);
        received.remove(0, end + 1);
        // Addresses and command are the minimum; a shorter frame is already removed and the search
        // goes on.
        if (content.size() < 3)
            continue;
        frame.To = uchar(content[0]);
        frame.From = uchar(content[1]);
        frame.Command = uchar(content[2]);
        frame.Data = content.mid(3);
        return true;
    }
}

// 145500000 Hz becomes 00 00 50 45 01. Five pairs hold any 32-bit value.
QByteArray EncodeFrequency(uint32_t hz) {
    QByteArray bytes(5, '\0');
    for (int i = 0; i < 5; ++i) {
        const int pair = int(hz % 100);
        hz /= 100;
        bytes[i] = char(((pair / 10) << 4) | (pair % 10));
    }
    return bytes;
}

uint32_t DecodeFrequency(const QByteArray& bytes) {
    uint64_t value = 0;
    bool bcd = bytes.size() == 5;
    // Runs from the most significant pair down; ten digits can exceed 32 bits, hence the 64-bit
    // sum.
    for (int i = int(bytes.size()) - 1; bcd && i >= 0; --i) {
        const int high = uchar(bytes[i]) >> 4, low = uchar(bytes[i]) & 0x0F;
        bcd = high <= 9 && low <= 9;
        value = value * 100 + uint64_t(high * 10 + low);
    }
    if (!bcd || value > 0xFFFFFFFFull)
        throw ConvertError(
            QStringLiteral("Malformed frequency from the transceiver: %1 is not a CI-V frequency")
                .arg(HexText(bytes)));
    return uint32_t(value);
}

// Filled from the last byte backwards: 885 (88.5 Hz) becomes 00 08 85.
QByteArray EncodeTone(int tenthsOfHz) {
    QByteArray bytes(3, '\0');
    for (int i = 2; i >= 0; --i) {
        const int pair = tenthsOfHz % 100;
        tenthsOfHz /= 100;
        bytes[i] = char(((pair / 10) << 4) | (pair % 10));
    }
    return bytes;
}

QString HexText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace Civ
