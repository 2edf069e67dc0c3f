#include "SerialPortNames.h"

#include <QSerialPortInfo>

QStringList SerialPortNames() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        // Windows opens a port by its short name ("COM3").
        names << info.portName();
#else
        // Elsewhere the device file is what the operator recognises and what opens.
        names << info.systemLocation();
#endif
    }
    names.removeDuplicates();
    names.sort();
    return names;
}
