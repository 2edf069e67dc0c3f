/*
 * Sorts the words of a contact's text into call sign, reports, locator and comment.
 * ParseContactText goes through them once from left to right and offers each word to the tests in
 * a fixed order; the first test that accepts it and still has an empty place takes it. Words that
 * nothing takes are joined as the comment.
 */
#include "ContactText.h"

#include "Locator.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Plain A to Z only; accented or other Unicode letters make a word fail as a call sign.
bool IsAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool IsAsciiDigitChar(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

bool IsCallSign(const QString& word) {
    const QStringList parts = word.split(QLatin1Char('/'));
    if (parts.size() > 2)
        return false;
    // Both flags gather over the whole word, so "JA1ABC/P" passes although its second part has no
    // digit. An empty part, as in "JA1ABC/", fails.
    bool letter = false, digit = false;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
        for (const QChar c : part) {
            if (IsAsciiLetter(c))
                letter = true;
            else if (IsAsciiDigitChar(c))
                digit = true;
            else
                return false;
        }
    }
    return letter && digit;
}

bool IsSignalReport(const QString& word) {
    if (word.size() != 2 && word.size() != 3)
        return false;
    for (const QChar c : word)
        if (!IsAsciiDigitChar(c))
            return false;
    // "73" fails here on its 7; "100" passes here and fails below on its zeros.
    const int readability = word.at(0).unicode() - u'0';
    if (readability < 1 || readability > 5)
        return false;
    for (int i = 1; i < word.size(); ++i)
        if (word.at(i) == QLatin1Char('0'))
            return false;
    return true;
}

QString RegularLocator(const QString& word) {
    if (word.size() < 4)
        return QString();
    try {
        LocatorCentre(word);
    } catch (const LocatorError&) {
        return QString();
    }
    // Pairs: field, square, subsquare, extended square, extended subsquare.
    QString regular = word;
    for (int i = 0; i < regular.size(); ++i) {
        // Pairs count from 0, so characters 4 to 5 and 8 to 9 become small and the rest capitals;
        // digits are unchanged.
        const bool subsquare = (i / 2) % 2 == 0 && i >= 4;
        regular[i] = subsquare ? regular.at(i).toLower() : regular.at(i).toUpper();
    }
    return regular;
}

ContactText ParseContactText(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    ContactText result;
    QStringList rest;
    for (int i = 0; i < words.size(); ++i) {
        const QString& word = words.at(i);
        if (i == 0) {
            result.FirstWord = word;
            if (IsCallSign(word)) {
                result.Call = word.toUpper();
                continue;
            }
        }
        // Once both reports are filled, a third such as "55" is too short for a locator and ends
        // in the comment.
        if (IsSignalReport(word) && result.RstRcvd.isEmpty()) {
            (result.RstSent.isEmpty() ? result.RstSent : result.RstRcvd) = word;
            continue;
        }
        if (result.Locator.isEmpty()) {
            const QString locator = RegularLocator(word);
            if (!locator.isEmpty()) {
                result.Locator = locator;
                continue;
            }
        }
        rest << word;
    }
    result.Comment = rest.join(QLatin1Char(' '));
    return result;
}
