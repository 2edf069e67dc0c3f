#pragma once
// A Yaesu FT-847 as its CAT port shows it: five-byte frames (four parameter bytes, then the
// opcode), nothing acknowledged, five-byte status answers (frequency in BCD of 10 Hz units,
// then the mode byte). Until CAT on (opcode 00) the radio ignores every other frame.

#include "RadioSimulator.h"

namespace radiosim {

class Ft847Simulator : public RadioSimulator {
public:
    Ft847Simulator();
    ~Ft847Simulator() override;

protected:
    bool EndsCommand(const QByteArray& pending) const override;
    QByteArray Execute(const QByteArray& command) override;
    QString CommandText(const QByteArray& command) const override;
    QByteArray Malform(const QByteArray& answer) const override;
    bool ReadsAsAnswer(const QByteArray& bytes) const override;
    VfoState& VfoOf(Vfo vfo) override;
    QString ModeName(int code) const override;
    int ModeCode(const QString& name) const override;

private:
    QByteArray StatusOf(const VfoState& vfo) const;
};

} // namespace radiosim
