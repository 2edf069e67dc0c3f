#pragma once
// The radio link's trace: every frame sent to a radio and every reply, with a monotonic time
// stamp in milliseconds, in the logging category "velmora.cat". Off unless turned on, by
// QT_LOGGING_RULES="velmora.cat.debug=true" (to standard error) or by the program's
// --trace FILE option (to that file), so that an operator can send a trace with a report.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcCat)

// One line: "<ms> <port> > 14 58 00 00 11" for bytes sent, "<" for bytes received (nothing
// after it when a read got no answer). Bytes that are all printable text (FT-2000 commands)
// are shown as the text in quotes.
QString CatTraceLine(int64_t monotonicMs, const QString& port, char direction, const void* bytes,
                     int count);
// Logs the line for this moment, when the category is on.
void TraceFrame(const QString& port, char direction, const void* bytes, int count);

// Turns the category on and writes it to `fileName` (appended), as well as nowhere else.
// Returns false, with the reason, when the file cannot be opened.
bool StartCatTrace(const QString& fileName, QString& reason);
// Back to the default: the category off, no file.
void StopCatTrace();
