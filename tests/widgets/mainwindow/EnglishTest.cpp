// The windows with the English catalogue chosen: nothing the operator reads is left in Japanese,
// and a message box takes its text and its button from Velmora's catalogue.
#include "MainWindowFixture.h"
#include "QtMessageService.h"
#include "ShownTexts.h"
#include "TTrackingWindow.h"
#include "uABOUT.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// The text and the button caption of the box a request shows, read from inside its event loop.
QStringList ShownBox(const MessageRequest& request) {
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !seen.isEmpty())
            return;
        seen << box->text();
        for (QAbstractButton* button : box->buttons())
            seen << button->text();
        box->defaultButton()->click();
    });
    poll.start(20);
    QtMessageService(QStringLiteral("Velmora")).Show(request);
    return seen;
}

} // namespace

TEST_F(MainWindowTest, EnglishChosenNoWindowShowsJapanese) {
    EnglishChosen english;
    auto window = MakeShownWindow();
    EXPECT_EQ(window->findChild<QAction*>("mnuOption")->text(), "Option");
    EXPECT_EQ(JapaneseTexts(window.get()), QStringList());

    window->findChild<QAction*>("mnuTracking")->trigger();
    ASSERT_NE(window->Tracking(), nullptr);
    EXPECT_EQ(JapaneseTexts(window->Tracking()), QStringList());

    TAboutBox about;
    EXPECT_EQ(JapaneseTexts(&about), QStringList());
    window->close();
}

TEST(QtMessageServiceLanguage, TheBoxShowsTheTranslatedTextAndVelmorasOwnCaption) {
    const QString address =
        QCoreApplication::translate("TfrmTrcv", "アドレスは、2桁の16進数で入力してください");
    EXPECT_EQ(ShownBox({address, MsgIcon::Error, MsgButton::Ok}),
              (QStringList{QStringLiteral(u"アドレスは、2桁の16進数で入力してください"), "OK"}));
    EnglishChosen english;
    const QString englishAddress =
        QCoreApplication::translate("TfrmTrcv", "アドレスは、2桁の16進数で入力してください");
    EXPECT_EQ(ShownBox({englishAddress, MsgIcon::Error, MsgButton::Yes}),
              (QStringList{"Enter the address as two hexadecimal digits.", "&Yes"}));
}
