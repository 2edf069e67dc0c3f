#pragma once
// The serial ports the system knows, as names the serial link accepts ("/dev/ttyUSB0",
// "COM3"), sorted as text.

#include <QStringList>

QStringList SerialPortNames();
