#include "QuotedInput.h"

namespace {

constexpr QChar Ellipsis(0x2026);

QString Escaped(char32_t c) {
    switch (c) {
    case U'\t':
        return QStringLiteral("\\t");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\n':
        return QStringLiteral("\\n");
    default:
        break;
    }
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

// Appends one character of the input as a message shows it.
void AppendShown(QString& shown, char32_t c) {
    // A blank prints; other white space, controls, format characters (a zero-width space, a
    // right-to-left override) and unassigned code points do not.
    if (c == U' ' || (c > 0x20 && QChar::isPrint(c) && QChar::category(c) != QChar::Other_Format))
        shown += QString::fromUcs4(&c, 1);
    else
        shown += Escaped(c);
}

bool IsLineEnd(char32_t c) {
    return c == U'\r' || c == U'\n';
}

// Whether anything but white space follows `from`.
template <class Text> bool MoreFollows(const Text& text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        const auto c = text.at(i);
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return true;
    }
    return false;
}

// The length of the UTF-8 sequence at `i` and its code point, or 0 when the byte there starts
// none (a stray or a cut sequence, an overlong form, a surrogate).
int Utf8Sequence(const QByteArray& bytes, qsizetype i, char32_t& c) {
    const auto byte = [&](qsizetype at) { return uchar(bytes.at(at)); };
    const uchar first = byte(i);
    int length = 0;
    char32_t minimum = 0;
    if (first < 0x80) {
        c = first;
        return 1;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2, c = first & 0x1F, minimum = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3, c = first & 0x0F, minimum = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4, c = first & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString InputExcerpt(const QString& input) {
    QString shown;
    qsizetype i = 0;
    while (i < input.size() && shown.size() < QuotedInputLength) {
        char32_t c = input.at(i).unicode();
        if (IsLineEnd(c))
            break;
        if (input.at(i).isHighSurrogate() && i + 1 < input.size() &&
            input.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(input.at(i), input.at(i + 1));
            ++i;
        }
        AppendShown(shown, c);
        ++i;
    }
    if (MoreFollows(input, i))
        shown += Ellipsis;
    return shown;
}

QString InputExcerpt(const QByteArray& input) {
    QString shown;
    qsizetype i = 0;
    while (i < input.size() && shown.size() < QuotedInputLength) {
        char32_t c = 0;
        const int length = Utf8Sequence(input, i, c);
        if (length == 0) {
            shown += Escaped(uchar(input.at(i)));
            ++i;
            continue;
        }
        if (IsLineEnd(c))
            break;
        AppendShown(shown, c);
        i += length;
    }
    if (MoreFollows(input, i))
        shown += Ellipsis;
    return shown;
}

QString QuotedInput(const QString& input) {
    return QLatin1Char('"') + InputExcerpt(input) + QLatin1Char('"');
}

QString QuotedInput(const QByteArray& input) {
    return QLatin1Char('"') + InputExcerpt(input) + QLatin1Char('"');
}
