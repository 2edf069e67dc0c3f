#pragma once
// What the operator types into the contact box, read for a logbook: the other station's call
// sign, the signal reports and a grid locator; the rest is a comment.
//
//   "JA1ABC 59 57 PM95VQ QSL VIA BURO"  →  call JA1ABC, sent 59, received 57,
//                                          locator PM95vq, comment "QSL VIA BURO"

#include <QString>

struct ContactText {
    QString FirstWord; // as typed
    QString Call;      // the first word when it reads as a call sign, in capitals; else empty
    QString RstSent;   // the first report
    QString RstRcvd;   // the second one
    QString Locator;   // the first locator, its letter case made regular ("PM95vq")
    QString Comment;   // every other word, in order, one blank between
};

// Words are separated by blanks (any white space). Only the first word can be the call sign;
// a later word that looks like one stays in the comment.
ContactText ParseContactText(const QString& text);

// Letters and digits, at least one of each, with one optional "/" part before or after the
// call itself: JA1ABC, 7K1XYZ, JA1ABC/1, JA1ABC/P, DL/JA1ABC.
bool IsCallSign(const QString& word);

// RS (voice) or RST (telegraphy): readability 1 to 5, strength 1 to 9, tone 1 to 9. "73" and
// "100" are not reports.
bool IsSignalReport(const QString& word);

// The locator `word` names (4, 6, 8 or 10 characters) in its regular letter case: field
// letters in capitals, subsquare letters small ("PM95vq", "JN58td25xa"); empty when `word` is
// not a locator.
QString RegularLocator(const QString& word);
