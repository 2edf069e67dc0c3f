// OMM in JSON as CelesTrak serves it: an array of objects, one per set, keyed by the OMM
// keywords, numbers as JSON numbers (Space-Track writes them as strings: both are read).

#include "ElementFileReaders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

OmmFields Fields(const QJsonObject& object) {
    OmmFields fields;
    fields.reserve(32);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isString())
            fields.insert(it.key(), value.toString());
        else if (value.isDouble())
            fields.insert(it.key(), OmmValue(value.toDouble()));
    }
    return fields;
}

} // namespace

void ReadOmmJson(const QByteArray& bytes, const QString& source, ElementFileContent& content) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (document.isNull())
        throw ElementError(QStringLiteral("%1: not a JSON element file: %2 at byte %3")
                               .arg(source, error.errorString())
                               .arg(error.offset));
    if (document.isObject()) {
        TakeOmmRecord(Fields(document.object()), source + QStringLiteral(", record 1"), 1, content);
        return;
    }
    const QJsonArray records = document.array();
    for (int i = 0; i < records.size(); ++i) {
        const QString where = QStringLiteral("%1, record %2").arg(source).arg(i + 1);
        if (!records.at(i).isObject()) {
            content.Damaged.push_back(
                {QString(), 0, where + QStringLiteral(": not an object of OMM keywords")});
            continue;
        }
        TakeOmmRecord(Fields(records.at(i).toObject()), where, i + 1, content);
    }
}
