#include "ComboBoxWatcher.h"

#include "Guarded.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

void Run(const std::function<void()>& callback) {
    if (callback)
        Guarded([&] { callback(); });
}

// Opening the list, or another window taking the focus, does not move the focus away from the
// box as far as the window is concerned.
bool MovesBetweenControls(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

ComboBoxWatcher::ComboBoxWatcher(QComboBox* box) : QObject(box), FBox(box) {
    // When an edit is finished (Enter, or the focus leaving), QComboBox looks the text up in the
    // list and, on a match, chooses that item and emits activated(). That is the operator's typed
    // text, not a pick. The flag is raised by a slot connected before QComboBox's own and lowered
    // by one connected after it, so it brackets exactly that lookup.
    auto* edit = new QLineEdit;
    connect(edit, &QLineEdit::editingFinished, this, [this] { FMatchingTypedText = true; });
    box->setLineEdit(edit);
    connect(edit, &QLineEdit::editingFinished, this, [this] { FMatchingTypedText = false; });
    box->setInsertPolicy(QComboBox::NoInsert);

    connect(edit, &QLineEdit::textEdited, this, [this] { Run(Changed); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { Run(ReturnPressed); });
    connect(box, &QComboBox::activated, this, [this] {
        if (!FMatchingTypedText)
            Run(Picked);
        Run(Changed);
    });
    box->installEventFilter(this);
}

bool ComboBoxWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FBox &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        MovesBetweenControls(event))
        Run(event->type() == QEvent::FocusIn ? Entered : Left);
    return false;
}
