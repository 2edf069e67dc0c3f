/*
 * Delivers a message to the innermost MessageCapture on the calling thread, else to the installed
 * service, else to standard error. Captures form a per-thread stack linked by FOuter; the service
 * is shared by all threads, and TellNoticed bypasses captures.
 */
#include "MessageService.h"

#include <cstdio>

namespace {

class StderrMessageService : public MessageService {
public:
    void Show(const MessageRequest& request) override {
        std::fprintf(stderr, "velmora: %s\n", request.Text.toLocal8Bit().constData());
    }
};

StderrMessageService fallbackService;
MessageService* installedService = nullptr;
thread_local QList<MessageRequest>* captured = nullptr;
thread_local MessageCapture* innermostCapture = nullptr;

} // namespace

void SetMessageService(MessageService* service) {
    installedService = service;
}

MessageService* CurrentMessageService() {
    return installedService ? installedService : &fallbackService;
}

void ShowMessage(const QString& text, MsgIcon icon, MsgButton button) {
    if (captured) {
        captured->append(MessageRequest{text, icon, button});
        return;
    }
    CurrentMessageService()->Show(MessageRequest{text, icon, button});
}

void TellNoticed(MessageRequest request) {
    request.OnNoticeLine = true;
    CurrentMessageService()->Noticed(request);
}

MessageCapture::MessageCapture() : FOuter(innermostCapture) {
    innermostCapture = this;
    captured = &FMessages;
}

// Captures must end in reverse order of creation, on the thread that made them, or these pointers
// would name the wrong list.
MessageCapture::~MessageCapture() {
    innermostCapture = FOuter;
    captured = FOuter ? &FOuter->FMessages : nullptr;
}

QList<MessageRequest> MessageCapture::Take() {
    QList<MessageRequest> messages;
    // The captured pointer still refers to FMessages, so messages shown after Take() are collected
    // too.
    messages.swap(FMessages);
    return messages;
}
