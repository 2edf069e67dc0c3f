#pragma once
// A main window in a temporary folder with a small satellite catalogue, the tracking
// program's values in the registry stand-in, and simulated radios as its transceivers.
// Satellites arrive the way they do in the field: published values, then one poll of the link.

#include "MessageRecorder.h"
#include "RegionalSettings.h"
#include "SimulatedRadio.h"
#include "TempFolder.h"
#include "TransceiverSettings.h"
#include "XMLInifile.h"
#include "uMain.h"

#include "Calsat32.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text;
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "{";
    for (int i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << list.at(i);
    *os << "}";
}

// Plans the tests work on, in the catalogue's kilohertz.
//   FO-29    the worked example: inverting, uplink 145,900-146,000, downlink 435,900-435,800
//   NONINV   non-inverting, uplink 435,100-435,200, downlink 145,800-145,900
//   SO-50    FM only, single frequencies, PL 67.0, activation tone 74.4, no beacon
//   NOBEACON linear without a beacon
//   X[1]     brackets in the name (element X_1_)
//   GAPS     a mode list with empty items
//   BROKEN   a tone that is not a number: the catalogue lookup fails
//   TONE60   FM only, PL 60.0: a tone no CTCSS encoder list holds
//   LINTONE  FO-29's plan with an uplink PL of 60.0
inline const char* const TestCatalogue = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <FO-29>
    <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
    <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
      <Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </FO-29>
  <NONINV>
    <Beacon><Frequency>145810</Frequency><Mode>USB</Mode></Beacon>
    <Transponder><Uplink>435100-435200</Uplink><Downlink>145800-145900</Downlink>
      <Mode>USB/USB,CW/CW,LSB/LSB</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </NONINV>
  <SO-50>
    <Transponder><Uplink>145850</Uplink><Downlink>436795</Downlink><Mode>FM</Mode>
      <PLTone>67.0</PLTone><ActivateTone>74.4</ActivateTone></Transponder>
  </SO-50>
  <NOBEACON>
    <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
      <Mode>LSB/USB</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </NOBEACON>
  <X_1_>
    <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
    <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
      <Mode>LSB/USB,CW/CW</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </X_1_>
  <GAPS>
    <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
    <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
      <Mode>LSB/USB,,CW/CW,</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </GAPS>
  <TONE60>
    <Transponder><Uplink>145850</Uplink><Downlink>436795</Downlink><Mode>FM</Mode>
      <PLTone>60.0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </TONE60>
  <LINTONE>
    <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
    <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
      <Mode>LSB/USB</Mode><PLTone>60.0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </LINTONE>
  <BROKEN>
    <Transponder><Uplink>145900-146000</Uplink><Downlink>435900-435800</Downlink>
      <Mode>LSB/USB</Mode><PLTone>sixty-seven</PLTone></Transponder>
  </BROKEN>
</root>
)";

class TuningTest : public ::testing::Test {
protected:
    TempFolder Folder;
    MessageRecorder Messages;

    TuningTest() {
        // Frequencies read 435,850,000 whatever the machine's locale.
        RegionalSettings english;
        english.DecimalSeparator = QLatin1Char('.');
        english.ThousandSeparator = QLatin1Char(',');
        RegionalSettings::SetCurrent(english);
        Folder.Write(QStringLiteral("Satellite.xml"), TestCatalogue);
        Publish(QString(), QStringLiteral("0"));
        WriteSettings(QStringLiteral("/App"),
                      {{QStringLiteral("RegKey"), QStringLiteral("Software\\CALSAT32")}});
    }

    ~TuningTest() override { RegionalSettings::ResetToSystem(); }

    // --- Settings file, written before the window reads it ---------------------------------

    void WriteSettings(const QString& section, const QList<QPair<QString, QString>>& values) {
        TXMLIniFile ini(Folder.SettingsFile());
        ini.OpenNode(section, true);
        for (const auto& value : values)
            ini.WriteString(value.first, value.second);
        ini.CloseNode();
        ini.UpdateFile();
    }

    // A simulated radio as transceiver "1" or "2", as the options dialog stores it.
    void UseRadio(const QString& number, const SimulatedRadio& radio,
                  const QString& model = QStringLiteral("FT-847")) {
        UsePort(number, radio.Path(), model);
    }
    void UsePort(const QString& number, const QString& port,
                 const QString& model = QStringLiteral("FT-847")) {
        TransceiverSettings radio;
        radio.Model = model;
        radio.Enable = true;
        radio.Port = port;
        radio.BaudRate = QStringLiteral("9600");
        radio.DataSize = QStringLiteral("8");
        radio.Parity = QStringLiteral("None");
        radio.StopBit = QStringLiteral("2");
        radio.FlowControl = QStringLiteral("None");
        radio.Save(Folder.SettingsFile(), number.toInt());
    }

    QByteArray SettingsBytes() const { return Folder.Read(QStringLiteral("velmora.xml")); }

    // A value of the satellite's section, read as the program reads it; `missing` when absent.
    QString Stored(const QString& section, const QString& key,
                   const QString& missing = QStringLiteral("<none>")) const {
        TXMLIniFile ini(Folder.SettingsFile());
        if (!ini.OpenNode(section, false))
            return missing;
        return ini.ReadString(key, missing);
    }
    bool SectionExists(const QString& section) const {
        TXMLIniFile ini(Folder.SettingsFile());
        return ini.NodeExists(section);
    }

    // --- The tracking program ----------------------------------------------------------------

    // What CALSAT32 publishes; replaced whole, as a writer of the registry file must.
    void Publish(const QString& satellite, const QString& rangeRate) {
        QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                      "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n");
        if (!satellite.isNull())
            text += QStringLiteral("\"Satellite\"=\"%1\"\r\n").arg(satellite);
        text += QStringLiteral("\"RangeRate\"=\"%1\"\r\n").arg(rangeRate);
        const QString path = Folder.File(QStringLiteral("config/velmora/HKEY_CURRENT_USER.reg"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        ASSERT_TRUE(file.commit());
    }

    // Publishes and lets the link poll once: the satellite arrives through its events (and
    // the CAT connection of the last one is closed).
    static void Poll(TMain& main) {
        main.Link()->Timer1Timer();
        Settle(main);
    }
    void Track(TMain& main, const QString& satellite, const QString& rangeRate) {
        Publish(satellite, rangeRate);
        Poll(main);
    }

    // --- The window --------------------------------------------------------------------------

    std::unique_ptr<TMain> MakeMain() {
        auto main = std::make_unique<TMain>();
        // Ticks come only when a test asks for one.
        Timer(*main, "tmrClock")->setInterval(24 * 3600 * 1000);
        return main;
    }

    template <class T> static T* Control(const TMain& main, const char* name) {
        T* control = main.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QPushButton* Button(const TMain& main, const char* name) {
        return Control<QPushButton>(main, name);
    }
    static QLineEdit* Edit(const TMain& main, const char* name) {
        return Control<QLineEdit>(main, name);
    }
    static QComboBox* ModeBox(const TMain& main) { return Control<QComboBox>(main, "cmbMode"); }
    static QTimer* Timer(const TMain& main, const char* name) {
        return Control<QTimer>(main, name);
    }
    static QString Text(const TMain& main, const char* edit) { return Edit(main, edit)->text(); }

    // Runs the event loop until `condition` holds; false when it still does not after
    // `timeoutMs`. (QTRY_* macros report to QTest, not to GoogleTest: a failed one only
    // returns from the test.)
    template <class Condition> static bool WaitUntil(Condition condition, int timeoutMs = 5000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return true;
    }

    // The operator's click on the CAT switch. Opening and closing run on the radio thread
    // while the window goes on; this returns when they have ended and what they queued is done.
    static void ClickCat(TMain& main) {
        Button(main, "btnCatOn")->click();
        Settle(main);
    }
    // Waits until no open or close of the pair is under way and every exchange queued with
    // the radios is done.
    static void Settle(TMain& main) {
        EXPECT_TRUE(WaitUntil([&] { return !main.CatBusy(); }, 120000))
            << "the pair is still being opened or closed";
        main.WaitForRadios();
    }

    // Milliseconds from a key posted to the contact box until its letter shows there; -1 when
    // it never does. The window answers the operator while radios keep it waiting.
    static qint64 KeyToLetterMs(TMain& main, QChar letter) {
        QLineEdit* qso = Edit(main, "edtQso");
        const QString expected = qso->text() + letter;
        QElapsedTimer sinceKey;
        sinceKey.start();
        QCoreApplication::postEvent(
            qso, new QKeyEvent(QEvent::KeyPress, letter.unicode(), Qt::NoModifier, letter));
        if (!WaitUntil([&] { return qso->text() == expected; }))
            return -1;
        return sinceKey.elapsed();
    }

    QStringList ErrorTexts() const {
        QStringList texts;
        for (const MessageRequest& m : Messages.Messages())
            if (m.Icon == MsgIcon::Error)
                texts << m.Text;
        return texts;
    }
};
