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

} // namespace

void SetMessageService(MessageService* service) { installedService = service; }

MessageService* CurrentMessageService() {
    return installedService ? installedService : &fallbackService;
}

void ShowMessage(const QString& text, MsgIcon icon, MsgButton button) {
    CurrentMessageService()->Show(MessageRequest{text, icon, button});
}
