/*
 * Stands in as the message service while it lives and keeps boxes and notices in one list. The
 * text queries sort them by each request's OnNoticeLine flag, not by the method that brought them.
 * A held box blocks in a nested event loop, which a timer or Dismiss() ends.
 */
#include "MessageRecorder.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>

MessageRecorder::MessageRecorder() : FPrevious(CurrentMessageService()) {
    SetMessageService(this);
}

MessageRecorder::~MessageRecorder() {
    // Recorders that overlap must go in reverse order of their making, or an older service is put
    // back too early.
    SetMessageService(FPrevious);
}

void MessageRecorder::Show(const MessageRequest& request) {
    FMessages << request;
    ++FOpen;
    if (WhileShown)
        WhileShown(request);
    if (FHoldMs != 0) {
        // As QMessageBox::exec() does: timers, posted events and the radio thread's answers
        // are dispatched until the box is closed.
        QEventLoop loop;
        // Code run by this loop can show another box, so the outer loop is kept and Dismiss()
        // reaches it again afterwards.
        QEventLoop* outer = FHolding;
        FHolding = &loop;
        if (FHoldMs > 0)
            QTimer::singleShot(FHoldMs, &loop, &QEventLoop::quit);
        loop.exec();
        FHolding = outer;
    }
    --FOpen;
    ++FClosed;
}

void MessageRecorder::Noticed(const MessageRequest& request) {
    FMessages << request;
}

void MessageRecorder::Dismiss() {
    if (FHolding)
        FHolding->quit();
}

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const MessageRequest& m : FMessages)
        texts << m.Text;
    return texts;
}

QStringList MessageRecorder::BoxTexts() const {
    QStringList texts;
    for (const MessageRequest& m : FMessages)
        if (!m.OnNoticeLine)
            texts << m.Text;
    return texts;
}

QStringList MessageRecorder::NoticeTexts() const {
    QStringList texts;
    for (const MessageRequest& m : FMessages)
        if (m.OnNoticeLine)
            texts << m.Text;
    return texts;
}
