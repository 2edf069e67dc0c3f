// A daily log as "velmora-tracker adif" takes it, hand-edited or cut short: whatever its bytes,
// what is written is well-formed ADIF (every length the byte count of its UTF-8 value, every
// record closed) with one record per contact line, each a satellite contact.

#include "AdifReader.h"
#include "AdifRecord.h"
#include "ContactLog.h"
#include "FuzzScratch.h"
#include "LogConversion.h"

#include <QTimeZone>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
    QStringList lines;
    if (!DecodeLogText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), lines))
        return 0;
    LogConversion conversion;
    ConvertLogLines(QStringLiteral("fuzz.txt"), lines, zone, QStringLiteral("PM95vq"), conversion);
    const AdifRead read =
        ReadAdif(AdifHeaderBytes(QDateTime::currentDateTimeUtc()) + conversion.Records);
    if (!read.Problem.isEmpty())
        FuzzFinding("not well-formed", read.Problem);
    if (read.Records.size() != conversion.Contacts)
        FuzzFinding("records", QStringLiteral("%1 records for %2 contacts")
                                   .arg(read.Records.size())
                                   .arg(conversion.Contacts));
    for (const auto& record : read.Records)
        if (record.value(QStringLiteral("PROP_MODE")) != QLatin1String("SAT") ||
            !record.contains(QStringLiteral("CALL")) ||
            record.value(QStringLiteral("QSO_DATE")).size() != 8)
            FuzzFinding("fields", QStringList(record.keys()).join(QLatin1Char(',')));
    return 0;
}
