#pragma once
// The serial link of one transceiver: a TComPort whose line settings are written and read as
// text (straight from the settings file and the transceiver catalogue), with time-outs fixed
// for short command-and-reply exchanges and a textual delimiter.
//
// Writing a text selects the first setting of its table whose text equals it, ASCII letter
// case ignored and nothing trimmed; a text that matches none selects the table's fallback
// and is never an error. Reading gives back the text of the current setting.

#include "TComPort.h"

#include <QString>

class TCPortX : public TComPort {
    Q_OBJECT
public:
    explicit TCPortX(QObject* AOwner = nullptr);
    ~TCPortX() override;

    // True from a successful Open until Close.
    bool Active() const { return FActive; }
    void Open() override;
    void Close() override;

    // "Custom", "110" ... "256000"; fallback 9600. "Custom" runs at the custom rate, 9600.
    QString BaudRate() const;
    void SetBaudRate(const QString& value);
    // "5" ... "8"; fallback 8.
    QString DataBits() const;
    void SetDataBits(const QString& value);
    // "1", "1.5", "2"; fallback 1.
    QString StopBits() const;
    void SetStopBits(const QString& value);
    // "None", "Odd", "Even", "Mark", "Space"; fallback none.
    QString Parity() const;
    void SetParity(const QString& value);
    // "Hardware" (RTS/CTS), "Software" (XON/XOFF both ways), "None"; "Custom", and any text
    // that matches nothing, leaves the flags as they are. Reading derives the text from the
    // flags: any other combination reads "Custom".
    QString FlowControl() const;
    void SetFlowControl(const QString& value);

    // Stored; a non-empty delimiter turns the receive-character notification on with its
    // first character as the event character, an empty one turns it off.
    QString Delimiter() const { return FDelimiter; }
    void SetDelimiter(const QString& value);

    // The typed settings of the port beneath stay reachable as TComPort::BaudRate() etc.

private:
    bool FActive = false;
    QString FDelimiter;
};
