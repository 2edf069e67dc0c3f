#pragma once
// An ICOM satellite transceiver (IC-9700, IC-9100, IC-910) as its CI-V port shows it. Frames
// are FE FE <to> <from> <command> [<sub-command>] [<data>] FD; the radio answers the
// controller (the frame's <from>, E0h by custom) with FB (OK), FA (NG) or the data asked for.
//
// Two bands, MAIN and SUB, each with VFO A and B; 07 D0/D1 chooses the band the other
// commands address. In satellite mode MAIN is the downlink and SUB the uplink, and the
// commands that would break that pairing (0F split, 25/26 on the unselected VFO) answer NG.
// "CI-V USB Echo Back" repeats every frame before its answer; "CI-V Transceive" sends the
// selected band's frequency (00) and mode (01) to address 00 when the operator turns its dial.
// Whatever the radio does not know answers NG.

#include "RadioSimulator.h"

namespace radiosim {

class IcomSimulator : public RadioSimulator {
public:
    explicit IcomSimulator(Model model);
    ~IcomSimulator() override;

protected:
    bool EndsCommand(const QByteArray& pending) const override;
    QByteArray Execute(const QByteArray& command) override;
    QString CommandText(const QByteArray& command) const override;
    QByteArray Malform(const QByteArray& answer) const override;
    VfoState& VfoOf(Vfo vfo) override;
    QString ModeName(int code) const override;
    int ModeCode(const QString& name) const override;
    QByteArray DialTurned(Vfo vfo) override;
    QByteArray ModeTurned(Vfo vfo) override;

private:
    VfoState& Selected();
    VfoState& Unselected();
    bool SelectedOnB() const;
    bool InBand(uint32_t hz) const;
    // The radio's reply to the controller at `to`: FE FE <to> <radio> <body> FD.
    QByteArray Reply(uint8_t to, const QByteArray& body) const;
    QByteArray Act(uint8_t command, const QByteArray& data, uint8_t controller);
    QByteArray Ng(uint8_t controller, const QString& why);
    QByteArray Ok(uint8_t controller, const QString& what);
};

} // namespace radiosim
