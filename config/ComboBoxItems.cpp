/*
 * Edits a combo box's list with its signals blocked. Clearing and adding go through KeepingText,
 * which saves the text, makes the change and puts the text back.
 */
#include "ComboBoxItems.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace {

// Letter case only breaks ties, so the order is the same on each run.
bool SortsBefore(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Runs a list change and restores the text and the "no item chosen" state afterwards.
template <class Change> void KeepingText(QComboBox* box, Change change) {
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    change();
    // Deselecting also clears the edit text, so the text must be restored after it.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

void SetComboText(QComboBox* box, const QString& text) {
    const QSignalBlocker blocker(box);
    box->setEditText(text);
}

void ClearComboItems(QComboBox* box) {
    KeepingText(box, [box] { box->clear(); });
}

void AddComboItem(QComboBox* box, const QString& item, bool sorted) {
    KeepingText(box, [box, &item, sorted] {
        int position = box->count();
        if (sorted) {
            position = 0;
            // Adding "COM10" to "COM1", "COM2" passes the first and stops at position 1.
            while (position < box->count() && !SortsBefore(item, box->itemText(position)))
                ++position;
        }
        box->insertItem(position, item);
    });
}

QStringList ComboItems(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}
