#pragma once
// Records the message boxes the program would show, instead of showing them. Installed for
// the fixture's life; an optional action runs inside each "box" (as the nested event loop of a
// real modal box would let timers and clicks happen).

#include "MessageService.h"

#include <QList>
#include <functional>

class MessageRecorder : public MessageService {
public:
    MessageRecorder();
    ~MessageRecorder() override;

    void Show(const MessageRequest& request) override;

    const QList<MessageRequest>& Messages() const { return FMessages; }
    QStringList Texts() const;
    void Clear() { FMessages.clear(); }

    std::function<void(const MessageRequest&)> WhileShown;

private:
    QList<MessageRequest> FMessages;
    MessageService* FPrevious;
};
