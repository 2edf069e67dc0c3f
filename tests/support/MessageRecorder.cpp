/*
 * Puts itself in place of the current message service and restores the previous one on
 * destruction, so nested recorders must end in reverse order.
 */
#include "MessageRecorder.h"

#include <QStringList>

MessageRecorder::MessageRecorder() : FPrevious(CurrentMessageService()) { SetMessageService(this); }

MessageRecorder::~MessageRecorder() { SetMessageService(FPrevious); }

void MessageRecorder::Show(const MessageRequest& request) {
    // Stored first, so the action already finds this message in the list.
    FMessages << request;
    if (WhileShown)
        WhileShown(request);
}

QStringList MessageRecorder::Texts() const {
    QStringList texts;
    for (const MessageRequest& m : FMessages)
        texts << m.Text;
    return texts;
}
