#pragma once
// Exceptions of the program. Every failure carries a message meant for the operator;
// Guarded() (Guarded.h) shows it in the default error report and the program goes on.

#include <QByteArray>
#include <QString>
#include <exception>

class Error : public std::exception {
public:
    explicit Error(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A text that does not convert to the value asked for (number, boolean, date, hex byte).
class ConvertError : public Error {
public:
    using Error::Error;
};

// The XML library refused a file, a name or an operation.
class XmlError : public Error {
public:
    using Error::Error;
};

// A serial port could not be opened, written or read.
class SerialPortError : public Error {
public:
    using Error::Error;
};

// The registry (or its stand-in file) could not be read, or a value has the wrong type.
class RegistryError : public Error {
public:
    using Error::Error;
};

// A file could not be read or written.
class FileError : public Error {
public:
    using Error::Error;
};

// Something a radio cannot do, said once while tuning goes on: a side that cannot be reached,
// a CTCSS tone the radio lacks, a command it refuses. The commands after it still go out.
class RadioNotice : public Error {
public:
    using Error::Error;
};

// A radio that stopped answering (no reply, a port that closed, a dropped connection), said
// once. The driver reaches for it again at later exchanges and says when it answers again.
class RadioLost : public Error {
public:
    using Error::Error;
};

// A radio that cannot be opened: the operation is abandoned after the open error's message
// ("Comm Port ---- Open ERROR "), which whoever catches it shows in its box (Yes).
class RadioOpenError : public Error {
public:
    using Error::Error;
};

// Abandons the operation in progress after its own message has been shown; the handler guard
// discards it without a further report.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "operation abandoned"; }
};
