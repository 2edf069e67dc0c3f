#pragma once
// A Yaesu FT-2000 as its CAT port shows it: ASCII commands of two letters and parameters,
// each ended by ";". Queries ("IF;", "OI;", "FA;") are answered with the command's letters,
// the values and ";". VFO-A is main, VFO-B is sub.

#include "RadioSimulator.h"

namespace radiosim {

class Ft2000Simulator : public RadioSimulator {
public:
    Ft2000Simulator();
    ~Ft2000Simulator() override;

protected:
    bool EndsCommand(const QByteArray& pending) const override;
    QByteArray Execute(const QByteArray& command) override;
    QString CommandText(const QByteArray& command) const override;
    QByteArray Malform(const QByteArray& answer) const override;
    VfoState& VfoOf(Vfo vfo) override;
    QString ModeName(int code) const override;
    int ModeCode(const QString& name) const override;

private:
    QByteArray Information(const char* command, const VfoState& vfo) const;
    VfoState* Selected(char selector);
};

} // namespace radiosim
