#pragma once
// The message service of the running program: a modal QMessageBox with the icon and the one
// button asked for, titled with the program's name.

#include "MessageService.h"

#include <QString>

class QtMessageService : public MessageService {
public:
    explicit QtMessageService(QString title);
    void Show(const MessageRequest& request) override;

private:
    QString FTitle;
};
