#pragma once
// Any rotator Hamlib knows, through its rotator API: a model number as `rotctl -l` lists it
// (1 is Hamlib's dummy, 2 NET rotctl at "host:port"), its port and serial line settings.

#include "Rotator.h"

#include <QString>

#include <optional>

struct s_rot; // Hamlib's ROT

struct RotatorLine {
    int BaudRate = 9600;
    int DataBits = 8;
    int StopBits = 1;
    QString Parity = QStringLiteral("None");    // None, Odd, Even, Mark, Space
    QString Handshake = QStringLiteral("None"); // None, XONXOFF, Hardware
};

class HamlibRotator : public Rotator {
public:
    // Throws RotatorError for a model Hamlib does not know.
    HamlibRotator(int model, const QString& port, const RotatorLine& line = {});
    ~HamlibRotator() override;
    HamlibRotator(const HamlibRotator&) = delete;
    HamlibRotator& operator=(const HamlibRotator&) = delete;

    QString Name() const;
    // The model's ranges, as its capabilities give them; for NET rotctl, once open, those of
    // the rotator behind rotctld.
    RotatorRanges Ranges() const;

    // Throws RotatorError with Hamlib's reason. The calls below open it when it is not open.
    // NET rotctl's address is tried first within 3 s: Hamlib's own connect waits as long as
    // the system does (about two minutes towards a host that drops the packets).
    void Open();
    bool IsOpen() const { return FOpen; }

    void SetPosition(const RotatorPosition& position) override;
    std::optional<RotatorPosition> Position() override;
    void Stop() override;

private:
    void SetConf(const char* name, const QString& value);
    void Check(int result, const char* what);

    s_rot* FRot = nullptr;
    int FModel = 0;
    QString FPort;
    bool FOpen = false;
};
