#pragma once
// A simulated radio for a test: an FT-847, FT-2000 or ICOM (CI-V) radio on its own pseudo-terminal,
// answering from its own thread, so the program's synchronous reads on the test's thread get
// replies. Point a transceiver's Port at Path(). Stopped and removed when the object goes.
//
//     SimulatedRadio radio(radiosim::Model::Ft847);
//     driver.SetPort(radio.Path());
//     ...
//     EXPECT_EQ(radio.TakeCommands(1), QStringList{"43 57 95 00 21"});
//     radio->SetDial(radiosim::Vfo::SatRx, 435800000);

#include "RadioSimulator.h"

#include <QStringList>
#include <memory>

class SimulatedRadio {
public:
    explicit SimulatedRadio(radiosim::Model model);
    ~SimulatedRadio();

    QString Path() const;
    radiosim::RadioSimulator& Radio() const { return *FRadio; }
    radiosim::RadioSimulator* operator->() const { return FRadio.get(); }

    // The commands received since the last call, as the simulator logs them (FT-847 and CI-V hex
    // bytes "14 58 00 00 11", FT-2000 texts "FA14200000;"), and forgets them. Waits for at
    // least `expected` commands (at most a few seconds), then until the line has been quiet
    // for a moment, so that a command too many shows up as well.
    QStringList TakeCommands(int expected = 0);

private:
    std::unique_ptr<radiosim::RadioSimulator> FRadio;
};
