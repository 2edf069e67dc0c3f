#include "AdifFile.h"

#include "AtomicFile.h"
#include "Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The longest record the contact box can give (its 32,767 characters in UTF-8, and the other
// fields) is well below this; a torn end longer than that is not one of ours.
constexpr qint64 LongestTornEnd = 256 * 1024;

[[noreturn]] void CannotAppend(const QString& path, const QString& reason) {
    throw FileError(QCoreApplication::translate("ContactLog", "Cannot write \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), reason));
}

// Where the last "<EOR>" or "<EOH>" in `bytes` ends; -1 when there is none.
qsizetype EndOfLastMark(const QByteArray& bytes) {
    for (qsizetype i = bytes.size() - 5; i >= 0; --i) {
        if (bytes.at(i) != '<' || bytes.at(i + 4) != '>' || (bytes.at(i + 1) | 0x20) != 'e')
            continue;
        const char second = bytes.at(i + 2) | 0x20, third = bytes.at(i + 3) | 0x20;
        if ((second == 'o' && third == 'r') || (second == 'o' && third == 'h'))
            return i + 5;
    }
    return -1;
}

bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsMark(const QByteArray& tag) {
    return tag.compare("EOR", Qt::CaseInsensitive) == 0 ||
           tag.compare("EOH", Qt::CaseInsensitive) == 0;
}

// How much of a line that starts a record is whole records (or the header's fields), read by
// the lengths of the fields from its start: up to the last <EOR> or <EOH> reached and the
// blanks after it. A mark inside a value does not count, so a record cut short just after an
// "<EOR>" typed into its comment is seen as cut short; text between fields is passed over.
qsizetype WholePartOfRecordLine(const QByteArray& line) {
    qsizetype whole = 0;
    qsizetype i = 0;
    while (true) {
        while (i < line.size() && IsBlankByte(line.at(i)))
            ++i;
        // Text between fields is nothing a reader takes, whoever wrote it: the next tag goes on.
        if (i < line.size() && line.at(i) != '<')
            i = line.indexOf('<', i);
        if (i < 0 || i == line.size())
            return whole;
        const qsizetype close = line.indexOf('>', i);
        if (close < 0)
            return whole;
        const QList<QByteArray> parts = line.mid(i + 1, close - i - 1).split(':');
        i = close + 1;
        if (parts.size() == 1) {
            if (!IsMark(parts.at(0)))
                return whole;
            while (i < line.size() && IsBlankByte(line.at(i)))
                ++i;
            whole = i;
            if (i == line.size())
                return whole;
            continue;
        }
        bool ok = false;
        const qint64 length = parts.at(1).toLongLong(&ok);
        if (!ok || length < 0 || length > line.size() - i)
            return whole;
        i += length;
    }
}

// The line begins with a field's tag ("<NAME:LENGTH>", "<NAME:LENGTH:TYPE>") or a mark: the
// start of a record, not a "<" inside another program's value that goes on from a line before.
bool StartsWithTag(const QByteArray& line) {
    qsizetype start = 0;
    while (start < line.size() && IsBlankByte(line.at(start)))
        ++start;
    if (start == line.size() || line.at(start) != '<')
        return false;
    const qsizetype close = line.indexOf('>', start);
    if (close < 0)
        return true; // a tag cut short
    const QList<QByteArray> parts = line.mid(start + 1, close - start - 1).split(':');
    if (parts.size() == 1)
        return IsMark(parts.at(0));
    bool ok = false;
    parts.at(1).toLongLong(&ok);
    return ok && parts.size() <= 3 && !parts.at(0).isEmpty();
}

// Where a torn record begins in the file's last line (without its line end); -1 when the line
// is whole. Every record Velmora writes is one line after the line that ended the one before
// (its values hold no line ends), so a write cut short shows there: such a line that starts a
// record must be whole records. A line that starts with text, or follows a line that ended in
// the middle of a record (another program's record whose values span lines), is whole when it
// ends with a mark or holds no tag. Zero bytes, which a file system can leave where data never
// reached the disk, are torn wherever they are. Text before the torn part is nothing a reader
// takes, and stays.
qsizetype TornStart(const QByteArray& line, bool afterRecord) {
    const qsizetype zero = line.indexOf('\0');
    if (zero >= 0) {
        const qsizetype before = TornStart(line.left(zero), afterRecord);
        return before >= 0 ? before : zero;
    }
    const qsizetype tag = line.indexOf('<');
    if (tag < 0)
        return -1;
    if (afterRecord && StartsWithTag(line)) {
        const qsizetype whole = WholePartOfRecordLine(line);
        return whole == line.size() ? -1 : whole;
    }
    const QByteArray trimmed = line.trimmed();
    return EndOfLastMark(trimmed) == trimmed.size() ? -1 : tag;
}

// Where a torn record begins in a file read whole, by its fields' lengths from the start as a
// reader takes it, so that a mark typed into a value that spans lines is never taken for the
// end of a record; -1 when nothing is torn, and also when no mark ends the header (the last
// line is judged alone then). Text and tags without a length between fields are nothing a
// reader takes, and stay; zero bytes are torn wherever they are.
std::optional<qsizetype> TornStartOfFile(const QByteArray& bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray readable = zero >= 0 ? bytes.left(zero) : bytes;
    bool marked = false;
    qsizetype recordStart = -1; // the first tag of the record not yet ended
    qsizetype i = readable.indexOf('<');
    while (i >= 0) {
        const qsizetype close = readable.indexOf('>', i);
        if (close < 0)
            return marked ? std::optional<qsizetype>(recordStart >= 0 ? recordStart : i)
                          : std::nullopt;
        const QList<QByteArray> parts = readable.mid(i + 1, close - i - 1).split(':');
        if (parts.size() == 1) {
            if (IsMark(parts.at(0))) {
                marked = true;
                recordStart = -1;
            }
            i = readable.indexOf('<', close + 1);
            continue;
        }
        if (recordStart < 0)
            recordStart = i;
        bool ok = false;
        const qint64 length = parts.at(1).toLongLong(&ok);
        if (!ok || length < 0 || length > readable.size() - (close + 1))
            return marked ? std::optional<qsizetype>(recordStart) : std::nullopt;
        i = readable.indexOf('<', close + 1 + length);
    }
    if (!marked)
        return std::nullopt;
    if (recordStart >= 0)
        return recordStart;
    return zero;
}

bool SyncToDisk(QFile& file) {
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

} // namespace

QString AdifFileNameIn(const QString& folder) {
    return folder + QStringLiteral("velmora.adi");
}

AdifAppend AppendAdifRecords(const QString& path, const QByteArray& header,
                             const QByteArray& records) {
    AdifAppend result;
    const QFileInfo info(path);
    if (info.isDir())
        CannotAppend(path, QCoreApplication::translate("ContactLog", "it is a folder"));
    if (!info.exists() || info.size() == 0) {
        WriteFileAtomically(path, header + records);
        result.Created = true;
        return result;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        CannotAppend(path, file.errorString());
    const qint64 size = file.size();

    // The end of the file, enough of it to hold its last line: a short look first, which is
    // all a whole file needs, then as much as a torn record can be long.
    QByteArray tail;
    qint64 tailStart = size;
    qsizetype markEnd = -1, contentEnd = 0, lineStart = 0;
    for (const qint64 look : {qint64(4096), LongestTornEnd + 5}) {
        tailStart = std::max<qint64>(0, size - look);
        if (!file.seek(tailStart))
            CannotAppend(path, file.errorString());
        tail = file.read(size - tailStart);
        if (tail.size() != size - tailStart)
            CannotAppend(path, file.errorString());
        markEnd = EndOfLastMark(tail);
        contentEnd = tail.size();
        while (contentEnd > 0 && IsBlankByte(tail.at(contentEnd - 1)))
            --contentEnd;
        lineStart = contentEnd > 0 ? tail.lastIndexOf('\n', contentEnd - 1) + 1 : 0;
        // The line before it must be in view up to its mark, if it has one.
        if (tailStart == 0 || (markEnd >= 0 && lineStart > 16))
            break;
    }
    if (tailStart == 0 && contentEnd == 0) {
        // Nothing but blanks: started afresh.
        file.close();
        WriteFileAtomically(path, header + records);
        result.Created = true;
        return result;
    }
    if (markEnd < 0 || (lineStart == 0 && tailStart > 0))
        CannotAppend(path, QCoreApplication::translate(
                               "ContactLog", "it does not end as an ADIF file does (no <EOH> or "
                                             "<EOR> near its end); rename it, and Velmora starts "
                                             "a new one"));

    qint64 end = size;
    // The last line follows the end of a record (or is the file's first line).
    const QByteArray before = tail.left(lineStart).trimmed();
    const bool afterRecord =
        (tailStart == 0 && before.isEmpty()) || EndOfLastMark(before) == before.size();
    // A file small enough to be in view whole is read as a reader reads it; a longer one by its
    // last line, which is where a write cut short shows.
    const std::optional<qsizetype> tornInFile =
        tailStart == 0 ? TornStartOfFile(tail.left(contentEnd)) : std::nullopt;
    const qsizetype torn =
        tornInFile ? *tornInFile
                   : TornStart(tail.mid(lineStart, contentEnd - lineStart), afterRecord);
    if (torn >= 0) {
        end = tailStart + (tornInFile ? 0 : lineStart) + torn;
        if (!file.resize(end) || !SyncToDisk(file))
            CannotAppend(path, file.errorString());
        result.RemovedBytes = size - end;
    }
    // Every record on a line of its own.
    const bool onNewLine = end > tailStart && tail.at(end - tailStart - 1) == '\n';
    const QByteArray bytes = (onNewLine ? QByteArray() : QByteArrayLiteral("\r\n")) + records;

    if (!file.seek(end))
        CannotAppend(path, file.errorString());
    // One write; a short one is followed by another that reports why.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size() || !SyncToDisk(file)) {
        const QString reason = file.errorString();
        // Back to where the file ended: no part of a record stays.
        file.resize(end);
        SyncToDisk(file);
        CannotAppend(path, reason);
    }
    return result;
}
