#pragma once
// A main window living in a temporary folder: its settings file, catalogues and daily log are
// created there, and its message boxes are recorded instead of shown.

#include "MessageRecorder.h"
#include "TempFolder.h"
#include "uMain.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    TempFolder Folder;
    MessageRecorder Messages;

    std::unique_ptr<TMain> MakeWindow() { return std::make_unique<TMain>(); }

    // Shown and active, as shortcuts and focus moves need.
    std::unique_ptr<TMain> MakeShownWindow() {
        auto window = MakeWindow();
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    template <class T> static T* Control(const TMain& window, const char* name) {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static QLineEdit* Qso(const TMain& window) { return Control<QLineEdit>(window, "edtQso"); }

    // The class of the modal dialog that `action` opens; the dialog is looked at from a timer
    // inside its own event loop, then closed. Empty when none opened.
    template <class Action> static QString ModalDialogOpenedBy(Action action) {
        QString opened;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                opened = QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        poll.start(20);
        action();
        return opened;
    }

    QStringList MessagesWith(MsgIcon icon) const {
        QStringList texts;
        for (const MessageRequest& m : Messages.Messages())
            if (m.Icon == icon)
                texts << m.Text;
        return texts;
    }
};
