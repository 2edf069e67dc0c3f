#pragma once
// The tracker's output: text in the terminal's encoding, flushed at once, so that a line shows
// while a pass runs and in the order it was written when standard output and error share a log.

#include <QString>

#include <cstdio>

void Print(FILE* stream, const QString& text);
