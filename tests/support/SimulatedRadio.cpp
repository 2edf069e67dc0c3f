#include "SimulatedRadio.h"

#include <QThread>

SimulatedRadio::SimulatedRadio(radiosim::Model model)
    : FRadio(radiosim::RadioSimulator::Create(model)) {}

SimulatedRadio::~SimulatedRadio() = default;

QString SimulatedRadio::Path() const {
    return FRadio->DevicePath();
}

QStringList SimulatedRadio::TakeCommands(int expected) {
    FRadio->WaitForCommands(expected, 5000);
    // What the program wrote has already left it; give the terminal a moment to hand over
    // anything that is still on its way, so a command too many is not missed.
    FRadio->WaitUntilIdle(5000);
    QThread::msleep(20);
    FRadio->WaitUntilIdle(5000);
    const QStringList texts = FRadio->CommandTexts();
    FRadio->ClearCommands();
    return texts;
}
