#pragma once
// What the operator reads in a window: every caption, label, title, tool tip, list item and menu
// entry below it, each with the object it belongs to. And a choice of the English catalogue for
// one test's life (the test main chooses the program's own texts).

#include <QString>
#include <QStringList>

class QWidget;

// "objectName: text" for every text shown in `window` and its children.
QStringList ShownTexts(const QWidget* window);

// Those of ShownTexts() that hold kana or ideographs, but for `allowed` (the language list's
// "日本語", which names itself in every language).
QStringList JapaneseTexts(const QWidget* window, const QStringList& allowed = {});

class EnglishChosen {
public:
    EnglishChosen();
    ~EnglishChosen();
    EnglishChosen(const EnglishChosen&) = delete;
    EnglishChosen& operator=(const EnglishChosen&) = delete;
};
