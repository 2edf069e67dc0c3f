#pragma once
// A start without a display. The toolkit opens the display while QApplication is constructed
// and, when it cannot, reports a fatal error and aborts, before the single-instance check has
// run. While a NoDisplayExit is armed, that fatal error instead ends the process with a plain
// line on standard error and exit code 1: "Velmora is already running" when another instance
// holds the mutex, else that no display could be opened. Qt's own warnings before it (which
// display it tried) still show.
//
//   NoDisplayExit noDisplay(QStringLiteral("MutexVelmoraEx"));
//   QApplication app(argc, argv);
//   noDisplay.Release();

#include <QString>

class NoDisplayExit {
public:
    explicit NoDisplayExit(const QString& mutexName);
    ~NoDisplayExit() { Release(); }
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;

    // Gives fatal errors back to the handler that was there before. Later ones are no longer
    // about the display.
    void Release();
};

// The line said (without "velmora: " and the newline) for a start that could not open a
// display; `otherInstanceRuns` when another instance holds the mutex. Names what DISPLAY and
// WAYLAND_DISPLAY hold.
QString NoDisplayText(bool otherInstanceRuns);
