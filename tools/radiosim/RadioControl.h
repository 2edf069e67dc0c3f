#pragma once
// The simulator's control lines ("main 145950000", "mode sattx LSB", "silent", ...), as the
// command-line tool reads them from standard input and from its dial file.

#include <QString>

namespace radiosim {

class RadioSimulator;

class RadioControl {
public:
    explicit RadioControl(RadioSimulator& radio) : FRadio(radio) {}

    // Applies one line. Returns what to tell the operator: empty when the line was applied
    // silently (a blank line or a "#" comment included), the state for "state", or the
    // reason a line was refused.
    QString Apply(const QString& line);

private:
    RadioSimulator& FRadio;
};

} // namespace radiosim
