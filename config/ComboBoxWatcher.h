#pragma once
// The operator's actions on an editable drop-down box, told apart from texts set by code: a
// changed text is reported only when the operator typed it or picked an item, never when the
// program set it. Each callback runs through Guarded(), so an error ends up in the default error
// report and not in Qt.

#include <QObject>
#include <functional>

class QComboBox;

class ComboBoxWatcher : public QObject {
    Q_OBJECT
public:
    // Gives the box a line edit of its own (the box becomes editable) and watches it. Owned by
    // the box.
    explicit ComboBoxWatcher(QComboBox* box);

    // The operator typed, or picked an item. Also when Qt, as the operator leaves the box or
    // presses Enter, replaces a typed text by the list item it matches (letter case aside).
    std::function<void()> Changed;
    // The operator picked an item from the list (with the mouse, the arrow keys or the wheel).
    std::function<void()> Picked;
    // The focus came to the box from another control of the window.
    std::function<void()> Entered;
    // The focus went from the box to another control of the window.
    std::function<void()> Left;
    // Enter was pressed in the box.
    std::function<void()> ReturnPressed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* FBox;
    // True while Qt matches a finished edit against the list; an item chosen then was typed.
    bool FMatchingTypedText = false;
};
