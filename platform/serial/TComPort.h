#pragma once
// A serial port with synchronous, time-out-bounded reads and writes, over Qt SerialPort.
// It takes the place of the classic ComPort component: port name, line settings, buffer
// sizes, the read-interval / read-total / write-total time-outs, open, close, purge and
// Write/WriteStr/Read/ReadStr. Errors are SerialPortError with a message for the operator.
//
// The DTR line is held off, and RTS too unless RTS/CTS handshaking drives it. Devices that
// have no modem lines (a pseudo-terminal) refuse those controls; that is not a failure.

#include <QObject>
#include <QString>
#include <memory>

class QSerialPort;
class TOutputQueue;

enum class TBaudRate {
    brCustom, // the port's CustomBaudRate
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000,
};

enum class TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum class TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TParityBits { prNone, prOdd, prEven, prMark, prSpace };

// Flow-control flags.
struct TComFlowControl {
    bool RtsHandshake = false; // RTS follows the receive buffer's fill (RTS/CTS handshake)
    bool OutCtsFlow = false;   // sending waits while CTS is off
    bool XonXoffOut = false;   // sending stops on XOFF from the far end, resumes on XON
    bool XonXoffIn = false;    // XOFF/XON are sent to the far end as the receive buffer fills
    char XonChar = 17;
    char XoffChar = 19;
};

// Time-outs in milliseconds. Zero switches a time-out off (the interval time-out then puts
// no limit on pauses; total time-outs of zero put no limit on the whole operation).
struct TComTimeouts {
    int ReadInterval = 500;        // longest pause between two bytes once bytes have arrived
    int ReadTotalMultiplier = 10;  // per requested byte ...
    int ReadTotalConstant = 500;   // ... plus this: longest time a read may take in all
    int WriteTotalMultiplier = 10; // per byte ...
    int WriteTotalConstant = 500;  // ... plus this: longest time a write may take in all
};

// The numeric rate of a TBaudRate other than brCustom.
int BaudRateToInt(TBaudRate rate);

class TComPort : public QObject {
    Q_OBJECT
public:
    explicit TComPort(QObject* AOwner = nullptr);
    ~TComPort() override;

    // The operating system's name of the device ("/dev/ttyUSB0", "COM3"). A new name closes
    // an open port and opens the newly named one.
    QString Port() const { return FPort; }
    void SetPort(const QString& value);

    // Line settings; written while the port is open, they apply at once.
    TBaudRate BaudRate() const { return FBaudRate; }
    void SetBaudRate(TBaudRate value);
    int CustomBaudRate() const { return FCustomBaudRate; }
    void SetCustomBaudRate(int value);
    TDataBits DataBits() const { return FDataBits; }
    void SetDataBits(TDataBits value);
    TStopBits StopBits() const { return FStopBits; }
    void SetStopBits(TStopBits value);
    TParityBits Parity() const { return FParity; }
    void SetParity(TParityBits value);
    TComFlowControl FlowControl() const { return FFlowControl; }
    void SetFlowControl(const TComFlowControl& value);
    // The rate in bit/s that BaudRate selects.
    int BaudRateValue() const;

    // Input and output buffer sizes in bytes.
    int InputSize() const { return FInputSize; }
    void SetInputSize(int value);
    int OutputSize() const { return FOutputSize; }
    void SetOutputSize(int value);

    TComTimeouts Timeouts() const { return FTimeouts; }
    void SetTimeouts(const TComTimeouts& value) { FTimeouts = value; }

    // Receive-character notification: whether it is on, and the character it watches for.
    // Nothing subscribes to it; it is kept as a setting.
    bool RxFlagEvent() const { return FRxFlagEvent; }
    void SetRxFlagEvent(bool value) { FRxFlagEvent = value; }
    char EventChar() const { return FEventChar; }
    void SetEventChar(char value) { FEventChar = value; }

    // Opens the named port with the current settings; throws SerialPortError.
    virtual void Open();
    virtual void Close();
    bool Connected() const;

    // Discards what waits in the input and/or output buffer.
    void Clear(bool input = true, bool output = true);

    // Sends count bytes within the write time-out and returns the number sent: what has not
    // left on the line by then, in the program or in the device's transmit queue, is
    // discarded, so a radio whose handshake held the line never gets the stale command later.
    // Throws SerialPortError on a closed port or a failed write.
    int Write(const void* buffer, int count);
    // Sends a text, one byte per character (its low eight bits).
    int WriteStr(const QString& text);
    // Waits for count bytes within the read time-outs and returns the number that arrived;
    // buffer positions beyond it are left as they were. Returns as soon as all have come.
    int Read(void* buffer, int count);
    // The same for text: `text` holds exactly the bytes that arrived, one character each.
    int ReadStr(QString& text, int count);

protected:
    // The transmit queue of the device just opened (handle: its native handle).
    virtual std::unique_ptr<TOutputQueue> CreateOutputQueue(qintptr handle);

private:
    void ApplyLineSettings();
    void ApplyControlLines();
    void RequireOpen(const char* operation) const;
    [[noreturn]] void Fail(const QString& what) const;

    QSerialPort* FSerial;
    std::unique_ptr<TOutputQueue> FOutputQueue; // while open
    QString FPort = QStringLiteral("COM1");
    TBaudRate FBaudRate = TBaudRate::br9600;
    int FCustomBaudRate = 9600;
    TDataBits FDataBits = TDataBits::dbEight;
    TStopBits FStopBits = TStopBits::sbOneStopBit;
    TParityBits FParity = TParityBits::prNone;
    TComFlowControl FFlowControl;
    int FInputSize = 1024;
    int FOutputSize = 1024;
    TComTimeouts FTimeouts;
    bool FRxFlagEvent = false;
    char FEventChar = 0;
};
