#pragma once
// List changes of the editable drop-down boxes that leave the box's text alone. Qt selects the
// first item added to an empty list and empties the text together with the list; the frame's
// boxes must keep what the operator typed or what the owner set, so each change puts the text
// back. None of these raises a signal.

#include <QString>

class QComboBox;

// Sets the text shown in the box.
void SetComboText(QComboBox* box, const QString& text);
// Empties the list.
void ClearComboItems(QComboBox* box);
// Adds an item at the end, or where it belongs in a sorted list: compared as text without regard
// to letter case ("COM10" before "COM2"), after equal items. Duplicates are kept.
void AddComboItem(QComboBox* box, const QString& item, bool sorted);
// The items of the list, in order.
QStringList ComboItems(const QComboBox* box);
