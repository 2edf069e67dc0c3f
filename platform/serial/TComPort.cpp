/*
 * Drives a QSerialPort as a blocking port with time limits. Setters store a setting and push the
 * whole set to the device when it is open; Open applies the same set to a fresh handle and then
 * creates the output queue that Write consults. Write and Read turn the time-outs into a deadline
 * per call and loop on Qt's wait functions until the count is reached or time runs out. Running
 * out of time gives a short count, while a device error goes through Fail and throws.
 */
#include "TComPort.h"

#include "CatTrace.h"
#include "Errors.h"
#include "OutputQueue.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSerialPort>

#include <algorithm>

namespace {

QSerialPort::DataBits ToQt(TDataBits bits) {
    switch (bits) {
    case TDataBits::dbFive:
        return QSerialPort::Data5;
    case TDataBits::dbSix:
        return QSerialPort::Data6;
    case TDataBits::dbSeven:
        return QSerialPort::Data7;
    case TDataBits::dbEight:
        break;
    }
    return QSerialPort::Data8;
}

QSerialPort::StopBits ToQt(TStopBits bits) {
    switch (bits) {
    case TStopBits::sbOneStopBit:
        return QSerialPort::OneStop;
    case TStopBits::sbOne5StopBits:
#ifdef Q_OS_WIN
        return QSerialPort::OneAndHalfStop;
#else
        // termios has no 1.5: its second stop bit gives 1.5 stop bits with five data bits on
        // the common UARTs, and is the nearest setting with the others.
        return QSerialPort::TwoStop;
#endif
    case TStopBits::sbTwoStopBits:
        break;
    }
    return QSerialPort::TwoStop;
}

QSerialPort::Parity ToQt(TParityBits parity) {
    switch (parity) {
    case TParityBits::prNone:
        return QSerialPort::NoParity;
    case TParityBits::prOdd:
        return QSerialPort::OddParity;
    case TParityBits::prEven:
        return QSerialPort::EvenParity;
    case TParityBits::prMark:
        return QSerialPort::MarkParity;
    case TParityBits::prSpace:
        break;
    }
    return QSerialPort::SpaceParity;
}

// Qt has one flow setting for both directions, so either flag of a pair switches the whole
// handshake on, and RTS/CTS wins when XON/XOFF is asked for as well.
QSerialPort::FlowControl ToQt(const TComFlowControl& flow) {
    if (flow.RtsHandshake || flow.OutCtsFlow)
        return QSerialPort::HardwareControl;
    if (flow.XonXoffIn || flow.XonXoffOut)
        return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

// Milliseconds of a total time-out for `count` bytes; -1 when it is switched off.
int TotalTimeout(int multiplier, int constant, int count) {
    // Only both parts at zero mean no limit. With the defaults a five-byte transfer gets 10 * 5 +
    // 500 = 550 ms; negative parts count as zero.
    if (multiplier == 0 && constant == 0)
        return -1;
    return std::max(0, multiplier) * count + std::max(0, constant);
}

} // namespace

int BaudRateToInt(TBaudRate rate) {
    // Indexed by the enumerator's position, so the table must keep the order of TBaudRate: br4800
    // is number 6 and finds 4800. Entry 0 only fills the place of brCustom, whose rate
    // BaudRateValue takes from FCustomBaudRate.
    static const int rates[] = {9600,  110,   300,   600,   1200,  2400,   4800,   9600,
                                14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return rates[int(rate)];
}

TComPort::TComPort(QObject* AOwner) : QObject(AOwner), FSerial(new QSerialPort(this)) {}

TComPort::~TComPort() {
    if (FSerial->isOpen())
        FSerial->close();
}

// The old device is closed under its old name before FPort changes. If opening the new one throws,
// the port stays closed and keeps the new name.
void TComPort::SetPort(const QString& value) {
    if (value == FPort)
        return;
    const bool reopen = Connected();
    if (reopen)
        Close();
    FPort = value;
    if (reopen)
        Open();
}

int TComPort::BaudRateValue() const {
    return FBaudRate == TBaudRate::brCustom ? FCustomBaudRate : BaudRateToInt(FBaudRate);
}

void TComPort::SetBaudRate(TBaudRate value) {
    FBaudRate = value;
    ApplyLineSettings();
}

void TComPort::SetCustomBaudRate(int value) {
    FCustomBaudRate = value;
    ApplyLineSettings();
}

void TComPort::SetDataBits(TDataBits value) {
    FDataBits = value;
    ApplyLineSettings();
}

void TComPort::SetStopBits(TStopBits value) {
    FStopBits = value;
    ApplyLineSettings();
}

void TComPort::SetParity(TParityBits value) {
    FParity = value;
    ApplyLineSettings();
}

void TComPort::SetFlowControl(const TComFlowControl& value) {
    FFlowControl = value;
    ApplyLineSettings();
}

void TComPort::SetInputSize(int value) {
    FInputSize = value;
}

void TComPort::SetOutputSize(int value) {
    FOutputSize = value;
}

bool TComPort::Connected() const {
    return FSerial->isOpen();
}

void TComPort::Fail(const QString& what) const {
    // The text is copied before clearError, which resets it; clearing keeps this failure from
    // being taken for the result of a later operation.
    QString reason = FSerial->errorString();
    FSerial->clearError();
    throw SerialPortError(QStringLiteral("Serial port %1: %2 (%3)").arg(FPort, what, reason));
}

void TComPort::RequireOpen(const char* operation) const {
    if (!Connected())
        throw SerialPortError(QStringLiteral("Serial port %1 is not open: cannot %2")
                                  .arg(FPort, QLatin1String(operation)));
}

// On a closed port the setters only store, and Open brings everything in here later. When an open
// device refuses a value this throws, but the field keeps that value and the settings after it are
// not applied.
void TComPort::ApplyLineSettings() {
    if (!Connected())
        return;
    if (!FSerial->setBaudRate(BaudRateValue()))
        Fail(QStringLiteral("%1 bit/s refused").arg(BaudRateValue()));
    if (!FSerial->setDataBits(ToQt(FDataBits)))
        Fail(QStringLiteral("data bits refused"));
    if (!FSerial->setStopBits(ToQt(FStopBits)))
        Fail(QStringLiteral("stop bits refused"));
    if (!FSerial->setParity(ToQt(FParity)))
        Fail(QStringLiteral("parity refused"));
    if (!FSerial->setFlowControl(ToQt(FFlowControl)))
        Fail(QStringLiteral("flow control refused"));
    // Comes after the flow control, because that decides whether RTS may be set by hand.
    ApplyControlLines();
}

void TComPort::ApplyControlLines() {
    // A device without modem lines (a pseudo-terminal, some USB adapters) refuses these;
    // the link works without them, so the refusal is forgotten.
    FSerial->setDataTerminalReady(false);
    // Under hardware control the handshake owns RTS, and Qt refuses to set it by hand.
    if (ToQt(FFlowControl) != QSerialPort::HardwareControl)
        FSerial->setRequestToSend(false);
    FSerial->clearError();
}

void TComPort::Open() {
    if (Connected())
        return;
    FSerial->setPortName(FPort);
    if (!FSerial->open(QIODevice::ReadWrite))
        Fail(QStringLiteral("cannot open"));
    // A device that opens but refuses a setting is closed again, so a failed Open leaves
    // Connected() false.
    try {
        ApplyLineSettings();
        FOutputQueue = CreateOutputQueue(FSerial->handle());
    } catch (...) {
        FSerial->close();
        throw;
    }
}

std::unique_ptr<TOutputQueue> TComPort::CreateOutputQueue(qintptr handle) {
    return CreateDeviceOutputQueue(handle);
}

void TComPort::Close() {
    // The queue was built on the native handle, so it goes before that handle is closed.
    FOutputQueue.reset();
    if (Connected())
        FSerial->close();
    FSerial->clearError();
}

void TComPort::Clear(bool input, bool output) {
    if (!Connected())
        return;
    if (input && output)
        FSerial->clear(QSerialPort::AllDirections);
    else if (input)
        FSerial->clear(QSerialPort::Input);
    else if (output)
        FSerial->clear(QSerialPort::Output);
    FSerial->clearError();
}

int TComPort::Write(const void* buffer, int count) {
    RequireOpen("write");
    if (count <= 0)
        return 0;
    // This only fills Qt's own buffer; the loop below moves the bytes on to the system.
    if (FSerial->write(static_cast<const char*>(buffer), count) != count)
        Fail(QStringLiteral("write failed"));
    const int total =
        TotalTimeout(FTimeouts.WriteTotalMultiplier, FTimeouts.WriteTotalConstant, count);
    // One deadline covers both stages, handing over and draining: if the first takes 200 of 550
    // ms, the device queue has 350 ms left to empty.
    const QDeadlineTimer deadline =
        total < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(total);
    while (FSerial->bytesToWrite() > 0) {
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0)
            break;
        // With no limit, remaining is -1, which Qt also reads as waiting without end. A time-out
        // is no failure here: its error is cleared and the loop looks at the deadline again.
        if (!FSerial->waitForBytesWritten(int(remaining))) {
            const QSerialPort::SerialPortError error = FSerial->error();
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                Fail(QStringLiteral("write failed"));
            FSerial->clearError();
        }
    }
    // What did not leave in time is dropped, so that it cannot run into the next command. The
    // device may hold part of it even when the program has handed everything over: a UART
    // driver takes it at once and keeps it while CTS is low.
    int unsent = int(FSerial->bytesToWrite());
    if (unsent > 0) {
        // Asked before the clear below, which empties the device's queue too and would make the
        // count zero.
        unsent += FOutputQueue ? FOutputQueue->Queued() : 0;
        FSerial->clear(QSerialPort::Output); // the program's buffer and the device's queue
        FSerial->clearError();
    } else if (FOutputQueue) {
        unsent = DrainOrDiscard(*FOutputQueue, deadline);
    }
    // The device queue may still hold bytes of an earlier write, so unsent can exceed count; the
    // min keeps the result from going negative. With five bytes written and two discarded, three
    // are reported.
    const int sent = count - std::min(count, unsent);
    TraceFrame(Port(), '>', buffer, sent);
    return sent;
}

int TComPort::WriteStr(const QString& text) {
    QByteArray bytes(text.size(), '\0');
    // Characters above U+00FF lose their high byte: U+20AC goes out as 0xAC.
    for (int i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return Write(bytes.constData(), int(bytes.size()));
}

int TComPort::Read(void* buffer, int count) {
    RequireOpen("read");
    if (count <= 0)
        return 0;
    char* out = static_cast<char*>(buffer);
    const int total =
        TotalTimeout(FTimeouts.ReadTotalMultiplier, FTimeouts.ReadTotalConstant, count);
    const QDeadlineTimer deadline =
        total < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(total);
    QElapsedTimer sinceLastByte;
    int got = 0;
    for (;;) {
        // Reading comes before waiting, so bytes already buffered are returned without delay, and
        // what arrives during the last wait is still picked up before the loop ends.
        const qint64 n = FSerial->read(out + got, count - got);
        if (n < 0)
            Fail(QStringLiteral("read failed"));
        if (n > 0) {
            got += int(n);
            sinceLastByte.start();
        }
        if (got == count)
            break;
        // Wait for more: until the total time-out, and once bytes have come, no longer than
        // the interval time-out after the last of them.
        qint64 wait = deadline.remainingTime(); // -1: no limit
        // Whichever limit ends first counts. With the defaults and five bytes asked for, silence
        // after a byte at 20 ms ends the read at about 520 ms; after a byte at 100 ms the total
        // cuts it off at 550 ms. Before the first byte only the total applies.
        if (got > 0 && FTimeouts.ReadInterval > 0) {
            const qint64 interval =
                std::max<qint64>(0, FTimeouts.ReadInterval - sinceLastByte.elapsed());
            wait = wait < 0 ? interval : std::min(wait, interval);
        }
        if (wait == 0)
            break;
        if (!FSerial->waitForReadyRead(int(wait))) {
            const QSerialPort::SerialPortError error = FSerial->error();
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
                Fail(QStringLiteral("read failed"));
            FSerial->clearError();
        }
    }
    TraceFrame(Port(), '<', buffer, got);
    return got;
}

int TComPort::ReadStr(QString& text, int count) {
    // A negative count would be no valid size; Read returns 0 for it and text becomes empty.
    // Latin-1 maps each byte to the character of the same value, the reverse of WriteStr. If Read
    // throws, text is unchanged.
    QByteArray bytes(std::max(0, count), '\0');
    const int got = Read(bytes.data(), count);
    text = QString::fromLatin1(bytes.constData(), got);
    return got;
}
