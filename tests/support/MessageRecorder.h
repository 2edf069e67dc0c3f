#pragma once
// Records the message boxes the program would show, instead of showing them, and the notices
// the main window shows on its notice line. Installed for the fixture's life; an optional
// action runs inside each "box" (as the nested event loop of a real modal box would let timers
// and clicks happen).
//
// A real box holds: its event loop runs until the operator closes it. HoldFor() makes each box
// do the same, for a set time or until the test calls Dismiss(), so that a test sees what goes
// on (or does not) behind an open box.

#include "MessageService.h"

#include <QList>
#include <functional>

class QEventLoop;

class MessageRecorder : public MessageService {
public:
    MessageRecorder();
    ~MessageRecorder() override;

    void Show(const MessageRequest& request) override;
    void Noticed(const MessageRequest& request) override;

    // Boxes and notices, in the order they came.
    const QList<MessageRequest>& Messages() const { return FMessages; }
    QStringList Texts() const;
    // Only the boxes, or only the notice line's notices.
    QStringList BoxTexts() const;
    QStringList NoticeTexts() const;
    void Clear() { FMessages.clear(); }

    // From now on each box runs an event loop for `ms` milliseconds (0: returns at once, the
    // default), or until Dismiss(); a negative time holds until Dismiss().
    void HoldFor(int ms) { FHoldMs = ms; }
    // Closes the box being held (the innermost one).
    void Dismiss();
    // A box is being held now.
    bool BoxOpen() const { return FOpen > 0; }
    // Boxes that have been closed since the recorder was made.
    int BoxesClosed() const { return FClosed; }

    std::function<void(const MessageRequest&)> WhileShown;

private:
    QList<MessageRequest> FMessages;
    MessageService* FPrevious;
    int FHoldMs = 0;
    int FOpen = 0;
    int FClosed = 0;
    QEventLoop* FHolding = nullptr;
};
