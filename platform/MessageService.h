#pragma once
// Modal message boxes for code that has no widgets of its own (the tracking link, the
// transceivers, the error report). The executable installs a QMessageBox-backed service;
// tests install a recorder and assert the exact text, icon and button.

#include <QList>
#include <QString>

enum class MsgIcon { None, Information, Warning, Error };
enum class MsgButton { Ok, Yes };

struct MessageRequest {
    QString Text;
    MsgIcon Icon = MsgIcon::None;
    MsgButton Button = MsgButton::Ok;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the message and returns when the operator has closed it.
    virtual void Show(const MessageRequest& request) = 0;
};

// Installs the service used from now on (not owned). nullptr restores the fallback, which
// writes the message to standard error.
void SetMessageService(MessageService* service);
MessageService* CurrentMessageService();

void ShowMessage(const QString& text, MsgIcon icon, MsgButton button);

// Collects the messages shown on this thread while it lives, instead of showing them: code
// that runs away from the window's thread (the radio worker) hands them back to the window,
// which shows them in order.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QList<MessageRequest> Take();

private:
    QList<MessageRequest> FMessages;
    MessageCapture* FOuter;
};
