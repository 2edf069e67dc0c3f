#pragma once
// A strict reader of ADI files for tests: what the logging programs read, and nothing more
// lenient. Every length is a count of bytes (of UTF-8), values follow their tags exactly, only
// blanks and line ends stand between fields, the header ends with <EOH> and every record with
// <EOR>, and nothing but blanks follows the last one. Field names are printable ASCII without
// the characters ADIF keeps out of them; values are text, no control characters but tabs and
// line ends.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

struct AdifRead {
    QString Problem; // empty when the file is well-formed
    QByteArray HeaderText;
    QMap<QString, QString> Header;
    QList<QMap<QString, QString>> Records;
    QList<QStringList> FieldOrder; // the names of each record, as written
};

inline AdifRead ReadAdif(const QByteArray& bytes) {
    AdifRead read;
    const auto fail = [&read](const QString& problem, qsizetype at) {
        read.Problem = problem + QStringLiteral(" at byte %1").arg(at);
        return read;
    };
    qsizetype i = 0;
    if (bytes.startsWith('<'))
        return fail(QStringLiteral("no header text before the first tag"), 0);
    i = bytes.indexOf('<');
    if (i < 0)
        return fail(QStringLiteral("no tag"), 0);
    read.HeaderText = bytes.left(i);
    for (const char c : read.HeaderText)
        if (uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return fail(QStringLiteral("a control character in the header's text"), 0);
    bool inHeader = true;
    QMap<QString, QString> fields;
    QStringList order;
    bool recordOpen = false;
    while (true) {
        while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\r' ||
                                    bytes.at(i) == '\n' || bytes.at(i) == '\t'))
            ++i;
        if (i == bytes.size())
            break;
        if (bytes.at(i) != '<')
            return fail(QStringLiteral("text between fields"), i);
        const qsizetype close = bytes.indexOf('>', i);
        if (close < 0)
            return fail(QStringLiteral("a tag without its \">\""), i);
        const QByteArray tag = bytes.mid(i + 1, close - i - 1);
        const QList<QByteArray> parts = tag.split(':');
        const QString name = QString::fromLatin1(parts.at(0)).toUpper();
        i = close + 1;
        if (name == QLatin1String("EOH") || name == QLatin1String("EOR")) {
            if (parts.size() != 1)
                return fail(QStringLiteral("<%1> with a length").arg(name), i);
            if ((name == QLatin1String("EOH")) != inHeader)
                return fail(QStringLiteral("<%1> out of place").arg(name), i);
            if (inHeader)
                read.Header = fields;
            else {
                read.Records << fields;
                read.FieldOrder << order;
            }
            inHeader = false;
            recordOpen = false;
            fields.clear();
            order.clear();
            continue;
        }
        if (parts.size() < 2 || parts.size() > 3 || name.isEmpty())
            return fail(QStringLiteral("a tag that is not NAME:LENGTH"), i);
        for (const char c : parts.at(0))
            if (c <= ' ' || c > '~' || c == ',' || c == '{' || c == '}')
                return fail(QStringLiteral("a field name with a character ADIF keeps out"), i);
        bool ok = !parts.at(1).isEmpty();
        for (const char c : parts.at(1))
            ok = ok && c >= '0' && c <= '9';
        const int length = ok ? parts.at(1).toInt(&ok) : -1;
        if (!ok || length < 0 || i + length > bytes.size())
            return fail(QStringLiteral("the length of %1 does not fit").arg(name), i);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString value = utf8.decode(bytes.mid(i, length));
        if (utf8.hasError())
            return fail(QStringLiteral("%1's bytes are not UTF-8 (or its length cuts a character)")
                            .arg(name),
                        i);
        for (const char c : bytes.mid(i, length))
            if (uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
                return fail(QStringLiteral("%1 holds a control character").arg(name), i);
        if (fields.contains(name))
            return fail(QStringLiteral("%1 twice in one record").arg(name), i);
        fields.insert(name, value);
        order << name;
        recordOpen = !inHeader;
        i += length;
    }
    if (inHeader)
        return fail(QStringLiteral("no <EOH>"), i);
    if (recordOpen)
        return fail(QStringLiteral("the last record has no <EOR>"), i);
    return read;
}
