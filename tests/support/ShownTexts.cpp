/*
 * Gathers the texts of a window and the widgets and actions below it as "objectName: text", then
 * filters that list for Japanese. Visibility is not asked, so the texts of hidden widgets and
 * unselected tabs count too. Separately, EnglishChosen switches the program's language for as long
 * as it lives.
 */
#include "ShownTexts.h"

#include "Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The ranges are CJK punctuation with both kana, the common ideographs, and the full-width and
// half-width forms. A lone ideographic space (U+3000) or full-width bracket therefore counts as
// Japanese as well. The test goes by UTF-16 units, so ideographs stored as surrogate pairs do not
// match.
bool HoldsJapanese(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

void Add(QStringList& texts, const QObject* owner, const QString& text) {
    if (!text.isEmpty())
        texts << owner->objectName() + QStringLiteral(": ") + text;
}

void AddWidget(QStringList& texts, const QWidget* widget) {
    Add(texts, widget, widget->toolTip());
    // Only top-level windows have their title read; a title set on an embedded widget is passed
    // over.
    if (widget->isWindow())
        Add(texts, widget, widget->windowTitle());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        Add(texts, widget, button->text());
    if (auto* label = qobject_cast<const QLabel*>(widget))
        Add(texts, widget, label->text());
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        Add(texts, widget, group->title());
    if (auto* tabs = qobject_cast<const QTabWidget*>(widget))
        for (int at = 0; at < tabs->count(); ++at)
            Add(texts, widget, tabs->tabText(at));
    if (auto* box = qobject_cast<const QComboBox*>(widget))
        for (int at = 0; at < box->count(); ++at)
            Add(texts, widget, box->itemText(at));
    // Only the headers are read, not the cells. A column without a header item of its own returns
    // null and is skipped.
    if (auto* table = qobject_cast<const QTableWidget*>(widget))
        for (int column = 0; column < table->columnCount(); ++column)
            if (const QTableWidgetItem* header = table->horizontalHeaderItem(column)) {
                Add(texts, widget, header->text());
                Add(texts, widget, header->toolTip());
            }
    for (const QAction* action : widget->actions()) {
        Add(texts, action, action->text());
        Add(texts, action, action->toolTip());
    }
}

} // namespace

QStringList ShownTexts(const QWidget* window) {
    QStringList texts;
    AddWidget(texts, window);
    for (const QWidget* child : window->findChildren<QWidget*>())
        AddWidget(texts, child);
    // Finds actions that belong to the window but were added to no widget. One that was added to a
    // widget is listed again, so the result can hold duplicates.
    for (const QAction* action : window->findChildren<QAction*>())
        Add(texts, action, action->text());
    return texts;
}

QStringList JapaneseTexts(const QWidget* window, const QStringList& allowed) {
    QStringList japanese;
    for (const QString& text : ShownTexts(window)) {
        // Cuts at the first ": ", so a colon in the text itself survives: "Label1: Mode: FM" gives
        // "Mode: FM". What is allowed is compared with this whole text, without the object's name.
        const QString shown = text.mid(text.indexOf(QStringLiteral(": ")) + 2);
        if (HoldsJapanese(shown) && !allowed.contains(shown))
            japanese << text;
    }
    return japanese;
}

EnglishChosen::EnglishChosen() {
    // A failed expectation is reported but does not stop the test, which then runs on in the
    // language it had.
    EXPECT_TRUE(ApplyLanguage(Language::English)) << "the English catalogue is compiled in";
}

EnglishChosen::~EnglishChosen() {
    // Goes to Japanese whatever was chosen before, so an inner instance that ends takes English
    // away from an outer one.
    ApplyLanguage(Language::Japanese);
}
