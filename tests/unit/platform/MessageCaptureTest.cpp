// Messages asked for away from the window's thread are collected, not shown.
#include "MessageRecorder.h"
#include "MessageService.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(MessageCapture, CollectsThisThreadsMessagesWhileItLives) {
    MessageRecorder shown;
    QList<MessageRequest> taken;
    QThread* worker = QThread::create([&] {
        MessageCapture capture;
        ShowMessage(QStringLiteral("Comm Port ---- Open ERROR "), MsgIcon::Error, MsgButton::Yes);
        {
            MessageCapture inner;
            ShowMessage(QStringLiteral("inner"), MsgIcon::Warning, MsgButton::Ok);
            EXPECT_EQ(inner.Take().size(), 1);
        }
        ShowMessage(QStringLiteral("after the inner one"), MsgIcon::Warning, MsgButton::Ok);
        taken = capture.Take();
    });
    worker->start();
    worker->wait();
    delete worker;

    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken.at(0).Text, QStringLiteral("Comm Port ---- Open ERROR "));
    EXPECT_EQ(taken.at(0).Icon, MsgIcon::Error);
    EXPECT_EQ(taken.at(0).Button, MsgButton::Yes);
    EXPECT_EQ(taken.at(1).Text, QStringLiteral("after the inner one"));
    // Nothing reached the service; on this thread, without a capture, messages are shown.
    EXPECT_TRUE(shown.Texts().isEmpty());
    ShowMessage(QStringLiteral("shown"), MsgIcon::Information, MsgButton::Ok);
    EXPECT_EQ(shown.Texts(), QStringList{QStringLiteral("shown")});
}

} // namespace
