#pragma once
// How a message quotes what it read: a file's content, a value of a catalogue or the settings,
// a server's reply, a command-line argument. A message is read on one line of a window or a
// terminal, so whatever the input holds (a whole file without line ends, a binary reply, a
// value of a megabyte) it quotes at most its first line and about a hundred characters of it,
// with every character that does not print escaped.

#include <QByteArray>
#include <QString>

// About the most characters a quotation shows (an escape at the end may pass it by a few).
constexpr int QuotedInputLength = 100;

// The input's first line (ended by CR, LF or CR LF), cut after QuotedInputLength characters
// with "…" where more followed, also where further lines followed; control characters and
// others that do not print escaped as "\t", "\x1b", "\u200b".
QString InputExcerpt(const QString& input);
// The same for bytes: UTF-8 where they are UTF-8, any other byte escaped as "\xNN".
QString InputExcerpt(const QByteArray& input);

// InputExcerpt in double quotes: "abc".
QString QuotedInput(const QString& input);
QString QuotedInput(const QByteArray& input);
