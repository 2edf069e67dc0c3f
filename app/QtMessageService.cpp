#include "QtMessageService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

QtMessageService::QtMessageService(QString title) : FTitle(std::move(title)) {}

void QtMessageService::Show(const MessageRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.Icon) {
    case MsgIcon::None:
        break;
    case MsgIcon::Information:
        icon = QMessageBox::Information;
        break;
    case MsgIcon::Warning:
        icon = QMessageBox::Warning;
        break;
    case MsgIcon::Error:
        icon = QMessageBox::Critical;
        break;
    }
    const QMessageBox::StandardButton button =
        request.Button == MsgButton::Yes ? QMessageBox::Yes : QMessageBox::Ok;

    // Over the dialog or window in front, so that it opens where the operator is looking.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(icon, FTitle, request.Text, button, parent);
    // The caption from Velmora's own catalogue, never from the toolkit's translations.
    box.button(button)->setText(button == QMessageBox::Yes
                                    ? QCoreApplication::translate("QtMessageService", "&Yes")
                                    : QCoreApplication::translate("QtMessageService", "OK"));
    box.setDefaultButton(button);
    box.setEscapeButton(button);
    box.exec();
}
