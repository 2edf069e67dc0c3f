// Integer and boolean syntax, string escaping and the hexadecimal byte list. Floats, currency
// and dates are in FloatSyntax.cpp and DateTimeSyntax.cpp.

#include "ValueSyntax.h"

#include "Errors.h"
#include "QuotedInput.h"

#include <limits>

namespace {

// Accumulates the digits of one integer text. Works on the magnitude in 64 bits unsigned so
// that the most negative value of each width fits before the sign is applied.
bool ParseInteger(const QString& text, int64_t minimum, int64_t maximum, int64_t& value) {
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // The sign comes before the prefix: "-$10" is -16, while "$-10" fails at the "-".
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Catches an empty text, a lone sign and a bare "$" or "0x". A lone "0" passes, because the
    // prefix test above needs a second character.
    if (i >= n)
        return false;

    // Adding 1 before negating avoids overflow for the 64-bit minimum. For 32 bits the negative
    // limit comes to 2147483647 + 1 = 2147483648.
    const uint64_t limit = negative ? uint64_t(-(minimum + 1)) + 1 : static_cast<uint64_t>(maximum);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const ushort c = text.at(i).unicode();
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return false;
        // Checks before multiplying, so the magnitude cannot wrap around. With the limit
        // 2147483647 and 214748364 read so far, a 7 is accepted and an 8 refused. Hexadecimal
        // texts obey the same limit: "$FFFFFFFF" does not fit 32 bits and is not read as -1.
        if (magnitude > (limit - uint64_t(d)) / uint64_t(base))
            return false;
        magnitude = magnitude * uint64_t(base) + uint64_t(d);
    }
    value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
    return true;
}

[[noreturn]] void ThrowNotInteger(const QString& text) {
    throw ConvertError(QStringLiteral("%1 is not a valid integer value").arg(QuotedInput(text)));
}

} // namespace

QString TrimBlanks(const QString& text) {
    int first = 0;
    int last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    // Stops at first, so a text of nothing but blanks yields an empty string.
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

bool TryStrToInt32(const QString& text, int32_t& value) {
    int64_t wide = 0;
    if (!ParseInteger(text, std::numeric_limits<int32_t>::min(),
                      std::numeric_limits<int32_t>::max(), wide))
        return false;
    // ParseInteger has already held the number to the 32-bit range, so the cast loses nothing.
    value = static_cast<int32_t>(wide);
    return true;
}

bool TryStrToInt64(const QString& text, int64_t& value) {
    return ParseInteger(text, std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max(), value);
}

int32_t StrToInt32(const QString& text) {
    int32_t value = 0;
    if (!TryStrToInt32(text, value))
        ThrowNotInteger(text);
    return value;
}

int64_t StrToInt64(const QString& text) {
    int64_t value = 0;
    if (!TryStrToInt64(text, value))
        ThrowNotInteger(text);
    return value;
}

bool StrToBoolSyntax(const QString& text) {
    double number = 0;
    if (TryStrToFloat(text, number))
        return number != 0;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw ConvertError(QStringLiteral("%1 is not a valid boolean value").arg(QuotedInput(text)));
}

QString EscapeStoredText(const QString& value) {
    // "&" first: the entities produced by the later steps must not be escaped again.
    QString text = value;
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return text;
}

QString UnescapeStoredText(const QString& text) {
    // "&amp;" last: "&amp;gt;" must come back as "&gt;", not as ">".
    QString value = text;
    value.replace(QLatin1String("&gt;"), QLatin1String(">"), Qt::CaseInsensitive);
    value.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    value.replace(QLatin1String("&quot;"), QLatin1String("\""), Qt::CaseInsensitive);
    value.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    return value;
}

QString BytesToHexList(const QByteArray& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    // Three characters a byte, plus two for the line ending after each 16 bytes, which is an
    // eighth of the size.
    text.reserve(bytes.size() * 3 + bytes.size() / 8);
    for (int i = 0; i < bytes.size(); ++i) {
        // Unsigned, because a negative char would give a negative index into the digits after the
        // shift.
        const auto b = static_cast<uint8_t>(bytes.at(i));
        text += QLatin1Char(digits[b >> 4]);
        text += QLatin1Char(digits[b & 0x0F]);
        // Leaving here keeps the list from ending in a comma or a line break, even when the last
        // line is full.
        if (i == bytes.size() - 1)
            break;
        text += QLatin1Char(',');
        // Sixteen bytes a line, the line ending after the comma.
        if (i % 16 == 15)
            text += QLatin1String("\r\n");
    }
    return text;
}

QByteArray HexListToBytes(const QString& text) {
    QString compact = text;
    compact.remove(QLatin1String("\r\n"));
    compact.remove(QLatin1Char(' '));
    QByteArray bytes;
    const QStringList pieces = compact.split(QLatin1Char(','));
    for (const QString& piece : pieces) {
        const QString digits = TrimBlanks(piece);
        if (digits.isEmpty())
            continue;
        int64_t value = 0;
        if (!TryStrToInt64(QLatin1String("0x") + digits, value))
            throw ConvertError(
                QStringLiteral("%1 is not a valid hexadecimal number").arg(QuotedInput(digits)));
        bytes.append(static_cast<char>(value & 0xFF));
    }
    return bytes;
}
