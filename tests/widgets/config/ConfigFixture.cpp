/*
 * Puts a small catalogue into the temporary folder and plays the operator's part on windows and
 * combo boxes. The constructor writes the catalogue, so it is there before a derived fixture's
 * SetUp builds a frame or dialog. A test then calls ShowActive before it types or picks, because
 * the boxes react to focus changes, and reads the outcome with Items.
 */
#include "ConfigFixture.h"

#include "ComboBoxItems.h"

#include <QComboBox>
#include <QTest>

const char* const TestCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<Transceivers>
  <Maker Id="YAESU">
    <DataBit>7</DataBit><Parity>Even</Parity><StopBit>1</StopBit><FlowControl>Software</FlowControl>
    <Command>Y-CMD</Command><Comment>Yaesu line</Comment>
    <Model Id="FT-847">
      <DataBit>8</DataBit><Parity>None</Parity><StopBit>2</StopBit><FlowControl>None</FlowControl>
      <Delimiter/><Command>C847</Command><Comment>FT-847 line</Comment>
      <BaudRateS><BaudRate>9600</BaudRate><BaudRate>4800</BaudRate><BaudRate>57600</BaudRate></BaudRateS>
    </Model>
    <Model Id="FT-2000">
      <Parity>Odd</Parity><StopBit>2</StopBit><FlowControl>Hardware</FlowControl>
      <Delimiter>;</Delimiter>
      <BaudRateS><BaudRate>38400</BaudRate></BaudRateS>
    </Model>
  </Maker>
  <Maker Id="ICOM">
    <DataBit>8</DataBit><Parity>None</Parity><StopBit>1</StopBit><FlowControl>None</FlowControl>
    <Model Id="IC-M1"><Address>58</Address><DataBit>8</DataBit></Model>
    <Model Id="IC-M2"><Address>58</Address></Model>
    <Model Id="IC-M3"><Address>5C</Address><DataBit>8</DataBit><Delimiter>FD</Delimiter></Model>
  </Maker>
  <Maker Id="Quorvane"><Model Id="Q-1"/></Maker>
  <Maker Id="ICOM"><Model Id="Shadowed"/></Maker>
  <Maker Id="Broken"><DataBit><Bits>8</Bits></DataBit><Model Id="B-1"/></Maker>
</Transceivers>
)";

ConfigFixture::ConfigFixture() {
    Folder.Write(QStringLiteral("Transceiver.xml"), TestCatalogue);
}

void ConfigFixture::ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    // A failed ASSERT returns from this helper alone; the calling test goes on with a recorded
    // failure.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void ConfigFixture::TypeInto(QComboBox* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, text);
}

void ConfigFixture::Pick(QComboBox* box, const QString& item) {
    // With two items named alike the first is found, so picking ICOM means the first of the two
    // ICOM makers.
    const int index = box->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << item.toStdString() << " is not listed";
    // A click on the box takes the focus first; then QComboBox chooses the clicked item and
    // reports it.
    box->setFocus(Qt::MouseFocusReason);
    // setCurrentIndex doesn't emit activated, which Qt keeps for the user's own choice. It is
    // emitted by hand, after the index is set, so that handlers see the new text.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QStringList ConfigFixture::Items(const QComboBox* box) {
    return ComboItems(box);
}
