// The options dialog in English and in the program's own texts, its Language choice and the
// order of its buttons.

#include "ConfigFixture.h"
#include "FileLocations.h"
#include "Language.h"
#include "ShownTexts.h"
#include "UOptions.h"
#include "XMLInifile.h"
#include "uFrmTrcv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the options dialog with mouse clicks and key presses and compares its captions, messages,
// button roles and stored language with fixed values. The helpers find controls by object name,
// read the language back from the settings file and provoke the address check. A test builds a
// dialog, shows it, and only then reads or clicks its controls. The language is settled before the
// dialog is built: one test creates EnglishChosen first, and the storing test prepares the
// settings file first.
class OptionsLanguageTest : public ConfigFixture {
protected:
    static QPushButton* Button(const TOptions& dialog, const char* name) {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        // ASSERT_NE works only in functions that return void, so a name that matches no button is
        // recorded here as a failure and the pointer is returned as it is.
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    static QComboBox* LanguageBox(const TOptions& dialog) {
        return dialog.findChild<QComboBox*>(QStringLiteral("cmbLanguage"));
    }
    QString StoredLanguage() {
        // Opened anew on each call, so the answer comes from the settings file and not from the
        // dialog. Two markers keep a missing /Options node apart from a node without a Language
        // entry, so a case that expects the absent marker also requires the node to exist.
        TXMLIniFile store(SettingsFileName());
        if (!store.OpenNode("/Options", false))
            return "<no section>";
        return store.ReadString("Language", "<absent>");
    }
    QStringList TabTitles(const TOptions& dialog) {
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("PageControlOptions"));
        QStringList titles;
        // Read by index, so comparing the result checks the order of the tabs as well as their
        // wording.
        for (int at = 0; at < tabs->count(); ++at)
            titles << tabs->tabText(at);
        return titles;
    }
    // The address check's message after the operator leaves a one-digit address.
    QString AddressMessage(TOptions& dialog) {
        TfrmTrcv* frame = dialog.FrmTrcv1();
        // The frame is enabled and given a maker before the address is typed. The message list is
        // emptied after these steps, so that nothing they report is taken for the address check's
        // answer.
        QTest::mouseClick(frame->cbxEnable(), Qt::LeftButton);
        Pick(frame->cmbMaker(), "ICOM");
        Messages.Clear();
        TypeInto(frame->cmbAddress(), QStringLiteral("5"));
        // Tab goes to whichever widget holds the focus and moves the focus on, so the box is left
        // with a single digit in it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return Messages.Messages().isEmpty() ? QString() : Messages.Messages().first().Text;
    }
};

} // namespace

TEST_F(OptionsLanguageTest, EnglishChosenTheDialogSpeaksEnglishThroughout) {
    // Declared before the dialog, so it exists while the dialog builds its captions and is
    // destroyed only after the dialog is gone.
    EnglishChosen english;
    TOptions dialog;
    ShowActive(&dialog);
    EXPECT_EQ(Button(dialog, "btnSave")->text(), "Save");
    EXPECT_EQ(Button(dialog, "btnOk")->text(), "OK");
    EXPECT_EQ(Button(dialog, "btnCancel")->text(), "Cancel");
    EXPECT_EQ(TabTitles(dialog),
              (QStringList{"Transceiver", "Tuning", "Tracking", "Language", "Share"}));
    EXPECT_EQ(AddressMessage(dialog), "Enter the address as two hexadecimal digits.");
    // The language list names Japanese in Japanese, as language lists do.
    EXPECT_EQ(JapaneseTexts(&dialog, {QStringLiteral(u"日本語")}), QStringList());
}

TEST_F(OptionsLanguageTest, OwnTextsChosenTheDialogKeepsItsJapaneseCaptions) {
    TOptions dialog;
    ShowActive(&dialog);
    EXPECT_EQ(Button(dialog, "btnSave")->text(), QStringLiteral(u"保存"));
    EXPECT_EQ(Button(dialog, "btnCancel")->text(), QStringLiteral(u"取消し"));
    EXPECT_EQ(AddressMessage(dialog), QStringLiteral(u"アドレスは、2桁の16進数で入力してください"));
}

TEST_F(OptionsLanguageTest, ButtonsSitInTheDesktopsOrderByTheirRoles) {
    TOptions dialog;
    ShowActive(&dialog);
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    // QDialogButtonBox places buttons by role, in an order that depends on the platform's style.
    // The test therefore fixes the roles and does not say which button stands left of which.
    EXPECT_EQ(box->buttonRole(Button(dialog, "btnSave")), QDialogButtonBox::ApplyRole);
    EXPECT_EQ(box->buttonRole(Button(dialog, "btnOk")), QDialogButtonBox::AcceptRole);
    EXPECT_EQ(box->buttonRole(Button(dialog, "btnCancel")), QDialogButtonBox::RejectRole);
    // Return in a box checks the box; it never presses OK.
    for (const char* name : {"btnSave", "btnOk", "btnCancel"}) {
        EXPECT_FALSE(Button(dialog, name)->isDefault()) << name;
        EXPECT_TRUE(Button(dialog, name)->isVisible()) << name;
    }
    // All three on one row, apart from each other.
    const QRect save = Button(dialog, "btnSave")->geometry();
    const QRect ok = Button(dialog, "btnOk")->geometry();
    const QRect cancel = Button(dialog, "btnCancel")->geometry();
    // Centres are compared with two pixels of tolerance, so a small difference in height or
    // rounding still counts as one row.
    EXPECT_NEAR(save.center().y(), ok.center().y(), 2);
    EXPECT_NEAR(ok.center().y(), cancel.center().y(), 2);
    EXPECT_FALSE(save.intersects(ok) || ok.intersects(cancel) || save.intersects(cancel));
}

TEST_F(OptionsLanguageTest, LanguageIsShownAndStoredOnlyWhenChosenAndConfirmed) {
    const struct {
        const char* what;
        const char* stored; // null: none
        // shown and picked are indexes in the language box: 0 is System, 1 English, 2 Japanese. A
        // stored "en" must come up as 1; picking 0 and pressing OK must then store "system",
        // whereas System left alone with nothing stored must add no entry.
        int shown;
        int picked;
        QStringList buttons;
        const char* after;
    } cases[] = {
        {"nothing stored shows System and stores nothing", nullptr, 0, 0, {"btnOk"}, "<absent>"},
        {"English picked, OK", nullptr, 0, 1, {"btnOk"}, "en"},
        {"日本語 picked, 保存 then 取消し", nullptr, 0, 2, {"btnSave", "btnCancel"}, "ja"},
        {"English picked, 取消し", nullptr, 0, 1, {"btnCancel"}, "<absent>"},
        {"stored English shown, System picked, OK", "en", 1, 0, {"btnOk"}, "system"},
        {"stored 日本語 shown and left alone", "ja", 2, 2, {"btnOk"}, "ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one settings file, so what the case before stored has to go first. With
        // a null stored value the dialog then starts without a file.
        QFile::remove(SettingsFileName());
        if (c.stored)
            WriteLanguage(SettingsFileName(), LanguageOfSettingValue(c.stored));
        TOptions dialog;
        ShowActive(&dialog);
        QComboBox* box = LanguageBox(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentIndex(), c.shown);
        // Where picked equals shown, Qt sees no change of index, so these rows cover a box the
        // operator left alone.
        box->setCurrentIndex(c.picked);
        // Pressed in the order listed. Save followed by Cancel must still leave "ja" stored:
        // Cancel drops only what was not saved before.
        for (const QString& button : c.buttons)
            QTest::mouseClick(Button(dialog, button.toLatin1().constData()), Qt::LeftButton);
        EXPECT_EQ(StoredLanguage(), QString::fromLatin1(c.after));
    }
}
