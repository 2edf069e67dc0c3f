/*
 * Splits a comma text into items in one pass with a single index, and reads name=value lines by
 * plain searches for the first equals sign. Lookup by name folds both sides with AsciiUpper, so
 * the result does not depend on the locale.
 */
#include "CommaText.h"

namespace {

bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

} // namespace

// For example, the text a "b,c", gives three items: a, then b,c from the quoted part, then an
// empty one for the comma at the end. A text of blanks alone gives no items at all.
QStringList ParseCommaText(const QString& text) {
    QStringList items;
    const int n = text.size();
    int i = 0;
    while (i < n && IsBlank(text.at(i)))
        ++i;
    if (i >= n)
        return items;
    // Each round starts on the first character of an item. In a,,b the second round starts on a
    // comma, takes nothing and so adds the empty item.
    for (;;) {
        QString item;
        if (i < n && text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
            // Anything after the closing quote up to the next separator belongs to the item.
            while (i < n && !IsBlank(text.at(i)) && text.at(i) != QLatin1Char(','))
                item += text.at(i++);
        } else {
            while (i < n && !IsBlank(text.at(i)) && text.at(i) != QLatin1Char(','))
                item += text.at(i++);
        }
        items << item;
        while (i < n && IsBlank(text.at(i)))
            ++i;
        if (i >= n)
            break;
        if (text.at(i) == QLatin1Char(',')) {
            ++i;
            while (i < n && IsBlank(text.at(i)))
                ++i;
            if (i >= n) {
                items << QString(); // a comma at the very end gives an empty item
                break;
            }
        }
    }
    return items;
}

QString NameOfLine(const QString& line) {
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

// Later equals signs stay in the value: a=b=c gives b=c.
QString ValueOfLine(const QString& line) {
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QString AsciiUpper(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString ValueByName(const QStringList& lines, const QString& name) {
    const QString wanted = AsciiUpper(name);
    for (const QString& line : lines) {
        // Without this check a bare line equal to the name would match and end the search with an
        // empty value.
        if (line.indexOf(QLatin1Char('=')) < 0)
            continue;
        if (AsciiUpper(NameOfLine(line)) == wanted)
            return ValueOfLine(line);
    }
    return QString();
}
