#pragma once
// Modal message boxes for code that has no widgets of its own (the tracking link, the
// transceivers, the error report). The executable installs a QMessageBox-backed service;
// tests install a recorder and assert the exact text, icon and button. The service also hears
// of each notice the main window puts on its notice line instead of a box, so that whoever
// listens to the program's messages (a recorder) hears all of them, in order.

#include <QList>
#include <QString>

enum class MsgIcon { None, Information, Warning, Error };
enum class MsgButton { Ok, Yes };

struct MessageRequest {
    QString Text;
    MsgIcon Icon = MsgIcon::None;
    MsgButton Button = MsgButton::Ok;
    // Shown on the main window's notice line, not in a box: nothing waits for the operator.
    bool OnNoticeLine = false;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the message and returns when the operator has closed it.
    virtual void Show(const MessageRequest& request) = 0;
    // A notice the main window has just shown on its notice line; returns at once.
    virtual void Noticed(const MessageRequest& request) { (void)request; }
};

// Installs the service used from now on (not owned). nullptr restores the fallback, which
// writes the message to standard error.
void SetMessageService(MessageService* service);
MessageService* CurrentMessageService();

void ShowMessage(const QString& text, MsgIcon icon, MsgButton button);
// Tells the service of a notice shown on the notice line (request.OnNoticeLine is set).
void TellNoticed(MessageRequest request);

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
