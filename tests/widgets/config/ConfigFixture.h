#pragma once
// Shared by the frame and dialog tests: a temporary executable folder holding a small
// transceiver catalogue, recorded message boxes, and the operator's actions on the boxes.

#include "MessageRecorder.h"
#include "TempFolder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class QComboBox;
class QWidget;

// Makers (file order): YAESU, ICOM, Quorvane, a second ICOM, Broken (a value holding an element).
// YAESU: FT-847 (own values, comment, baud 4800/9600/57600) and FT-2000 (no DataBit, no comment,
// delimiter ";"). ICOM: IC-M1 (58), IC-M2 (58), IC-M3 (5C).
extern const char* const TestCatalogue;

class ConfigFixture : public ::testing::Test {
protected:
    ConfigFixture();

    // Shows the window and waits until it has the focus, so that focus changes reach the boxes.
    static void ShowActive(QWidget* window);
    // The operator types into a box after moving the focus to it.
    static void TypeInto(QComboBox* box, const QString& text);
    // The operator picks an item from the box's list.
    static void Pick(QComboBox* box, const QString& item);
    static QStringList Items(const QComboBox* box);

    TempFolder Folder;
    MessageRecorder Messages;
};
