/*
 * Turns the bytes of an element file into an ElementFile. Read loads them and passes them to
 * Parse, which tells the format from the first characters, gives the whole content to that
 * format's reader, and thins the sets read to one per satellite. Damaged sets are kept beside the
 * good ones, and Find turns to them after the good ones, so a damaged set raises an error only
 * when no usable set answers the request. ElementFormatOf and Parse share the same test, so they
 * agree on the format.
 */
#include "ElementFile.h"

#include "ElementFileReaders.h"

#include "QuotedInput.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

template <class Text, class Lines> Lines SplitLines(const Text& text) {
    // Blank lines are kept, so a line's index plus one is its number in the file: "a", CR LF, LF,
    // "b" gives "a", "", "b".
    Lines lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise end an empty line of its own.
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // Only a last line without a line end is left over here; an empty text gives no line at all.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The content after a byte-order mark and leading white space.
QByteArray Start(const QByteArray& content) {
    int i = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Without the cast a byte above 0x7F would be negative where char is signed, and reach
    // isSpace() as a huge code.
    while (i < content.size() && QChar::isSpace(uchar(content.at(i))))
        ++i;
    // Enough to tell the format; the readers are given the whole content, not this piece.
    return content.mid(i, 2048);
}

bool IsWebPage(const QByteArray& start) {
    const QByteArray lower = start.toLower();
    // Not "<head" or "<body": an OMM message has a <header> and a <body> of its own.
    return lower.contains("<!doctype html") || lower.contains("<html");
}

ElementFormat FormatOfStart(const QByteArray& start) {
    if (start.startsWith('[') || start.startsWith('{'))
        return ElementFormat::OmmJson;
    if (start.startsWith('<'))
        return ElementFormat::OmmXml;
    const QList<QByteArray> lines = TextLines(start);
    // value(0) gives an empty line for an empty text, where at(0) would be out of range. Such a
    // text then falls through to TwoLine, as does anything else not recognised.
    const QByteArray firstLine = lines.value(0);
    if (firstLine.contains(',') &&
        (firstLine.contains("NORAD_CAT_ID") || firstLine.contains("OBJECT_NAME")))
        return ElementFormat::OmmCsv;
    return ElementFormat::TwoLine;
}

// One set per satellite: where it stands twice, the later epoch, in the place of the first.
std::vector<TwoLineElements> Latest(const std::vector<TwoLineElements>& sets) {
    std::vector<TwoLineElements> kept;
    // Holds positions in `kept`, not pointers, since push_back may move the sets.
    QHash<int, size_t> where;
    for (const TwoLineElements& set : sets) {
        const auto it = where.constFind(set.CatalogNumber);
        if (it == where.constEnd()) {
            where.insert(set.CatalogNumber, kept.size());
            kept.push_back(set);
        } else if (set.EpochUnix > kept[*it].EpochUnix) {
            // Epochs 100, 300, 200 for one satellite leave the set of 300 where that of 100 stood.
            // On equal epochs the first is kept.
            kept[*it] = set;
        }
    }
    return kept;
}

} // namespace

QStringList TextLines(const QString& text) {
    return SplitLines<QString, QStringList>(text);
}

QList<QByteArray> TextLines(const QByteArray& text) {
    return SplitLines<QByteArray, QList<QByteArray>>(text);
}

ElementFormat ElementFormatOf(const QByteArray& content) {
    return FormatOfStart(Start(content));
}

ElementFile ElementFile::Read(const QString& fileName) {
    QFile file(fileName);
    if (!file.exists())
        throw ElementError(QStringLiteral("%1: no such element file").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw ElementError(
            QStringLiteral("%1: cannot be read (%2)").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before a fault, so without this test part of a file would be
    // parsed as the whole.
    if (file.error() != QFileDevice::NoError)
        throw ElementError(
            QStringLiteral("%1: cannot be read (%2)").arg(fileName, file.errorString()));
    return Parse(bytes, fileName);
}

ElementFile ElementFile::Parse(const QByteArray& content, const QString& source) {
    const QByteArray start = Start(content);
    // A page starts with "<" and would otherwise go to the XML reader. Asking for that first
    // character keeps a JSON or two-line text that merely mentions "<html" from being refused.
    if (start.startsWith('<') && IsWebPage(start))
        throw ElementError(QStringLiteral("%1 is a web page (HTML), not an element file: save the "
                                          "file the page links to, or download it again")
                               .arg(source));
    ElementFile file;
    file.FSource = source;
    file.FFormat = FormatOfStart(start);
    ElementFileContent read;
    switch (file.FFormat) {
    case ElementFormat::OmmJson:
        ReadOmmJson(content, source, read);
        break;
    case ElementFormat::OmmXml:
        ReadOmmXml(content, source, read);
        break;
    case ElementFormat::OmmCsv:
        ReadOmmCsv(QString::fromUtf8(content), source, read);
        break;
    case ElementFormat::TwoLine:
        ReadTwoLineText(QString::fromUtf8(content), source, read);
        break;
    }
    // Tells a content with no sets from one whose sets were all damaged; for the latter the first
    // message says where to look.
    if (read.Sets.empty()) {
        if (read.Damaged.empty())
            throw ElementError(QStringLiteral("%1 holds no element set").arg(source));
        throw ElementError(QStringLiteral("%1 holds no usable element set; the first fault: %2")
                               .arg(source, read.Damaged.front().Message));
    }
    file.FSets = Latest(read.Sets);
    file.FDamaged = std::move(read.Damaged);
    return file;
}

// The sets are not thinned to one per satellite here. Format() stays TwoLine whatever they were
// read from, and with no damaged sets Warnings() is empty and Find does not throw.
ElementFile ElementFile::FromSets(std::vector<TwoLineElements> sets, const QString& source) {
    ElementFile file;
    file.FSource = source;
    file.FSets = std::move(sets);
    return file;
}

QStringList ElementFile::Warnings() const {
    QStringList warnings;
    for (const DamagedSet& damaged : FDamaged)
        warnings << QStringLiteral("warning: %1; the set is skipped").arg(damaged.Message);
    return warnings;
}

// The pointer leads into FSets, so it must not outlive this object or an assignment to it.
const TwoLineElements* ElementFile::Find(const QString& name, int catalogNumber) const {
    auto wanted = [&](int number, const QString& setName) {
        // A number above 0 decides alone and `name` is then ignored. A damaged set whose number
        // could not be read has 0 and so is not found by number.
        return catalogNumber > 0 ? number == catalogNumber : NameMatches(setName, name);
    };
    for (const TwoLineElements& set : FSets) {
        if (wanted(set.CatalogNumber, set.Name))
            return &set;
    }
    for (const DamagedSet& damaged : FDamaged) {
        if (wanted(damaged.CatalogNumber, damaged.Name))
            throw ElementError(damaged.Message);
    }
    return nullptr;
}

std::vector<TwoLineElements> ReadElementFile(const QString& fileName) {
    // Sets() refers into the temporary ElementFile; returning by value copies the sets before it
    // is destroyed.
    return ElementFile::Read(fileName).Sets();
}

bool NameMatches(const QString& name, const QString& wanted) {
    const QString target = wanted.trimmed();
    // An empty request would otherwise equal the empty name of a set without one.
    if (target.isEmpty())
        return false;
    if (name.trimmed().compare(target, Qt::CaseInsensitive) == 0)
        return true;
    // Excluding both brackets from the inner text picks the innermost pair: "A (B (C))" offers "C"
    // alone.
    static const QRegularExpression parenthesised(QStringLiteral("\\(([^()]*)\\)"));
    auto matches = parenthesised.globalMatch(name);
    while (matches.hasNext()) {
        if (matches.next().captured(1).trimmed().compare(target, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
