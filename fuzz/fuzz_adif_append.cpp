// velmora.adi as it may be found at a contact: whole, torn by a power cut, edited by hand or
// by another program. Appending a record either leaves the file as it was (and says why) or
// keeps a leading part of it and adds the record whole after it; a file that read as
// well-formed ADIF loses nothing and reads so again, one record longer.

#include "AdifFile.h"
#include "AdifReader.h"
#include "Errors.h"
#include "FuzzScratch.h"

#include <QFile>
#include <cstddef>
#include <cstdint>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray header("Fuzz\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n");
    static const QByteArray record("<CALL:6>JA1ABC <COMMENT:5>a<b>c <EOR>\r\n");
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = WriteFuzzFile(QStringLiteral("velmora.adi"), data, size);
    AdifAppend done;
    try {
        done = AppendAdifRecords(path, header, record);
    } catch (const FileError&) {
        if (Contents(path) != before)
            FuzzFinding("changed by a refused append", QString::fromLatin1(before.toHex()));
        return 0;
    }
    const QByteArray after = Contents(path);
    if (done.Created) {
        if (after != header + record || !before.trimmed().isEmpty())
            FuzzFinding("started afresh", QString::fromLatin1(before.toHex()));
        return 0;
    }
    if (!after.endsWith(record))
        FuzzFinding("record not at the end", QString::fromLatin1(after.toHex()));
    QByteArray kept = after.chopped(record.size());
    const qsizetype keptSize = before.size() - done.RemovedBytes;
    if (kept.size() != keptSize && kept.size() != keptSize + 2)
        FuzzFinding("size", QString::fromLatin1(before.toHex()));
    if (kept.size() == keptSize + 2 && !kept.endsWith("\r\n"))
        FuzzFinding("joint", QString::fromLatin1(before.toHex()));
    if (!before.startsWith(kept.left(keptSize)))
        FuzzFinding("not a leading part", QString::fromLatin1(before.toHex()));
    // Zero bytes are where data never reached the disk (a power cut), torn wherever they stand,
    // even where a lenient reader would take them as part of a tag.
    const AdifRead read = ReadAdif(before);
    if (read.Problem.isEmpty() && !before.contains('\0')) {
        const AdifRead again = ReadAdif(after);
        if (done.RemovedBytes != 0 || !again.Problem.isEmpty() ||
            again.Records.size() != read.Records.size() + 1)
            FuzzFinding("a well-formed file damaged",
                        QString::fromLatin1(before.toHex()) + QStringLiteral(" ") + again.Problem);
    }
    return 0;
}
