// The program's message boxes: modal, with the icon and the single button asked for.
#include "QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Opens real message boxes through QtMessageService and compares what appears with what was asked
// for. ShowAndClose starts a repeating timer and then calls Show, which blocks; the timer's
// handler runs inside the box's event loop, copies the box's properties into a SeenBox and clicks
// the default button so that Show can return. If no box was ever seen the initial values come
// back, and the modal check fails on them.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    bool modal = false;
};

// Shows the request and reads the box from inside its own event loop before closing it.
SeenBox ShowAndClose(const MessageRequest& request) {
    SeenBox seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the box is up; the next tick tries again.
        if (!box)
            return;
        // Everything is copied out before the click, because the result is read after the box has
        // closed.
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.modal = box->isModal();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << box->standardButton(b);
        box->defaultButton()->click();
    });
    // Has to run before Show, which does not return until something closes the box.
    poll.start(20);
    QtMessageService(QStringLiteral("Velmora")).Show(request);
    return seen;
}

} // namespace

TEST(QtMessageService, ShowsTheIconAndTheOneButtonAsked) {
    // Error comes with both Yes and Ok, which shows that the button follows the request and not
    // the icon.
    const struct {
        MsgIcon icon;
        MsgButton button;
        QMessageBox::Icon boxIcon;
        QMessageBox::StandardButton boxButton;
    } cases[] = {
        {MsgIcon::Error, MsgButton::Yes, QMessageBox::Critical, QMessageBox::Yes},
        {MsgIcon::Error, MsgButton::Ok, QMessageBox::Critical, QMessageBox::Ok},
        {MsgIcon::Warning, MsgButton::Ok, QMessageBox::Warning, QMessageBox::Ok},
        {MsgIcon::Information, MsgButton::Ok, QMessageBox::Information, QMessageBox::Ok},
        {MsgIcon::None, MsgButton::Ok, QMessageBox::NoIcon, QMessageBox::Ok},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("FO-29 information is invalid");
        const SeenBox seen = ShowAndClose({text, c.icon, c.button});
        EXPECT_EQ(seen.title, QStringLiteral("Velmora"));
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.icon, c.boxIcon);
        // Comparing the whole list also catches an additional button.
        EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>{c.boxButton});
        EXPECT_TRUE(seen.modal);
    }
}
