#pragma once
// Comma texts and name=value lists, parsed as the classic string-list CommaText does:
// blanks before and after an item are skipped; an item ends at a comma or at a blank; an item
// that starts with a double quote runs to the closing quote and may hold blanks and commas
// (two quotes in a row inside it stand for one quote); two commas in a row, or a comma at the
// very end, give an empty item. Used by the mode list and the mode and tone code tables.

#include <QString>
#include <QStringList>

QStringList ParseCommaText(const QString& text);

// "name=value" helpers: the name is the part before the first "=", the value the part after.
QString NameOfLine(const QString& line);
QString ValueOfLine(const QString& line);
// The value of the first line whose name equals `name` without regard to ASCII letter case;
// empty when none does.
QString ValueByName(const QStringList& lines, const QString& name);

// ASCII-only upper case: other letters stay as they are.
QString AsciiUpper(const QString& text);
