/*
 * Writes text in the local 8-bit encoding and flushes the stream.
 */
#include "TerminalPrint.h"

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
